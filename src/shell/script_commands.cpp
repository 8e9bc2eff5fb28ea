/*
 * Exposes the running play scene to a script runner: named fields report its state as JSON, and
 * commands set up the board or play on it. Fields read the controllers' static pointers at the
 * moment they are asked and give null when the controller is absent, so they can be registered
 * before the scene is complete. Commands return an empty string on success and an error text
 * otherwise. Moves go through the input queue as pointer events, so they take the same path as a
 * player's finger.
 */
#include "shell/script_commands.h"

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/supporter.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/script.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "shell/board_screen.h"
#include "shell/scenes/board_layout.h"
#include "sound/sound_controller.h"

using namespace engine;
namespace js = engine::json;

namespace shell {
namespace {

// Reads two arguments starting at `from` and turns them into a screen point. Use `pos` only when
// the result is empty. Extra arguments are not rejected here, so callers check the exact count
// themselves.
std::string CellArgs(const std::vector<std::string>& a, size_t from, Vector2& pos) {
    long long x, y;
    if (a.size() < from + 2 || !ParseInt(a[from], x) || !ParseInt(a[from + 1], y)) return "expected cell X Y";
    // The range is checked on the long values, before they are cut to int for CellToScreen.
    if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return "cell outside the 7 x 9 board";
    if (!CellToScreen(static_cast<int>(x), static_cast<int>(y), pos)) return "no camera in this scene";
    return "";
}

// Makes one command per pointer event. It only queues the event and steps no frame, so a script
// can hold a press over as many frames as it likes.
ScriptRunner::Command PointerAtCell(InputEvent::Type type) {
    return [type](const std::vector<std::string>& a) {
        Vector2 p;
        if (a.size() != 2) return std::string("expected cell X Y");
        std::string e = CellArgs(a, 0, p);
        if (e.empty()) Input::Push({type, p});
        return e;
    };
}

// Lists the board column by column, each column from y = 0 up, as [x, y, type, effect]. Holes are
// left out, so the position in the list says nothing about the cell.
js::Value CellsField() {
    GribManager* gm = GribManager::cell;
    if (!gm) return js::Null();
    std::vector<js::Value> out;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (CellObj* c = gm->GribCellObj[x][y].get())
                out.push_back(js::Array({js::Number(x), js::Number(y), js::Number(c->cell.CellType),
                                         js::Number(c->cell.CellEffect)}));
    return js::Array(out);
}

// Same order and shape as the cells, with kind and power as the last two numbers. Empty places are
// skipped.
js::Value JewelsField() {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return js::Null();
    std::vector<js::Value> out;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* j = sp->JewelGribScript[x][y].get())
                out.push_back(js::Array({js::Number(x), js::Number(y), js::Number(j->jewel.JewelType),
                                         js::Number(j->jewel.JewelPower)}));
    return js::Array(out);
}

js::Value FramePiecesField() {
    GribManager* gm = GribManager::cell;
    if (!gm) return js::Null();
    std::vector<js::Value> out;
    for (const FramePiece& p : gm->FramePieces)
        out.push_back(js::Array({js::Quote(p.corner ? "corner" : "border"), js::Number(p.index),
                                 js::Number(p.x), js::Number(p.y)}));
    return js::Array(out);
}

js::Value CellOf(Vector2 p) {
    return js::Array({js::Number(static_cast<int>(p.x)), js::Number(static_cast<int>(p.y))});
}

js::Value HintField() {
    Supporter* s = Supporter::sp;
    // Both jewels of the hint must still exist; the stored cells alone could belong to a pair that
    // is gone.
    if (!s || !s->AvaiableObj[0] || !s->AvaiableObj[1]) return js::Null();
    return js::Array({CellOf(s->AvaiableMove[0]), CellOf(s->AvaiableMove[1])});
}

js::Value SelectedField() {
    GameController* gc = GameController::action;
    JewelObj* j = gc && gc->Pointer ? gc->Pointer->GetComponent<JewelObj>() : nullptr;
    return j ? CellOf(j->jewel.JewelPosition) : js::Null();
}

// One token of the board setter: "-" no jewel, else a kind with an optional ":power".
bool ParseJewelToken(const std::string& t, int& kind, int& power) {
    power = 0;
    if (t == "-") {
        kind = -1;
        return true;
    }
    const size_t colon = t.find(':');
    long long k = 0, p = 0;
    // Without a colon, find gives npos and substr takes the whole token.
    if (!ParseInt(t.substr(0, colon), k)) return false;
    if (colon != std::string::npos && !ParseInt(t.substr(colon + 1), p)) return false;
    const bool kindOk =
        (k >= 0 && k < JewelKinds::ORDINARY_COUNT) || k == JewelKinds::COLOUR || k == JewelKinds::STAR;
    const bool powerOk = p == 0 || (p >= 1 && p <= 4) || p == GameController::Power::MAGIC;
    if (!kindOk || !powerOk) return false;
    kind = static_cast<int>(k);
    power = static_cast<int>(p);
    return true;
}

}  // namespace

