// What the browser test may ask the running game, through Module.tormalinTest in a page opened
// with ?test: the script interface's state dump, where named buttons, board cells and map
// levels are on the page, the autoplay bot's next touch, and the frame costs for the figures.
// Positions are CSS pixels from the canvas's top-left corner, as touch events carry them.
#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/script.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "platform/web/web_backend.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "shell/autoplay/autoplay.h"
#include "shell/board_screen.h"
#include "shell/game_setup.h"

namespace js = engine::json;
using engine::Screen;

namespace {

std::string answer;  // the last answer, alive until the next call

const char* Answer(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

const char* Answer(const js::Value& value) {
    return Answer(js::Write(value));
}

js::Value Point(engine::Vector2 screen) {
    return js::Array({js::Number(static_cast<double>(screen.x)),
                      js::Number(static_cast<double>(Screen::height - screen.y))});
}

engine::ScriptRunner& Runner() {
    static std::ostringstream out;
    static engine::ScriptRunner* runner = [] {
        engine::Engine& eng = engine::TheEngine();
        auto* r = new engine::ScriptRunner(eng, *eng.backend(), out);
        shell::AddGameScriptInterface(*r, *eng.backend());
        return r;
    }();
    return *runner;
}

std::deque<engine::InputEvent> botTouches;

js::Value Stats(std::vector<float> v) {
    if (v.empty()) return js::Null();
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return static_cast<double>(v[static_cast<size_t>(q * (v.size() - 1))]); };
    return js::Object({{"frames", js::Number(static_cast<int64_t>(v.size()))},
                       {"median", js::Number(at(0.5))},
                       {"p99", js::Number(at(0.99))}});
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tormalin_dump() {
    return Answer(Runner().Dump());
}

// The centre of the named active button, or null.
EMSCRIPTEN_KEEPALIVE const char* tormalin_button(const char* name) {
    engine::Button* b = engine::FindButton(name);
    if (!b) return Answer(js::Null());
    engine::GameObject* o = b->gameObject();
    const auto* rt = o->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::CanvasOf(o);
    if (!rt || !canvas) return Answer(js::Null());
    const engine::Rect r = rt->WorldRect();
    const float s = canvas->ScaleFactor();
    return Answer(Point({(r.x + r.w / 2) * s, (r.y + r.h / 2) * s}));
}

// Every active button on screen as {"name", "rect": [left, top, width, height]}.
EMSCRIPTEN_KEEPALIVE const char* tormalin_buttons() {
    std::vector<js::Value> out;
    std::vector<engine::GameObject*> todo = engine::TheEngine().AllRoots();
    while (!todo.empty()) {
        engine::GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeSelf() || o->IsBeingDestroyed()) continue;
        for (auto& child : o->Children()) todo.push_back(child.get());
        const auto* b = o->GetComponent<engine::Button>();
        const auto* rt = o->GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = engine::CanvasOf(o);
        if (!b || !rt || !canvas) continue;
        const engine::Rect r = rt->WorldRect();
        const float s = canvas->ScaleFactor();
        out.push_back(
            js::Object({{"name", js::Quote(o->name)},
                        {"rect", js::Array({js::Number(static_cast<double>(r.x * s)),
                                            js::Number(static_cast<double>(Screen::height - (r.y + r.h) * s)),
                                            js::Number(static_cast<double>(r.w * s)),
                                            js::Number(static_cast<double>(r.h * s))})}}));
    }
    return Answer(js::Array(out));
}

EMSCRIPTEN_KEEPALIVE const char* tormalin_cell(int x, int y) {
    engine::Vector2 p;
    if (!shell::CellToScreen(x, y, p)) return Answer(js::Null());
    return Answer(Point(p));
}

// Scrolls the map to the level's button, as a player would, and tells where it is.
EMSCRIPTEN_KEEPALIVE const char* tormalin_level(int level) {
    DataLoader* d = DataLoader::Data;
    CameraMovement* cm = CameraMovement::mcamera;
    if (!d || !d->Built() || !cm || level < 1 || static_cast<size_t>(level) > d->listmap.size())
        return Answer(js::Null());
    engine::GameObject* button = d->listmap[static_cast<size_t>(level - 1)].get();
    engine::Camera* cam = cm->gameObject()->GetComponent<engine::Camera>();
    if (!button || !cam) return Answer(js::Null());
    if (engine::ScrollView* s = cm->scroll.get())
        s->SetContentY(cm->ContainerYFor(button->WorldPosition().y));
    return Answer(Point(cam->WorldToScreenPoint(button->WorldPosition()).xy()));
}

// Starts the autoplay bot on the play scene; its touches wait for the page to play them.
EMSCRIPTEN_KEEPALIVE int tormalin_bot_start() {
    engine::Engine& eng = engine::TheEngine();
    if (eng.SceneName() != "PlayScene") return 0;
    autoplay::AutoplayDriver::touchSink = [](const engine::InputEvent& e) { botTouches.push_back(e); };
    eng.scene().CreateRoot("Autoplay")->AddComponent<autoplay::AutoplayDriver>();
    return 1;
}

// The bot's next touch as ["down"|"move"|"up", x, y], or null.
EMSCRIPTEN_KEEPALIVE const char* tormalin_bot_touch() {
    if (botTouches.empty()) return Answer(js::Null());
    const engine::InputEvent e = botTouches.front();
    botTouches.pop_front();
    const char* kind = e.type == engine::InputEvent::Type::PointerDown ? "down"
                       : e.type == engine::InputEvent::Type::PointerUp ? "up"
                                                                       : "move";
    return Answer(js::Array({js::Quote(kind), js::Number(static_cast<double>(e.position.x)),
                             js::Number(static_cast<double>(Screen::height - e.position.y))}));
}

// Median and 99th percentile of the drawn frames' costs in milliseconds since the last reset.
EMSCRIPTEN_KEEPALIVE const char* tormalin_frame_costs() {
    const engine::WebFrameCosts& c = engine::FrameCosts();
    return Answer(js::Object({{"work", Stats(c.work)}, {"upload", Stats(c.upload)}}));
}

EMSCRIPTEN_KEEPALIVE void tormalin_reset_frame_costs() {
    engine::FrameCosts() = {};
}

// Runs one line of the script interface (e.g. "jewels ..." to set a board); "" when it worked.
EMSCRIPTEN_KEEPALIVE const char* tormalin_command(const char* line) {
    return Answer(Runner().RunLine(line));
}

}  // extern "C"
