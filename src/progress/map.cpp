/*
 * Draws one level button from its shared progress record and turns a tap into opening that level.
 * A press clears CameraMovement::movement, and the release calls Open only if the flag is still
 * clear, so map movement flagged in between cancels the tap. The keyboard code calls Open
 * directly, which is why the enableclick and record checks sit there and not in the mouse
 * handlers.
 */
#include "progress/map.h"

#include <sstream>

#include "platform/log.h"
#include "platform/renderers.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "progress/setting_keys.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {
SpritePtr MapSprite(size_t i) {
    // Without a controller or with too short a sprite list the result is null, which blanks the
    // picture.
    DataLoader* d = DataLoader::Data;
    return d && i < d->MapSprite.size() ? d->MapSprite[i] : nullptr;
}
void SetSprite(GameObject* o, const SpritePtr& s) {
    if (!o) return;
    if (auto* r = o->GetComponent<SpriteRenderer>()) r->sprite = s;
}
}  // namespace

void Map::SetMapInfo() {
    GameObject* o = gameObject();
    if (!map || !o) return;
    GameObject* face = o->Child(0);
    if (map->Locked) {
        SetSprite(face, MapSprite(0));
        for (int k = 2; k <= 4; ++k) SetSprite(o->Child(k), nullptr);
        // Open does not test Locked itself, so the disabled collider has to keep taps away.
        if (auto* c = o->GetComponent<Collider2D>()) c->enabled = false;
        if (GameObject* number = o->Child(1)) number->SetActive(false);
        if (GameObject* number = o->Child(LOCKED_NUMBER_CHILD)) number->SetActive(true);
        return;
    }
    // Undoes each change of the locked branch, so a button can be refreshed after its level
    // unlocks.
    if (GameObject* number = o->Child(LOCKED_NUMBER_CHILD)) number->SetActive(false);
    if (auto* c = o->GetComponent<Collider2D>()) c->enabled = true;
    if (GameObject* number = o->Child(1)) number->SetActive(true);
    SetSprite(face, MapSprite(map->Stars >= 1 ? 2 : 1));
    // With Stars = 2, children 2 and 3 get the earned star and child 4 the empty slot.
    for (int k = 0; k < 3; ++k) SetSprite(o->Child(2 + k), MapSprite(k < map->Stars ? 3 : 4));
}

void Map::OnMouseDown() {
    pressed_ = true;
    CameraMovement::setstate = true;
    CameraMovement::movement = false;
    if (DataLoader::enableclick)
        if (GameObject* face = gameObject()->Child(0)) face->localScale = FACE_PRESSED;
}

void Map::OnMouseUp() {
    pressed_ = false;
    CameraMovement::setstate = false;
    GameObject* o = gameObject();
    if (GameObject* face = o->Child(0)) face->localScale = FACE_SCALE;
    // Must be tested before the reset below, or a drag would count as a tap.
    if (!CameraMovement::movement) Open();
    CameraMovement::movement = false;
}

void Map::Open() {
    GameObject* o = gameObject();
    if (DataLoader::enableclick && map) {
        if (SoundController::Sound) SoundController::Sound->Click();
        const Vector3 world = o->WorldPosition();
        std::ostringstream line;
        line << "savedy " << world.y + 0.5f;
        Log::Write(line.str());
        // Both keys are replaced in one transaction: a game killed between separate deletes
        // and writes left one of them missing or the pair from two different taps.
        WriteLastPosition(world.y + 0.5f, o->localPosition.x);
        if (CameraMovement* cm = CameraMovement::mcamera) {
            if (GameObject* point = cm->StarPoint.get())
                point->SetWorldPosition(world + Vector3(0, 0.5f, -0.2f));
            cm->PopUpShow(map);
        }
    }
}

void Map::OnDisable() {
    // Another button may hold the press, so an unpressed one must leave setstate alone.
    if (!pressed_) return;
    pressed_ = false;
    CameraMovement::setstate = false;
    if (GameObject* face = gameObject()->Child(0)) face->localScale = FACE_SCALE;
}
