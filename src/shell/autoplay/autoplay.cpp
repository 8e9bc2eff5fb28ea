/*
 * Plays the game one small step per Update. A queued touch goes out first; with none waiting, the
 * board is copied, and once it has rested unchanged and takes touches, the expert or the casual
 * turn picks a swap. MakeMove remembers the swap with the board it was tried on and queues its
 * touches, and the next settled board is compared with that one to tell a refused swap from a
 * played one.
 */
#include "shell/autoplay/autoplay.h"

#include <cstdlib>
#include <iostream>

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/supporter.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/player_info.h"
#include "rules/timer.h"
#include "shell/autoplay/trace.h"
#include "shell/board_screen.h"

using namespace engine;
using shell::CellToScreen;

namespace {
// Compares kind and overlay effect only. Layers, power and the hint are left out, so a hint
// starting to play neither restarts the settling count nor hides a refused swap.
bool SameJewels(const autoplay::BoardView& a, const autoplay::BoardView& b) {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (a.slots[x][y].kind != b.slots[x][y].kind || a.slots[x][y].effect != b.slots[x][y].effect)
                return false;
    return true;
}
// The hint is a clip on the jewel's picture: the bot sees it as a player does.
bool ShowsHint(const JewelObj& j) {
    const GameObject* picture = j.gameObject()->Child(0);
    const Animation* anim = picture ? picture->GetComponent<Animation>() : nullptr;
    return anim && anim->IsPlaying("Suggesttion");
}
}  // namespace

namespace autoplay {

BoardView AutoplayDriver::Snapshot() const {
    BoardView v;
    GribManager* gm = GribManager::cell;
    JewelSpawner* sp = JewelSpawner::spawn;
    if (GameController::action) v.bossLevel = GameController::action->isBossLevel;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Slot& s = v.slots[x][y];
            if (gm)
                if (CellObj* c = gm->GribCellObj[x][y].get()) {
                    s.cell = true;
                    s.layers = c->cell.CellType - 1;
                    s.effect = c->cell.CellEffect;
                }
            if (sp)
                if (JewelObj* j = sp->JewelGribScript[x][y].get()) {
                    // A moving jewel is shown as kind -1, so taking off and landing both change
                    // the view and restart the settling count.
                    s.kind = j->isMove ? -1 : j->jewel.JewelType;
                    s.power = j->jewel.JewelPower;
                    s.hinted = ShowsHint(*j);
                }
        }
    return v;
}

bool AutoplayDriver::Settled(const BoardView& view) {
    const bool same = SameJewels(view, last_);
    last_ = view;
    // One change sends the count back to 0; the view must then match the one before it 20 times in
    // a row.
    stableFrames_ = same ? stableFrames_ + 1 : 0;
    // A board that has not changed for a third of a second has finished falling.
    return stableFrames_ >= 20;
}

void AutoplayDriver::PressPanelButtons() {
    // The bot closes what a player would close, and declines the advert offer.
    for (const char* name : {"HideFirstLevelPopup", "closeInstruction", "HideWatchVid"})
        if (Button* b = FindButton(name)) b->Click();
}

void AutoplayDriver::Trace(const BoardView& view) {
    const double every = TraceEvery();
    if (every <= 0 || Time::time < nextTrace_) return;
    nextTrace_ = Time::time + every;
    GameController* gc = GameController::action;
    std::cerr << "t=" << Time::time << " clock=" << Timer::GameTime << " moves=" << moves
              << " blocked=" << (gc ? gc->Block.Describe() : std::string());
    if (Supporter* sp = Supporter::sp)
        std::cerr << " hint=" << sp->AvaiableMove[0].x << "," << sp->AvaiableMove[0].y << "->"
                  << sp->AvaiableMove[1].x << "," << sp->AvaiableMove[1].y << " nomove=" << sp->isNomove;
    std::cerr << "\n" << Picture(view);
}

