/*
 * Keeps one cell's record, picture and overlay in step while the board is played. CelltypeProcess
 * lowers the type first and only then starts the animation; its event comes back through
 * OnAnimationEvent, and SetSpriteEvent picks the picture from the type already lowered. Base and
 * overlay pictures come from the one list held by GribManager. Peeling also feeds the board-wide
 * count in GameController that brings out the star.
 */
#include "board/cell_obj.h"

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/animation.h"
#include "platform/renderers.h"
#include "presentation/effect_spawner.h"
#include "sound/sound_controller.h"

using engine::SpriteRenderer;

namespace {
// With no board manager, or an index outside the list, the result is a null sprite; type 0 would
// ask for index -1 and end here.
engine::SpritePtr Picture(int index) {
    GribManager* gm = GribManager::cell;
    if (!gm || index < 0 || index >= static_cast<int>(gm->CellSprite.size())) return nullptr;
    return gm->CellSprite[index];
}
}  // namespace

void CellObj::SetSprite(int index) {
    if (auto* r = gameObject()->GetComponent<SpriteRenderer>()) r->sprite = Picture(index);
    setChilEffectSprite(cell.CellEffect);
}

// The overlay uses the effect code itself as the index, while base pictures use type - 1, so
// effect 4 and base type 5 share entry 4.
void CellObj::setChilEffectSprite(int effect) {
    engine::GameObject* child = gameObject()->Child(0);
    if (!child) return;
    if (effect >= 1) {
        if (auto* r = child->GetComponent<SpriteRenderer>()) r->sprite = Picture(effect);
        child->SetActive(true);
    } else {
        child->SetActive(false);
    }
}

void CellObj::SetSpriteEvent() {
    SetSprite(cell.CellType - 1);
}

void CellObj::OnAnimationEvent(const std::string& name) {
    if (name == "SetSpriteEvent") SetSpriteEvent();
}

void CellObj::CelltypeProcess() {
    if (!CellTypes::IsLayered(cell.CellType)) return;
    cell.CellType -= 1;
    runAnim();
    // A cell of type 3 goes to 2 and then to 1, and only the second step lowers the count.
    // GribCreate counted the cell once whatever its layers, so it must be taken off once.
    if (cell.CellType == CellTypes::PLAIN) {
        GameController::CellNotEmpty -= 1;
        if (GameController::CellNotEmpty == 0) GameController::isShowStar = true;
    }
}

void CellObj::runAnim() {
    // The layer-break clip swaps the picture half-way through with its event; without the
    // clip the picture changes at once.
    auto* anim = gameObject()->GetComponent<engine::Animation>();
    if (anim) anim->enabled = true;
    if (!anim || !anim->Play("CellChangeSprite")) SetSpriteEvent();
}

void CellObj::RemoveEffect() {
    const int effect = cell.CellEffect;
    if (effect == CellEffects::NONE) return;
    if (EffectSpawner::effect) {
        if (effect == CellEffects::LOCK) EffectSpawner::effect->LockCrash(gameObject()->localPosition);
        if (effect == CellEffects::ICE) EffectSpawner::effect->IceCrash(gameObject()->localPosition);
    }
    if (SoundController::Sound) {
        if (effect == CellEffects::LOCK) SoundController::Sound->LockCrash();
        if (effect == CellEffects::ICE) SoundController::Sound->IceCrash();
    }
    // The record is cleared before RuleChecker is called below, so the cell no longer carries its
    // overlay when the jewel is checked.
    cell.CellEffect = CellEffects::NONE;
    setChilEffectSprite(CellEffects::NONE);
    // The freed jewel may complete a line now that it counts again.
    const int x = static_cast<int>(cell.CellPosition.x), y = static_cast<int>(cell.CellPosition.y);
    if (JewelSpawner* sp = JewelSpawner::spawn)
        if (JewelObj* j = sp->JewelGribScript[x][y].get()) j->RuleChecker();
}
