#pragma once
// A float RGBA drawing surface with premultiplied alpha, so that layers of soft shapes
// compose without fringes; it is turned into an 8-bit straight-alpha image at the end.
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

class Canvas {
  public:
    Canvas(int width, int height);
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

    // Lays colour c over pixel (x, y) with the given coverage; out-of-range pixels are ignored.
    void Put(int x, int y, Color c, float coverage, Blend mode = Blend::kNormal) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
        float* d = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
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
    // Premultiplied value of a pixel (for painters that read back, e.g. blurs).
    [[nodiscard]] Color At(int x, int y) const;

    [[nodiscard]] engine::Image ToImage() const;
    [[nodiscard]] engine::SpriteImage ToSprite(float pixelsPerUnit, float pivotX = 0.5f,
                                               float pivotY = 0.5f) const;

  private:
    int width_;
    int height_;
    std::vector<float> data_;
};

}  // namespace art
