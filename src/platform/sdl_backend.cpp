#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/backend.h"
#include "platform/dirty_regions.h"
#include "platform/gamepad.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/painter.h"
#include "platform/png_file.h"
#include "platform/screen_canvas.h"
#include "platform/screen_fit.h"
#include "platform/sound_device_keeper.h"
#include "platform/sprite.h"
#include "platform/touch_reader.h"

namespace engine {

namespace {

// ---- sound -------------------------------------------------------------------------------

class RecordingAudio final : public AudioOut {
  public:
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float) override {
        if (clip) Record(clip->name);
    }
    void PlayMusic(int, const std::shared_ptr<const AudioClip>& clip, float) override {
        if (clip) Record(clip->name);
    }
    void StopMusic(int) override {}
    void SetMusicVolume(int, float) override {}
};

// The game's mixer on SDL's audio device, which the keeper closes after two seconds with nothing
// a player could hear and opens again at the next sound heard. While it is closed the channels
// hold still.
class MixerAudio final : public AudioOut {
  public:
    static std::unique_ptr<MixerAudio> Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Write(std::string("No sound device (") + SDL_GetError() + "); the game runs silent");
            return nullptr;
        }
        std::unique_ptr<MixerAudio> audio(new MixerAudio());
        if (!audio->keeper_.Start()) {
            Log::Write(std::string("No sound device (") + SDL_GetError() + "); the game runs silent");
            return nullptr;
        }
        return audio;
    }
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override {
        if (!clip || !clip->HasSound()) return;
        Record(clip->name);
        if (mix_.PlayOnFree(clip, volume) >= 0 && volume > 0) keeper_.Heard();
    }
    void PlayMusic(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) override {
        if (!clip || channel < 0 || channel >= AudioMix::kMusicChannels) return;
        Record(clip->name);
        // A clip still without samples (being synthesised) silences the channel; the caller
        // starts it again once it can be heard.
        mix_.Play(channel, clip, volume, clip->loop);
        if (volume > 0 && clip->HasSound()) keeper_.Heard();
    }
    void StopMusic(int channel) override { mix_.Halt(channel); }
    void SetMusicVolume(int channel, float volume) override {
        mix_.SetVolume(channel, volume);
        if (volume > 0 && mix_.Playing(channel)) keeper_.Heard();
    }
    void Forget(const AudioClip* clip) override { mix_.Forget(clip); }
    // Between frames.
    void Tend() { keeper_.Tend(); }

  private:
    // Buffers of 2048 frames (46 ms): the device's thread wakes 21 times a second
    // instead of 43, which halves what it costs while only the music plays (the waking,
    // not the mixing, is most of it); a tap's sound may start up to 46 ms after the tap
    // instead of 23, still within what a tap feels as at once. The device takes our
    // format as it is (SDL converts where the hardware differs).
    static constexpr int kBufferFrames = 2048;
    static constexpr int kQuietBuffers = 2 * AudioClip::kSampleRate / kBufferFrames;  // two seconds

    // SDL's device, fed by the mixer.
    class Device final : public SoundDevice {
      public:
        explicit Device(MixerAudio& audio) : audio_(audio) {}
        int Open() override {
            SDL_AudioSpec want{};
            want.freq = AudioClip::kSampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = kBufferFrames;
            want.callback = &Device::Fill;
            want.userdata = &audio_;
            const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (id != 0) SDL_PauseAudioDevice(id, 0);
            return static_cast<int>(id);
        }
        std::string Why() override { return SDL_GetError(); }
        void Close(int id) override { SDL_CloseAudioDevice(static_cast<SDL_AudioDeviceID>(id)); }

      private:
        static void SDLCALL Fill(void* self, Uint8* stream, int bytes) {
            auto* audio = static_cast<MixerAudio*>(self);
            audio->keeper_.BufferMixed(audio->mix_.Mix(reinterpret_cast<int16_t*>(stream),
                                                       bytes / static_cast<int>(2 * sizeof(int16_t))));
        }
        MixerAudio& audio_;
    };

    MixerAudio() = default;
    // In this order: the keeper, destroyed first, closes the device before the mixer goes.
    AudioMix mix_;
    Device device_{*this};
    SoundDeviceKeeper keeper_{device_, kQuietBuffers};
};

