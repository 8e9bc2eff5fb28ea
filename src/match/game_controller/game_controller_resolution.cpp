// The swap decision and the resolution of match lists into removals and power jewels.
#include <cassert>

#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/spawn_controller.h"
#include "match/swap_rule.h"
#include "match/ulti.h"
#include "presentation/effect_spawner.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {
// A new power jewel appears when the matched jewels have gathered at its place, and takes
// touches again once it has settled.
constexpr float kPowerGather = 0.4f;
constexpr float kPowerSettle = 0.2f;
}  // namespace

namespace {
JewelObj* J(GameObject* o) {
    return o ? o->GetComponent<JewelObj>() : nullptr;
}

// The match list of `j` placed at `p` with its own type.
MatchList ListAt(JewelObj* j, Vector2 p) {
    const int t = j->jewel.JewelType;
    return Ulti::ListPlus(j->GetCollumn(p, t, nullptr), j->GetRow(p, t, nullptr), j);
}
}  // namespace

void GameController::RuleChecker(GameObject* first, GameObject* second) {
    JewelObj* j1 = J(first);
    JewelObj* j2 = J(second);
    // A jewel taken off the board after it was pressed (a cascade, a blast) is gone: swapping
    // it would write it back into the grids over its partner's slot. The rule then judges the
    // two jewels' own cells.
    if (!j1 || !j2 || !j1->HoldsItsSlot() || !j2->HoldsItsSlot()) return;
    const swap_rule::Verdict verdict =
        swap_rule::Judge(swap_rule::BoardNow(), {j1->X(), j1->Y()}, {j2->X(), j2->Y()});
    if (verdict == swap_rule::Verdict::Accepted) {
        const MatchList a = ListAt(j1, j2->jewel.JewelPosition);
        const MatchList b = ListAt(j2, j1->jewel.JewelPosition);
        const int t1 = j1->jewel.JewelType, t2 = j2->jewel.JewelType;
        // The rule and the lists count lines the same way; a swap accepted without a line
        // would leave both jewels moved with nothing removed.
        assert(a.size() > 2 || b.size() > 2 || t1 == JewelKinds::COLOUR || t2 == JewelKinds::COLOUR);
        (void)t1;
        (void)t2;
        const Vector2 p1 = first->localPosition.xy(), p2 = second->localPosition.xy();
        Ulti::MoveTo(first, p2, 0.2f);
        Ulti::MoveTo(second, p1, 0.2f);
        SwapJewelPosition(first, second);
        JewelProcess(a, b, first, second);
        return;
    }
    // A jewel still falling or sliding is not refused by the board: nothing happens.
    if (!swap_rule::Bounces(verdict)) return;
    j1->SetBackAnimation(second);
    j2->SetBackAnimation(first);
}

void GameController::SwapJewelPosition(GameObject* jewel1, GameObject* jewel2) {
    JewelObj* j1 = J(jewel1);
    JewelObj* j2 = J(jewel2);
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!j1 || !j2 || !sp || !j1->HoldsItsSlot() || !j2->HoldsItsSlot()) return;
    std::swap(j1->jewel.JewelPosition, j2->jewel.JewelPosition);
    sp->JewelGrib[j1->X()][j1->Y()] = jewel1;
    sp->JewelGrib[j2->X()][j2->Y()] = jewel2;
    sp->JewelGribScript[j2->X()][j2->Y()] = j2;
    sp->JewelGribScript[j1->X()][j1->Y()] = j1;
    if (j1->jewel.JewelType == JewelKinds::STAR || j2->jewel.JewelType == JewelKinds::STAR) WinChecker();
}

void GameController::Sweep(GameObject* colour, GameObject* other) {
    JewelObj* jo = J(other);
    if (jo) jo->Destroy();
    if (jo) StartCoroutine(DestroyType(jo->jewel.JewelType, other->WorldPosition()));
    if (JewelObj* jc = J(colour)) jc->Destroy();
}

void GameController::JewelProcess(const MatchList& list1, const MatchList& list2, GameObject* obj1,
                                  GameObject* obj2) {
    const size_t c1 = list1.size(), c2 = list2.size();
    // Refs: a half may remove the other half's jewel.
    Ref<GameObject> r1 = obj1, r2 = obj2;
    if (c1 >= 3 && r1)
        ListProcess(list1, r2.get(), r1.get(), J(r1.get())->jewel.JewelType);
    else if (J(r1.get()) && J(r1.get())->jewel.JewelType == JewelKinds::COLOUR)
        Sweep(r1.get(), r2.get());
    if (c2 >= 3 && r2)
        ListProcess(list2, r1.get(), r2.get(), J(r2.get())->jewel.JewelType);
    else if (J(r2.get()) && J(r2.get())->jewel.JewelType == JewelKinds::COLOUR)
        Sweep(r2.get(), r1.get());
}

void GameController::JewelProcess(const MatchList& list1, GameObject* obj1) {
    if (list1.size() >= 3 && J(obj1)) ListProcess(list1, obj1, nullptr, J(obj1)->jewel.JewelType);
}

void GameController::ListProcess(const MatchList& list, GameObject* obj, GameObject* obj1, int type) {
    JewelScript = J(obj1 ? obj1 : obj);
    if (!JewelScript) return;
    const Vector2 centre = JewelScript->jewel.JewelPosition;
    EffectSpawner* fx = EffectSpawner::effect;
    const size_t n = list.size();
    if (n == 3) {
        DestroyJewel(list);
        if (fx) fx->ComboCount += 1;
        dropjewel();
    } else if (n == 4) {
        ReGroup(list, type, Power::BOOM, centre);
        DestroyRandom();
        if (fx) fx->ComboCount += 1;
        dropjewel();
    } else if (n >= 5) {
        ReGroup(list, JewelKinds::COLOUR, Power::MAGIC, centre);
        if (fx) fx->ComboCount += 1;
        DestroyRandom();
        DestroyRandom();
        dropjewel();
    }
}

void GameController::DestroyJewel(const MatchList& list) {
    if (SoundController::Sound) SoundController::Sound->JewelCrash();
    if (EffectSpawner::effect) EffectSpawner::effect->glass();
    for (const auto& j : list)
        if (j) j->Destroy();
}

void GameController::ReGroup(const MatchList& list, int type, int power, Vector2 pos) {
    if (SoundController::Sound) SoundController::Sound->JewelCrash();
    if (EffectSpawner::effect) EffectSpawner::effect->glass();
    for (const auto& j : list)
        if (j) j->ReGroup(pos);
    StartCoroutine(SpawnJewelPower(type, power, pos));
}

Task GameController::SpawnJewelPower(int type, int power, Vector2 pos) {
    co_await WaitForSeconds(kPowerGather);
    if (!JewelSpawner::spawn) co_return;
    Ref<GameObject> made = JewelSpawner::spawn->SpawnJewelPower(type, power, Vector3(pos.x, pos.y, 0));
    co_await WaitForSeconds(kPowerSettle);
    if (!made) co_return;
    JewelObj* j = made->GetComponent<JewelObj>();
    if (auto* c = made->GetComponent<BoxCollider2D>()) c->enabled = !(j && j->isRemoved);
}

void GameController::dropjewel() {
    if (!drop) return;
    drop->DELAY = DROP_DELAY;
    drop->enabled = true;
}
