#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen_canvas.h"
#include "platform/touch_reader.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_canvas.h"

// clang-format off
// The browser's Back button is the back key: a history entry of our own is kept on top, and
// going back from it is reported (and the entry put back) instead of leaving the page.
EM_JS(void, tormalin_watch_history, (), {
    if (!history.state || !history.state.tormalin) history.pushState({tormalin: 1}, "");
    window.addEventListener("popstate", () => {
        Module._tormalin_back_pressed();
        history.pushState({tormalin: 1}, "");
    });
});
EM_JS(void, tormalin_open_link, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

namespace {
bool backPressed = false;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tormalin_back_pressed() {
    backPressed = true;
}

namespace engine {

namespace {

class WebBackend final : public Backend {
  public:
    explicit WebBackend(std::string selector) : selector_(std::move(selector)) {
        Fit();
        const char* target = selector_.c_str();
        emscripten_set_touchstart_callback(target, this, 1, OnTouch);
        emscripten_set_touchmove_callback(target, this, 1, OnTouch);
        emscripten_set_touchend_callback(target, this, 1, OnTouch);
        emscripten_set_touchcancel_callback(target, this, 1, OnTouch);
        emscripten_set_mousedown_callback(target, this, 1, OnMouse);
        emscripten_set_mousemove_callback(target, this, 1, OnMouse);
        emscripten_set_mouseup_callback(target, this, 1, OnMouse);
        emscripten_set_wheel_callback(target, this, 1, OnWheel);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, OnKey);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 0, OnResize);
        emscripten_set_orientationchange_callback(this, 0, OnOrientation);
        emscripten_set_visibilitychange_callback(this, 0, OnVisibility);
        tormalin_watch_history();
    }

    void PollEvents() override {
        // Touches and keys were queued by the page's handlers as they came.
        if (backPressed) {
            backPressed = false;
            Input::Push({InputEvent::Type::KeyDown, {}});
        }
        if (resized_) {
            resized_ = false;
            Fit();
        }
    }
    void Draw(DrawList&& list) override {
        const std::vector<PixelRect> regions = screen_.Update(std::move(list));
        if (regions.empty()) return;
        const double start = emscripten_get_now();
        for (const PixelRect& r : regions) upload_.Send(screen_.canvas(), r);
        upload_.Show(screen_.canvas());
        lastUpload_ = static_cast<float>(emscripten_get_now() - start);
    }
    bool SaveScreenshot(const DrawList& list, const std::string& path) override {
        (void)list;
        Log::Write("Screenshot " + path + " not written: the page takes its own");
        return false;
    }
    bool Headless() const override { return false; }
    AudioOut& Audio() override { return audio_; }
    // Links open in a new tab; the game's page stays as it is.
    bool OpenLink(const std::string& url, std::string& whyNot) override {
        (void)whyNot;
        tormalin_open_link(url.c_str());
        return true;
    }

    // The upload time of the last frame that changed something (then cleared).
    float TakeUploadMs() {
        const float ms = lastUpload_;
        lastUpload_ = 0;
        return ms;
    }
    [[nodiscard]] bool Hidden() const { return hidden_; }
    // Time spent hidden is not owed to the game.
    [[nodiscard]] bool TakeResumed() {
        const bool r = resumed_;
        resumed_ = false;
        return r;
    }

  private:
    void Fit() {
        int size[4] = {0, 0, 0, 0};
        upload_.Fit(selector_, kMaxPixelRatio, size);
        Screen::width = std::max(1, size[0]);
        Screen::height = std::max(1, size[1]);
        screen_.Resize(std::max(1, size[2]), std::max(1, size[3]));
        Input::Push({InputEvent::Type::Resize,
                     {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}});
    }

    Vector2 ToGame(long x, long y) const {
        return {static_cast<float>(x), static_cast<float>(Screen::height - y)};
    }

    // One finger plays (the first down, until it lifts) and two fingers scroll, read as the
    // desktop window reads them. Every touch is kept from the page (no scrolling, zooming or
    // long-press menu).
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto& b = *static_cast<WebBackend*>(self);
        AudioUnlocked();
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const Vector2 at{static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
                b.touch_.Down(t.identifier, at);
            else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
                b.touch_.Move(t.identifier, at);
            else
                b.touch_.Up(t.identifier, at);
        }
        return EM_TRUE;
    }
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto& b = *static_cast<WebBackend*>(self);
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        const Vector2 at = b.ToGame(e->targetX, e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            AudioUnlocked();
            b.mouseDown_ = true;
            Input::Push({InputEvent::Type::PointerDown, at});
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            if (!b.mouseDown_) return EM_FALSE;
            b.mouseDown_ = false;
            Input::Push({InputEvent::Type::PointerUp, at});
        } else {
            Input::Push({InputEvent::Type::PointerMove, at});
        }
        return EM_TRUE;
    }
    static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
        // Lines scrolled, positive up; pixel deltas count 40 pixels to a line.
        const double lines = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 40.0 : e->deltaY;
        Input::Push({InputEvent::Type::Wheel, {}, static_cast<float>(-lines)});
        return EM_TRUE;
    }
    // The browser's key names; F11 stays the browser's own full screen.
    static std::optional<KeyCode> KeyOf(const std::string& key) {
        if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return KeyCode::Escape;
        if (key == "ArrowLeft") return KeyCode::Left;
        if (key == "ArrowRight") return KeyCode::Right;
        if (key == "ArrowUp") return KeyCode::Up;
        if (key == "ArrowDown") return KeyCode::Down;
        if (key == " ") return KeyCode::Space;
        if (key == "Enter") return KeyCode::Enter;
        if (key == "Tab") return KeyCode::Tab;
        if (key == "p" || key == "P") return KeyCode::P;
        if (key == "m" || key == "M") return KeyCode::M;
        if (key == "s" || key == "S") return KeyCode::S;
        return std::nullopt;
    }
    static EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
        AudioUnlocked();
        // Keys with Ctrl or the system key held are the browser's (copy, reload, ...).
        if (e->ctrlKey || e->metaKey) return EM_FALSE;
        const std::optional<KeyCode> key = KeyOf(e->key);
        if (!key) return EM_FALSE;
        const bool repeats = *key == KeyCode::Left || *key == KeyCode::Right || *key == KeyCode::Up ||
                             *key == KeyCode::Down || *key == KeyCode::Tab;
        if (e->repeat && !repeats) return EM_TRUE;
        InputEvent ev{InputEvent::Type::KeyDown, {}};
        ev.key = *key;
        ev.alt = e->altKey != 0;
        ev.shift = e->shiftKey != 0;
        Input::Push(ev);
        // The page does not scroll on arrows and Space, nor move its own focus on Tab.
        return EM_TRUE;
    }
    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
        static_cast<WebBackend*>(self)->resized_ = true;
        return EM_FALSE;
    }
    static EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* self) {
        static_cast<WebBackend*>(self)->resized_ = true;
        return EM_FALSE;
    }
    // A hidden tab is a lost focus: the game pauses as when the phone's app goes away, the
    // sound stops, and nothing runs until it is shown again.
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto& b = *static_cast<WebBackend*>(self);
        const bool hidden = e->hidden != 0;
        if (hidden == b.hidden_) return EM_FALSE;
        b.hidden_ = hidden;
        Input::Push({hidden ? InputEvent::Type::FocusLost : InputEvent::Type::FocusGained, {}});
        SetAudioPaused(hidden);
        if (!hidden) b.resumed_ = true;
        return EM_FALSE;
    }

    std::string selector_;
    ScreenCanvas screen_;
    CanvasUpload upload_;
    WebAudio audio_;
    TouchReader touch_;
    bool mouseDown_ = false;
    bool resized_ = false;
    bool hidden_ = false;
    bool resumed_ = false;
    float lastUpload_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(const std::string& selector) {
    return std::make_unique<WebBackend>(selector);
}

// A page is closed by its reader, never by the game.
bool BackendWantsQuit(Backend&) {
    return false;
}

bool PageHidden(Backend& backend) {
    auto* web = dynamic_cast<WebBackend*>(&backend);
    return web && web->Hidden();
}

bool TakePageResumed(Backend& backend) {
    auto* web = dynamic_cast<WebBackend*>(&backend);
    return web && web->TakeResumed();
}

float TakeUploadMs(Backend& backend) {
    auto* web = dynamic_cast<WebBackend*>(&backend);
    return web ? web->TakeUploadMs() : 0;
}

}  // namespace engine
