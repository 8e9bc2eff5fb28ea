/*
 * Flies the star effect to its cell and then opens the instruction. FlyIn is the timeline: it sets
 * the targets X and Y and the actived flag, while Update moves the object towards them frame by
 * frame. At the end the real star is revealed and ShowInstruction pauses play, until
 * CloseInstructionPanel undoes the pause. The open panel is shared through shownInstruction,
 * because this object is gone by then.
 */
#include "rules/star_move.h"

#include <cmath>

#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "rules/timer.h"

using engine::Log;

namespace {
// The star waits before it starts to fly in, then flies this long before it lands.
constexpr float kBeforeFlight = 1;
constexpr float kFlight = 0.75f;
}  // namespace

void StarMove::Start() {
    StartCoroutine(FlyIn());
}

// The target is the origin for the first second; once actived is set, Update replaces it with the
// star's cell.
engine::Task StarMove::FlyIn() {
    X = 0;
    Y = 0;
    co_await engine::WaitForSeconds(kBeforeFlight);
    actived = true;
    co_await engine::WaitForSeconds(kFlight);
    // The star named "JewelStar" shows its picture again.
    GameController* gc = GameController::action;
    if (gc && gc->JewelStar) {
        engine::GameObject* star = gc->JewelStar->gameObject();
        if (star->ChildCount() > 0) star->Child(0)->SetActive(true);
    }
    FinishAnim();
    engine::Destroy(gameObject());
}

void StarMove::Update() {
    if (actived) {
        GameController* gc = GameController::action;
        JewelSpawner* sp = JewelSpawner::spawn;
        // The cell is looked up anew each frame, so the effect follows the star if its recorded
        // position changes.
        if (gc && sp && gc->JewelStar) {
            const engine::Vector2 p = gc->JewelStar->jewel.JewelPosition;
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            if (x >= 0 && x < kBoardWidth && y >= 0 && y < kBoardHeight)
                if (engine::GameObject* o = sp->JewelGrib[x][y].get()) {
                    const engine::Vector3 w = o->WorldPosition();
                    X = w.x;
                    Y = w.y;
                }
        }
    }
    // A target of -1 means that this axis has nothing to do.
    if (X != -1 && X != gameObject()->localPosition.x) MoveToX(X);
    if (Y != -1 && Y != gameObject()->localPosition.y) MoveToY(Y);
}

void StarMove::MoveToX(float x) {
    engine::Vector3& p = gameObject()->localPosition;
    if (std::fabs(x - p.x) <= 0.15f) {
        p.x = x;
        X = -1;
    } else {
        p.x += (x > p.x ? 1.0f : -1.0f) * 6 * engine::Time::smoothDeltaTime;
    }
}

void StarMove::MoveToY(float y) {
    engine::Vector3& p = gameObject()->localPosition;
    if (std::fabs(y - p.y) <= 0.15f) {
        p.y = y;
        Y = -1;
    } else {
        p.y += (y > p.y ? 1.0f : -1.0f) * 8 * engine::Time::smoothDeltaTime;
    }
}

// A coroutine that uses no member of a StarMove object: the panel comes in by value, so it can
// finish after the effect is destroyed.
engine::Task ShowInstruction(engine::Ref<engine::GameObject> instruction) {
    Log::Write("showingInstruction");
    co_await engine::WaitForEndOfFrame();
    // The state is tested after the wait, since the level may have ended or been paused in that
    // frame.
    if (Timer::State() != Timer::GameState::PLAYING) co_return;
    Timer::SetState(Timer::GameState::PAUSE);
    Log::Write("showingInstruction after after");
    if (instruction) instruction->SetActive(true);
    GameController::BlockBoard(BlockReason::Instruction, true);
    StarMove::shownInstruction = instruction;
    engine::Time::timeScale = 0;
}

void StarMove::FinishAnim() {
    // The sequence runs on the clock's object: this effect object goes at the end of the frame.
    engine::Behaviour* host = Timer::timer ? static_cast<engine::Behaviour*>(Timer::timer) : this;
    instructionRoutin = host->StartCoroutine(ShowInstruction(Instruction));
}

bool StarMove::InstructionShown() {
    return shownInstruction && shownInstruction->activeSelf();
}

void StarMove::CloseInstructionPanel() {
    // Only a paused game is resumed, so a late close cannot bring a finished level back to
    // PLAYING.
    if (Timer::State() != Timer::GameState::PAUSE) return;
    Timer::SetState(Timer::GameState::PLAYING);
    engine::Time::timeScale = 1;
    if (shownInstruction) shownInstruction->SetActive(false);
    GameController::BlockBoard(BlockReason::Instruction, false);
    shownInstruction.reset();
    // Needs the PLAYING state set above, as EndIfOutOfTime does nothing in any other state.
    if (Timer::timer) Timer::timer->EndIfOutOfTime();
}

void StarMove::closeInstruction() {
    if (!shownInstruction) shownInstruction = Instruction;
    CloseInstructionPanel();
}
