// Power marks, drawn over a jewel: everything outside the mark stays transparent.
#include "art/gem_painter.h"
#include "art/painters.h"
#include "art/raster.h"
#include "art/shared_paint.h"

namespace art {

namespace {

const Vec2 kC{48, 48};

engine::SpriteImage Bomb() {
    Canvas c(96, 96);
    // The absolute distance to the circle, less 2.5, describes a band 5 pixels wide, from radius
    // 39.5 to 44.5. The middle stays uncovered so the jewel shows through.
    auto ring = [](Vec2 p) { return std::fabs(SdCircle(p, kC, 42)) - 2.5f; };
    Glow(c, BoxAround(kC, 48), ring, Hex(0xff7a10, 0.9f), 7, 0.0f);
    Fill(c, BoxAround(kC, 46), ring, [](Vec2 p, float) {
        // The ring brightens toward the fuse at the upper right.
        float k = Clamp01(0.5f + 0.5f * Dot(Normalize(p - kC), Normalize({1, -1})));
        // k is 1 at the upper right, 0.5 at the upper left and lower right, and 0 at the lower
        // left.
        return Mix(Hex(0xff5a00), Hex(0xfff0a0), k);
    });
    // Fuse sparks.
    const Vec2 fuse = kC + Polar(42, -kPi / 4);
    Glow(
        c, BoxAround(fuse, 14), [&](Vec2 p) { return SdCircle(p, fuse, 2.5f); }, Hex(0xffd040), 11);
    PaintTwinkle(c, fuse, 12, Hex(0xffffff));
    PaintTwinkle(c, fuse + Vec2{-9, -3}, 5, Hex(0xffe080));
    PaintTwinkle(c, fuse + Vec2{3, 9}, 4, Hex(0xffe080));
    return c.ToSprite(kBoardPixelsPerUnit);
}

// Two outward arrows and a beam through the middle, drawn horizontally and turned for columns.
engine::SpriteImage Blast(bool vertical) {
    Canvas c(96, 96);
    // Swapping x and y of the sample point mirrors the picture across its diagonal. The centre
    // lies on that diagonal, so one horizontal description serves both directions.
    auto turn = [vertical](Vec2 p) { return vertical ? Vec2{p.y, p.x} : p; };
    auto beam = [&](Vec2 p) {
        Vec2 q = turn(p);
        return SdRoundBox(q, kC, {40, 2.5f}, 2.5f);
    };
    Glow(c, {0, 0, 96, 96}, beam, Hex(0x60e0ff, 0.8f), 9, 0.0f);
    FillSolid(c, {0, 0, 96, 96}, beam, Hex(0xe8fcff, 0.85f));
    for (int side = -1; side <= 1; side += 2) {
        // The sign mirrors the arrow: tips at x = 94 and 2, bases at 78 and 18. The third vertex
        // of the head is moved 3 pixels toward the tip, which notches the back.
        const float tipX = 48 + side * 46.0f, baseX = 48 + side * 30.0f;
        Polygon head({{tipX, 48}, {baseX, 36}, {baseX + side * 3.0f, 48}, {baseX, 60}});
        // Subtracting 1 grows the head by a pixel and rounds its corners.
        auto sd = [&](Vec2 p) { return head.Sdf(turn(p)) - 1.0f; };
        Glow(c, {0, 0, 96, 96}, sd, Hex(0x40c8ff, 0.9f), 6, 0.0f);
        Fill(c, {0, 0, 96, 96}, sd, [&](Vec2 p, float d) {
            Vec2 q = turn(p);
            // The gradient uses the turned point, so on a vertical blast it runs across the arrow
            // from left to right.
            Color col = Mix(Hex(0xffffff), Hex(0x38b8ff), Clamp01((q.y - 36) / 24));
            // Tints the outermost 1.5 pixels dark blue, as an outline that separates the arrow
            // from the jewel beneath.
            if (d > -1.5f) col = Mix(col, Hex(0x0a4a90), 0.6f);
            return col;
        });
    }
    return c.ToSprite(kBoardPixelsPerUnit);
}

}  // namespace

// A small clock face; shared with the interface clock and the time badges.
void PaintClock(Canvas& c, Vec2 at, float radius, Color rim) {
    Fill(
        c, BoxAround(at + Vec2{1, 2}, radius + 4),
        [&](Vec2 p) {
            return SdCircle(p, at + Vec2{1, 2}, radius);
        },
        [](Vec2, float) {
            return Color{0, 0, 0, 0.4f};
        },
        4);
    Fill(
        c, BoxAround(at, radius + 1), [&](Vec2 p) { return SdCircle(p, at, radius); },
        [&](Vec2 p, float d) {
            Color face = Mix(Hex(0xffffff), Hex(0xd8e4f0), Clamp01((p.y - at.y + radius) / (2 * radius)));
            float rimW = radius * 0.2f;
            // The outer fifth of the radius is rim. It is lightened halfway to white at the very
            // top, fading to the plain rim colour at mid-height; the clamp keeps the lower half
            // plain.
            if (d > -rimW) return Mix(rim, Mix(rim, Hex(0xffffff), 0.5f), Clamp01((at.y - p.y) / radius));
            return face;
        });
    // Steps of three twelfths leave four ticks, at 0, 90, 180 and 270 degrees.
    for (int i = 0; i < 12; i += 3) {
        Vec2 dir = Polar(1, kPi / 6 * i);
        Line(c, at + dir * (radius * 0.62f), at + dir * (radius * 0.7f), radius * 0.1f, Hex(0x506070));
    }
    // Hand lengths and widths are fractions of the radius, so they scale with the clock. The hub
    // is painted last to cover the joint.
    Line(c, at, at + Vec2{0, -radius * 0.55f}, radius * 0.13f, Hex(0x203040));
    Line(c, at, at + Vec2{radius * 0.42f, radius * 0.1f}, radius * 0.13f, Hex(0x203040));
    FillSolid(
        c, BoxAround(at, 3), [&](Vec2 p) { return SdCircle(p, at, radius * 0.1f); }, rim);
}

void AddPowerArt(ArtList& list) {
    list.push_back({"power/1", Bomb});
    list.push_back({"power/2", [] { return Blast(false); }});
    list.push_back({"power/3", [] { return Blast(true); }});
    list.push_back({"power/4", [] {
                        Canvas c(96, 96);
                        // Centred at (73, 73) with radius 16, the face ends at 89 and sits in the
                        // lower right, leaving most of the jewel visible.
                        PaintClock(c, {73, 73}, 16, Hex(0x2a8cff));
                        return c.ToSprite(kBoardPixelsPerUnit);
                    }});
}

}  // namespace art
