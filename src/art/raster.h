#pragma once
// The anti-aliased fill loop every painter builds on: a shape given as a signed distance
// function and a paint function that colours each covered pixel. Edges are smoothed over
// `soft` pixels, so the same call draws crisp shapes (soft = 1) and glows or shadows.
// Shapes, distances and softness are in picture pixels; the loops visit the canvas's held
// pixels, so on a canvas painted at a larger scale a crisp edge stays one held pixel wide
// while a soft one keeps its width in the picture.
#include <algorithm>

#include "art/canvas.h"
#include "art/geometry.h"

namespace art {

// `d` and `soft` in picture pixels; `scale` held pixels to the picture pixel.
inline float Coverage(float d, float soft, float scale = 1.0f) {
    if (soft <= 1.0f) return Clamp01(0.5f - d * scale);
    return Smoothstep(soft * 0.5f, -soft * 0.5f, d);
}

template <class Sdf, class Paint>
void Fill(Canvas& c, Box box, Sdf&& sdf, Paint&& paint, float soft = 1.0f, Blend mode = Blend::kNormal) {
    const Canvas::Span s = c.Held(box.x0, box.y0, box.x1, box.y1);
    const float scale = c.Scale();
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            Vec2 p{c.CentreX(x), c.CentreY(y)};
            float d = sdf(p);
            float cov = Coverage(d, soft, scale);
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
    const Canvas::Span s = c.Held(box.x0, box.y0, box.x1, box.y1);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            float d = sdf(Vec2{c.CentreX(x), c.CentreY(y)});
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
    for (int y = 0; y < c.PixelsHigh(); ++y) {
        Color col = at((y + 0.5f) / c.PixelsHigh());
        for (int x = 0; x < c.PixelsWide(); ++x) c.Put(x, y, col, 1.0f);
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
