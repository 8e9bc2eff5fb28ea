#include "shell/autoplay/autoplay.h"

#include "board/grib_manager.h"
#include "match/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "shell/board_screen.h"

using namespace engine;
using shell::CellToScreen;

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
                    s.kind = j->isMove ? -1 : j->jewel.JewelType;
                    s.power = j->jewel.JewelPower;
                }
        }
    return v;
}

bool AutoplayDriver::Settled(const BoardView& view) {
    bool same = true;
    for (int x = 0; x < kBoardWidth && same; ++x)
        for (int y = 0; y < kBoardHeight && same; ++y)
            same = view.slots[x][y].kind == last_.slots[x][y].kind &&
                   view.slots[x][y].effect == last_.slots[x][y].effect;
    last_ = view;
    stableFrames_ = same ? stableFrames_ + 1 : 0;
    // A board that has not changed for a third of a second has finished falling.
    return stableFrames_ >= 20;
}

void AutoplayDriver::PressPanelButtons() {
    // The bot closes what a player would close, and declines the advert offer.
    for (const char* name : {"HideFirstLevelPopup", "closeInstruction", "HideWatchVid"})
        if (Button* b = FindButton(name)) b->Click();
}

void AutoplayDriver::Update() {
    GameController* gc = GameController::action;
    if (!gc) return;
    PressPanelButtons();
    Vector2 p;
    if (step_ == 1) {
        if (CellToScreen(move_.x2, move_.y2, p)) Input::Push({InputEvent::Type::PointerMove, p});
        step_ = 2;
        return;
    }
    if (step_ == 2) {
        if (CellToScreen(move_.x2, move_.y2, p)) Input::Push({InputEvent::Type::PointerUp, p});
        step_ = 0;
        // A player looks at the board for a moment before the next move.
        waitUntil_ = static_cast<float>(Time::time) + Random::Range(0.4f, 1.2f);
        return;
    }
    if (gc->GameState != 0) return;
    const BoardView view = Snapshot();
    if (!Settled(view) || Time::time < waitUntil_) return;
    auto m = ChooseMove(view);
    if (!m || !CellToScreen(m->x1, m->y1, p)) return;
    move_ = *m;
    Input::Push({InputEvent::Type::PointerDown, p});
    step_ = 1;
    ++moves;
}

std::string Result::Json() const {
    namespace js = engine::json;
    return js::Object({{"level", js::Number(level)},
                       {"seed", js::Number(static_cast<int64_t>(seed))},
                       {"result", js::Quote(result)},
                       {"score", js::Number(score)},
                       {"stars", js::Number(stars)},
                       {"timeLeft", js::Number(timeLeft)},
                       {"moves", js::Number(moves)},
                       {"frames", js::Number(static_cast<int64_t>(frames))}});
}

}  // namespace autoplay
