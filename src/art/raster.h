#pragma once
// The anti-aliased fill loop every painter builds on: a shape given as a signed distance
// function and a paint function that colours each covered pixel. Edges are smoothed over
// `soft` pixels, so the same call draws crisp shapes (soft = 1) and glows or shadows.
#include <algorithm>

#include "art/canvas.h"
#include "art/geometry.h"

namespace art {

inline float Coverage(float d, float soft) {
    if (soft <= 1.0f) return Clamp01(0.5f - d);
    return Smoothstep(soft * 0.5f, -soft * 0.5f, d);
}

template <class Sdf, class Paint>
void Fill(Canvas& c, Box box, Sdf&& sdf, Paint&& paint, float soft = 1.0f, Blend mode = Blend::kNormal) {
    int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    int x1 = std::min(box.x1, c.Width()), y1 = std::min(box.y1, c.Height());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float d = sdf(p);
            float cov = Coverage(d, soft);
            if (cov <= 0.0f) continue;
            c.Put(x, y, paint(p, d), cov, mode);
        }
    }
}

// One flat colour.
template <class Sdf>
void FillSolid(Canvas& c, Box box, Sdf&& sdf, Color col, float soft = 1.0f, Blend mode = Blend::kNormal) {
    Fill(
        c, box, sdf, [col](Vec2, float) { return col; }, soft, mode);
}

// A halo that fades outward from the shape's edge over `radius` pixels (and fills the inside
// at `inner` strength); used for glows, bokeh and soft shadows.
template <class Sdf>
void Glow(Canvas& c, Box box, Sdf&& sdf, Color col, float radius, float inner = 1.0f,
          Blend mode = Blend::kAdd) {
    int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    int x1 = std::min(box.x1, c.Width()), y1 = std::min(box.y1, c.Height());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float d = sdf(Vec2{x + 0.5f, y + 0.5f});
            float k;
            if (d <= 0) {
                k = inner;
            } else {
                float t = d / radius;
                if (t >= 1.0f) continue;
                float f = 1 - t;
                k = inner * f * f;
            }
            c.Put(x, y, col, k, mode);
        }
    }
}

// Vertical gradient over the whole canvas (sky, panels); `at` maps 0..1 top to bottom.
template <class ColorAt>
void FillRows(Canvas& c, ColorAt&& at) {
    for (int y = 0; y < c.Height(); ++y) {
        Color col = at((y + 0.5f) / c.Height());
        for (int x = 0; x < c.Width(); ++x) c.Put(x, y, col, 1.0f);
    }
}

// Draws a stroked line with round ends.
inline void Line(Canvas& c, Vec2 a, Vec2 b, float width, Color col, float soft = 1.0f,
                 Blend mode = Blend::kNormal) {
    float r = width * 0.5f;
    Box box{static_cast<int>(std::min(a.x, b.x) - r - soft - 1),
            static_cast<int>(std::min(a.y, b.y) - r - soft - 1),
            static_cast<int>(std::max(a.x, b.x) + r + soft + 2),
            static_cast<int>(std::max(a.y, b.y) + r + soft + 2)};
    FillSolid(
        c, box, [=](Vec2 p) { return SdSegment(p, a, b) - r; }, col, soft, mode);
}

}  // namespace art
