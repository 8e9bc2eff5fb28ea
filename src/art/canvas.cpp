#include "art/canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

Color Ramp(Color dark, Color mid, Color light, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t < 0.5f ? Mix(dark, mid, t * 2) : Mix(mid, light, t * 2 - 1);
}

Color Hsv(float hue01, float sat, float val, float alpha) {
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

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), data_(static_cast<size_t>(width) * height * 4, 0.0f) {}

Color Canvas::At(int x, int y) const {
    const float* d = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {d[0], d[1], d[2], d[3]};
}

engine::Image Canvas::ToImage() const {
    engine::Image img(width_, height_);
    // Plain rounding: a libm call per channel is a large share of the start-up time.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0, n = img.pixels.size(); i < n; ++i) {
        const float* d = &data_[i * 4];
        float a = std::min(d[3], 1.0f);
        engine::Rgba& o = img.pixels[i];
        o.a = to8(a);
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
    s.pixelsPerUnit = pixelsPerUnit;
    s.pivotX = pivotX;
    s.pivotY = pivotY;
    return s;
}

}  // namespace art
