#include "platform/sprite_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

// A source pixel with its colour weighted by its alpha, so that blending a transparent
// neighbour in does not darken an edge. Past the part's edge its edge pixels repeat, so an
// opaque picture stays opaque to its border at any size.
Premul Texel(const Image& img, const SourceRect& part, int x, int y) {
    x = std::clamp(x, part.x, part.x + part.w - 1);
    y = std::clamp(y, part.y, part.y + part.h - 1);
    const Rgba& p = img.At(x, y);
    const float a = p.a / 255.0f;
    return {p.r * a, p.g * a, p.b * a, a};
}

Rgba Sample(const Image& img, const SourceRect& part, float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const Premul c[4] = {Texel(img, part, x0, y0), Texel(img, part, x0 + 1, y0), Texel(img, part, x0, y0 + 1),
                         Texel(img, part, x0 + 1, y0 + 1)};
    const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    Premul s;
    for (int i = 0; i < 4; ++i) {
        s.r += c[i].r * w[i];
        s.g += c[i].g * w[i];
        s.b += c[i].b * w[i];
        s.a += c[i].a * w[i];
    }
    if (s.a <= 1.0f / 512.0f) return {0, 0, 0, 0};
    auto channel = [&](float v) { return static_cast<uint8_t>(std::clamp(v / s.a, 0.0f, 255.0f) + 0.5f); };
    return {channel(s.r), channel(s.g), channel(s.b),
            static_cast<uint8_t>(std::clamp(s.a, 0.0f, 1.0f) * 255 + 0.5f)};
}

}  // namespace

Image TransformSprite(const Image& picture, SourceRect part, int w, int h, float degrees, bool flipX) {
    // Only the part of `part` that lies on the picture can be drawn.
    const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
    const int x1 = std::min(part.x + part.w, picture.width), y1 = std::min(part.y + part.h, picture.height);
    part = {x0, y0, x1 - x0, y1 - y0};
    if (picture.Empty() || part.w <= 0 || part.h <= 0 || w <= 0 || h <= 0) return {};

    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const bool turned = std::fabs(s) > 1e-6f || c < 0;
    const int outW = turned ? static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-3f)) : w;
    const int outH = turned ? static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-3f)) : h;
    Image out(outW, outH);
    const float scaleX = part.w / static_cast<float>(w), scaleY = part.h / static_cast<float>(h);
    for (int oy = 0; oy < outH; ++oy) {
        for (int ox = 0; ox < outW; ++ox) {
            // Back from the screen pixel's centre to the unturned box, then to the picture.
            const float dx = ox + 0.5f - outW * 0.5f, dy = oy + 0.5f - outH * 0.5f;
            float u = dx * c + dy * s + w * 0.5f;
            const float v = -dx * s + dy * c + h * 0.5f;
            if (u < 0 || v < 0 || u > w || v > h) continue;  // a corner outside the turned box
            if (flipX) u = w - u;
            out.At(ox, oy) = Sample(picture, part, part.x + u * scaleX - 0.5f, part.y + v * scaleY - 0.5f);
        }
    }
    return out;
}

}  // namespace engine
