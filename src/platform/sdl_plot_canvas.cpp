// The chart picture on an SDL surface, its texts from SDL_ttf and its PNG from SDL_image.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/plot_canvas.h"

namespace engine {

namespace {
constexpr int kTextPixels = 15;
SDL_Color ToSdl(Rgba c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}
}  // namespace

struct PlotCanvas::Impl {
    SDL_Surface* surface = nullptr;
    TTF_Font* font = nullptr;
};

PlotCanvas::PlotCanvas(int w, int h) : impl_(std::make_unique<Impl>()) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl_->surface && (TTF_WasInit() || TTF_Init() == 0))
        impl_->font = TTF_OpenFont(TORMALIN_FONT_PATH, kTextPixels);
}

PlotCanvas::~PlotCanvas() {
    if (impl_->font) TTF_CloseFont(impl_->font);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool PlotCanvas::Ok() const {
    return impl_->surface != nullptr;
}

bool PlotCanvas::HasFont() const {
    return impl_->font != nullptr;
}

void PlotCanvas::Fill(int x, int y, int w, int h, Rgba c) const {
    if (!impl_->surface) return;
    SDL_Rect rc{x, y, w, h};
    SDL_FillRect(impl_->surface, &rc, SDL_MapRGBA(impl_->surface->format, c.r, c.g, c.b, 255));
}

void PlotCanvas::Text(const std::string& text, int x, int y, Rgba c) const {
    if (!impl_->surface || !impl_->font) return;
    SDL_Surface* ts = TTF_RenderUTF8_Blended(impl_->font, text.c_str(), ToSdl(c));
    if (!ts) return;
    SDL_Rect dst{x, y, ts->w, ts->h};
    SDL_BlitSurface(ts, nullptr, impl_->surface, &dst);
    SDL_FreeSurface(ts);
}

bool PlotCanvas::SavePng(const std::string& path) const {
    return impl_->surface && IMG_SavePNG(impl_->surface, path.c_str()) == 0;
}

}  // namespace engine
