#pragma once
// A float RGBA drawing surface with premultiplied alpha, so that layers of soft shapes
// compose without fringes; it is turned into an 8-bit straight-alpha image at the end.
//
// Painters work in picture pixels (a jewel is 96 x 96 whatever the screen). A canvas made
// while a painting scale is in force (ScopedPaintScale) holds that many times more pixels
// each way, and the fill loops sample every held pixel at its centre in picture pixels, so
// a picture painted for a large screen has sharp edges instead of stretched ones. At scale 1
// held pixels and picture pixels are the same and the arithmetic is the same as ever.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace art {

// Straight-alpha colour, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
// Inline: these run per pixel in the large pictures.
constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}
constexpr Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Dark -> mid -> light ramp used for facet and rim shading; t in 0..1.
Color Ramp(Color dark, Color mid, Color light, float t);
constexpr Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
Color Hsv(float hue01, float sat, float val, float alpha = 1.0f);

enum class Blend { kNormal, kAdd, kErase };

// The scale the canvases made on this thread are painted at while it lives (1 outside).
class ScopedPaintScale {
  public:
    explicit ScopedPaintScale(float scale);
    ~ScopedPaintScale();
    ScopedPaintScale(const ScopedPaintScale&) = delete;
    ScopedPaintScale& operator=(const ScopedPaintScale&) = delete;

  private:
    float previous_;
};
// The scale in force on this thread.
[[nodiscard]] float CurrentPaintScale();

class Canvas {
  public:
    // width x height picture pixels at the painting scale in force.
    Canvas(int width, int height);
    Canvas(int width, int height, float scale);
    // The size in picture pixels, the units painters draw in.
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    // Held pixels per picture pixel, and the held size.
    [[nodiscard]] float Scale() const { return scale_; }
    [[nodiscard]] int PixelsWide() const { return pixelsWide_; }
    [[nodiscard]] int PixelsHigh() const { return pixelsHigh_; }
    // The centre of held pixel (x, y) in picture pixels.
    [[nodiscard]] float CentreX(int x) const { return (x + 0.5f) * inverse_; }
    [[nodiscard]] float CentreY(int y) const { return (y + 0.5f) * inverse_; }
    // Held pixel x's left edge (or y's top) in picture pixels.
    [[nodiscard]] float Edge(int held) const { return held * inverse_; }
    // The held pixels that cover a box given in picture pixels, clipped to the canvas.
    struct Span {
        int x0, y0, x1, y1;
    };
    [[nodiscard]] Span Held(int x0, int y0, int x1, int y1) const;

    // Lays colour c over held pixel (x, y) with the given coverage; out-of-range pixels are
    // ignored.
    void Put(int x, int y, Color c, float coverage, Blend mode = Blend::kNormal) {
        if (x < 0 || y < 0 || x >= pixelsWide_ || y >= pixelsHigh_ || coverage <= 0) return;
        float* d = &data_[(static_cast<size_t>(y) * pixelsWide_ + x) * 4];
        float a = c.a * (coverage > 1 ? 1 : coverage);
        switch (mode) {
            case Blend::kNormal: {
                float k = 1 - a;
                d[0] = c.r * a + d[0] * k;
                d[1] = c.g * a + d[1] * k;
                d[2] = c.b * a + d[2] * k;
                d[3] = a + d[3] * k;
                break;
            }
            case Blend::kAdd:
                d[0] += c.r * a;
                d[1] += c.g * a;
                d[2] += c.b * a;
                d[3] = d[3] + a * (1 - d[3]);
                break;
            case Blend::kErase:
                for (int i = 0; i < 4; ++i) d[i] *= (1 - a);
                break;
        }
    }
    // Premultiplied value of a held pixel (for painters that read back, e.g. blurs).
    [[nodiscard]] Color At(int x, int y) const;

    [[nodiscard]] engine::Image ToImage() const;
    // `pixelsPerUnit` is the picture's own (at scale 1); the sprite's is that times the scale.
    [[nodiscard]] engine::SpriteImage ToSprite(float pixelsPerUnit, float pivotX = 0.5f,
                                               float pivotY = 0.5f) const;

  private:
    int width_;
    int height_;
    float scale_;
    float inverse_;
    int pixelsWide_;
    int pixelsHigh_;
    std::vector<float> data_;
};

}  // namespace art
