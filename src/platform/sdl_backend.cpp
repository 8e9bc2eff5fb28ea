#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <list>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/log.h"

namespace engine {

std::vector<std::string> AudioOut::TakePlayed() {
    std::vector<std::string> out;
    out.swap(played_);
    return out;
}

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

class MixerAudio final : public AudioOut {
  public:
    static std::unique_ptr<MixerAudio> Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Write(std::string("No sound device (") + SDL_GetError() + "); the game runs silent");
            return nullptr;
        }
        if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
            Log::Write(std::string("No sound device (") + Mix_GetError() + "); the game runs silent");
            return nullptr;
        }
        Mix_AllocateChannels(kChannels);
        Mix_ReserveChannels(kMusicChannels);
        return std::unique_ptr<MixerAudio>(new MixerAudio());
    }
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [p, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override {
        if (!clip || clip->samples.empty()) return;
        Record(clip->name);
        if (Mix_Chunk* c = Chunk(clip)) {
            const int ch = Mix_PlayChannel(-1, c, 0);
            if (ch >= 0) Mix_Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME));
        }
    }
    void PlayMusic(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) override {
        if (!clip || channel < 0 || channel >= kMusicChannels) return;
        Record(clip->name);
        if (Mix_Chunk* c = Chunk(clip)) {
            Mix_PlayChannel(channel, c, clip->loop ? -1 : 0);
            Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
        }
    }
    void StopMusic(int channel) override { Mix_HaltChannel(channel); }
    void SetMusicVolume(int channel, float volume) override {
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    }

  private:
    static constexpr int kChannels = 24;
    static constexpr int kMusicChannels = 2;
    MixerAudio() = default;
    Mix_Chunk* Chunk(const std::shared_ptr<const AudioClip>& clip) {
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second;
        keep_.push_back(clip);
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples.data()));
        Mix_Chunk* c = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->samples.size() * sizeof(int16_t)));
        chunks_[clip.get()] = c;
        return c;
    }
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
    std::vector<std::shared_ptr<const AudioClip>> keep_;
};

// ---- drawing -----------------------------------------------------------------------------

// Draws lists with one SDL renderer; textures of sprites and texts are made on first use.
class Painter {
  public:
    explicit Painter(SDL_Renderer* r) : renderer_(r) {}
    ~Painter() {
        for (auto& [id, t] : sprites_) SDL_DestroyTexture(t);
        for (auto& e : texts_) SDL_DestroyTexture(e.texture);
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    }
    void Paint(const DrawList& list, int width, int height) {
        auto c = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        SDL_SetRenderDrawColor(renderer_, c(list.clear.r), c(list.clear.g), c(list.clear.b), 255);
        SDL_RenderClear(renderer_);
        const float sx = width / static_cast<float>(Screen::width),
                    sy = height / static_cast<float>(Screen::height);
        for (const DrawItem& it : list.items) {
            SDL_FRect dst{it.x * sx, it.y * sy, it.w * sx, it.h * sy};
            if (it.kind == DrawItem::Kind::Rect) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c(it.color.r), c(it.color.g), c(it.color.b), c(it.color.a));
                SDL_RenderFillRectF(renderer_, &dst);
                continue;
            }
            if (it.kind == DrawItem::Kind::Text) {
                DrawText(it, sx, sy);
                continue;
            }
            SDL_Texture* t = SpriteTexture(*it.sprite);
            if (!t) continue;
            const int tw = it.sprite->picture.image.width, th = it.sprite->picture.image.height;
            SDL_Rect src{static_cast<int>(it.u0 * tw), static_cast<int>(it.v0 * th),
                         std::max(1, static_cast<int>((it.u1 - it.u0) * tw)),
                         std::max(1, static_cast<int>((it.v1 - it.v0) * th))};
            SDL_SetTextureColorMod(t, c(it.color.r), c(it.color.g), c(it.color.b));
            SDL_SetTextureAlphaMod(t, c(it.color.a));
            SDL_RenderCopyExF(renderer_, t, &src, &dst, it.angle, nullptr,
                              it.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
    }

  private:
    SDL_Texture* SpriteTexture(const Sprite& s) {
        auto it = sprites_.find(s.id);
        if (it != sprites_.end()) return it->second;
        const Image& img = s.picture.image;
        SDL_Texture* t = nullptr;
        if (!img.Empty()) {
            SDL_Surface* surf =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(img.pixels.data()), img.width,
                                                   img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
            if (surf) {
                t = SDL_CreateTextureFromSurface(renderer_, surf);
                SDL_FreeSurface(surf);
                if (t) {
                    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                }
            }
        }
        sprites_[s.id] = t;
        return t;
    }

