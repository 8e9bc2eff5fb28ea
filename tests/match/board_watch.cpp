#include "board_watch.h"

#include <cmath>
#include <cstdio>

#include "board/grib_manager.h"
#include "match/board_block.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/spawn_controller.h"
#include "match/supporter.h"
#include "match/swap_rule.h"
#include "match/ulti.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progress/player_info.h"
#include "rules/timer.h"
#include "services/ad_controller.h"

using namespace engine;

namespace boardwatch {
namespace {

constexpr float kAtCell = 0.01f;
// The most a falling jewel moves in one frame (8 cells a second at 1/60 s, with room).
constexpr float kLastFallStep = 0.15f;

std::string CellText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string PointText(Vector2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f)", p.x, p.y);
    return buf;
}

JewelObj* GridAt(int x, int y) {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp || x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return nullptr;
    return sp->JewelGribScript[x][y].get();
}

int EffectAt(int x, int y) {
    GribManager* gm = GribManager::cell;
    CellObj* c = gm ? gm->GribCellObj[x][y].get() : nullptr;
    return c ? c->cell.CellEffect : 0;
}

bool Playing(GameObject* o, const std::string& clip) {
    auto* a = o ? o->GetComponent<Animation>() : nullptr;
    return a && a->enabled && a->IsPlaying(clip);
}

// The match list of `j` placed at `p` with its own type, as the swap builds it.
size_t LineAt(JewelObj* j, Vector2 p) {
    const int t = j->jewel.JewelType;
    return Ulti::ListPlus(j->GetCollumn(p, t, nullptr), j->GetRow(p, t, nullptr), j).size();
}

bool InGrid(const JewelObj* j) {
    return j && !j->isRemoved && GridAt(j->X(), j->Y()) == j;
}

std::string SwapText(const JewelObj* a, const JewelObj* b) {
    return CellText(a->X(), a->Y()) + "-" + CellText(b->X(), b->Y());
}

bool Ended(int state) {
    return state == Timer::GameState::WIN || state == Timer::GameState::LOST;
}

}  // namespace

bool Resting(const JewelObj* j) {
    if (!j || j->isMove) return false;
    const GameObject* o = j->gameObject();
    const Vector2 cell(static_cast<float>(j->X()), static_cast<float>(j->Y()));
    if (Vector2::Distance(o->localPosition.xy(), cell) > kAtCell) return false;
    return !Playing(const_cast<GameObject*>(o), "Moveto");
}

bool SwapAccepted(JewelObj* a, JewelObj* b) {
    if (!InGrid(a) || !InGrid(b)) return false;
    if (std::abs(a->X() - b->X()) + std::abs(a->Y() - b->Y()) != 1) return false;
    if (!Resting(a) || !Resting(b)) return false;
    if (EffectAt(a->X(), a->Y()) != 0 || EffectAt(b->X(), b->Y()) != 0) return false;
    const int ta = a->jewel.JewelType, tb = b->jewel.JewelType;
    if ((ta == JewelKinds::STAR && tb == JewelKinds::COLOUR) ||
        (ta == JewelKinds::COLOUR && tb == JewelKinds::STAR))
        return false;
    if (ta == JewelKinds::COLOUR || tb == JewelKinds::COLOUR) return true;
    return LineAt(a, b->jewel.JewelPosition) >= 3 || LineAt(b, a->jewel.JewelPosition) >= 3;
}

std::vector<std::pair<JewelObj*, JewelObj*>> AcceptedSwaps() {
    std::vector<std::pair<JewelObj*, JewelObj*>> out;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            JewelObj* a = GridAt(x, y);
            if (!a) continue;
            if (JewelObj* up = GridAt(x, y + 1); up && SwapAccepted(a, up)) out.emplace_back(a, up);
            if (JewelObj* right = GridAt(x + 1, y); right && SwapAccepted(a, right))
                out.emplace_back(a, right);
        }
    return out;
}

bool Settled() {
    GameController* gc = GameController::action;
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!gc || !sp) return false;
    if (gc->drop && gc->drop->enabled) return false;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* j = GridAt(x, y); j && !Resting(j)) return false;
    // A removed jewel's object lives until its removal sequence has run (peel, power, score).
    if (GameObject* parent = sp->JewelParent.get())
        for (const auto& child : parent->Children())
            if (auto* j = child->GetComponent<JewelObj>(); j && j->isRemoved && !child->IsBeingDestroyed())
                return false;
    return true;
}

