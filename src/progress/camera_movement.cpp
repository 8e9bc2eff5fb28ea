/*
 * Ties the camera's height to the scroll container's offset and runs the level pop-up on top of
 * the map. Start restores the saved position through setLastpos, which ends in CameraPosUpdate;
 * that method derives the camera height from the container, takes the sound objects along and has
 * DataLoader choose the rows to show. PopUpShow freezes the map and keeps the record that
 * ArcadeScene later starts, and UnfreezeMap releases the map again. The click flag they switch
 * belongs to DataLoader, which also changes it while it builds the buttons.
 */
#include "progress/camera_movement.h"

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/screen_fit.h"
#include "progress/data_loader.h"
#include "progress/scene_actions.h"
#include "progress/scene_names.h"
#include "progress/setting_keys.h"
#include "services/menu_services.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {
GameObject* FindRoot(const std::string& name) {
    for (GameObject* r : TheEngine().AllRoots())
        if (r->name == name && !r->IsBeingDestroyed()) return r;
    return nullptr;
}
void SetText(GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponent<UIText>()) t->text = text;
}
}  // namespace

// Copies the scene settings only. The pop-up state, the sound objects, the open record and the
// focused level start from their defaults, and mcamera is not claimed before Awake.
CameraMovement::CameraMovement(const CameraMovement& o)
    : Script(o),
      container(o.container),
      scroll(o.scroll),
      PopUp(o.PopUp),
      StarPoint(o.StarPoint),
      star(o.star),
      fade(o.fade),
      FocusFrame(o.FocusFrame),
      distance(o.distance) {}

// The test keeps a newer camera registered when an older one is destroyed after it.
CameraMovement::~CameraMovement() {
    if (mcamera == this) mcamera = nullptr;
}

void CameraMovement::Awake() {
    mcamera = this;
    engine::FitTallScreen();
}

void CameraMovement::Start() {
    // The players of the scene itself may be duplicates on their way out; the live ones are
    // the class-wide instances.
    soundObject = SoundController::Sound ? SoundController::Sound->gameObject() : FindRoot("Sound");
    MusicObject = MusicController::Music ? MusicController::Music->gameObject() : FindRoot("Music");
    // Comes after the sound objects are found, because it ends in CameraPosUpdate, which moves
    // them with the camera.
    setLastpos();
    SetPoint();
    if (menu_services::AdmobOn()) {
        menu_services::RequestTopBanner();
        menu_services::RemoveBottomBanner();
    }
    menu_services::SendMapScreenEvent();
}

void CameraMovement::Update() {
    // A resized window shows more or fewer rows: bring in the ones that now show.
    if (const Camera* camera = gameObject()->GetComponent<Camera>(); camera && DataLoader::Data) {
        const float half = camera->VisibleHalfHeight();
        // The remembered height starts at 0, so the first pass with a loader counts as a change.
        // If the buttons are not built yet, ShowRowsNear does nothing, and MapButtonDrawer chooses
        // the rows later through CameraPosUpdate.
        if (half != shownHalfHeight_) {
            shownHalfHeight_ = half;
            DataLoader::Data->ShowRowsNear(gameObject()->localPosition.y, half);
        }
    }
    MapKeys();
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Escape closes an open pop-up first; only a further press leaves for the home scene.
    if (isPopup) {
        UnfreezeMap();
    } else if (SceneActions* c = SceneActions::live) {
        c->HomeScene();
    } else {
        TheEngine().LoadSceneAsync(SceneNames::kHome);
    }
}

