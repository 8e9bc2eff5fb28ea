// The play scene: camera, board parents, the cell, frame and jewel templates, the effects,
// the controllers, the input-blocking overlay and the selection frame.
#include <string>

#include <cstdlib>

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/spawn_controller.h"
#include "match/supporter.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "presentation/effect_spawner.h"
#include "rules/timer.h"
#include "shell/button_action_controller.h"
#include "shell/scenes/board_layout.h"
#include "shell/scenes/play_scene_effects.h"
#include "shell/scenes/play_scene_ui.h"
#include "shell/scenes/scenes.h"
#include "shell/scenes/ui_builder.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace scenes {
namespace {

constexpr int kOrderCell = 0;
constexpr int kOrderFrame = 1;
constexpr int kOrderJewel = 3;
constexpr int kOrderOverlay = 5;
constexpr int kOrderSelector = 6;
constexpr int kOrderEffect = 8;  // the notice of a re-deal

GameObject* SpriteTemplate(Scene& s, const std::string& name, const std::string& sprite, int order) {
    GameObject* t = s.CreateTemplate(name);
    auto* r = t->AddComponent<SpriteRenderer>();
    r->sprite = Sprites::Get(sprite);
    r->sortingOrder = order;
    return t;
}

GameObject* CellTemplate(Scene& s) {
    GameObject* t = SpriteTemplate(s, "Cell", "cell/0", kOrderCell);
    GameObject* overlay = t->CreateChild("Effect");
    overlay->AddComponent<SpriteRenderer>()->sortingOrder = kOrderOverlay;
    t->AddComponent<CellObj>();
    // The layer-break: the cell shrinks, changes its picture at the middle and grows back.
    auto* anim = t->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "CellChangeSprite";
    clip->Curve("", "m_LocalScale.x", {{0, 1}, {0.12f, 0.75f}, {0.3f, 1}});
    clip->Curve("", "m_LocalScale.y", {{0, 1}, {0.12f, 0.75f}, {0.3f, 1}});
    clip->Event(0.12f, "SetSpriteEvent");
    anim->AddClip(clip, "CellChangeSprite");
    return t;
}

// Each frame template carries the offset that moves it from its anchor cell's centre onto
// the edge or corner it belongs to.
void FrameTemplates(Scene& s, GribManager& gm) {
    const float h = 0.5f + layout::kFrameThickness / 2;  // centre of a strip just outside a cell
    const float in = 0.5f - layout::kFrameThickness / 2;
    const Vector3 borderOffsets[4] = {{0, -h}, {0, h}, {-h, 0}, {h, 0}};
    for (int i = 0; i < 4; ++i) {
        GameObject* t =
            SpriteTemplate(s, "Border" + std::to_string(i), "border/" + std::to_string(i), kOrderFrame);
        t->localPosition = borderOffsets[i];
        gm.border.push_back(t);
    }
    // Outer corners sit diagonally outside the cell; inner corners sit in the hole, at the
    // point shared by the 2 x 2 block whose lower-left cell is the anchor.
    const Vector3 cornerOffsets[8] = {
        {-h, h},
        {h, h},
        {-h, -h},
        {h, -h},
        {0.5f + layout::kFrameThickness / 2, in},
        {in, in},
        {0.5f + layout::kFrameThickness / 2, 0.5f + layout::kFrameThickness / 2},
        {in, 0.5f + layout::kFrameThickness / 2}};
    for (int i = 0; i < 8; ++i) {
        GameObject* t =
            SpriteTemplate(s, "Corner" + std::to_string(i), "corner/" + std::to_string(i), kOrderFrame);
        t->localPosition = cornerOffsets[i];
        gm.corner.push_back(t);
    }
}

ClipPtr Clip(const std::string& name) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    return c;
}