bool BoardTakesTouches() {
    BoardBlock* block = GameController::Blocker();
    return block && !block->Blocked();
}

std::string OpenPanels() {
    std::string out;
    Scene& s = TheEngine().scene();
    for (const char* name : {"PauseUI", "watchAdUI", "Instruction", "FirstLevelPopup", "WinAnimationUI",
                             "LoseAnimationUI", "WinUI", "LoseUI", "Nomove"}) {
        GameObject* o = s.Find(std::string("PanelCanvas/") + name);
        if (!o) o = s.Find(name);
        if (o && o->activeInHierarchy()) out += (out.empty() ? "" : "+") + std::string(name);
    }
    if (GameObject* e = s.Find("ErrorCanvas/LevelError"); e && e->activeInHierarchy())
        out += (out.empty() ? "" : "+") + std::string("LevelError");
    return out;
}

std::string BoardWatch::AfterFrame() {
    GameController* gc = GameController::action;
    if (!gc || !JewelSpawner::spawn) return "";
    ++seen_.frames;
    std::map<const JewelObj*, Place> now;
    const bool takes = BoardTakesTouches();
    wasSettled_ = settled_;
    settled_ = Settled();
    if (!takes) ++seen_.blockedFrames;
    // Every rule is judged every frame, so that what each one keeps from frame to frame stays
    // current; the first broken one is told.
    std::string problem;
    for (const std::string& p : {Grids(), Positions(now), Selection(), Blocking(now, takes), Clock(takes),
                                 Hint(), Looks(), RuleAgreement(), Redeal()})
        if (problem.empty()) problem = p;
    last_ = std::move(now);
    lastPointer_ = gc->Pointer;
    lastTook_ = takes;
    lastState_ = gc->GameState;
    lastGameTime_ = Timer::GameTime;
    firstFrame_ = false;
    return problem;
}

// The two jewel grids name the same jewel in every slot, and only jewels still on the board.
std::string BoardWatch::Grids() const {
    JewelSpawner* sp = JewelSpawner::spawn;
    const std::string problem = sp->CheckGridInvariant();
    if (!problem.empty()) return "jewel grids: " + problem;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (GameObject* o = sp->JewelGrib[x][y].get(); o && o->IsBeingDestroyed())
                return "jewel grids: a jewel being deleted is still in the grids at " + CellText(x, y);
    // Power marks go only on jewels that fire them: never on the star.
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* j = GridAt(x, y);
                j && j->jewel.JewelType == JewelKinds::STAR && j->jewel.JewelPower != 0)
                return "the star at " + CellText(x, y) + " carries the power " +
                       std::to_string(j->jewel.JewelPower);
    return "";
}

// Every jewel in a grid stands in its cell, or is on its way there (falling in its column or
// sliding in a swap) and closer than a frame ago.
std::string BoardWatch::Positions(std::map<const JewelObj*, Place>& now) {
    std::string problem;
    bool anyFalling = false;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            JewelObj* j = GridAt(x, y);
            if (!j) continue;
            GameObject* o = j->gameObject();
            const Vector2 p = o->localPosition.xy();
            const Vector2 cell(static_cast<float>(x), static_cast<float>(y));
            const float d = Vector2::Distance(p, cell);
            now[j] = Place{j, x, y, d};
            if (d <= kAtCell) continue;
            anyFalling = true;
            const bool sliding = Playing(o, "Moveto");
            // A fall may end a fraction of a frame's drop below the cell before it snaps in.
            const bool falling = std::abs(p.x - cell.x) <= kAtCell && p.y > cell.y - kLastFallStep;
            const std::string where =
                "the jewel of " + CellText(x, y) + " stands at " + PointText(p) + ", outside its cell";
            if (!sliding && !falling) {
                if (problem.empty()) problem = where + ", neither falling nor sliding into it";
                continue;
            }
            auto before = last_.find(j);
            if (before == last_.end() || !before->second.jewel || before->second.x != x ||
                before->second.y != y)
                continue;
            if (Time::deltaTime > 0 && before->second.distance > kAtCell && d >= before->second.distance &&
                problem.empty())
                problem = where + ", and no closer to it than a frame ago";
        }
    if (anyFalling) ++seen_.fallingFrames;
    return problem;
}

