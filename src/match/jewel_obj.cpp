// A jewel's line scans and its own match check.
#include "match/jewel_obj.h"

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/ulti.h"

void JewelObj::Awake() {
    // The picture of the kind is on the first child, so that bounces and falls can move the
    // picture apart from the jewel's own place.
    if (engine::GameObject* c = gameObject()->Child(0)) render = c->GetComponent<engine::SpriteRenderer>();
}

// True when the slot holds a jewel of `type` on a cell without any overlay.
bool JewelObj::Continues(int x, int y, int type) const {
    // The indexes are used unchecked, so callers must stay on the board, as the loops of the four
    // scans do. A slot without a cell object counts as free of overlay.
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return false;
    JewelObj* j = sp->JewelGribScript[x][y].get();
    if (!j || j->jewel.JewelType != type) return false;
    GribManager* gm = GribManager::cell;
    CellObj* c = gm ? gm->GribCellObj[x][y].get() : nullptr;
    return !c || c->cell.CellEffect == CellEffects::NONE;
}

bool JewelObj::HoldsItsSlot() const {
    JewelSpawner* sp = JewelSpawner::spawn;
    const int x = X(), y = Y();
    // The bounds are tested before the grids are indexed, since a position off the board would
    // read outside them.
    if (isRemoved || !sp || x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return false;
    return sp->JewelGribScript[x][y] == this && sp->JewelGrib[x][y] == gameObject();
}

// Pos may be another cell than the jewel's own, so a caller can ask what line the jewel would make
// there. The scan stops at X(): asked about (4, 2) while standing at (3, 2), the jewel would
// otherwise count itself as its own left neighbour.
MatchList JewelObj::GetLeft(engine::Vector2 Pos, int type) const {
    MatchList out;
    const int x = static_cast<int>(Pos.x), y = static_cast<int>(Pos.y);
    for (int i = x - 1; i >= 0; --i) {
        if (i == X() || !Continues(i, y, type)) break;
        out.push_back(JewelSpawner::spawn->JewelGribScript[i][y]);
    }
    return out;
}

MatchList JewelObj::GetRight(engine::Vector2 Pos, int type) const {
    MatchList out;
    const int x = static_cast<int>(Pos.x), y = static_cast<int>(Pos.y);
    for (int i = x + 1; i < kBoardWidth; ++i) {
        if (i == X() || !Continues(i, y, type)) break;
        out.push_back(JewelSpawner::spawn->JewelGribScript[i][y]);
    }
    return out;
}

MatchList JewelObj::GetTop(engine::Vector2 Pos, int type) const {
    MatchList out;
    const int x = static_cast<int>(Pos.x), y = static_cast<int>(Pos.y);
    for (int j = y + 1; j < kBoardHeight; ++j) {
        if (j == Y() || !Continues(x, j, type)) break;
        out.push_back(JewelSpawner::spawn->JewelGribScript[x][j]);
    }
    return out;
}

MatchList JewelObj::GetBot(engine::Vector2 Pos, int type) const {
    MatchList out;
    const int x = static_cast<int>(Pos.x), y = static_cast<int>(Pos.y);
    for (int j = y - 1; j >= 0; --j) {
        if (j == Y() || !Continues(x, j, type)) break;
        out.push_back(JewelSpawner::spawn->JewelGribScript[x][j]);
    }
    return out;
}

MatchList JewelObj::GetRow(engine::Vector2 Pos, int type, JewelObj* bonus) const {
    MatchList l = GetLeft(Pos, type), r = GetRight(Pos, type);
    // The cell at Pos is in neither half, so two neighbours make a line of three: one left and one
    // right pass, a single one gives an empty list.
    if (l.size() + r.size() < 2) return {};
    return Ulti::ListPlus(l, r, bonus);
}

MatchList JewelObj::GetCollumn(engine::Vector2 Pos, int type, JewelObj* bonus) const {
    MatchList t = GetTop(Pos, type), b = GetBot(Pos, type);
    if (t.size() + b.size() < 2) return {};
    return Ulti::ListPlus(t, b, bonus);
}

void JewelObj::RuleChecker() {
    if (isRemoved) return;
    if (jewel.JewelType == JewelKinds::STAR) {
        if (GameController::action) GameController::action->WinChecker();
        return;
    }
    MatchList list = getList();
    if (list.size() >= 3) {
        listProcess(list);
        Checked = true;
    }
}

void JewelObj::listProcess(const MatchList& list) {
    JewelObj* best = nullptr;
    int bestScore = -1;
    for (const auto& e : list) {
        JewelObj* j = e.get();
        if (!j) continue;
        // The jewel with the longest list of its own decides what is processed: where a row of
        // three meets a column of three, the corner counts 5 and the row's other jewels 3, so both
        // lines go together. A tie keeps the earlier jewel, and one already checked scores the
        // list's length without a new scan.
        const int score = j->Checked ? static_cast<int>(list.size()) : j->getListcount();
        if (score > bestScore) {
            bestScore = score;
            best = j;
        }
    }
    if (best && GameController::action) GameController::action->JewelProcess(best->getList(), gameObject());
}

MatchList JewelObj::getList() {
    // Row and column are built with a null bonus and this jewel is handed only to the outer call,
    // so that it is not counted twice where the lines cross.
    return Ulti::ListPlus(GetRow(jewel.JewelPosition, jewel.JewelType, nullptr),
                          GetCollumn(jewel.JewelPosition, jewel.JewelType, nullptr), this);
}

int JewelObj::getListcount() {
    return static_cast<int>(getList().size());
}