std::optional<Spot> AutoplayDriver::SelectedSpot() const {
    GameController* gc = GameController::action;
    if (!gc || !gc->Pointer) return std::nullopt;
    const JewelObj* j = gc->Pointer->GetComponent<JewelObj>();
    if (!j) return std::nullopt;
    return Spot{static_cast<int>(j->jewel.JewelPosition.x), static_cast<int>(j->jewel.JewelPosition.y)};
}

void AutoplayDriver::Push(InputEvent::Type type, int x, int y) {
    gestures_.push_back({type, x, y});
}

void AutoplayDriver::QueueSwap(const Move& m) {
    Spot from{m.x1, m.y1}, to{m.x2, m.y2};
    const std::optional<Spot> held = SelectedSpot();
    auto same = [](Spot a, Spot b) { return a.x == b.x && a.y == b.y; };
    auto touching = [](Spot a, Spot b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; };
    // The drag has to start on the selected jewel, so the swap is turned round: with (3,4) held,
    // the move (2,4) to (3,4) is dragged from (3,4) to (2,4).
    if (held && same(*held, to)) std::swap(from, to);
    if (held && !same(*held, from)) {
        // Another jewel is selected. Two neighbours never share a neighbour, so one end of the
        // move is clear of it: dragging there selects that end instead.
        if (touching(*held, from)) std::swap(from, to);
        // With (3,3) held and the move (3,4) to (4,4), the end (3,4) is at distance 1, so the ends
        // change places: these three touches tap (4,4), and the drag then runs from there to
        // (3,4). The queue gets six touches instead of three.
        Push(InputEvent::Type::PointerDown, from.x, from.y);
        Push(InputEvent::Type::PointerMove, from.x, from.y);
        Push(InputEvent::Type::PointerUp, from.x, from.y);
    }
    Push(InputEvent::Type::PointerDown, from.x, from.y);
    Push(InputEvent::Type::PointerMove, to.x, to.y);
    Push(InputEvent::Type::PointerUp, to.x, to.y);
}

void AutoplayDriver::MakeMove(const BoardView& view, const Move& m) {
    // The view is kept from before the swap, since Update later compares the resting board with it
    // to tell whether the swap was refused.
    tried_ = m;
    triedOn_ = view;
    QueueSwap(m);
    ++moves;
}

void AutoplayDriver::ExpertTurn(const BoardView& view, bool refused) {
    if (Time::time < waitUntil_) return;
    // A refused swap implies that tried_ holds a move, so it can be dereferenced here.
    auto m = ChooseMove(view, refused ? &*tried_ : nullptr);
    // When the refused swap is the only one in sight, it is tried again: the press may have
    // come while a jewel was still landing.
    if (!m && refused) m = ChooseMove(view);
    if (!m) return;
    if (TraceEvery() > 0)
        std::cerr << "move " << m->x1 << "," << m->y1 << " -> " << m->x2 << "," << m->y2 << " value "
                  << m->value << (refused ? " (last one refused)" : "") << "\n";
    MakeMove(view, *m);
}

