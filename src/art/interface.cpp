// Dialog panels, buttons, stars, bars, the clock, the title emblem and the map buttons.
// These are screen pictures: one pixel per unit.
#include "art/gem_painter.h"
#include "art/painters.h"
#include "art/raster.h"
#include "art/shared_paint.h"

namespace art {

namespace {

Box Whole(const Canvas& c) {
    return {0, 0, c.Width(), c.Height()};
}

// A glossy pill or disc: colour ramp top to bottom, a bright lens on the upper half, dark rim.
template <class Sdf>
void Glossy(Canvas& c, Sdf&& sdf, float top, float bottom, Color dark, Color mid, Color light) {
    // The shadow is the same shape 3 px lower. It must come first so that the body covers all but
    // its lower rim.
    Fill(
        c, Whole(c),
        [&](Vec2 p) {
            return sdf(p - Vec2{0, 3});
        },
        [](Vec2, float) {
            return Color{0, 0, 0, 0.35f};
        },
        4);
    Fill(c, Whole(c), sdf, [&](Vec2 p, float d) {
        // t runs from 0 at `top` to 1 at `bottom`, taking the ramp from 0.95 down to 0.25. The two
        // must differ and should match the shape's real extent, since sdf is not asked for it.
        float t = Clamp01((p.y - top) / (bottom - top));
        Color col = Ramp(dark, mid, light, 0.95f - 0.7f * t);
        if (d > -3) col = Mix(col, dark, 0.75f);
        return col;
    });
    float mid_y = top + (bottom - top) * 0.45f;
    // fmax intersects two regions: the shape shrunk by 5 px and everything above mid_y. The white
    // fades from 0.35 at the top to nothing at mid_y, so the straight lower cut does not show.
    Fill(
        c, Whole(c), [&](Vec2 p) { return std::fmax(sdf(p) + 5, p.y - mid_y); },
        [&](Vec2 p, float) {
            return Color{1, 1, 1, 0.35f * (1 - Clamp01((p.y - top) / (mid_y - top)))};
        },
        2);
}

engine::SpriteImage Panel() {
    Canvas c(400, 300);
    const Vec2 m{200, 150};
    // The shape starts 4 px from the canvas sides and 6 px from its top and bottom, so the plain
    // face begins 28 px in from the sides and 30 px from the top. The corner radius of 28 is
    // larger than the 24 px border, which keeps the face's own corners slightly rounded.
    auto outer = [&](Vec2 p) { return SdRoundBox(p, m, {196, 144}, 28); };
    Fill(
        c, Whole(c),
        [&](Vec2 p) {
            return outer(p - Vec2{0, 4});
        },
        [](Vec2, float) {
            return Color{0, 0, 0, 0.45f};
        },
        6);
    Fill(c, Whole(c), outer, [&](Vec2 p, float d) {
        // Uniform 24 px border: gold rim, then a dark seam, then the deep blue face.
        float depth = -d;
        // The rim is brightest 4 px in, where the ramp reaches 1, and falls to 0.3 at 10 px,
        // giving a raised look. The tests go from the outside inwards, so each one only has to
        // check its inner limit.
        if (depth < 10)
            return Ramp(Hex(0x6a3a0a), Hex(0xd49a30), Hex(0xfff0b0),
                        0.3f + 0.7f * (1 - std::fabs(depth - 4) / 6));
        if (depth < 14) return Hex(0x2a1a3a);
        if (depth < 24) return Mix(Hex(0x3a3c8a), Hex(0x2a2c70), (depth - 14) / 10);
        (void)p;
        return Hex(0x24265e);
    });
    return c.ToSprite(1);
}

engine::SpriteImage Button() {
    Canvas c(180, 64);
    // The pill spans y from 3 to 57, which is what is passed as top and bottom; change them
    // together. The 7 px below it hold the shadow.
    Glossy(
        c,
        [](Vec2 p) {
            return SdRoundBox(p, {90, 30}, {86, 27}, 27);
        },
        3, 57, Hex(0x8a3000), Hex(0xff9a1a), Hex(0xffe890));
    return c.ToSprite(1);
}

engine::SpriteImage RoundButton(int w, int h, Color dark, Color mid, Color light, float radius) {
    Canvas c(w, h);
    // The centre sits 2 px above the middle to leave room for the shadow. At 64x64 with radius 29
    // the disc spans 1 to 59 and its shadow reaches 62.
    const Vec2 m{w * 0.5f, h * 0.5f - 2};
    Glossy(
        c, [&](Vec2 p) { return SdCircle(p, m, radius); }, m.y - radius, m.y + radius, dark, mid, light);
    return c.ToSprite(1);
}

engine::SpriteImage StarPicture(bool filled) {
    Canvas c(64, 64);
    PaintStar(c, {32, 33}, 30, filled);
    return c.ToSprite(1);
}

// Kind 0 paints the empty trough, 1 the green fill and any other value the red fill.
engine::SpriteImage Bar(int kind) {
    Canvas c(300, 24);
    auto shape = [](Vec2 p) { return SdRoundBox(p, {150, 12}, {149, 11.5f}, 11.5f); };
    if (kind == 0) {
        Fill(c, Whole(c), shape, [](Vec2 p, float d) {
            Color col = Mix(Hex(0x05061a, 0.9f), Hex(0x1c2050, 0.85f), Clamp01(p.y / 24));
            if (d > -1.5f) col = Hex(0x9aa0d0, 0.8f);
            return col;
        });
    } else {
        const Color dark = kind == 1 ? Hex(0x0a6a20) : Hex(0x6a0008);
        const Color mid = kind == 1 ? Hex(0x40d040) : Hex(0xe82030);
        const Color light = kind == 1 ? Hex(0xd0ff90) : Hex(0xffa090);
        // The fill is 3 px smaller than the trough on every side of the same 300x24 canvas, so the
        // trough's border stays visible when one is laid over the other.
        auto inner = [](Vec2 p) { return SdRoundBox(p, {150, 12}, {146, 8.5f}, 8.5f); };
        Fill(c, Whole(c), inner, [&](Vec2 p, float d) {
            Color col = Ramp(dark, mid, light, 0.95f - 0.8f * Clamp01((p.y - 3) / 18));
            if (d > -1.2f) col = Mix(col, dark, 0.5f);
            return col;
        });
    }
    return c.ToSprite(1);
}

engine::SpriteImage Logo() {
    Canvas c(200, 200);
    const Vec2 m{100, 100};
    Glow(
        c, Whole(c), [&](Vec2 p) { return SdCircle(p, m, 50); }, Hex(0xa060ff, 0.45f), 50, 0.5f);
    Polygon rays = Polygon::Star(m, 98, 40, 12, -kPi / 2);
    Glow(
        c, Whole(c), [&](Vec2 p) { return rays.Sdf(p); }, Hex(0xffe0a0, 0.18f), 12, 0.5f);
    auto ring = [&](Vec2 p) { return std::fabs(SdCircle(p, m, 84)) - 6; };
    Fill(c, Whole(c), ring, [&](Vec2 p, float d) {
        // The ring is light at the top and dark at the bottom. The last term adds nothing on its
        // centre line and 0.2 at both edges.
        float k = Clamp01(0.5f - (p.y - m.y) / 170 + 0.2f * (1 + d / 6));
        return Ramp(Hex(0x6a3a0a), Hex(0xd49a30), Hex(0xfff0b0), k);
    });
    // Outline and facets are the same octagon, and the extra kPi / 8 turns it so that a flat side
    // faces up. Its corners reach 66 + 3 = 69 px, short of the ring, which starts at 78.
    GemCut cut{Polygon::Regular(m, 66, 8, -kPi / 2 + kPi / 8),
               Polygon::Regular(m, 66, 8, -kPi / 2 + kPi / 8),
               m,
               3,
               0.5f,
               66};
    PaintGem(c, cut, {Hex(0x2a0a5a), Hex(0x8a3ef0), Hex(0xf0d0ff)});
    PaintTwinkle(c, {150, 48}, 16, Hex(0xffffff));
    PaintTwinkle(c, {52, 160}, 10, Hex(0xffffff));
    return c.ToSprite(1);
}

// state indexes the three colour arrays directly, so it must be 0, 1 or 2.
engine::SpriteImage MapButton(int state) {
    // 0 open, 1 with stars, 2 locked.
    Canvas c(72, 72);
    const Vec2 m{36, 34};
    auto disc = [&](Vec2 p) { return SdCircle(p, m, 31); };
    const Color dark[3] = {Hex(0x0a2a80), Hex(0x7a4000), Hex(0x303038)};
    const Color mid[3] = {Hex(0x2a8aff), Hex(0xffb020), Hex(0x7a7a88)};
    const Color light[3] = {Hex(0xb0e0ff), Hex(0xfff0a0), Hex(0xc8c8d0)};
    Fill(
        c, Whole(c),
        [&](Vec2 p) {
            return SdCircle(p, m + Vec2{0, 3}, 34);
        },
        [](Vec2, float) {
            return Color{0, 0, 0, 0.4f};
        },
        4);
    // This gold disc has radius 34 and the glossy one painted over it 31, which leaves a 3 px rim.
    // Glossy's own shadow falls on the lower part of that rim.
    Fill(
        c, Whole(c), [&](Vec2 p) { return SdCircle(p, m, 34); },
        [&](Vec2 p, float) {
            return Ramp(Hex(0x5a3000), Hex(0xd0a040), Hex(0xfff0c0), Clamp01(0.9f - (p.y - 2) / 68));
        });
    Glossy(c, disc, m.y - 31, m.y + 31, dark[state], mid[state], light[state]);
    if (state == 2) PaintPadlock(c, m + Vec2{0, 2}, 34, Hex(0xa0a0aa));
    return c.ToSprite(1);
}

engine::SpriteImage StarPoint() {
    Canvas c(48, 64);
    const Vec2 head{24, 22};
    auto pin = [&](Vec2 p) {
        float circle = SdCircle(p, head, 20);
        // A wedge down to the tip at the bottom.
        Polygon tail({{8, 30}, {40, 30}, {24, 62}});
        // fmin joins the round head and the wedge into one outline, so the shadow, the gradient
        // and the dark edge treat the pin as a single shape.
        return std::fmin(circle, tail.Sdf(p) - 1);
    };
    Fill(
        c, Whole(c),
        [&](Vec2 p) {
            return pin(p - Vec2{2, 1});
        },
        [](Vec2, float) {
            return Color{0, 0, 0, 0.35f};
        },
        4);
    Fill(c, Whole(c), pin, [&](Vec2 p, float d) {
        Color col = Ramp(Hex(0x700010), Hex(0xe82838), Hex(0xffa0a0), Clamp01(0.9f - (p.y - 2) / 50));
        if (d > -2) col = Hex(0x500008);
        return col;
    });
    PaintStar(c, head, 14, true);
    return c.ToSprite(1, 0.5f, 0.0f);
}

engine::SpriteImage PathDot() {
    Canvas c(16, 16);
    // The shadow is both lower and half a pixel larger than the dot, so it shows mostly
    // underneath.
    Fill(
        c, Whole(c),
        [](Vec2 p) {
            return SdCircle(p, {8, 9}, 6.5f);
        },
        [](Vec2, float) {
            return Color{0, 0, 0, 0.35f};
        },
        2);
    Fill(
        c, Whole(c),
        [](Vec2 p) {
            return SdCircle(p, {8, 7.5f}, 6);
        },
        [](Vec2 p, float d) {
            Color col = Mix(Hex(0xfff8e0), Hex(0xd8b070), Clamp01((p.y - 2) / 12));
            return d > -1.2f ? Hex(0x8a6020) : col;
        });
    return c.ToSprite(1);
}

}  // namespace

void PaintStar(Canvas& c, Vec2 at, float outer, bool filled) {
    // The start angle of -kPi / 2 points the first tip upwards, and the notches lie at 0.47 of the
    // outer radius.
    Polygon s = Polygon::Star(at, outer, outer * 0.47f, 5, -kPi / 2);
    if (filled) {
        // The star is shrunk to 0.94 and grown again by 0.05 of `outer`, which rounds its tips
        // without passing the requested size: for 30 that is 28.2 + 1.5 = 29.7.
        GemCut cut{s.Transformed(at, 0.94f), s.Transformed(at, 0.94f), at, outer * 0.05f, 0.42f, outer};
        PaintGem(c, cut, {Hex(0x8a4a00), Hex(0xffc21a), Hex(0xfff6c0)});
        return;
    }
    // The empty star is grown by 0.04 of `outer`, so this fixed margin of 3 px covers the growth
    // up to an outer radius of 75.
    Box b = BoxOf(s, 3);
    Fill(
        c, b, [&](Vec2 p) { return s.Sdf(p) - outer * 0.04f; },
        [&](Vec2 p, float d) {
            Color col =
                Mix(Hex(0x2a2c4a, 0.85f), Hex(0x14152a, 0.85f), Clamp01((p.y - at.y + outer) / (2 * outer)));
            if (d > -2.2f) col = Hex(0x9aa0c8, 0.9f);
            return col;
        });
}

void AddInterfaceArt(ArtList& list) {
    list.push_back({"ui/panel", Panel});
    list.push_back({"ui/button", Button});
    list.push_back({"ui/button_small",
                    [] { return RoundButton(64, 64, Hex(0x0a2a80), Hex(0x2a8aff), Hex(0xb0e0ff), 29); }});
    list.push_back({"ui/star_gold", [] { return StarPicture(true); }});
    list.push_back({"ui/star_empty", [] { return StarPicture(false); }});
    list.push_back({"ui/bar_bg", [] { return Bar(0); }});
    list.push_back({"ui/bar_fill", [] { return Bar(1); }});
    list.push_back({"ui/bar_fill_boss", [] { return Bar(2); }});
    // The clock has no painter function of its own in this list; the lambda makes the canvas and
    // calls PaintClock, which TimePlus also uses for its badge.
    list.push_back({"ui/clock", [] {
                        Canvas c(40, 40);
                        PaintClock(c, {19, 19}, 17, Hex(0x2a8cff));
                        return c.ToSprite(1);
                    }});
    list.push_back({"ui/logo", Logo});
}

// Map pictures go in through their own function, so a caller can add them separately from the
// general interface art.
void AddMapArt(ArtList& list) {
    list.push_back({"map/button", [] { return MapButton(0); }});
    list.push_back({"map/button_done", [] { return MapButton(1); }});
    list.push_back({"map/button_locked", [] { return MapButton(2); }});
    list.push_back({"map/starpoint", StarPoint});
    list.push_back({"map/path_dot", PathDot});
}

}  // namespace art