// A selection is a jewel on the board, and the selection frame shows exactly while there is one.
std::string BoardWatch::Selection() const {
    GameController* gc = GameController::action;
    GameObject* pointer = gc->Pointer.get();
    const bool frameShown = gc->Selector && gc->Selector->activeInHierarchy();
    if (!pointer) return frameShown ? "the selection frame shows with nothing selected" : "";
    JewelObj* j = pointer->GetComponent<JewelObj>();
    if (!j) return "the selection \"" + pointer->name + "\" is not a jewel";
    if (j->isRemoved || pointer->IsBeingDestroyed())
        return "the selection is a removed jewel (from " + CellText(j->X(), j->Y()) + ")";
    if (GridAt(j->X(), j->Y()) != j)
        return "the selection is not in the grids at " + CellText(j->X(), j->Y());
    // The frame may follow the press that selected the jewel by a frame, and waits while new
    // presses keep coming (a second finger); once the finger rests or lifts it must show.
    if (!frameShown && pointer == lastPointer_.get() && !Input::GetMouseButtonDown(0))
        return "the jewel at " + CellText(j->X(), j->Y()) + " is selected but no frame shows";
    return "";
}

// While a panel is open or the level has ended the overlay is up, and a board that was blocked
// the whole frame neither took a new selection nor swapped.
std::string BoardWatch::Blocking(const std::map<const JewelObj*, Place>& now, bool takes) {
    GameController* gc = GameController::action;
    const std::string panels = OpenPanels();
    // The overlay whose collider wins the hit test over the jewels shows exactly while blocked.
    GameObject* overlay = TheEngine().scene().Find("NoSelect");
    if (overlay && overlay->activeInHierarchy() == takes)
        return std::string("the overlay is ") +
               (takes ? "up while nothing blocks the board"
                      : "down while the board is blocked by " + gc->Block.Describe());
    if (takes && !panels.empty()) return "the board takes touches under " + panels;
    if (takes && Ended(gc->GameState))
        return std::string("the board takes touches after the level was ") +
               (gc->GameState == Timer::GameState::WIN ? "won" : "lost");
    // A jewel that changed slot other than straight down was swapped.
    bool swapped = false;
    for (const auto& [j, place] : now) {
        auto before = last_.find(j);
        if (before == last_.end() || !before->second.jewel) continue;
        const Place& b = before->second;
        if (place.x != b.x || place.y > b.y) swapped = true;
    }
    if (swapped) ++seen_.swaps;
    if (firstFrame_ || lastTook_ || takes) return "";
    if (swapped) return "jewels were swapped while the board was blocked";
    GameObject* pointer = gc->Pointer.get();
    if (pointer && pointer != lastPointer_.get())
        return "a jewel was selected while the board was blocked (" + (panels.empty() ? "overlay" : panels) +
               ")";
    return "";
}

// The board takes touches only while the level is in play with its clock counting.
std::string BoardWatch::Clock(bool takes) {
    GameController* gc = GameController::action;
    if (!takes) {
        framesTakingWithoutTick_ = 0;
        return "";
    }
    const std::string stopped = "the board takes touches while the clock stands still: ";
    if (gc->GameState != Timer::GameState::PLAYING)
        return stopped + "the state is " + std::to_string(gc->GameState);
    if (AdController::controller && AdController::controller->isRewardAd)
        return stopped + "the offer is open";
    if (Time::timeScale <= 0) return stopped + "game time is stopped";
    if (!Timer::timer || !TheEngine().IsRunning(Timer::timer->TimerRoutine))
        return stopped + "the clock has not started";
    // The clock ticks once a second. A time bonus pays a second a frame and may hide a tick
    // that falls on one of its frames, so any change of the clock counts as a sign of life.
    framesTakingWithoutTick_ = Timer::GameTime != lastGameTime_ ? 0 : framesTakingWithoutTick_ + 1;
    if (framesTakingWithoutTick_ > 130 && Timer::GameTime > 0)
        return stopped + "no tick in " + std::to_string(framesTakingWithoutTick_) + " frames";
    return "";
}

