/*
 * Puts the star into a board cell and switches off vanishing jewels. SpawnStar swaps the cell's
 * object and script in the spawner's two grids, records the star on the game controller and starts
 * the effect; StarMove later reads that record to find its target and to reveal the star.
 */
#include "rules/pending_match.h"

#include "match/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/log.h"
#include "platform/renderers.h"

using engine::Log;

JewelObj* PendingMatch::SpawnStar(engine::Vector2 pos) {
    GameController* gc = GameController::action;
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!gc || !sp) return nullptr;
    if (gc->isBossLevel) {
        Log::Write("Boss level no need to show star");
        return nullptr;
    }
    // The position is in cells, and its fraction is cut off before the range check.
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return nullptr;
    // Both grids are emptied before the star is made, so neither keeps pointing at the jewel being
    // destroyed.
    if (engine::GameObject* old = sp->JewelGrib[x][y].get()) engine::Destroy(old);
    sp->JewelGrib[x][y].reset();
    sp->JewelGribScript[x][y].reset();
    engine::GameObject* obj = nullptr;
    if (Star && sp->JewelParent) {
        obj = engine::Instantiate(*Star, sp->JewelParent.get());
    } else if (sp->JewelParent) {
        obj = sp->JewelParent->CreateChild("JewelStar");
        obj->CreateChild("Render")->AddComponent<engine::SpriteRenderer>();
        obj->AddComponent<JewelObj>();
    } else {
        return nullptr;
    }
    obj->name = "JewelStar";
    obj->localPosition = engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0);
    // The picture stays hidden during the fly-in; StarMove::FlyIn turns this same first child on
    // again.
    if (obj->ChildCount() > 0) obj->Child(0)->SetActive(false);
    JewelObj* star = obj->GetComponent<JewelObj>();
    if (!star) star = obj->AddComponent<JewelObj>();
    star->jewel.JewelType = 99;
    star->jewel.JewelPosition = pos;
    sp->JewelGrib[x][y] = obj;
    sp->JewelGribScript[x][y] = star;
    gc->JewelStar = star;
    if (StarEffect) StarEffect->SetActive(true);
    return star;
}

// The object stays active and keeps its grid entries; only its collider and first child are
// switched off.
void PendingMatch::JewelDisable(JewelObj& jewel) {
    // Stand-in for the vanishing clip: the jewel stops taking touches and fades away.
    if (auto* col = jewel.gameObject()->GetComponent<engine::BoxCollider2D>()) col->enabled = false;
    if (jewel.gameObject()->ChildCount() > 0) jewel.gameObject()->Child(0)->SetActive(false);
}

void PendingMatch::DestroyRandom() {
    ++destroyRandomCalls;
    Log::Write("DestroyRandom (stand-in)");
}