// ---- keys --------------------------------------------------------------------------------

std::optional<KeyCode> KeyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_p:
            return KeyCode::P;
        case SDLK_m:
            return KeyCode::M;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_F11:
            return KeyCode::F11;
        default:
            return std::nullopt;
    }
}

// Arrows and Tab repeat while held (the cursor and the focus walk on); every other key acts
// once per press. Keys with Ctrl or the system key held belong to the system, not the game.
void PushKey(const SDL_KeyboardEvent& k) {
    const std::optional<KeyCode> key = KeyOf(k.keysym.sym);
    if (!key || (k.keysym.mod & (KMOD_CTRL | KMOD_GUI))) return;
    const bool repeats = *key == KeyCode::Left || *key == KeyCode::Right || *key == KeyCode::Up ||
                         *key == KeyCode::Down || *key == KeyCode::Tab;
    if (k.repeat && !repeats) return;
    InputEvent e{InputEvent::Type::KeyDown, {}};
    e.key = *key;
    e.alt = (k.keysym.mod & KMOD_ALT) != 0;
    e.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    Input::Push(e);
}

// ---- drawing -----------------------------------------------------------------------------

// Writes the canvas as a PNG (colour only; every pixel opaque).
bool WriteCanvasPng(const Canvas32& canvas, const std::string& path) {
    Image shot(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t p = canvas.At(x, y);
            shot.At(x, y) = Rgba{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                 static_cast<uint8_t>(p), 255};
        }
    }
    std::string whyNot;
    const bool ok = SavePng(shot, path, whyNot);
    if (!ok) Log::Write("Screenshot could not be written to " + path + " (" + whyNot + ")");
    return ok;
}

// Off-screen drawing for headless screenshots: the same painter as the window's.
class OffscreenCanvas {
  public:
    bool Render(const DrawList& list, const std::string& path) {
        if (canvas_.width != Screen::width || canvas_.height != Screen::height)
            canvas_.Resize(Screen::width, Screen::height);
        painter_.Paint(list, canvas_);
        return WriteCanvasPng(canvas_, path);
    }

  private:
    Canvas32 canvas_;
    Painter painter_;
};

class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend(int w, int h) {
        Screen::width = w;
        Screen::height = h;
    }
    void PollEvents() override {}
    void Draw(DrawList&&) override {}
    bool SaveScreenshot(const DrawList& list, const std::string& path) override {
        if (!canvas_) canvas_ = std::make_unique<OffscreenCanvas>();
        return canvas_->Render(list, path);
    }
    bool Headless() const override { return true; }
    AudioOut& Audio() override { return audio_; }
    bool SetClipboardText(const std::string& text, std::string&) override {
        clipboard_ = text;
        return true;
    }
    [[nodiscard]] std::string ClipboardText() const override { return clipboard_; }

  private:
    RecordingAudio audio_;
    std::string clipboard_;
    std::unique_ptr<OffscreenCanvas> canvas_;
};

