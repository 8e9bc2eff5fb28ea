// The clips a jewel plays on its picture: the refused-swap bounce, the hint, appearing and
// vanishing, and the mark of its power.
#include "match/jewel_obj.h"
#include "match/jewel_spawner.h"
#include "match/supporter.h"
#include "platform/animation.h"
#include "platform/sprite.h"

using namespace engine;

void JewelObj::PlayOnPicture(const std::string& clip) {
    GameObject* picture = gameObject()->Child(0);
    if (!picture) return;
    if (auto* anim = picture->GetComponent<Animation>()) {
        // A clip that takes over from the hint starts from the jewel's own size and angle: the
        // hint's wobble would otherwise stay in the curves the new clip does not drive.
        if (clip != "Suggesttion") JewelStopSuggesttion();
        // A clip cut short by another leaves the picture at its exact place, size and angle
        // first: the new clip drives only some of them (a bounce back only the place, a
        // landing squash only the size), and the rest would stay where the old clip left them.
        if (anim->isPlaying() && anim->CurrentClip() != clip) {
            picture->localPosition = Vector3(0, 0, picture->localPosition.z);
            picture->localScale = Vector3(1, 1, picture->localScale.z);
            picture->localRotation = 0;
        }
        anim->enabled = true;
        anim->Play(clip);
    }
}

void JewelObj::SetBackAnimation(GameObject* other) {
    if (Supporter::sp && Supporter::sp->isNomove) return;
    JewelObj* o = other ? other->GetComponent<JewelObj>() : nullptr;
    if (!o) return;
    const Vector2 me = jewel.JewelPosition, them = o->jewel.JewelPosition;
    const char* clip;
    if (me.x == them.x)
        clip = them.y > me.y ? "MoveBack_Up" : "MoveBack_Down";
    else
        clip = them.x > me.x ? "MoveBack_Right" : "MoveBack_Left";
    PlayOnPicture(clip);
}

void JewelObj::JewelSuggesttion() {
    PlayOnPicture("Suggesttion");
}

void JewelObj::JewelStopSuggesttion() {
    GameObject* picture = gameObject()->Child(0);
    if (!picture) return;
    auto* anim = picture->GetComponent<Animation>();
    if (!anim || !anim->IsPlaying("Suggesttion")) return;
    anim->Stop();
    anim->enabled = false;
    // Stopped anywhere in its wobble, the picture goes back to its exact size and angle.
    picture->localRotation = 0;
    picture->localScale = Vector3(1, 1, picture->localScale.z);
}

void JewelObj::JewelDisable() {
    PlayOnPicture("Disable");
}
void JewelObj::JewelEnable() {
    PlayOnPicture("Enable");
}

GameObject* JewelObj::PowerMark() const {
    GameObject* picture = gameObject()->Child(0);
    return picture ? picture->Find("Power") : nullptr;
}

void JewelObj::ShowPowerLook() {
    GameObject* mark = PowerMark();
    if (!mark) return;
    const int p = jewel.JewelPower;
    if (p >= 1 && p <= 4) {
        if (auto* r = mark->GetComponent<SpriteRenderer>())
            r->sprite = Sprites::Get("power/" + std::to_string(p));
        mark->SetActive(true);
    } else {
        mark->SetActive(false);
    }
}