// Works in two passes. The first reads and checks every token, and only then does the second clear
// the board and place jewels, so a bad token leaves the old board untouched.
std::string SetJewels(const std::vector<std::string>& a) {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return "no board in this scene";
    if (a.size() != static_cast<size_t>(kBoardWidth) * kBoardHeight)
        return "jewels needs 63 tokens, top row first";
    int kinds[kBoardWidth * kBoardHeight], powers[kBoardWidth * kBoardHeight];
    for (size_t i = 0; i < a.size(); ++i) {
        if (!ParseJewelToken(a[i], kinds[i], powers[i])) return "bad jewel token \"" + a[i] + "\"";
        // The tokens run from the top row down while y counts up from the bottom. Token 0 lands at
        // (0, 8), token 10 at (3, 7) and token 62 at (6, 0).
        const int x = static_cast<int>(i) % kBoardWidth,
                  y = kBoardHeight - 1 - static_cast<int>(i) / kBoardWidth;
        if (kinds[i] >= 0 && !gm->GribCellObj[x][y])
            return "a jewel on a hole at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    sp->ClearAll();
    for (size_t i = 0; i < a.size(); ++i) {
        if (kinds[i] < 0) continue;
        const int x = static_cast<int>(i) % kBoardWidth,
                  y = kBoardHeight - 1 - static_cast<int>(i) / kBoardWidth;
        // A colour jewel written without a power gets MAGIC, so a script can name just the kind.
        // Other kinds keep the power as written.
        JewelObj* j = sp->MakeJewel(
            x, y, kinds[i],
            kinds[i] == JewelKinds::COLOUR && powers[i] == 0 ? GameController::Power::MAGIC : powers[i]);
        // The controller tracks a single star, so with several star tokens the last one placed is
        // the one it holds.
        if (j && kinds[i] == JewelKinds::STAR && GameController::action) {
            GameController::action->JewelStar = j;
            GameController::action->isStar = true;
        }
    }
    return "";
}

// The swap and tap commands capture the runner by reference, so it must outlive the commands
// stored in it.
void AddPlaySceneScriptInterface(ScriptRunner& r) {
    r.AddField("mode", [] { return js::Number(static_cast<int>(PLayerInfo::MODE)); });
    r.AddField("level",
               [] { return PLayerInfo::MapPlayer ? js::Number(PLayerInfo::MapPlayer->Level) : js::Null(); });
    r.AddField("state", [] {
        return GameController::action ? js::Number(GameController::action->GameState) : js::Null();
    });
    r.AddField("score", [] { return PLayerInfo::Info ? js::Number(PLayerInfo::Info->Score) : js::Null(); });
    r.AddField("combo", [] {
        return EffectSpawner::effect ? js::Number(EffectSpawner::effect->ComboCount) : js::Null();
    });
    r.AddField("cells", CellsField);
    r.AddField("jewels", JewelsField);
    r.AddField("frame_pieces", FramePiecesField);
    r.AddField("hint", HintField);
    r.AddField("isNomove", [] { return Supporter::sp ? js::Bool(Supporter::sp->isNomove) : js::Null(); });
    r.AddField("selected", SelectedField);
    r.AddField("selector", [] {
        GameController* gc = GameController::action;
        return gc && gc->Selector ? js::Bool(gc->Selector->activeSelf()) : js::Null();
    });
    // A hidden cursor reads as null, so a script cannot mistake its last position for a current
    // one.
    r.AddField("cursor", [] {
        GameController* gc = GameController::action;
        if (!gc || !gc->Cursor || !gc->Cursor->activeSelf()) return js::Null();
        return js::Array({js::Number(gc->CursorX), js::Number(gc->CursorY)});
    });
    r.AddField("noSelect", [] {
        GameController* gc = GameController::action;
        return gc ? js::Bool(gc->Block.Blocked()) : js::Null();
    });
    r.AddField("blockedBy", [] {
        GameController* gc = GameController::action;
        return gc ? js::Quote(gc->Block.Describe()) : js::Null();
    });

    r.AddField("audio", [] {
        MusicController* m = MusicController::Music;
        SoundController* snd = SoundController::Sound;
        std::vector<js::Value> played;
        if (Backend* b = TheEngine().backend())
            for (auto& name : b->Audio().TakePlayed()) played.push_back(js::Quote(name));
        // A missing controller and a controller with no clip both end up as -1, which is reported
        // as null.
        const int clip = m ? m->CurrentClip() : -1;
        return js::Object(
            {{"music", clip >= 0 ? js::Number(clip) : js::Null()},
             {"musicMuted", m && m->audiosource ? js::Bool(m->audiosource->mute()) : js::Null()},
             {"soundMuted", snd && snd->audiosource ? js::Bool(snd->audiosource->mute()) : js::Null()},
             {"played", js::Array(played)}});
    });

    r.AddCommand("jewels", SetJewels);
    r.AddCommand("press-cell", PointerAtCell(InputEvent::Type::PointerDown));
    r.AddCommand("move-cell", PointerAtCell(InputEvent::Type::PointerMove));
    r.AddCommand("release-cell", PointerAtCell(InputEvent::Type::PointerUp));
    // Drags from one cell to the other. Both cells are checked before the first event is queued,
    // so an error never leaves a press without its release.
    r.AddCommand("swap", [&r](const std::vector<std::string>& a) {
        Vector2 p1, p2;
        if (a.size() != 4) return std::string("swap needs X1 Y1 X2 Y2");
        std::string e = CellArgs(a, 0, p1);
        if (e.empty()) e = CellArgs(a, 2, p2);
        if (!e.empty()) return e;
        Input::Push({InputEvent::Type::PointerDown, p1});
        // A frame runs after each event, so the game sees the press, the move and the release in
        // separate frames.
        r.StepFrame();
        Input::Push({InputEvent::Type::PointerMove, p2});
        r.StepFrame();
        Input::Push({InputEvent::Type::PointerUp, p2});
        r.StepFrame();
        return std::string();
    });
    r.AddCommand("tap-cell", [&r](const std::vector<std::string>& a) {
        Vector2 p;
        if (a.size() != 2) return std::string("tap-cell needs X Y");
        std::string e = CellArgs(a, 0, p);
        if (!e.empty()) return e;
        Input::Push({InputEvent::Type::PointerDown, p});
        r.StepFrame();
        Input::Push({InputEvent::Type::PointerUp, p});
        // The button reads held for a frame, then released.
        r.StepFrame();
        r.StepFrame();
        return std::string();
    });
}

}  // namespace shell
