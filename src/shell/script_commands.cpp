#include "shell/script_commands.h"

#include "board/grib_manager.h"
#include "match/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/script.h"
#include "progress/player_info.h"
#include "shell/scenes/board_layout.h"
#include "shell/sound_controller.h"

using namespace engine;
namespace js = engine::json;

namespace shell {
namespace {

// The screen position (bottom-left origin) of the centre of board cell (x, y).
bool CellToScreen(int x, int y, Vector2& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    GameObject* board = cam->gameObject()->scene()->Find("Board");
    Vector3 world = layout::kBoardOrigin + Vector3(x * layout::kBoardScale, y * layout::kBoardScale, 0);
    if (board) world = Vector3(board->WorldMatrix().Apply({static_cast<float>(x), static_cast<float>(y)}));
    out = cam->WorldToScreenPoint(world).xy();
    return true;
}

std::string CellArgs(const std::vector<std::string>& a, size_t from, Vector2& pos) {
    long long x, y;
    if (a.size() < from + 2 || !ParseInt(a[from], x) || !ParseInt(a[from + 1], y)) return "expected cell X Y";
    if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return "cell outside the 7 x 9 board";
    if (!CellToScreen(static_cast<int>(x), static_cast<int>(y), pos)) return "no camera in this scene";
    return "";
}

ScriptRunner::Command PointerAtCell(InputEvent::Type type) {
    return [type](const std::vector<std::string>& a) {
        Vector2 p;
        if (a.size() != 2) return std::string("expected cell X Y");
        std::string e = CellArgs(a, 0, p);
        if (e.empty()) Input::Push({type, p});
        return e;
    };
}

std::string CellsField() {
    GribManager* gm = GribManager::cell;
    if (!gm) return js::Null();
    std::vector<std::string> out;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (CellObj* c = gm->GribCellObj[x][y].get())
                out.push_back(js::Array({js::Number(x), js::Number(y), js::Number(c->cell.CellType),
                                         js::Number(c->cell.CellEffect)}));
    return js::Array(out);
}

std::string JewelsField() {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return js::Null();
    std::vector<std::string> out;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* j = sp->JewelGribScript[x][y].get())
                out.push_back(js::Array({js::Number(x), js::Number(y), js::Number(j->jewel.JewelType),
                                         js::Number(j->jewel.JewelPower)}));
    return js::Array(out);
}

std::string FramePiecesField() {
    GribManager* gm = GribManager::cell;
    if (!gm) return js::Null();
    std::vector<std::string> out;
    for (const FramePiece& p : gm->FramePieces)
        out.push_back(js::Array({js::Quote(p.corner ? "corner" : "border"), js::Number(p.index),
                                 js::Number(p.x), js::Number(p.y)}));
    return js::Array(out);
}

}  // namespace

void AddPlaySceneScriptInterface(ScriptRunner& r) {
    r.AddField("mode", [] { return js::Number(static_cast<int>(PLayerInfo::MODE)); });
    r.AddField("level",
               [] { return PLayerInfo::MapPlayer ? js::Number(PLayerInfo::MapPlayer->Level) : js::Null(); });
    r.AddField("state", [] {
        return GameController::action ? js::Number(GameController::action->GameState) : js::Null();
    });
    r.AddField("score", [] { return PLayerInfo::Info ? js::Number(PLayerInfo::Info->Score) : js::Null(); });
    r.AddField("combo", [] { return js::Null(); });
    r.AddField("cells", CellsField);
    r.AddField("jewels", JewelsField);
    r.AddField("frame_pieces", FramePiecesField);
    r.AddField("noSelect", [] {
        GameController* gc = GameController::action;
        return gc && gc->NoSelect ? js::Bool(gc->NoSelect->activeSelf()) : js::Null();
    });

    r.AddField("audio", [] {
        MusicController* m = MusicController::Music;
        SoundController* snd = SoundController::Sound;
        std::vector<std::string> played;
        if (Backend* b = TheEngine().backend())
            for (auto& name : b->Audio().TakePlayed()) played.push_back(js::Quote(name));
        const int clip = m ? m->CurrentClip() : -1;
        return js::Object(
            {{"music", clip >= 0 ? js::Number(clip) : js::Null()},
             {"musicMuted", m && m->audiosource ? js::Bool(m->audiosource->mute()) : js::Null()},
             {"soundMuted", snd && snd->audiosource ? js::Bool(snd->audiosource->mute()) : js::Null()},
             {"played", js::Array(played)}});
    });

    r.AddCommand("press-cell", PointerAtCell(InputEvent::Type::PointerDown));
    r.AddCommand("move-cell", PointerAtCell(InputEvent::Type::PointerMove));
    r.AddCommand("release-cell", PointerAtCell(InputEvent::Type::PointerUp));
    r.AddCommand("swap", [&r](const std::vector<std::string>& a) {
        Vector2 p1, p2;
        if (a.size() != 4) return std::string("swap needs X1 Y1 X2 Y2");
        std::string e = CellArgs(a, 0, p1);
        if (e.empty()) e = CellArgs(a, 2, p2);
        if (!e.empty()) return e;
        Input::Push({InputEvent::Type::PointerDown, p1});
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
        r.StepFrame();
        return std::string();
    });
}

}  // namespace shell