// The clips of a jewel's picture: bounce back toward a refused partner, the landing squash,
// appearing and vanishing, and the hint's wobble.
void JewelClips(Animation& anim) {
    const struct {
        const char* name;
        const char* axis;
        float sign;
    } back[4] = {{"MoveBack_Up", "localPosition.y", 1},
                 {"MoveBack_Down", "localPosition.y", -1},
                 {"MoveBack_Right", "localPosition.x", 1},
                 {"MoveBack_Left", "localPosition.x", -1}};
    for (const auto& b : back) {
        ClipPtr c = Clip(b.name);
        c->Curve("", b.axis, {{0, 0}, {0.1f, 0.35f * b.sign}, {0.3f, 0}});
        anim.AddClip(c, b.name);
    }
    ClipPtr bounce = Clip("bounce");
    bounce->Curve("", "m_LocalScale.x", {{0, 1}, {0.08f, 1.12f}, {0.2f, 1}});
    bounce->Curve("", "m_LocalScale.y", {{0, 1}, {0.08f, 0.82f}, {0.2f, 1}});
    anim.AddClip(bounce, "bounce");
    ClipPtr enable = Clip("Enable");
    enable->Curve("", "m_LocalScale.x", {{0, 0}, {0.35f, 1}});
    enable->Curve("", "m_LocalScale.y", {{0, 0}, {0.35f, 1}});
    anim.AddClip(enable, "Enable");
    ClipPtr disable = Clip("Disable");
    disable->Curve("", "m_LocalScale.x", {{0, 1}, {0.5f, 0}});
    disable->Curve("", "m_LocalScale.y", {{0, 1}, {0.5f, 0}});
    anim.AddClip(disable, "Disable");
    ClipPtr hint = Clip("Suggesttion");
    hint->Curve("", "localEulerAngles.z", {{0, 0}, {0.15f, 14}, {0.45f, -14}, {0.6f, 0}, {1.2f, 0}});
    hint->Curve("", "m_LocalScale.x", {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}, {1.2f, 1}});
    hint->Curve("", "m_LocalScale.y", {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}, {1.2f, 1}});
    hint->wrapMode = WrapMode::Loop;
    hint->ambient = true;
    anim.AddClip(hint, "Suggesttion");
}

GameObject* JewelTemplate(Scene& s, const std::string& name) {
    GameObject* t = s.CreateTemplate(name);
    auto* col = t->AddComponent<BoxCollider2D>();
    col->size = {1, 1};
    GameObject* picture = t->CreateChild("Render");
    picture->AddComponent<SpriteRenderer>()->sortingOrder = kOrderJewel;
    JewelClips(*picture->AddComponent<Animation>());
    // The mark of a bomb, row, column or clock power, on the picture so that it shrinks,
    // grows, bounces and wobbles with it, and goes when the picture goes.
    GameObject* mark = picture->CreateChild("Power");
    mark->AddComponent<SpriteRenderer>()->sortingOrder = kOrderJewel + 1;
    mark->SetActive(false);
    t->AddComponent<JewelObj>();
    return t;
}

// A development build stops at the first frame after which the two jewel grids disagree.
void WatchJewelGrids() {
#ifndef NDEBUG
    TheEngine().afterFrame = [] {
        JewelSpawner* sp = JewelSpawner::spawn;
        if (!sp) return;
        const std::string problem = sp->CheckGridInvariant();
        if (problem.empty()) return;
        Log::Write("Jewel grids broken: " + problem);
        std::abort();
    };
#endif
}

}  // namespace

