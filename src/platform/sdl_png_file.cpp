#include <SDL.h>
#include <SDL_image.h>

#include "platform/png_file.h"

namespace engine {

bool SavePng(const Image& image, const std::string& path, std::string& whyNot) {
    // SDL only reads the pixels, but its signature asks for a writable pointer.
    auto* pixels = const_cast<Rgba*>(image.pixels.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        whyNot = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) whyNot = IMG_GetError();
    return ok;
}

bool LoadPng(const std::string& path, Image& image, std::string& whyNot) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        whyNot = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        whyNot = SDL_GetError();
        return false;
    }
    image = Image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* px = row + static_cast<size_t>(x) * 4;
            image.At(x, y) = Rgba{px[0], px[1], px[2], px[3]};
        }
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine
