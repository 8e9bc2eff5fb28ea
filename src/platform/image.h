#pragma once
// A picture in memory: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom.
// Procedural art is drawn into images once at start-up; the renderer turns them into textures.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // width * height, row-major, top row first

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0}) {}
    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    [[nodiscard]] const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture with the facts a sprite renderer needs to place it in the world: how many pixels
// make one world unit and where the pivot is (0..1 from the left and from the bottom).
struct SpriteImage {
    Image image;
    float pixelsPerUnit = 64.0f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    // Painted at this many times its own size (its pixelsPerUnit includes it): 1 for the
    // picture as designed, more for a large screen.
    float scale = 1.0f;
};

}  // namespace engine
