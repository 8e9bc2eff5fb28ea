/*
 * Drives the engine from text commands. Run reads the lines, and RunLine splits each into words
 * and hands them to a built-in command or, failing that, to one registered with AddCommand; an
 * empty string means success all the way up. Pointer, key, finger and pad commands only feed the
 * input side, while `frames` and `seconds` are the built-ins that step the engine, so a script
 * puts them between its inputs and its dumps. Dump calls the registered fields afresh each time.
 */
#include "platform/script.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <sstream>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/gamepad.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/key_focus.h"
#include "platform/log.h"
#include "platform/render_list.h"
#include "platform/screen_fit.h"
#include "platform/time.h"
#include "platform/touch_reader.h"
#include "platform/ui.h"

namespace engine {

// The whole text must be a number: "12x" leaves `end` on the x and fails. On failure `out` keeps
// its old value, which PushFinger relies on for nothing but its error return.
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Same contract as ParseInt. Exponent forms such as 1e3 pass too, and a value too large for a
// double fails through errno.
bool ParseFloat(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

namespace {
constexpr float kFrame = 1.0f / 60.0f;

std::string PushPointer(InputEvent::Type type, const std::vector<std::string>& a) {
    double x, y;
    if (a.size() != 2 || !ParseFloat(a[0], x) || !ParseFloat(a[1], y)) return "expected X Y";
    // Scripts count y from the top and Input from the bottom: in a window 800 high, y = 100 is
    // pushed as 700.
    Input::Push({type, {static_cast<float>(x), static_cast<float>(Screen::height - y)}});
    return "";
}

// `key NAME`, or `key alt+NAME` / `key shift+NAME` for a key pressed with that modifier held.
std::string PushKey(const std::vector<std::string>& a) {
    const char* known = "key needs one of left right up down space enter escape back p m s f11 tab";
    if (a.size() != 1) return known;
    std::string name = a[0];
    InputEvent e{InputEvent::Type::KeyDown, {}};
    for (const char* mod : {"alt+", "shift+"}) {
        const std::string m = mod;
        // Prefixes are tried in the order alt, shift, each on what the last one left, so
        // "alt+shift+tab" sets both flags and leaves "tab".
        if (name.rfind(m, 0) != 0) continue;
        (m == "alt+" ? e.alt : e.shift) = true;
        name = name.substr(m.size());
    }
    const std::optional<KeyCode> key = KeyFromName(name);
    if (!key) return std::string(known) + " (got \"" + a[0] + "\")";
    e.key = *key;
    Input::Push(e);
    return "";
}

// `finger down|move|up X Y [ID]`: a finger on a touch screen (ID 0 unless given), read the
// way the window reads real fingers.
std::string PushFinger(const std::vector<std::string>& a) {
    // Static because a gesture spans several script lines: the `up` must reach the reader that saw
    // the `down`. All runners in the process share it.
    static TouchReader fingers;
    double x, y;
    long long id = 0;
    if (a.size() < 3 || a.size() > 4 || !ParseFloat(a[1], x) || !ParseFloat(a[2], y) ||
        (a.size() == 4 && !ParseInt(a[3], id)))
        return "finger needs down|move|up X Y [ID]";
    // Unlike in PushPointer, y is not flipped: the reader takes positions with a top-left origin,
    // as the window backend's FingerAt gives them.
    const Vector2 at{static_cast<float>(x), static_cast<float>(y)};
    if (a[0] == "down")
        fingers.Down(id, at);
    else if (a[0] == "move")
        fingers.Move(id, at);
    else if (a[0] == "up")
        fingers.Up(id, at);
    else
        return "finger needs down|move|up X Y [ID]";
    return "";
}

std::string PushPadButton(const std::vector<std::string>& a) {
    // A wrong argument count becomes nullopt as well, so both mistakes end in the same message.
    const std::optional<PadButton> b = a.size() == 1 ? PadButtonFromName(a[0]) : std::nullopt;
    if (!b) return "pad needs one of up down left right a b start";
    PushPad(*b);
    return "";
}
}  // namespace

// Registers the built-in dump fields. The `scene` field captures `this`, so the stored functions
// must not outlive this runner.
ScriptRunner::ScriptRunner(Engine& engine, Backend& backend, std::ostream& out)
    : engine_(engine), backend_(backend), out_(out) {
    AddField("frame", [] { return json::Number(static_cast<int64_t>(Time::frameCount)); });
    AddField("scene", [this] { return json::Quote(engine_.SceneName()); });
    AddField("timeScale", [] { return json::Number(Time::timeScale); });
    AddField("gameTime", [] { return json::Number(Time::time); });
    AddField("focus", [] {
        Button* b = KeyFocus::Focused();
        return b ? json::Quote(b->gameObject()->name) : json::Null();
    });
    // The window and where the layout lies in it, in the script's own pixels (top-left origin).
    AddField("screen", [] {
        const ScreenFit f = CurrentScreenFit();
        // Turns the viewport's bottom-left origin into a top edge: with height 2340, y 270 and h
        // 1800 it is 2340 - 2070 = 270.
        const float top = static_cast<float>(f.height) - (f.y + f.h);
        return json::Object({{"width", json::Number(f.width)},
                             {"height", json::Number(f.height)},
                             {"scale", json::Number(f.scale)},
                             {"viewport", json::Array({json::Number(f.x), json::Number(top),
                                                       json::Number(f.w), json::Number(f.h)})}});
    });
}

void ScriptRunner::AddCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

// A name already present has its function replaced in its old position, so a game can override a
// built-in field without adding a second entry.
void ScriptRunner::AddField(const std::string& name, Field field) {
    for (auto& f : fields_)
        if (f.first == name) {
            f.second = std::move(field);
            return;
        }
    fields_.push_back({name, std::move(field)});
}

void ScriptRunner::StepFrame() {
    engine_.Frame(kFrame);
}

std::string ScriptRunner::Dump() {
    json::Value dump = json::Value::object();
    for (auto& [name, f] : fields_) dump[name] = f();
    json::Value lines = json::Value::array();
    for (auto& l : Log::TakeRecent()) lines.push_back(l);
    // Assigned after the fields, so a field registered as "log" would be overwritten here.
    dump["log"] = std::move(lines);
    return json::Write(dump);
}

std::string ScriptRunner::RunLine(const std::string& raw) {
    // Without a '#', find gives npos and the whole line is kept. There is no quoting: a '#' cuts
    // the line even inside a word, and an argument cannot contain a space.
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream words(line);
    std::string cmd;
    if (!(words >> cmd)) return "";
    std::vector<std::string> a;
    for (std::string w; words >> w;) a.push_back(w);

    if (cmd == "frames") {
        long long n;
        if (a.size() != 1 || !ParseInt(a[0], n) || n < 0) return "frames needs a count";
        // The quit request is tested before each step, so a long count ends early and that still
        // counts as success.
        for (long long i = 0; i < n && !engine_.QuitRequested(); ++i) StepFrame();
        return "";
    }
    if (cmd == "seconds") {
        double s;
        if (a.size() != 1 || !ParseFloat(a[0], s) || s < 0) return "seconds needs a number";
        // The slack keeps a clock that rounding left a hair short of the target from costing one
        // more frame. Time passes in whole frames: with 1/60 s steps, 0.02 takes two, and 0 takes
        // none.
        const double until = Time::unscaledTime + s - 1e-9;
        while (Time::unscaledTime < until && !engine_.QuitRequested()) StepFrame();
        return "";
    }
    if (cmd == "press") return PushPointer(InputEvent::Type::PointerDown, a);
    if (cmd == "move") return PushPointer(InputEvent::Type::PointerMove, a);
    if (cmd == "release") return PushPointer(InputEvent::Type::PointerUp, a);
    if (cmd == "key") return PushKey(a);
    if (cmd == "finger") return PushFinger(a);
    if (cmd == "pad") return PushPadButton(a);
    if (cmd == "focus") {
        if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained")) return "focus lost|gained";
        Input::Push({a[0] == "lost" ? InputEvent::Type::FocusLost : InputEvent::Type::FocusGained, {}});
        return "";
    }
    if (cmd == "resize") {
        long long w, h;
        // The limits are checked on the long long values, before the casts to int below could cut
        // them.
        if (a.size() != 2 || !ParseInt(a[0], w) || !ParseInt(a[1], h) || w < kMinWindowSide ||
            h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide)
            return "resize needs a width and a height, each " + std::to_string(kMinWindowSide) + " to " +
                   std::to_string(kMaxWindowSide);
        backend_.Resize(static_cast<int>(w), static_cast<int>(h));
        return "";
    }
    if (cmd == "button") {
        if (a.size() != 1) return "button needs a name";
        Button* b = FindButton(a[0]);
        if (!b) return "no active button named \"" + a[0] + "\" in scene \"" + engine_.SceneName() + "\"";
        // Clicks the button directly, with no pointer event pushed and no position needed.
        b->Click();
        return "";
    }
    if (cmd == "dump") {
        // endl flushes, so a program reading the output through a pipe gets each dump at once.
        out_ << Dump() << std::endl;
        return "";
    }
    if (cmd == "screenshot") {
        if (a.size() != 1) return "screenshot needs a path";
        // Built from the current state without stepping a frame.
        DrawList list = BuildDrawList(engine_, backend_);
        if (!backend_.SaveScreenshot(list, a[0])) return "could not write " + a[0];
        return "";
    }
    // Looked up last, so a registered command that shares a built-in's name is never reached.
    auto it = commands_.find(cmd);
    if (it == commands_.end()) return "unknown command \"" + cmd + "\"";
    return it->second(a);
}

int ScriptRunner::Run(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the reported number matches the script's text.
        ++number;
        const std::string error = RunLine(line);
        if (!error.empty()) {
            // Flushed first so that earlier dumps come out ahead of the error when both streams go
            // to one place.
            out_.flush();
            std::cerr << "script line " << number << ": " << error << std::endl;
            return 2;
        }
        // A quit leaves the remaining lines unread and returns 0, as the end of the script does.
        if (engine_.QuitRequested()) break;
    }
    return 0;
}

}  // namespace engine