// At rest in play, a jewel whose picture plays no clip shows at its exact place, size and
// angle (a clip cut short must not leave it smaller, larger, tilted or off its cell).
std::string BoardWatch::Looks() const {
    GameController* gc = GameController::action;
    if (!settled_ || gc->GameState != Timer::GameState::PLAYING) return "";
    if (Timer::timer && Timer::timer->Nomove && Timer::timer->Nomove->activeSelf()) return "";
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            JewelObj* j = GridAt(x, y);
            GameObject* picture = j ? j->gameObject()->Child(0) : nullptr;
            if (!picture || j->jewel.JewelType == JewelKinds::STAR) continue;
            auto* anim = picture->GetComponent<Animation>();
            if (anim && anim->enabled && anim->isPlaying()) continue;
            const Vector3 s = picture->localScale;
            const Vector2 p = picture->localPosition.xy();
            if (std::abs(s.x - 1) > 1e-3f || std::abs(s.y - 1) > 1e-3f ||
                std::abs(picture->localRotation) > 1e-3f || std::abs(p.x) > 1e-3f || std::abs(p.y) > 1e-3f)
                return "the jewel at " + CellText(x, y) + " rests at scale " + PointText(s.xy()) +
                       ", angle " + std::to_string(picture->localRotation) + " and offset " + PointText(p);
        }
    return "";
}

// A hint shown on a settled board points at a swap the board accepts.
std::string BoardWatch::Hint() {
    Supporter* sp = Supporter::sp;
    if (!sp) return "";
    JewelObj* a = sp->AvaiableObj[0].get();
    JewelObj* b = sp->AvaiableObj[1].get();
    if (!a || !b) return "";
    const bool shown = Playing(a->gameObject()->Child(0), "Suggesttion") ||
                       Playing(b->gameObject()->Child(0), "Suggesttion");
    if (!shown) return "";
    ++seen_.hintFrames;
    if (!settled_) return "";
    const swap_rule::Verdict verdict =
        swap_rule::Judge(swap_rule::BoardNow(), {a->X(), a->Y()}, {b->X(), b->Y()});
    if (verdict != swap_rule::Verdict::Accepted)
        return "the hint shows " + SwapText(a, b) + ", a swap the swap rule refuses (verdict " +
               std::to_string(static_cast<int>(verdict)) + ")";
    if (!SwapAccepted(a, b)) return "the hint shows " + SwapText(a, b) + ", a swap that lines nothing up";
    return "";
}

// On a settled board the game's swap rule accepts exactly the swaps that line up three (or
// bring in the colour jewel) between free, resting neighbours.
std::string BoardWatch::RuleAgreement() const {
    // A settled board changes only by a move, which unsettles it: judging it as it comes to
    // rest sees every settled board once.
    if (!settled_ || wasSettled_) return "";
    const swap_rule::SwapBoard board = swap_rule::BoardNow();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            JewelObj* a = GridAt(x, y);
            if (!a) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                JewelObj* b = GridAt(x + dx, y + dy);
                if (!b) continue;
                const bool game = swap_rule::Accepted(board, {x, y}, {x + dx, y + dy});
                if (game != SwapAccepted(a, b))
                    return "the swap rule " + std::string(game ? "accepts " : "refuses ") + SwapText(a, b) +
                           ", which " + (game ? "lines nothing up" : "lines up a match");
            }
        }
    return "";
}

// A dead board is judged only once it has settled, and only when it truly has no move; a
// re-deal ends on a board with a move.
std::string BoardWatch::Redeal() {
    GameController* gc = GameController::action;
    const bool shown = Timer::timer && Timer::timer->Nomove && Timer::timer->Nomove->activeSelf();
    const bool began = shown && !nomoveShown_;
    const bool ended = !shown && nomoveShown_;
    nomoveShown_ = shown;
    // Classic has no re-deal: a dead board loses the level with time still on the clock.
    const bool classicDead = PLayerInfo::MODE != PLayerInfo::MODE_ARCADE && !firstFrame_ &&
                             lastState_ != Timer::GameState::LOST &&
                             gc->GameState == Timer::GameState::LOST && Timer::GameTime > 0;
    if (ended && AcceptedSwaps().empty() && settled_) return "a re-deal ended on a board without a move";
    if (!began && !classicDead) return "";
    ++seen_.redeals;
    const std::string what = began ? "a re-deal began" : "the Classic level was lost for want of a move";
    if (!settled_) return what + " while the board was still moving";
    const auto moves = AcceptedSwaps();
    if (!moves.empty())
        return what + " on a settled board with the move " + SwapText(moves[0].first, moves[0].second);
    return "";
}

}  // namespace boardwatch
