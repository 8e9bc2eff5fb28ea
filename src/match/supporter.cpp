/*
 * Searches the board for one swap that the swap rule accepts, and keeps the pair found for the
 * hint. Update repeats the search whenever the hint countdown runs out during play, while the
 * refill and the dealing code call it to learn whether a board is dead. The search takes one
 * settled copy of the board, walks the jewels on plain cells and tries each against its
 * neighbours. Its outcome stays in the pair arrays and in isNomove, which also stops further hints
 * until a search succeeds.
 */
#include "match/supporter.h"

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"

using namespace engine;

namespace {
// Does no range check, so callers must pass coordinates on the board.
bool FreeCell(int x, int y) {
    GribManager* gm = GribManager::cell;
    CellObj* c = gm ? gm->GribCellObj[x][y].get() : nullptr;
    return c && c->cell.CellEffect == CellEffects::NONE;
}
}  // namespace

void Supporter::Awake() {
    sp = this;
}

void Supporter::OnDestroy() {
    // Clears the shared pointer only while it still names this object, so a successor that has
    // already registered is kept.
    if (sp == this) sp = nullptr;
}

void Supporter::Update() {
    GameController* gc = GameController::action;
    const bool playing = gc && gc->GameState == GameStates::PLAYING;
    if (SP_DELAY > 0 && playing && !isNomove) {
        SP_DELAY -= Time::deltaTime;
        return;
    }
    if (isNomove || !playing) return;
    // The search result can be ignored here: a failed search leaves the pair empty, and
    // PlaySuggestionAnim then animates no jewels.
    SP_DELAY = HINT_DELAY;
    (void)isNoMoreMove();
    PlaySuggestionAnim();
}

// The order up, down, right, left decides which partner is offered when several would do. The list
// is returned by value, so a later call that refills vtmplist does not disturb the caller's loop.
std::vector<Vector2> Supporter::getListPos(int x, int y) {
    vtmplist.clear();
    auto add = [this](int i, int j) {
        if (FreeCell(i, j)) vtmplist.emplace_back(static_cast<float>(i), static_cast<float>(j));
    };
    if (y + 1 < kBoardHeight) add(x, y + 1);
    if (y - 1 >= 0) add(x, y - 1);
    if (x + 1 < kBoardWidth) add(x + 1, y);
    if (x - 1 >= 0) add(x - 1, y);
    return vtmplist;
}

JewelObj* Supporter::MoveChecker(int x, int y, JewelObj* jewel) {
    return MoveChecker(swap_rule::BoardAtRest(), x, y, jewel);
}

JewelObj* Supporter::MoveChecker(const swap_rule::SwapBoard& board, int x, int y, JewelObj* jewel) {
    JewelSpawner* spawner = JewelSpawner::spawn;
    if (!spawner || !jewel) return nullptr;
    const swap_rule::Spot from{x, y};
    for (Vector2 p : getListPos(x, y)) {
        const swap_rule::Spot to{static_cast<int>(p.x), static_cast<int>(p.y)};
        // Only swaps the swap itself would accept count, so a hint never points at a refused
        // one (the star beside the colour jewel, a jewel under a lock).
        if (!swap_rule::Accepted(board, from, to)) continue;
        JewelObj* there = spawner->JewelGribScript[to.x][to.y].get();
        // A swap with the colour jewel needs no line, and the rule has already accepted it. When
        // the colour jewel is the one being tested, the pair turns up from its neighbour's side
        // instead.
        if (there && there->jewel.JewelType == JewelKinds::COLOUR) return there;
        // Only this jewel's move into p is tested; the opposite move is found when the jewel
        // at p is tested itself.
        if (swap_rule::LineLength(board, jewel->jewel.JewelType, to, from) >= 3) return there;
    }
    return nullptr;
}

// Returns true when a move exists and false when the board is dead, the reverse of what the name
// suggests. With no spawner it also returns false.
bool Supporter::isNoMoreMove() {
    // Must come before the arrays are emptied, because the old pair is the only record of which
    // jewels are still animating.
    StopSuggestionAnim();
    AvaiableMove = {};
    AvaiableObj = {};
    JewelSpawner* spawner = JewelSpawner::spawn;
    if (spawner) {
        // Copied once for the whole scan, so all pairs are judged against the same board and the
        // grids are not read again for each jewel.
        const swap_rule::SwapBoard board = swap_rule::BoardAtRest();
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                JewelObj* j = spawner->JewelGribScript[x][y].get();
                if (!j || !FreeCell(x, y)) continue;
                obj = j;
                JewelObj* partner = MoveChecker(board, x, y, j);
                if (!partner) continue;
                AvaiableMove[0] = Vector2(static_cast<float>(x), static_cast<float>(y));
                AvaiableObj[0] = j;
                AvaiableMove[1] = partner->jewel.JewelPosition;
                AvaiableObj[1] = partner;
                isNomove = false;
                return true;
            }
    }
    isNomove = true;
    return false;
}

void Supporter::PlaySuggestionAnim() {
    if (AvaiableObj[0] && AvaiableObj[1]) {
        AvaiableObj[0]->JewelSuggesttion();
        AvaiableObj[1]->JewelSuggesttion();
    }
    GameController* gc = GameController::action;
    // On boss levels this runs at every hint, whether or not a pair was found.
    if (gc && gc->isBossLevel && EffectSpawner::effect) EffectSpawner::effect->BossAttackAnimation();
}

void Supporter::StopSuggestionAnim() {
    for (auto& o : AvaiableObj)
        if (o) o->JewelStopSuggesttion();
}
