// The level map: 720 level buttons in a tall world grid that the camera scrolls over, the star
// point, the level pop-up and the loading panel shown while the buttons are made.
#include <map>
#include <string>

#include "platform/animation.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "progress/map.h"
#include "progress/marker_rest.h"
#include "services/ad_controller.h"
#include "services/game_controller_example.h"
#include "shell/button_action_controller.h"
#include "shell/scenes/scenes.h"
#include "shell/scenes/ui_builder.h"
#include "shell/screen_fitting.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace scenes {
namespace {

// The lowest camera height: the last row sits just above the bottom of the view.
constexpr float kLowestCameraY = -211.5f + 2.0f;
// 20 world units each, top to bottom, from kBackgroundTop: the view reaches above the first
// row (more so on tall windows), so the strip starts a whole tile above it.
constexpr int kBackgroundTiles = 13;
constexpr float kBackgroundTop = 25.0f;
constexpr float kBackgroundTileHeight = 20.0f;

// An interface picture redrawn at a world size: `unitsWide` world units across.
SpritePtr WorldSprite(const std::string& name, float unitsWide, float pivotY = 0.5f) {
    return Sprites::GetResized(name, unitsWide, pivotY);
}

SpriteRenderer* AddSprite(GameObject* o, SpritePtr sprite, int order) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
}

// The level button copied for every level: face, number, three stars, a touch box.
GameObject* MakeButtonTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("MapButton");
    t->AddComponent<Map>();
    t->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
    GameObject* face = t->CreateChild("Face");
    face->localScale = Map::FACE_SCALE;
    AddSprite(face, WorldSprite("map/button", 1.0f), 0);
    GameObject* number = t->CreateChild("Number");
    number->localPosition = {0, 0.02f, 0};
    auto* text = number->AddComponent<TextMesh>();
    text->characterSize = 0.3f;
    text->sortingOrder = 1;
    for (int k = 0; k < 3; ++k) {
        GameObject* st = t->CreateChild("Star" + std::to_string(k + 1));
        st->localPosition = {-0.24f + 0.24f * static_cast<float>(k), -0.36f, 0};
        AddSprite(st, nullptr, 2);
    }
    GameObject* lockedNumber = t->CreateChild("LockedNumber");  // child Map::LOCKED_NUMBER_CHILD
    lockedNumber->localPosition = {0, -0.3f, 0};
    auto* small = lockedNumber->AddComponent<TextMesh>();
    small->characterSize = 0.2f;
    small->color = {0.2f, 0.2f, 0.25f, 1};
    small->sortingOrder = 1;
    lockedNumber->SetActive(false);
    return t;
}

GameObject* MakeStarPoint(Scene& s) {
    GameObject* point = s.CreateRoot("StarPoint");
    GameObject* pic = point->CreateChild("Star");
    pic->localPosition = {0, 0.619f, 0};
    // The marker stands on top of its button: its foot lies below the picture's origin.
    AddSprite(pic, WorldSprite("map/starpoint", 0.375f, 1.6f), 5);
    auto* anim = pic->AddComponent<Animation>();
    auto bob = std::make_shared<AnimationClip>();
    bob->name = "StarPoint";
    bob->wrapMode = WrapMode::Loop;
    bob->Curve("", "localPosition.y", {{0, 0.619f}, {0.5f, 0.719f}, {1.0f, 0.619f}});
    anim->AddClip(bob, "StarPoint");
    pic->AddComponent<MarkerRest>()->cycle = bob->length();
    return point;
}

GameObject* MakePopUp(GameObject* canvas, CameraMovement* cm) {
    Ref<CameraMovement> camera = cm;
    GameObject* p = MakeRect(canvas, "PopUp", {0, 0}, {400, 360});
    MakeImage(p, "Panel", "ui/panel", {0, 0}, {400, 360});  // 0
    for (int k = 0; k < 3; ++k)                             // 1, 2, 3
        MakeImage(p, "Star" + std::to_string(k + 1), "ui/star_empty", {-80.0f + 80.0f * k, 30}, {64, 64});
    MakeText(p, "Score", "0", {40, -35}, {200, 40}, 26);       // 4
    MakeText(p, "Caption", "Level", {0, 130}, {300, 40}, 28);  // 5
    MakeText(p, "Level", "01", {0, 90}, {300, 50}, 40);        // 6
    // What the level asks and what the best score is, set when the pop-up opens.
    MakeText(p, "BestLabel", "Best", {-80, -35}, {100, 40}, 20);
    MakeText(p, "Goal", "", {0, -78}, {380, 36}, 17);
    MakeButton(p, "UnfreezeMap", "Close", {-90, -120}, {160, 64}, [camera] {
        if (CameraMovement* c = camera.get()) c->UnfreezeMap();
    });
    MakeButton(p, "ArcadeScene", "Play", {90, -120}, {160, 64}, [camera] {
        if (CameraMovement* c = camera.get()) c->ArcadeScene();
    });
    auto* anim = p->AddComponent<Animation>();
    auto pop = std::make_shared<AnimationClip>();
    pop->name = "PopUp";
    pop->Curve("", "m_LocalScale.x", {{0, 0.7f}, {0.15f, 1.0f}});
    pop->Curve("", "m_LocalScale.y", {{0, 0.7f}, {0.15f, 1.0f}});
    anim->AddClip(pop, "PopUp");
    anim->enabled = false;
    p->SetActive(false);
    return p;
}

}  // namespace