void AutoplayDriver::CasualTurn(const BoardView& view, bool refused) {
    const int score = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    // The first turn after a move only sets the time to decide; later turns wait for it.
    // scoreBefore_ is -1 until a move has been made, so the first thinking never counts as
    // following a cascade.
    if (!thinking_) {
        // The board has come to rest after the last move: the thinking starts now.
        const bool enjoyed = scoreBefore_ >= 0 && score - scoreBefore_ >= casual_->traits().cascadeScore;
        decideAt_ = Time::time + casual_->ThinkingDelay(view, enjoyed);
        thinking_ = true;
        hintNoticed_ = false;
        return;
    }
    bool hint = false;
    for (const auto& column : view.slots)
        for (const Slot& s : column) hint = hint || s.hinted;
    // The hint can only bring the decision forward: with a reaction time of 1 second, a decision 3
    // seconds off comes after 1, and one 0.5 seconds off stays. hintNoticed_ limits this to once
    // per thinking, so it does not cut short a later rescan delay.
    if (hint && !hintNoticed_) {
        hintNoticed_ = true;
        decideAt_ = std::min(decideAt_, Time::time + casual_->traits().hintReaction);
    }
    if (Time::time < decideAt_) return;
    const std::optional<CasualChoice> c = casual_->Look(view, refused ? &*tried_ : nullptr);
    if (!c) {
        // thinking_ stays true here, so the next look follows after the rescan delay without a
        // fresh thinking delay.
        decideAt_ = Time::time + casual_->RescanDelay();
        return;
    }
    if (TraceEvery() > 0)
        std::cerr << "casual move " << c->move.x1 << "," << c->move.y1 << " -> " << c->move.x2 << ","
                  << c->move.y2 << (c->expectRefusal ? " (a slip)" : "") << (c->fromHint ? " (hint)" : "")
                  << "\n";
    thinking_ = false;
    // This is the score as the move goes out; the gain over it on the next settled board decides
    // whether the move was enjoyed.
    scoreBefore_ = score;
    MakeMove(view, c->move);
}

void AutoplayDriver::Update() {
    GameController* gc = GameController::action;
    if (!gc) return;
    PressPanelButtons();
    // One touch goes out per update, and no new move is considered until the queue is empty. A
    // touch whose cell cannot be placed on the screen is dropped, yet still leaves the queue.
    if (!gestures_.empty()) {
        const Gesture g = gestures_.front();
        gestures_.pop_front();
        Vector2 p;
        if (CellToScreen(g.x, g.y, p)) {
            if (touchSink)
                touchSink({g.type, p});
            else
                Input::Push({g.type, p});
        }
        // The expert looks at the board for a moment before the next move; the casual model
        // keeps its own time.
        if (gestures_.empty() && !casual_)
            waitUntil_ = static_cast<float>(Time::time) + Random::Range(0.4f, 1.2f);
        return;
    }
    if (gc->GameState != GameStates::PLAYING) return;
    const BoardView view = Snapshot();
    Trace(view);
    // While the board takes no touches (dealing, re-dealing, a panel) a press would be lost.
    const bool blocked = gc->Block.Blocked();
    // Settled comes first in the test because it records the view it is given; with the order
    // turned round, the count would stand still while the board is blocked.
    if (!Settled(view) || blocked) return;
    const bool refused = tried_ && SameJewels(view, triedOn_);
    // Only the change to refused is counted: a board resting unchanged for 60 updates after a
    // bounce adds 1, not 60.
    if (refused && !refusalCounted_) ++refusedSwaps;
    refusalCounted_ = refused;
    if (casual_)
        CasualTurn(view, refused);
    else
        ExpertTurn(view, refused);
}

std::string Result::Json() const {
    namespace js = engine::json;
    // Level 0 reports classicLevel where the other levels report stars and timeLeft.
    if (level == 0)
        return js::Write(js::Object({{"level", js::Number(level)},
                                     {"seed", js::Number(static_cast<int64_t>(seed))},
                                     {"player", js::Quote(player)},
                                     {"result", js::Quote(result)},
                                     {"score", js::Number(score)},
                                     {"classicLevel", js::Number(classicLevel)},
                                     {"moves", js::Number(moves)},
                                     {"refused", js::Number(refused)},
                                     {"frames", js::Number(static_cast<int64_t>(frames))}}));
    return js::Write(js::Object({{"level", js::Number(level)},
                                 {"seed", js::Number(static_cast<int64_t>(seed))},
                                 {"player", js::Quote(player)},
                                 {"result", js::Quote(result)},
                                 {"score", js::Number(score)},
                                 {"stars", js::Number(stars)},
                                 {"timeLeft", js::Number(timeLeft)},
                                 {"moves", js::Number(moves)},
                                 {"refused", js::Number(refused)},
                                 {"frames", js::Number(static_cast<int64_t>(frames))}}));
}

}  // namespace autoplay