    TTF_Font* Font(int pixels) {
        auto it = fonts_.find(pixels);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(TORMALIN_FONT_PATH, pixels);
        if (!f && !fontWarned_) {
            Log::Write(std::string("Font not found: ") + TORMALIN_FONT_PATH);
            fontWarned_ = true;
        }
        fonts_[pixels] = f;
        return f;
    }

    void DrawText(const DrawItem& it, float sx, float sy) {
        const int px = std::max(4, static_cast<int>(it.textPixels * sy * 0.8f));
        TTF_Font* f = Font(px);
        if (!f) return;
        auto c = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        // Lines are drawn one by one so that "\n" works and alignment applies per line.
        std::vector<std::string> lines;
        size_t start = 0;
        for (;;) {
            size_t nl = it.text.find('\n', start);
            lines.push_back(it.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        const float lineH = static_cast<float>(TTF_FontLineSkip(f));
        const float total = lineH * lines.size();
        const int col = it.align % 3, row = it.align / 3;  // TextAnchor order
        const float bx = it.x * sx, by = it.y * sy, bw = it.w * sx, bh = it.h * sy;
        float y = row == 0 ? by : (row == 1 ? by + (bh - total) / 2 : by + bh - total);
        for (const auto& line : lines) {
            if (!line.empty()) {
                TextEntry& e = TextTexture(line, px, f);
                if (e.texture) {
                    SDL_SetTextureColorMod(e.texture, c(it.color.r), c(it.color.g), c(it.color.b));
                    SDL_SetTextureAlphaMod(e.texture, c(it.color.a));
                    const float x = col == 0 ? bx : (col == 1 ? bx + (bw - e.w) / 2 : bx + bw - e.w);
                    SDL_FRect dst{x, y, static_cast<float>(e.w), static_cast<float>(e.h)};
                    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
                }
            }
            y += lineH;
        }
    }

    struct TextEntry {
        std::string text;
        int px = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    TextEntry& TextTexture(const std::string& text, int px, TTF_Font* f) {
        for (auto it = texts_.begin(); it != texts_.end(); ++it) {
            if (it->px == px && it->text == text) {
                texts_.splice(texts_.begin(), texts_, it);  // most recent first
                return texts_.front();
            }
        }
        TextEntry e{text, px, nullptr, 0, 0};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.w = s->w;
            e.h = s->h;
            SDL_FreeSurface(s);
        }
        texts_.push_front(e);
        if (texts_.size() > 256) {
            SDL_DestroyTexture(texts_.back().texture);
            texts_.pop_back();
        }
        return texts_.front();
    }

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, SDL_Texture*> sprites_;
    std::list<TextEntry> texts_;
    std::unordered_map<int, TTF_Font*> fonts_;
    bool fontWarned_ = false;
};

bool WriteSurfacePng(SDL_Renderer* r, int w, int h, const std::string& path) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    if (!ok) Log::Write("Screenshot could not be written to " + path);
    return ok;
}

// Off-screen software drawing, shared by headless screenshots.
class OffscreenCanvas {
  public:
    bool Render(const DrawList& list, const std::string& path) {
        const int w = Screen::width, h = Screen::height;
        if (!surface_ || surface_->w != w || surface_->h != h) {
            painter_.reset();
            if (renderer_) SDL_DestroyRenderer(renderer_);
            if (surface_) SDL_FreeSurface(surface_);
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
            if (!renderer_) return false;
            painter_ = std::make_unique<Painter>(renderer_);
        }
        painter_->Paint(list, w, h);
        return WriteSurfacePng(renderer_, w, h, path);
    }
    ~OffscreenCanvas() {
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend(int w, int h) {
        Screen::width = w;
        Screen::height = h;
        if (TTF_WasInit() == 0) TTF_Init();
    }
    ~HeadlessBackend() override {
        canvas_.reset();
        TTF_Quit();
    }
    void PollEvents() override {}
    void Draw(const DrawList&) override {}
    bool SaveScreenshot(const DrawList& list, const std::string& path) override {
        if (!canvas_) canvas_ = std::make_unique<OffscreenCanvas>();
        return canvas_->Render(list, path);
    }
    bool Headless() const override { return true; }
    AudioOut& Audio() override { return audio_; }

  private:
    RecordingAudio audio_;
    std::unique_ptr<OffscreenCanvas> canvas_;
};

class WindowBackend final : public Backend {
  public:
    static std::unique_ptr<WindowBackend> Open(int w, int h, const std::string& title) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Write(std::string("Cannot open a window: ") + SDL_GetError());
            return nullptr;
        }
        SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                           h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!win) {
            Log::Write(std::string("Cannot open a window: ") + SDL_GetError());
            SDL_Quit();
            return nullptr;
        }
        SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        bool vsync = r != nullptr;
        if (!r) r = SDL_CreateRenderer(win, -1, 0);
        if (!r) {
            Log::Write(std::string("Cannot draw into the window: ") + SDL_GetError());
            SDL_DestroyWindow(win);
            SDL_Quit();
            return nullptr;
        }
        TTF_Init();
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r, &info) == 0)
            Log::Write(std::string("Drawing with the ") + info.name + " renderer" + (vsync ? ", vsync" : ""));
        auto b = std::unique_ptr<WindowBackend>(new WindowBackend(win, r, vsync));
        b->UpdateSize();
        return b;
    }
    ~WindowBackend() override {
        painter_.reset();
        audio_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        TTF_Quit();
        SDL_Quit();
    }
    void PollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        Input::Push({InputEvent::Type::PointerDown, ToGame(e.button.x, e.button.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        Input::Push({InputEvent::Type::PointerUp, ToGame(e.button.x, e.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    Input::Push({InputEvent::Type::PointerMove, ToGame(e.motion.x, e.motion.y)});
                    break;
                case SDL_MOUSEWHEEL:
                    Input::Push({InputEvent::Type::Wheel, {}, static_cast<float>(e.wheel.y)});
                    break;
                case SDL_KEYDOWN:
                    if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                        !e.key.repeat)
                        Input::Push({InputEvent::Type::KeyDown, {}});
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        Input::Push({InputEvent::Type::FocusLost, {}});
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        Input::Push({InputEvent::Type::FocusGained, {}});
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
                    break;
                default:
                    break;
            }
        }
    }
    void Draw(const DrawList& list) override {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        painter_->Paint(list, ow, oh);
        SDL_RenderPresent(renderer_);
        presented_ = true;
    }
    bool SaveScreenshot(const DrawList& list, const std::string& path) override {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        painter_->Paint(list, ow, oh);
        const bool ok = WriteSurfacePng(renderer_, ow, oh, path);
        SDL_RenderPresent(renderer_);
        return ok;
    }
    bool Headless() const override { return false; }
    bool WantsEveryFrame() const override { return exposed_; }
    AudioOut& Audio() override { return audio_ ? static_cast<AudioOut&>(*audio_) : silent_; }
    void PaceFrame(double idleWait) override {
        // With vsync a presented frame already waited for the display; otherwise (or when the
        // frame was skipped because nothing changed) sleep out the rest of the 1/60 s.
        const Uint64 now = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double elapsed = (now - last_) / freq;
        const double target = std::max(1.0 / 60.0, idleWait);
        if (!(vsync_ && presented_) && elapsed < target) {
            const int ms = static_cast<int>((target - elapsed) * 1000.0);
            if (idleWait > 0)
                SDL_WaitEventTimeout(nullptr, std::max(1, ms));
            else
                SDL_Delay(static_cast<Uint32>(std::max(0, ms)));
        }
        last_ = SDL_GetPerformanceCounter();
        presented_ = false;
        exposed_ = false;
    }
    [[nodiscard]] bool QuitRequested() const { return quit_; }

  private:
    WindowBackend(SDL_Window* w, SDL_Renderer* r, bool vsync)
        : window_(w), renderer_(r), vsync_(vsync), painter_(std::make_unique<Painter>(r)) {
        audio_ = MixerAudio::Open();
        last_ = SDL_GetPerformanceCounter();
    }
    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        Input::Push({InputEvent::Type::Resize, {static_cast<float>(w), static_cast<float>(h)}});
        Screen::width = w;
        Screen::height = h;
        exposed_ = true;
    }
    Vector2 ToGame(int x, int y) const {
        return {static_cast<float>(x), static_cast<float>(Screen::height - y)};
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool vsync_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<MixerAudio> audio_;
    RecordingAudio silent_;
    Uint64 last_ = 0;
    bool presented_ = false;
    bool exposed_ = true;
    bool quit_ = false;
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