// The window draws with our compositor into a canvas the size of the window and sends only
// the rectangles that changed since the last frame. Where little moves (idle loops, a
// hint pulsing) a frame costs a small part of a full redraw; a display server without a GPU
// costs the same as one with.
class WindowBackend final : public Backend {
  public:
    static std::unique_ptr<WindowBackend> Open(int w, int h, const std::string& title) {
        // The window's pixels go to the display server as they are (shared memory on X11),
        // never through a GPU texture: our partial updates only pay off that way.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // On X11 the video start-up reads the locale's compose table (several thousand
        // lines, a sixth of the time to the first frame) for an input method the game never
        // uses, as it takes no typed text. Without a table of the user's own, it reads none.
        setenv("XCOMPOSEFILE", "/dev/null", 0);
        // Fingers are read as fingers (one plays, two scroll), not as a mouse as well.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Write(std::string("Cannot open a window: ") + SDL_GetError());
            return nullptr;
        }
        // High-density screens get their full pixel count; the game works in window points and
        // the canvas is as large as the window's pixels.
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                           h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!win) {
            Log::Write(std::string("Cannot open a window: ") + SDL_GetError());
            SDL_Quit();
            return nullptr;
        }
        SDL_SetWindowMinimumSize(win, kMinWindowSide, kMinWindowSide);
        auto b = std::unique_ptr<WindowBackend>(new WindowBackend(win));
        if (!b->Attach()) {
            Log::Write(std::string("Cannot draw into the window: ") + SDL_GetError());
            return nullptr;
        }
        return b;
    }
    ~WindowBackend() override {
        Sprites::SetBackgroundRepaint(false);
        for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
        audio_.reset();
        if (canvasSurface_) SDL_FreeSurface(canvasSurface_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    void ShowFirstFrame(Color colour) override {
        if (presented_) return;
        if (resized_) {
            resized_ = false;
            Attach();
        }
        if (surface_) {
            const auto c = [](float v) {
                return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            SDL_FillRect(surface_, nullptr,
                         SDL_MapRGB(surface_->format, c(colour.r), c(colour.g), c(colour.b)));
            SDL_UpdateWindowSurface(window_);
            LogFirstFrame();
        }
        OpenTheRest();
    }
    void PollEvents() override {
        OpenTheRest();
        if (audio_) audio_->Tend();
        // Game steps that catch up after a sleep run back to back; asking the display server
        // for events once for all of them is enough.
        const Uint64 now = SDL_GetTicks64();
        if (polled_ && now - lastPoll_ < 4) return;
        polled_ = true;
        lastPoll_ = now;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // A touch also arrives as a mouse event on some systems; the finger
                    // events below already carry it.
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        Input::Push({InputEvent::Type::PointerDown, ToGame(e.button.x, e.button.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        Input::Push({InputEvent::Type::PointerUp, ToGame(e.button.x, e.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        Input::Push({InputEvent::Type::PointerMove, ToGame(e.motion.x, e.motion.y)});
                    break;
                case SDL_MOUSEWHEEL:
                    Input::Push({InputEvent::Type::Wheel, {}, static_cast<float>(e.wheel.y)});
                    break;
                case SDL_KEYDOWN:
                    PushKey(e.key);
                    break;
                case SDL_FINGERDOWN:
                    touch_.Down(e.tfinger.fingerId, FingerAt(e.tfinger));
                    break;
                case SDL_FINGERMOTION:
                    touch_.Move(e.tfinger.fingerId, FingerAt(e.tfinger));
                    break;
                case SDL_FINGERUP:
                    touch_.Up(e.tfinger.fingerId, FingerAt(e.tfinger));
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    OpenPad(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    ClosePad(e.cdevice.which);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                    if (const std::optional<PadButton> b = PadButtonOf(e.cbutton.button)) PushPad(*b);
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                        e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                        stick_.Axis(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1,
                                    static_cast<float>(e.caxis.value) / 32767.0f);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        Input::Push({InputEvent::Type::FocusLost, {}});
                        touch_.Cancel();
                    }
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        Input::Push({InputEvent::Type::FocusGained, {}});
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) screen_.Invalidate();
                    break;
                default:
                    break;
            }
        }
        if (resized_) {
            resized_ = false;
            Attach();
        }
    }
    void Draw(DrawList&& list) override {
        if (!surface_) return;
        const std::vector<PixelRect> regions = screen_.Update(std::move(list));
        if (regions.empty()) return;
        std::vector<SDL_Rect> rects;
        rects.reserve(regions.size());
        for (const PixelRect& r : regions) rects.push_back({r.x, r.y, r.w, r.h});
        Present(rects);
    }
    size_t PrepareDrawing(const DrawList& list) override { return surface_ ? screen_.PrepareForms(list) : 0; }
    bool SaveScreenshot(const DrawList& list, const std::string& path) override {
        if (!surface_) return false;
        screen_.PaintWhole(list);
        const Canvas32& c = screen_.canvas();
        const bool ok = WriteCanvasPng(c, path);
        Present({{0, 0, c.width, c.height}});
        return ok;
    }
    bool Headless() const override { return false; }
    // Also while pictures for a new size are being painted: they show when they are done.
    bool WantsEveryFrame() const override { return screen_.NeedsWholeRedraw() || Sprites::Repainting(); }
    AudioOut& Audio() override {
        OpenTheRest();
        return audio_ ? static_cast<AudioOut&>(*audio_) : silent_;
    }
    bool PaceFrame(double idleWait) override {
        // Sleep out the rest of the 1/60 s, or longer on a calm screen until input arrives.
        const Uint64 now = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double elapsed = (now - last_tick_) / freq;
        const double target = std::max(1.0 / 60.0, idleWait);
        bool woken = false;
        if (elapsed < target) {
            const int ms = static_cast<int>((target - elapsed) * 1000.0);
            if (idleWait > 0)
                woken = SDL_WaitEventTimeout(nullptr, std::max(1, ms)) == 1;
            else
                SDL_Delay(static_cast<Uint32>(std::max(0, ms)));
        }
        last_tick_ = SDL_GetPerformanceCounter();
        return woken;
    }
    bool OpenLink(const std::string& url, std::string& whyNot) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        whyNot = SDL_GetError();
        return false;
    }
    bool SetClipboardText(const std::string& text, std::string& whyNot) override {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        whyNot = SDL_GetError();
        return false;
    }
    [[nodiscard]] std::string ClipboardText() const override {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    [[nodiscard]] bool QuitRequested() const { return quit_; }
    void Resize(int width, int height) override {
        if (Fullscreen()) SetFullscreen(false);
        SDL_SetWindowSize(window_, width, height);
        // The size-changed event rebinds the canvas; ask for it now in case the window
        // manager answers before the next poll.
        resized_ = true;
    }
    [[nodiscard]] bool CanSwitchFullscreen() const override { return true; }
    bool SetFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Write(std::string("Fullscreen could not be switched: ") + SDL_GetError());
            return false;
        }
        resized_ = true;
        return true;
    }
    [[nodiscard]] bool Fullscreen() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    void WindowedSize(int& width, int& height) const override {
        if (Fullscreen()) {
            width = windowedW_;
            height = windowedH_;
        } else {
            SDL_GetWindowSize(window_, &width, &height);
        }
    }

  private:
    explicit WindowBackend(SDL_Window* w) : window_(w) {
        // A resized window shows its old pictures stretched while the new ones are painted.
        Sprites::SetBackgroundRepaint(true);
        last_tick_ = SDL_GetPerformanceCounter();
    }
    // The sound device and the gamepads are opened once the first frame is up (or as soon as
    // anything asks for them): together they take longer than everything else the first
    // frame waits for, and nothing on it needs them.
    void OpenTheRest() {
        if (restOpened_) return;
        restOpened_ = true;
        audio_ = MixerAudio::Open();
        // Without gamepad support the game still plays by mouse, touch and keys.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Write(std::string("No gamepad support: ") + SDL_GetError());
    }
    void LogFirstFrame() {
        if (presented_) return;
        // The moment the player first sees the game, as wall-clock time, so that a script
        // started before the game can time start-up to it (scripts/measure-idle.sh).
        presented_ = true;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        char line[96];
        std::snprintf(line, sizeof line, "Window: first frame presented at %.6f",
                      std::chrono::duration<double>(now).count());
        Log::Write(line);
    }
    // (Re)binds the canvas to the window's surface, which changes when the window is resized.
    bool Attach() {
        if (canvasSurface_) SDL_FreeSurface(canvasSurface_);
        canvasSurface_ = nullptr;
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_) return false;
        if (surface_->format->format == SDL_PIXELFORMAT_RGB888 && surface_->pitch == surface_->w * 4 &&
            !SDL_MUSTLOCK(surface_)) {
            // The window's pixels are laid out as the canvas's own (0xXXRRGGBB rows, no
            // padding): the canvas draws straight into them, so no second copy of the screen
            // is kept (9.6 MiB at 1080 x 2340) and none is copied each frame.
            screen_.ResizeInto(static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h);
        } else {
            screen_.Resize(surface_->w, surface_->h);
            // The canvas seen as an SDL surface, to copy changed rectangles into the window's.
            Canvas32& canvas = screen_.canvas();
            canvasSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(canvas.Data(), canvas.width, canvas.height,
                                                                32, canvas.width * 4, SDL_PIXELFORMAT_RGB888);
            if (!canvasSurface_) return false;
            SDL_SetSurfaceBlendMode(canvasSurface_, SDL_BLENDMODE_NONE);
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (!Fullscreen()) {
            windowedW_ = w;
            windowedH_ = h;
        }
        Input::Push({InputEvent::Type::Resize, {static_cast<float>(w), static_cast<float>(h)}});
        Screen::width = w;
        Screen::height = h;
        return true;
    }
    void Present(const std::vector<SDL_Rect>& rects) {
        if (canvasSurface_) {
            for (SDL_Rect r : rects) {
                SDL_Rect to = r;
                SDL_BlitSurface(canvasSurface_, &r, surface_, &to);
            }
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        LogFirstFrame();
    }
    // A finger's place in window pixels, top-left origin (SDL gives 0..1 of the window).
    static Vector2 FingerAt(const SDL_TouchFingerEvent& f) {
        return {f.x * static_cast<float>(Screen::width), f.y * static_cast<float>(Screen::height)};
    }
    static std::optional<PadButton> PadButtonOf(Uint8 button) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                return PadButton::Up;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                return PadButton::Down;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                return PadButton::Left;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                return PadButton::Right;
            case SDL_CONTROLLER_BUTTON_A:
                return PadButton::A;
            case SDL_CONTROLLER_BUTTON_B:
                return PadButton::B;
            case SDL_CONTROLLER_BUTTON_START:
                return PadButton::Start;
            default:
                return std::nullopt;
        }
    }
    void OpenPad(int device) {
        SDL_GameController* pad = SDL_GameControllerOpen(device);
        if (!pad) {
            Log::Write(std::string("Gamepad could not be opened: ") + SDL_GetError());
            return;
        }
        pads_.push_back(pad);
        const char* name = SDL_GameControllerName(pad);
        Log::Write(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    }
    void ClosePad(SDL_JoystickID id) {
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                Log::Write("Gamepad disconnected");
                return;
            }
    }
    Vector2 ToGame(int x, int y) const {
        return {static_cast<float>(x), static_cast<float>(Screen::height - y)};
    }

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;  // owned by the window
    ScreenCanvas screen_;
    SDL_Surface* canvasSurface_ = nullptr;  // the canvas's own pixels, where they are not the window's
    std::unique_ptr<MixerAudio> audio_;
    RecordingAudio silent_;
    bool presented_ = false;
    bool restOpened_ = false;
    Uint64 last_tick_ = 0;
    Uint64 lastPoll_ = 0;
    bool polled_ = false;
    bool resized_ = false;
    bool quit_ = false;
    TouchReader touch_;
    StickReader stick_;
    std::vector<SDL_GameController*> pads_;
    int windowedW_ = 0, windowedH_ = 0;  // the last size out of fullscreen
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(bool headless, int width, int height, const std::string& title) {
    if (headless) return std::make_unique<HeadlessBackend>(width, height);
    return WindowBackend::Open(width, height, title);
}

bool BackendWantsQuit(Backend& b) {
    auto* w = dynamic_cast<WindowBackend*>(&b);
    return w && w->QuitRequested();
}

}  // namespace engine
