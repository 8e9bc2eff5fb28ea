// The star: placed in a cell of the top row with cells once every layer is peeled.
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/log.h"
#include "platform/renderers.h"

using engine::Log;

void JewelSpawner::SpawnStar(engine::Vector2 pos) {
    GameController* gc = GameController::action;
    JewelSpawner* sp = this;
    if (!gc) return;
    if (gc->isBossLevel) {
        Log::Write("Boss level no need to show star");
        return;
    }
    // The cast drops fractions, and a position such as the (-1, -1) that posUnderStar gives when
    // there is no star fails the check below, before either grid is indexed.
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return;
    // The jewel there goes without scoring or firing its power.
    if (JewelObj* old = sp->JewelGribScript[x][y].get()) old->MarkRemoved();
    if (engine::GameObject* old = sp->JewelGrib[x][y].get()) engine::Destroy(old);
    sp->JewelGrib[x][y].reset();
    sp->JewelGribScript[x][y].reset();
    engine::GameObject* obj = nullptr;
    // Without a prefab the star is put together by hand. The renderer child is added before the
    // JewelObj, and the lookup further down then finds that JewelObj instead of adding a second
    // one.
    if (Star && sp->JewelParent) {
        obj = engine::Instantiate(*Star, sp->JewelParent.get());
    } else if (sp->JewelParent) {
        obj = sp->JewelParent->CreateChild("JewelStar");
        obj->CreateChild("Render")->AddComponent<engine::SpriteRenderer>();
        obj->AddComponent<JewelObj>();
    } else {
        return;
    }
    obj->name = "JewelStar";
    obj->localPosition = engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0);
    if (obj->ChildCount() > 0) obj->Child(0)->SetActive(false);
    JewelObj* star = obj->GetComponent<JewelObj>();
    if (!star) star = obj->AddComponent<JewelObj>();
    star->jewel.JewelType = JewelKinds::STAR;
    star->jewel.JewelPosition = pos;
    // Both grids must name the new star in the same cell, because the refill, the move search and
    // the re-deal look jewels up there.
    sp->JewelGrib[x][y] = obj;
    sp->JewelGribScript[x][y] = star;
    // RemakeGrib and ReSpawnGrib compare each jewel with this reference and skip the match, which
    // is how the star outlives a re-deal.
    gc->JewelStar = star;
    if (StarEffect) StarEffect->SetActive(true);
}