void CameraMovement::setLastpos() {
    float y = Read(SETTING_LASTPOS);
    // The top three rows (and the first visit) start from the top of the map.
    if (y == 3.5f || y == 3.0f || y == 2.0f || y == 0.5f) y = FIRST_VISIT_Y;
    GameObject* cam = gameObject();
    // This sum lasts only without a container; otherwise CameraPosUpdate replaces it with the
    // height derived from the container. For y = 0.8839402 the container goes to -10365 - 84.5 =
    // -10449.5, and CameraYFor turns that back into 0.8839402.
    cam->localPosition.y += y;
    if (RectTransform* c = container.get()) {
        if (ScrollView* s = scroll.get())
            s->SetContentY(-CONTAINER_OFFSET - y / distance);
        else
            c->anchoredPosition.y = -CONTAINER_OFFSET - y / distance;
    }
    CameraPosUpdate();
}

// Only x and y are restored; z keeps the depth set in the scene.
void CameraMovement::SetPoint() {
    if (GameObject* p = StarPoint.get())
        p->localPosition = Vector3(Read(SETTING_LASTPOSX), Read(SETTING_LASTPOS), p->localPosition.z);
}

void CameraMovement::CameraPosUpdate() {
    RectTransform* c = container.get();
    if (!c) return;
    GameObject* cam = gameObject();
    cam->localPosition.y = CameraYFor(c->anchoredPosition.y);
    if (setstate) movement = true;
    if (GameObject* s = soundObject.get()) s->localPosition = cam->localPosition;
    if (GameObject* m = MusicObject.get()) m->localPosition = cam->localPosition;
    if (DataLoader* d = DataLoader::Data) {
        const Camera* camera = cam->GetComponent<Camera>();
        // Without a Camera component a half height of 5 is assumed, so the rows are still chosen.
        d->ShowRowsNear(cam->localPosition.y, camera ? camera->VisibleHalfHeight() : 5.0f);
    }
}

std::string CameraMovement::GoalText(int level) {
    return level % 3 == 0 ? "Defeat the boss before the clock runs out"
                          : "Clear every layered cell, then bring the star down";
}

// 7 becomes "07", while 12 and 120 stay as they are; a negative number gets no padding.
std::string CameraMovement::LevelText(int level) {
    std::string s = std::to_string(level);
    return level >= 0 && level < 10 ? "0" + s : s;
}

void CameraMovement::PopUpShow(const std::shared_ptr<Player>& record) {
    isPopup = true;
    FreezeMap();
    map = record;
    GameObject* p = PopUp.get();
    if (!p || !record) return;
    // The star images are children 1 to 3. With Stars = 2 the first two get star[0] and the third
    // star[1]; with fewer than two sprites the images are left alone.
    for (int k = 0; k < 3; ++k)
        if (GameObject* s = p->Child(1 + k))
            if (auto* img = s->GetComponent<UIImage>(); img && star.size() >= 2)
                img->sprite = star[k < record->Stars ? 0 : 1];
    SetText(p->Child(4), std::to_string(record->HightScore));
    SetText(p->Child(6), LevelText(record->Level));
    SetText(p->Find("Goal"), GoalText(record->Level));
    if (auto* anim = p->GetComponent<Animation>()) {
        anim->enabled = true;
        anim->Play("PopUp");
    }
    p->SetActive(true);
}

// Sets the same click flag and fade fields that UnfreezeMap resets, so a change to one needs its
// counterpart in the other.
void CameraMovement::FreezeMap() {
    DataLoader::enableclick = false;
    if (CanvasGroup* g = fade.get()) {
        g->blocksRaycasts = true;
        g->alpha = 1;
    }
}

void CameraMovement::UnfreezeMap() {
    if (SoundController::Sound) SoundController::Sound->Click();
    if (GameObject* p = PopUp.get()) p->SetActive(false);
    isPopup = false;
    DataLoader::enableclick = true;
    if (CanvasGroup* g = fade.get()) {
        g->blocksRaycasts = false;
        g->alpha = 0;
    }
}

// Starts the record last given to PopUpShow. Closing the pop-up does not clear it, and with no
// record the call does nothing.
void CameraMovement::ArcadeScene() {
    if (!map) return;
    if (SceneActions* c = SceneActions::live) c->ArcadeScene(map);
}
