// The seven ordinary jewel kinds, the colour jewel and the star piece. Every kind has its own
// silhouette as well as its own colour so that the board reads without colour vision.
#include <string>

#include "art/gem_painter.h"
#include "art/painters.h"
#include "art/raster.h"

namespace art {

namespace {

// Centre of the 96 by 96 canvas. Coordinates are picture pixels with y growing downward, so an
// angle of -kPi / 2 points up.
const Vec2 kC{48, 48};

// The 72-sided outline has edges under 4 pixels long and reads as a circle, while the coarser
// 12-sided polygon supplies the facets.
GemCut RoundCut() {
    return {Polygon::Regular(kC, 41, 72, 0), Polygon::Regular(kC, 41, 12, -kPi / 2), kC, 0, 0.52f, 41};
}

GemCut CushionCut() {
    Polygon outline = RoundedRectPolygon(kC, {36, 36}, 13, 6);
    std::vector<Vec2> f;
    for (int k = 0; k < 4; ++k) {
        // Each diagonal direction gets two facet corners, 0.32 radians (about 18 degrees) either
        // side, making an octagon with short edges at the corners. The later 0.83 scale brings
        // their radius from 45 to about 37.
        float a = kPi * 0.5f * k + kPi / 4;
        f.push_back(kC + Polar(45, a - 0.32f));
        f.push_back(kC + Polar(45, a + 0.32f));
    }
    return {outline, Polygon(f).Transformed(kC, 0.83f), kC, 0, 0.55f, 38};
}

GemCut DiamondCut() {
    Polygon p({{48, 5}, {87, 48}, {48, 91}, {9, 48}});
    std::vector<Vec2> f;
    const auto& v = p.Points();
    for (size_t i = 0; i < v.size(); ++i) {
        f.push_back(v[i]);
        // Adds the middle of each edge, so four corners become eight facet points; (48, 5) and
        // (87, 48) give (67.5, 26.5). The modulo joins the last corner back to the first.
        f.push_back((v[i] + v[(i + 1) % v.size()]) * 0.5f);
    }
    return {p.Transformed(kC, 0.95f), Polygon(f).Transformed(kC, 0.95f), kC, 2, 0.48f, 40};
}

GemCut EmeraldCut() {
    Polygon p({{30, 6}, {66, 6}, {80, 20}, {80, 76}, {66, 90}, {30, 90}, {16, 76}, {16, 20}});
    return {p.Transformed(kC, 0.97f), p.Transformed(kC, 0.97f), kC, 1.5f, 0.6f, 40};
}

GemCut DropCut() {
    // A teardrop: round bottom, pointed top.
    const Vec2 centre{48, 58};
    const float radius = 31;
    const Vec2 tip{48, 5};
    float dist = centre.y - tip.y;
    // Angle at the circle's centre between the direction to the tip and the point where a line
    // from the tip touches the circle. Here acos(31 / 53) is about 54 degrees, so the straight
    // sides run into the arc without a kink. The tip must stay outside the circle, or acos has no
    // valid result.
    float spread = std::acos(radius / dist);
    std::vector<Vec2> fine, coarse;
    fine.push_back(tip);
    coarse.push_back(tip);
    const int steps = 48;
    // Sweeps from the right-hand tangent point round the bottom to the left-hand one. Both ends
    // are included, giving 49 arc points after the tip.
    for (int i = 0; i <= steps; ++i) {
        float a = -kPi / 2 + spread + (2 * kPi - 2 * spread) * i / steps;
        fine.push_back(centre + Polar(radius, a));
    }
    // The same arc in eight steps for the facets. It shares the tip and both tangent points with
    // the fine outline.
    for (int i = 0; i <= 8; ++i) {
        float a = -kPi / 2 + spread + (2 * kPi - 2 * spread) * i / 8;
        coarse.push_back(centre + Polar(radius, a));
    }
    return {Polygon(fine), Polygon(coarse), Vec2{48, 56}, 0, 0.5f, 38};
}

GemCut TriangleCut() {
    Polygon p({{48, 10}, {86, 78}, {10, 78}});
    Vec2 centre{48, 56};
    std::vector<Vec2> f;
    const auto& v = p.Points();
    for (size_t i = 0; i < v.size(); ++i) {
        f.push_back(v[i]);
        f.push_back((v[i] + v[(i + 1) % v.size()]) * 0.5f);
    }
    return {p, Polygon(f), centre, 6, 0.45f, 40};
}

GemCut StarCut(int points, float outer, float inner, float round) {
    Polygon s = Polygon::Star(kC, outer, inner, points, -kPi / 2);
    return {s, s, kC, round, 0.45f, outer};
}

// The cut is a plain function pointer without arguments, so the polygons are built when a jewel is
// drawn, and a parameterised cut needs a wrapper such as SixStar.
struct Kind {
    GemCut (*cut)();
    GemPalette palette;
};

GemCut SixStar() {
    return StarCut(6, 41, 25, 3);
}

// The row index is the number in the picture name, so reordering rows changes which picture each
// name gives.
const Kind kKinds[7] = {
    {RoundCut, {Hex(0x6e0612), Hex(0xe3202f), Hex(0xffb3a8)}},
    {CushionCut, {Hex(0x7a2c00), Hex(0xff8a1c), Hex(0xffe0a0)}},
    {DiamondCut, {Hex(0x7a5a00), Hex(0xffd420), Hex(0xfffbc8)}},
    {EmeraldCut, {Hex(0x064a1c), Hex(0x26b84a), Hex(0xb8ffb0)}},
    {DropCut, {Hex(0x0a2270), Hex(0x2a78ff), Hex(0xb8dcff)}},
    {TriangleCut, {Hex(0x36095e), Hex(0xa23df0), Hex(0xf0c8ff)}},
    {SixStar, {Hex(0x5e6a80), Hex(0xd8e2ee), Hex(0xffffff)}},
};

// The kind indexes the table unchecked and must be 0 to 6. The comparison with 6 ties the last
// PaintGem argument to the star row, so it must follow if that row moves.
engine::SpriteImage DrawKind(int kind) {
    Canvas c(96, 96);
    PaintGem(c, kKinds[kind].cut(), kKinds[kind].palette, kind == 6);
    return c.ToSprite(kBoardPixelsPerUnit);
}

// The colour jewel: a glassy sphere whose facets run through the whole rainbow.
engine::SpriteImage DrawColourJewel() {
    Canvas c(96, 96);
    const float radius = 40;
    Glow(
        c, BoxAround(kC, 48), [&](Vec2 p) { return SdCircle(p, kC, radius - 2); }, Color{1, 1, 1, 0.5f}, 8,
        0.0f);
    Fill(
        c, BoxAround(kC + Vec2{1.5f, 3}, radius + 6),
        [&](Vec2 p) {
            return SdCircle(p, kC + Vec2{1.5f, 3}, radius);
        },
        [](Vec2, float) {
            return Color{0, 0, 0.1f, 0.4f};
        },
        6);
    const Vec2 light = Normalize({-0.5f, -0.8f});
    Fill(
        c, BoxAround(kC, radius + 1), [&](Vec2 p) { return SdCircle(p, kC, radius); },
        [&](Vec2 p, float d) {
            // Position in units of the radius, from which z is the height of the sphere's surface.
            // The smoothed edge also paints pixels just outside the circle, and capping rr at 1
            // keeps the square root real there.
            Vec2 q = (p - kC) * (1.0f / radius);
            float rr = std::fmin(Dot(q, q), 1.0f);
            float z = std::sqrt(1 - rr);
            float ang = std::atan2(q.y, q.x);
            // Eight wedges of hue with a twist toward the middle.
            float hue = std::floor((ang / (2 * kPi) + 0.5f + 0.15f * std::sqrt(rr)) * 8.0f) / 8.0f;
            float ring = std::sqrt(rr) < 0.45f ? 0.08f : 0.0f;
            // Brightness is about 0.82 at the centre, 0.91 at the rim facing the light and 0.19 at
            // the opposite rim.
            float diff = 0.55f + 0.45f * (Dot(q, light) * 0.8f + z * 0.6f);
            Color col = Hsv(hue + ring, 0.75f, Clamp01(diff));
            // Darkens the outermost 2.5 pixels progressively: no tint at d = -2.5, 0.3 halfway and
            // 0.6 on the edge.
            if (d > -2.5f) col = Mix(col, Color{0.15f, 0.05f, 0.25f, 1}, 0.6f * (1 + d / 2.5f));
            col.a = 1;
            return col;
        });
    // Bright core and gloss.
    Glow(
        c, BoxAround(kC, 20), [&](Vec2 p) { return SdCircle(p, kC, 3); }, Color{1, 1, 0.9f, 0.9f}, 16);
    Vec2 gc = kC + Vec2{-13, -17};
    Fill(
        c, BoxAround(gc, 20),
        [&](Vec2 p) {
            // Rotating the sample point about the ellipse's centre tilts the gloss without moving
            // it.
            return SdEllipse(Rotate(p - gc, 0.6f) + gc, gc, {15, 8});
        },
        [](Vec2, float) {
            return Color{1, 1, 1, 0.6f};
        },
        5);
    PaintTwinkle(c, kC + Vec2{-16, -12}, 11, Color{1, 1, 1, 1});
    PaintTwinkle(c, kC + Vec2{20, 18}, 6, Color{1, 1, 1, 0.8f});
    return c.ToSprite(kBoardPixelsPerUnit);
}

// The star piece: a large golden star with a warm halo, clearly unlike any ordinary kind.
engine::SpriteImage DrawStarPiece() {
    Canvas c(96, 96);
    GemCut cut = StarCut(5, 45, 21, 2.5f);
    // With one point up, the star reaches 45 above its centre but only about 36 below, so moving
    // it down 3 pixels evens the margins. The facets and centre below must take the same shift.
    cut.outline = cut.outline.Transformed(kC, 1.0f, 0, {0, 3});
    cut.facets = cut.outline;
    cut.centre = kC + Vec2{0, 3};
    Glow(
        c, BoxAround(kC, 48), [&](Vec2 p) { return cut.outline.Sdf(p); }, Hex(0xffd040, 0.55f), 12, 0.0f);
    PaintGem(c, cut, {Hex(0x8a4a00), Hex(0xffc21a), Hex(0xfff6c0)});
    PaintTwinkle(c, {78, 20}, 9, Color{1, 1, 0.8f, 1});
    return c.ToSprite(kBoardPixelsPerUnit);
}

}  // namespace

void AddJewelArt(ArtList& list) {
    // k is captured by value because the drawing function runs after the loop variable is gone.
    for (int k = 0; k < 7; ++k) list.push_back({"jewel/" + std::to_string(k), [k] { return DrawKind(k); }});
    list.push_back({"jewel/8", DrawColourJewel});
    list.push_back({"jewel/99", DrawStarPiece});
}

}  // namespace art
