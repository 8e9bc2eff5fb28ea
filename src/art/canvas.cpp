/*
 * Colour helpers feed painters, which accumulate premultiplied floats in a canvas; export divides
 * the alpha back out and packs bytes. A canvas fixes its scale when it is constructed, taking the
 * thread's painting scale unless one is passed. A scope object must therefore be alive before the
 * canvases it should affect are made, and ending it later does not resize them. Sprites carry that
 * same scale onward in their density.
 */
#include "art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace art {

Color Ramp(Color dark, Color mid, Color light, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Each half of the range is stretched to a full mix: t = 0.75 gives Mix(mid, light, 0.5), and
    // t = 0.5 gives mid exactly.
    return t < 0.5f ? Mix(dark, mid, t * 2) : Mix(mid, light, t * 2 - 1);
}

Color Hsv(float hue01, float sat, float val, float alpha) {
    // Hue wraps in both directions: -0.25 becomes 0.75, so h = 4.5, sector 4, f = 0.5. The % 6
    // catches a tiny negative hue whose fraction rounds up to 1.
    float h = (hue01 - std::floor(hue01)) * 6.0f;
    int i = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    float p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    switch (i) {
        case 0:
            return {val, t, p, alpha};
        case 1:
            return {q, val, p, alpha};
        case 2:
            return {p, val, t, alpha};
        case 3:
            return {p, q, val, alpha};
        case 4:
            return {t, p, val, alpha};
        default:
            return {val, p, q, alpha};
    }
}

namespace {
thread_local float t_paintScale = 1.0f;
int HeldSide(int side, float scale) {
    return std::max(1, static_cast<int>(std::lround(side * scale)));
}
}  // namespace

ScopedPaintScale::ScopedPaintScale(float scale) : previous_(t_paintScale) {
    // A scale of zero or less counts as 1. Scopes nest, because each destructor puts back the
    // value it found.
    t_paintScale = scale > 0 ? scale : 1.0f;
}
ScopedPaintScale::~ScopedPaintScale() {
    t_paintScale = previous_;
}
float CurrentPaintScale() {
    return t_paintScale;
}

Canvas::Canvas(int width, int height) : Canvas(width, height, t_paintScale) {}

Canvas::Canvas(int width, int height, float scale)
    : width_(width),
      height_(height),
      scale_(scale > 0 ? scale : 1.0f),
      inverse_(1.0f / scale_),
      pixelsWide_(scale_ == 1.0f ? width : HeldSide(width, scale_)),
      pixelsHigh_(scale_ == 1.0f ? height : HeldSide(height, scale_)),
      data_(static_cast<size_t>(pixelsWide_) * pixelsHigh_ * 4, 0.0f) {}

Canvas::Span Canvas::Held(int x0, int y0, int x1, int y1) const {
    // Otherwise the start rounds down and the end up, so partly covered pixels are included: at
    // scale 1.5, picture pixels 5 to 7 become held pixels 7 to 11.
    if (scale_ == 1.0f)
        return {std::max(x0, 0), std::max(y0, 0), std::min(x1, pixelsWide_), std::min(y1, pixelsHigh_)};
    auto down = [&](int v) { return static_cast<int>(std::floor(v * scale_)); };
    auto up = [&](int v) { return static_cast<int>(std::ceil(v * scale_)); };
    return {std::max(down(x0), 0), std::max(down(y0), 0), std::min(up(x1), pixelsWide_),
            std::min(up(y1), pixelsHigh_)};
}

Color Canvas::At(int x, int y) const {
    const float* d = &data_[(static_cast<size_t>(y) * pixelsWide_ + x) * 4];
    return {d[0], d[1], d[2], d[3]};
}

engine::Image Canvas::ToImage() const {
    engine::Image img(pixelsWide_, pixelsHigh_);
    // Plain rounding: a libm call per channel is a large share of the start-up time.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0, n = img.pixels.size(); i < n; ++i) {
        const float* d = &data_[i * 4];
        float a = std::min(d[3], 1.0f);
        engine::Rgba& o = img.pixels[i];
        o.a = to8(a);
        // Tested on the rounded byte, so alpha below about 0.002 becomes clear black and the
        // division below never sees zero.
        if (o.a == 0) {
            o.r = o.g = o.b = 0;
            continue;
        }
        float inv = 1.0f / a;
        o.r = to8(d[0] * inv);
        o.g = to8(d[1] * inv);
        o.b = to8(d[2] * inv);
    }
    return img;
}

engine::SpriteImage Canvas::ToSprite(float pixelsPerUnit, float pivotX, float pivotY) const {
    engine::SpriteImage s;
    s.image = ToImage();
    // Density grows with the pixel count, so the sprite's size in units stays the same.
    s.pixelsPerUnit = pixelsPerUnit * scale_;
    s.scale = scale_;
    s.pivotX = pivotX;
    s.pivotY = pivotY;
    return s;
}

}  // namespace art