void BuildMapScene(Scene& s) {
    GameObject* camObj = s.CreateRoot("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    auto* cm = camObj->AddComponent<CameraMovement>();
    // One container unit moves the camera `distance`; at this size a drag follows the finger.
    cam->orthographicSize = 400.0f * cm->distance;
    cam->backgroundColor = {0.08f, 0.06f, 0.16f, 1};
    cam->wholePixels = true;  // the map scrolls: a scroll moves its picture by whole pixels
    AddAudioPlayers(s);
    AddButtonActionController(s);
    AddAdController(s);
    AddOutsideServices(s);

    GameObject* background = s.CreateRoot("Background");
    for (int i = 0; i < kBackgroundTiles; ++i) {
        GameObject* tile = background->CreateChild("Tile" + std::to_string(i));
        tile->localPosition = {0, kBackgroundTop - kBackgroundTileHeight * (static_cast<float>(i) + 0.5f), 0};
        AddSprite(tile, Sprites::Get("bg/map"), -10);
    }
    // The strip tiles from top to bottom; a window wider than the map widens it to the sides.
    auto* cover = background->AddComponent<CoverScreen>();
    cover->acrossOnly = true;
    cover->width = 6.0f;
    GameObject* mapParent = s.CreateRoot("MapParent");
    GameObject* point = MakeStarPoint(s);

    auto* loader = s.CreateRoot("DataLoader")->AddComponent<DataLoader>();
    loader->map = MakeButtonTemplate(s);
    loader->mapParent = mapParent;
    loader->MapSprite = {WorldSprite("map/button_locked", 1.0f), WorldSprite("map/button", 1.0f),
                         WorldSprite("map/button_done", 1.0f), WorldSprite("ui/star_gold", 0.26f),
                         WorldSprite("ui/star_empty", 0.26f)};

    GameObject* canvas = MakeCanvas(s, "Canvas", 0);
    GameObject* scrollObj = canvas->CreateChild("ScrollView");
    scrollObj->AddComponent<RectTransform>()->Stretch();
    GameObject* container = scrollObj->CreateChild("Container");
    auto* content = container->AddComponent<RectTransform>();
    content->anchoredPosition = {0, -CameraMovement::CONTAINER_OFFSET};
    auto* scroll = scrollObj->AddComponent<ScrollView>();
    scroll->content = content;
    scroll->minY = cm->ContainerYFor(CameraMovement::FIRST_VISIT_Y);
    scroll->maxY = cm->ContainerYFor(kLowestCameraY);
    Ref<CameraMovement> camera = cm;
    scroll->onValueChanged = [camera] {
        if (CameraMovement* c = camera.get()) c->CameraPosUpdate();
    };
    MakeButton(
        canvas, "HomeScene", "", {-200, 360}, {56, 56},
        [] {
            if (ButtonActionController* a = ButtonActionController::Click) a->HomeScene();
        },
        "ui/icon_home");

    GameObject* fadeObj = MakeModal(canvas, "Fade");
    auto* fade = fadeObj->AddComponent<CanvasGroup>();
    fade->alpha = 0;
    fade->blocksRaycasts = true;  // until the buttons are made
    scroll->blocker = fade;
    loader->fade = fade;

    cm->container = content;
    cm->scroll = scroll;
    cm->StarPoint = point;
    GameObject* focus = s.CreateRoot("LevelFocus");
    AddSprite(focus, WorldSprite("ui/select", 1.05f), 4)->color = {1.0f, 0.84f, 0.25f, 1};
    focus->SetActive(false);
    cm->FocusFrame = focus;
    cm->fade = fade;
    cm->star = {Sprites::Get("ui/star_gold"), Sprites::Get("ui/star_empty")};
    cm->PopUp = MakePopUp(canvas, cm);

    GameObject* loadCanvas = MakeCanvas(s, "LoadingCanvas", 10);
    GameObject* panel = MakeBackground(loadCanvas, "LoadingPanel", "bg/loading")->gameObject();
    MakeImage(panel, "BarBack", "ui/bar_bg", {0, -220}, {300, 24});
    UIImage* bar = MakeImage(panel, "ProcessBar", "ui/bar_fill", {0, -220}, {300, 24});
    bar->fillMethod = UIImage::FillMethod::Horizontal;
    bar->fillAmount = 0;
    loader->processbar = bar;
}

}  // namespace scenes