void BuildPlayScene(Scene& s) {
    GameObject* camObj = s.CreateRoot("Main Camera");
    camObj->AddComponent<Camera>()->orthographicSize = layout::kCameraSize;
    AddAudioPlayers(s);
    AddButtonActionController(s);

    GameObject* board = s.CreateRoot("Board");
    board->localPosition = layout::kBoardOrigin;
    board->localScale = {layout::kBoardScale, layout::kBoardScale, 1};
    GameObject* cells = board->CreateChild("Cells");
    GameObject* borders = board->CreateChild("Borders");
    GameObject* jewels = board->CreateChild("Jewels");
    GameObject* effects = board->CreateChild("Effects");

    // Controllers come first so that each has published itself before any other starts.
    GameObject* controllerObj = s.CreateRoot("GameController");
    auto* gc = controllerObj->AddComponent<GameController>();
    // The refill driver starts switched off; the first removal switches it on.
    gc->drop = controllerObj->AddComponent<SpawnController>();
    gc->drop->enabled = false;

    GameObject* timerObj = s.CreateRoot("Timer");
    auto* timer = timerObj->AddComponent<Timer>();

    s.CreateRoot("Supporter")->AddComponent<Supporter>();

    GameObject* fxObj = s.CreateRoot("EffectSpawner");
    auto* fx = fxObj->AddComponent<EffectSpawner>();
    // Crash-effect objects stand in the board's cells; free effects in world units.
    fx->JewelCrashParent = effects;
    BuildPlaySceneEffects(s, *fx);

    GameObject* spawnerObj = s.CreateRoot("JewelSpawner");
    auto* spawner = spawnerObj->AddComponent<JewelSpawner>();
    spawner->JewelObject = JewelTemplate(s, "Jewel");
    spawner->JewelColor = JewelTemplate(s, "JewelColor");
    spawner->JewelColor->Child(0)->GetComponent<SpriteRenderer>()->sprite = Sprites::Get("jewel/8");
    spawner->Star = JewelTemplate(s, "JewelStar");
    spawner->Star->Child(0)->GetComponent<SpriteRenderer>()->sprite = Sprites::Get("jewel/99");
    spawner->Star->GetComponent<JewelObj>()->jewel.JewelType = JewelKinds::STAR;
    spawner->JewelParent = jewels;
    for (int k = 0; k < JewelKinds::ORDINARY_COUNT; ++k)
        spawner->JewelSprite.push_back(Sprites::Get("jewel/" + std::to_string(k)));
    spawner->JewelSprite.push_back(Sprites::Get("jewel/8"));
    spawner->JewelSprite.push_back(Sprites::Get("jewel/99"));

    GameObject* gribObj = s.CreateRoot("GribManager");
    auto* gm = gribObj->AddComponent<GribManager>();
    gm->GribParent = cells;
    gm->BorderParent = borders;
    gm->CellTemplate = CellTemplate(s);
    for (int i = 0; i < 10; ++i) gm->CellSprite.push_back(Sprites::Get("cell/" + std::to_string(i)));
    FrameTemplates(s, *gm);

    // The overlay that blocks the board: its collider wins the hit test over the jewels.
    GameObject* noSelect = s.CreateRoot("NoSelect");
    noSelect->localPosition =
        layout::kBoardOrigin + Vector3(3 * layout::kBoardScale, 4 * layout::kBoardScale, 0);
    auto* block = noSelect->AddComponent<BoxCollider2D>();
    block->size = {7 * layout::kBoardScale + 0.4f, 9 * layout::kBoardScale + 0.4f};
    block->priority = 100;

    GameObject* selector = s.CreateRoot("Selector");
    selector->localScale = {layout::kBoardScale, layout::kBoardScale, 1};
    auto* sel = selector->AddComponent<SpriteRenderer>();
    sel->sprite = Sprites::Get("ui/select");
    sel->sortingOrder = kOrderSelector;
    selector->SetActive(false);
    gc->Block.SetOverlay(noSelect);
    gc->Selector = selector;

    // The keyboard's cursor: the selection frame again, larger and tinted, over the cell.
    GameObject* cursor = s.CreateRoot("Cursor");
    cursor->localScale = {layout::kBoardScale * 1.12f, layout::kBoardScale * 1.12f, 1};
    auto* cur = cursor->AddComponent<SpriteRenderer>();
    cur->sprite = Sprites::Get("ui/select");
    cur->color = Color{0.45f, 0.85f, 1.0f, 0.9f};
    cur->sortingOrder = kOrderSelector + 1;
    cursor->SetActive(false);
    gc->Cursor = cursor;

    // The notice shown while a dead board is re-dealt.
    GameObject* nomove = s.CreateRoot("Nomove");
    nomove->localPosition =
        layout::kBoardOrigin + Vector3(3 * layout::kBoardScale, 4 * layout::kBoardScale, 0);
    auto* text = nomove->AddComponent<TextMesh>();
    text->text = "No more moves";
    text->characterSize = 0.6f;
    text->sortingOrder = kOrderEffect + 1;
    nomove->SetActive(false);
    timer->Nomove = nomove;

    WatchJewelGrids();

    BuildLevelErrorPanel(s);
    BuildPlaySceneUi(s);
}

}  // namespace scenes
