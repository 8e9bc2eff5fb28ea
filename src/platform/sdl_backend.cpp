#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/dirty_regions.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sprite_transform.h"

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
        for (auto& [key, e] : sized_)
            if (e.texture) SDL_DestroyTexture(e.texture);
        for (auto& e : texts_) SDL_DestroyTexture(e.texture);
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    }
    // Draws the whole list, or, with `clip`, only what falls in that part of the screen.
    void Paint(const DrawList& list, int width, int height, const PixelRect* clip = nullptr) {
        auto c = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        SDL_SetRenderDrawColor(renderer_, c(list.clear.r), c(list.clear.g), c(list.clear.b), 255);
        if (clip) {
            const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
            SDL_RenderSetClipRect(renderer_, &r);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderClear(renderer_);
        }
        const float sx = width / static_cast<float>(Screen::width),
                    sy = height / static_cast<float>(Screen::height);
        for (const DrawItem& it : list.items) {
            if (clip && !ItemBounds(it, width, height).Intersects(*clip)) continue;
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
            if (SDL_Texture* ready = ReadyTexture(it, src, dst)) {
                SDL_SetTextureColorMod(ready, c(it.color.r), c(it.color.g), c(it.color.b));
                SDL_SetTextureAlphaMod(ready, c(it.color.a));
                // An opaque form drawn at full alpha is copied, not blended.
                SDL_SetTextureBlendMode(
                    ready, readyOpaque_ && it.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(renderer_, ready, nullptr, &readyAt_);
                continue;
            }
            SDL_SetTextureColorMod(t, c(it.color.r), c(it.color.g), c(it.color.b));
            SDL_SetTextureAlphaMod(t, c(it.color.a));
            SDL_RenderCopyExF(renderer_, t, &src, &dst, it.angle, nullptr,
                              it.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        ++paintCount_;
        if (paintCount_ % 64 == 0) DropUnusedSizes();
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

    // Scaling and turning while blending is the slow part of software drawing, so each sprite
    // is kept ready as it appears on screen (size, mirror, angle to the degree) and is then
    // only blended. Forms not used for a few seconds are dropped, so a zoom or a spin that
    // passes through many forms leaves nothing behind.
    struct SizedEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
        uint64_t lastUsed = 0;
        size_t pixels = 0;
    };
    SDL_Texture* ReadyTexture(const DrawItem& it, const SDL_Rect& src, const SDL_FRect& dst) {
        const Image& img = it.sprite->picture.image;
        const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
        if (img.Empty() || w <= 0 || h <= 0 || static_cast<size_t>(w) * h > kMaxSizedPixels) return nullptr;
        int degrees = static_cast<int>(std::lround(it.angle)) % 360;
        if (degrees < 0) degrees += 360;
        uint64_t key = it.sprite->id * 0x9E3779B97F4A7C15ull;
        for (int v : {src.x, src.y, src.w, src.h, w, h, degrees, it.flipX ? 1 : 0})
            key = (key ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
        auto found = sized_.find(key);
        if (found == sized_.end()) {
            const Image made = TransformSprite(img, {src.x, src.y, src.w, src.h}, w, h,
                                               static_cast<float>(degrees), it.flipX);
            const bool opaque =
                std::all_of(made.pixels.begin(), made.pixels.end(), [](const Rgba& p) { return p.a == 255; });
            SizedEntry e{MakeTexture(made), made.width,
                         made.height,       opaque,
                         paintCount_,       static_cast<size_t>(made.width) * made.height};
            sizedPixels_ += e.pixels;
            found = sized_.emplace(key, e).first;
            if (sizedPixels_ > kMaxCachedPixels) {
                DropUnusedSizes(true);
                found = sized_.find(key);
            }
        }
        found->second.lastUsed = paintCount_;
        readyOpaque_ = found->second.opaque;
        // A turned form is larger than the box; it stays centred on the box's centre.
        const float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
        readyAt_ = {static_cast<int>(std::lround(cx - found->second.w * 0.5f)),
                    static_cast<int>(std::lround(cy - found->second.h * 0.5f)), found->second.w,
                    found->second.h};
        return found->second.texture;
    }
    SDL_Texture* MakeTexture(const Image& made) {
        if (made.Empty()) return nullptr;
        SDL_Surface* rgba =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(made.pixels.data()), made.width, made.height,
                                               32, made.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!rgba) return nullptr;
        // Blending from ARGB onto the window's XRGB surface takes SDL's fast path.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rgba);
        if (!argb) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, argb);
        SDL_FreeSurface(argb);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
    void DropUnusedSizes(bool all = false) {
        for (auto it = sized_.begin(); it != sized_.end();) {
            if (all ? it->second.lastUsed != paintCount_
                    : paintCount_ - it->second.lastUsed > kUnusedPaints) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                sizedPixels_ -= it->second.pixels;
                it = sized_.erase(it);
            } else {
                ++it;
            }
        }
    }
    static constexpr size_t kMaxSizedPixels = 2048 * 2048;
    static constexpr size_t kMaxCachedPixels = 24 * 1024 * 1024;  // about 96 MiB of sized copies
    // Long enough to outlast the slowest loops on screen (a hint pulses every five seconds).
    static constexpr uint64_t kUnusedPaints = 1500;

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
    std::unordered_map<uint64_t, SizedEntry> sized_;
    size_t sizedPixels_ = 0;
    uint64_t paintCount_ = 0;
    SDL_Rect readyAt_{};
    bool readyOpaque_ = false;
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

// The window draws with SDL's software renderer straight into the window's surface and sends
// only the rectangles that changed since the last frame. Where little moves (idle loops, a
// hint pulsing) a frame costs a small part of a full redraw; a display server without a GPU
// costs the same as one with.
class WindowBackend final : public Backend {
  public:
    static std::unique_ptr<WindowBackend> Open(int w, int h, const std::string& title) {
        // The window's pixels go to the display server as they are (shared memory on X11),
        // never through a GPU texture: our partial updates only pay off that way.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Write(std::string("Cannot open a window: ") + SDL_GetError());
            return nullptr;
        }
        SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                           h, SDL_WINDOW_RESIZABLE);
        if (!win) {
            Log::Write(std::string("Cannot open a window: ") + SDL_GetError());
            SDL_Quit();
            return nullptr;
        }
        TTF_Init();
        auto b = std::unique_ptr<WindowBackend>(new WindowBackend(win));
        if (!b->Attach()) {
            Log::Write(std::string("Cannot draw into the window: ") + SDL_GetError());
            return nullptr;
        }
        return b;
    }
    ~WindowBackend() override {
        painter_.reset();
        audio_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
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
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) full_ = true;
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
    void Draw(const DrawList& list) override {
        if (!renderer_) return;
        const int w = surface_->w, h = surface_->h;
        std::vector<PixelRect> regions;
        if (full_ || !haveLast_)
            regions.push_back({0, 0, w, h});
        else
            regions = DirtyRegions(last_, list, w, h);
        full_ = false;
        last_ = list;
        haveLast_ = true;
        if (regions.empty()) return;
        std::vector<SDL_Rect> rects;
        for (const PixelRect& r : regions) {
            painter_->Paint(list, w, h, &r);
            rects.push_back({r.x, r.y, r.w, r.h});
        }
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        presented_ = true;
    }
    bool SaveScreenshot(const DrawList& list, const std::string& path) override {
        if (!renderer_) return false;
        painter_->Paint(list, surface_->w, surface_->h);
        const bool ok = WriteSurfacePng(renderer_, surface_->w, surface_->h, path);
        SDL_UpdateWindowSurface(window_);
        last_ = list;
        haveLast_ = true;
        return ok;
    }
    bool Headless() const override { return false; }
    bool WantsEveryFrame() const override { return full_; }
    AudioOut& Audio() override { return audio_ ? static_cast<AudioOut&>(*audio_) : silent_; }
    void PaceFrame(double idleWait) override {
        // Sleep out the rest of the 1/60 s, or longer on a still screen until input arrives.
        const Uint64 now = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double elapsed = (now - last_tick_) / freq;
        const double target = std::max(1.0 / 60.0, idleWait);
        if (elapsed < target) {
            const int ms = static_cast<int>((target - elapsed) * 1000.0);
            if (idleWait > 0)
                SDL_WaitEventTimeout(nullptr, std::max(1, ms));
            else
                SDL_Delay(static_cast<Uint32>(std::max(0, ms)));
        }
        last_tick_ = SDL_GetPerformanceCounter();
        presented_ = false;
    }
    [[nodiscard]] bool QuitRequested() const { return quit_; }

  private:
    explicit WindowBackend(SDL_Window* w) : window_(w) {
        audio_ = MixerAudio::Open();
        last_tick_ = SDL_GetPerformanceCounter();
    }
    // (Re)binds the renderer to the window's surface, which changes when the window is resized.
    bool Attach() {
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_) return false;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return false;
        painter_ = std::make_unique<Painter>(renderer_);
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        Input::Push({InputEvent::Type::Resize, {static_cast<float>(w), static_cast<float>(h)}});
        Screen::width = w;
        Screen::height = h;
        full_ = true;
        haveLast_ = false;
        return true;
    }
    Vector2 ToGame(int x, int y) const {
        return {static_cast<float>(x), static_cast<float>(Screen::height - y)};
    }

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<MixerAudio> audio_;
    RecordingAudio silent_;
    DrawList last_;
    bool haveLast_ = false;
    Uint64 last_tick_ = 0;
    bool presented_ = false;
    bool full_ = true;
    bool resized_ = false;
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
