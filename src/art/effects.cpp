// Short-lived board effects and the selection / hint marks. Light is added, so the effects
// glow over whatever lies beneath them.
#include "art/gem_painter.h"
#include "art/noise.h"
#include "art/painters.h"
#include "art/raster.h"
#include "art/shared_paint.h"

namespace art {

namespace {

// Used by the two 480x800 overlays, RedGlass and CrackedGlass, which at this scale measure 6 by 10
// units; the other pictures here pass kBoardPixelsPerUnit.
constexpr float kScreenPixelsPerUnit = 80.0f;

engine::SpriteImage Select() {
    Canvas c(96, 96);
    const Vec2 m{48, 48};
    // Taking fabs of the box distance and subtracting 2.2 turns the filled box into an outline 4.4
    // px thick, centred on the box edge. The box runs from 6 to 90, the same range the fill below
    // uses for its white-to-gold gradient.
    auto frame = [&](Vec2 p) { return std::fabs(SdRoundBox(p, m, {42, 42}, 12)) - 2.2f; };
    Glow(c, {0, 0, 96, 96}, frame, Hex(0xffd860, 0.9f), 8, 0.0f);
    Fill(c, {0, 0, 96, 96}, frame,
         [&](Vec2 p, float) { return Mix(Hex(0xffffff), Hex(0xffc030), Clamp01((p.y - 6) / 84)); });
    for (Vec2 at : {Vec2{8, 8}, Vec2{88, 88}}) PaintTwinkle(c, at, 7, Hex(0xffffff));
    return c.ToSprite(kBoardPixelsPerUnit);
}

engine::SpriteImage Hint() {
    Canvas c(96, 96);
    const Vec2 m{48, 48};
    Glow(
        c, {0, 0, 96, 96}, [&](Vec2 p) { return std::fabs(SdCircle(p, m, 38)) - 1.5f; }, Hex(0xfff4c0, 0.9f),
        9, 0.8f);
    Glow(
        c, {0, 0, 96, 96}, [&](Vec2 p) { return SdCircle(p, m, 30); }, Hex(0xffffff, 0.12f), 10, 0.6f);
    return c.ToSprite(kBoardPixelsPerUnit);
}

engine::SpriteImage Crash() {
    Canvas c(128, 128);
    const Vec2 m{64, 64};
    Polygon rays = Polygon::Star(m, 60, 12, 8, -kPi / 2);
    Glow(
        c, {0, 0, 128, 128}, [&](Vec2 p) { return rays.Sdf(p); }, Hex(0xffe6a0, 0.8f), 10, 0.5f);
    // Eight rays stand 45 degrees apart, so the extra kPi / 8 (22.5 degrees) puts these shorter
    // rays midway between the long ones.
    Polygon rays2 = Polygon::Star(m, 44, 8, 8, -kPi / 2 + kPi / 8);
    Glow(
        c, {0, 0, 128, 128}, [&](Vec2 p) { return rays2.Sdf(p); }, Hex(0xffffff, 0.8f), 8, 0.6f);
    Glow(
        c, {0, 0, 128, 128}, [&](Vec2 p) { return SdCircle(p, m, 10); }, Hex(0xffffff), 26, 1.0f);
    Scatter rnd(3);
    for (int i = 0; i < 10; ++i) {
        // A spot lies at most 56 px from the middle and its box adds 8, which comes to exactly the
        // 64 px between the middle and the canvas edge.
        Vec2 at = m + Polar(rnd.Range(30, 56), rnd.Range(0, 2 * kPi));
        Glow(
            c, BoxAround(at, 8), [&](Vec2 p) { return SdCircle(p, at, 1.5f); }, Hex(0xfff0b0), 5);
    }
    return c.ToSprite(kBoardPixelsPerUnit);
}

engine::SpriteImage Spark() {
    Canvas c(32, 32);
    Glow(
        c, {0, 0, 32, 32},
        [](Vec2 p) {
            return SdCircle(p, {16, 16}, 2);
        },
        Hex(0xfff0a0, 0.8f), 10);
    PaintTwinkle(c, {16, 16}, 15, Hex(0xffffff));
    return c.ToSprite(kBoardPixelsPerUnit);
}

engine::SpriteImage Blast() {
    Canvas c(192, 192);
    const Vec2 m{96, 96};
    Glow(
        c, {0, 0, 192, 192}, [&](Vec2 p) { return SdCircle(p, m, 70); }, Hex(0xff8020, 0.25f), 20, 0.25f);
    auto ring = [&](Vec2 p) {
        // Nine bumps around the ring move its radius between 75 and 81. The factor must stay a
        // whole number: atan2 jumps from kPi to -kPi on the left side, and only whole waves meet
        // there without a step.
        float wobble = 3 * std::sin(std::atan2(p.y - m.y, p.x - m.x) * 9);
        return std::fabs(SdCircle(p, m, 78 + wobble)) - 6;
    };
    Glow(c, {0, 0, 192, 192}, ring, Hex(0xff6010, 0.9f), 14, 0.0f);
    Fill(
        c, {0, 0, 192, 192}, ring,
        [&](Vec2 p, float d) {
            // Inside the ring d runs from 0 at either edge to -6 on its centre line, so k goes
            // from 0 (orange) to 1 (pale yellow); at d = -3 it is 0.5.
            float k = Clamp01(-d / 6);
            (void)p;
            return Mix(Hex(0xff7a10), Hex(0xfff6d0), k);
        },
        2.0f, Blend::kAdd);
    Scatter rnd(8);
    for (int i = 0; i < 16; ++i) {
        // The angle is kept because it is used twice: it places the streak and also gives its
        // direction, so each streak points straight away from the centre.
        float a = rnd.Range(0, 2 * kPi);
        Vec2 at = m + Polar(rnd.Range(50, 88), a);
        Line(c, at, at + Polar(rnd.Range(6, 14), a), 2.5f, Hex(0xffd080, 0.9f), 2.0f, Blend::kAdd);
    }
    return c.ToSprite(kBoardPixelsPerUnit);
}

// A light beam whose cross-section is constant along its length, so it can be stretched.
engine::SpriteImage Beam(bool vertical) {
    Canvas c(vertical ? 32 : 96, vertical ? 96 : 32);
    for (int y = 0; y < c.PixelsHigh(); ++y) {
        for (int x = 0; x < c.PixelsWide(); ++x) {
            // Only the distance from the centre line enters the formulas below. Bringing in the
            // other coordinate would make the pattern show when the beam is stretched.
            float across = (vertical ? c.CentreX(x) : c.CentreY(y)) - 16;
            // The blue halo falls to 1/e about 6.3 px from the centre line and the white core at
            // about 2.4 px. At the outermost pixels, near 15.5 px, the halo is down to about
            // 0.002, so the beam has no visible hard edge.
            float g = std::exp(-across * across / 40.0f);
            float core = std::exp(-across * across / 6.0f);
            Color col = Mix(Hex(0x40b0ff), Hex(0xffffff), core);
            c.Put(x, y, col, Clamp01(0.85f * g + core), Blend::kAdd);
        }
    }
    return c.ToSprite(kBoardPixelsPerUnit);
}

engine::SpriteImage Bolt() {
    Canvas c(32, 192);
    Scatter rnd(21);
    std::vector<Vec2> pts;
    for (int i = 0; i <= 12; ++i) {
        float y = 4 + 184.0f * i / 12;
        // Both ends stay on the middle line at x = 16 and only the eleven points between them
        // stray, from 7 to 25, so the bolt starts and finishes at fixed places.
        float x = (i == 0 || i == 12) ? 16 : 16 + rnd.Range(-9, 9);
        pts.push_back({x, y});
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Three strokes share each segment, from a wide faint violet one to a thin white one. They
        // are added together, so the middle builds up to the brightest.
        Line(c, pts[i], pts[i + 1], 10, Hex(0x7a60ff, 0.35f), 6.0f, Blend::kAdd);
        Line(c, pts[i], pts[i + 1], 3.5f, Hex(0xd8e8ff), 1.0f, Blend::kAdd);
        Line(c, pts[i], pts[i + 1], 1.5f, Hex(0xffffff), 1.0f, Blend::kAdd);
    }
    return c.ToSprite(kBoardPixelsPerUnit, 0.5f, 0.0f);
}

// Flying pieces: `shape` paints one fragment centred at `at` turned by `angle`.
template <class Piece>
engine::SpriteImage Fragments(unsigned seed, int count, Piece&& piece) {
    Canvas c(96, 96);
    Scatter rnd(seed);
    for (int i = 0; i < count; ++i) {
        // Each piece gets an equal slice of the circle and strays by at most 0.3 of it. With 7
        // pieces a slice is about 51 degrees, so neighbours keep at least 0.4 of a slice, about 20
        // degrees, between their centres.
        float a = 2 * kPi * (i + rnd.Range(-0.3f, 0.3f)) / count;
        // Centres stay within 34 px of the middle, leaving 14 px to the canvas edge. A piece drawn
        // at the largest size, 1.2, has to fit in that: the shard's longest corner reaches 11 *
        // 1.2 = 13.2 px.
        Vec2 at = Vec2{48, 48} + Polar(rnd.Range(14, 34), a);
        piece(c, at, rnd.Range(0, 2 * kPi), rnd.Range(0.7f, 1.2f));
    }
    return c.ToSprite(kBoardPixelsPerUnit);
}

void Shard(Canvas& c, Vec2 at, float angle, float size, Color fill, Color edge) {
    Polygon tri({{0, -11}, {7, 7}, {-5, 5}});
    // The triangle is defined around the origin, so it is turned and scaled about {0, 0} and only
    // then moved to `at`.
    Polygon s = tri.Transformed({0, 0}, size, angle, at);
    Fill(
        c, BoxOf(s, 3), [&](Vec2 p) { return s.Sdf(p); },
        [&](Vec2 p, float d) {
            // The outer 1.4 px take the edge colour whatever the size. Further in, the fill leans
            // towards that colour going up: the mix is 0.3 level with `at`, 1 from 9.8 px above it
            // and 0 from 4.2 px below.
            return d > -1.4f ? edge : Mix(fill, edge, Clamp01((at.y - p.y) / 14 + 0.3f));
        });
}

engine::SpriteImage LockBreak() {
    return Fragments(41, 7, [](Canvas& c, Vec2 at, float angle, float size) {
        auto link = [&](Vec2 p) {
            // Turning the sample point backwards about `at` has the same effect as turning the
            // link forwards, and lets the ellipse stay aligned with the axes.
            Vec2 q = Rotate(p - at, -angle) + at;
            // The value is negative from the ellipse's edge to a distance of 3 inside it, which
            // leaves a hollow link. At the smallest size, 0.7, the short radius is 3.15, so a
            // small hole still remains. The fmax below then keeps only what lies more than 2 px
            // along the long axis from the centre.
            float e = std::fabs(SdEllipse(q, at, {8 * size, 4.5f * size}) + 1.5f) - 1.5f;
            // A gap makes the link look snapped.
            return std::fmax(e, -(q.x - at.x - 2));
        };
        // Shading uses the unturned p, so every link is lit from above whichever way it lies.
        Fill(c, BoxAround(at, 12), link, [&](Vec2 p, float) {
            return Ramp(Hex(0x3a3f4a), Hex(0xa0a8b8), Hex(0xffffff), Clamp01(0.5f + (at.y - p.y) / 9));
        });
    });
}

engine::SpriteImage IceBreak() {
    return Fragments(52, 9, [](Canvas& c, Vec2 at, float angle, float size) {
        Shard(c, at, angle, size, Hex(0xbfeaff, 0.7f), Hex(0xffffff, 0.95f));
    });
}

engine::SpriteImage LayerBreak() {
    return Fragments(63, 8, [](Canvas& c, Vec2 at, float angle, float size) {
        Polygon slab({{-9, -6}, {8, -7}, {10, 5}, {-6, 8}});
        Polygon s = slab.Transformed({0, 0}, size, angle, at);
        // The dark copy, 2 px lower, goes first so that the slab covers all but its lower rim. Its
        // box has a margin of 5 rather than 3 to make room for the shift.
        Fill(
            c, BoxOf(s, 5),
            [&](Vec2 p) {
                return s.Sdf(p - Vec2{0, 2});
            },
            [](Vec2, float) { return Hex(0x0a1030, 0.8f); });
        Fill(
            c, BoxOf(s, 3), [&](Vec2 p) { return s.Sdf(p); },
            [&](Vec2 p, float d) {
                Color col = Mix(Hex(0x7090d0), Hex(0x34508e), Clamp01((p.y - at.y + 8) / 16));
                return d > -1.5f ? Hex(0xc8d8ff) : col;
            });
    });
}

// Red danger overlay for the screen: dark red at the edges, cracks from the corners, clear centre.
engine::SpriteImage RedGlass() {
    Canvas c(480, 800);
    for (int y = 0; y < c.PixelsHigh(); ++y) {
        for (int x = 0; x < c.PixelsWide(); ++x) {
            const float fx = c.CentreX(x), fy = c.CentreY(y);
            float ex = std::fmin(fx, 480 - fx), ey = std::fmin(fy, 800 - fy);
            // Side distances count 1.2 times, so the red ends 125 px from the left and right edges
            // but 150 px from the top and bottom.
            float edge = std::fmin(ex * 1.2f, ey);
            float k = Clamp01(1 - edge / 150);
            // Squaring k keeps the wash faint until close to the edge: halfway in, at k = 0.5, the
            // strength is about 0.19 against 0.75 at the border.
            if (k > 0) c.Put(x, y, Hex(0xb00010), 0.75f * k * k);
        }
    }
    const Vec2 corners[4] = {{0, 0}, {480, 0}, {0, 800}, {480, 800}};
    for (int i = 0; i < 4; ++i) PaintCracks(c, corners[i], 6, 190, 3.0f, Hex(0xff8080, 0.9f), 100u + i);
    return c.ToSprite(kScreenPixelsPerUnit);
}

// Shattered-screen cracks: white lines radiating from an impact point, with rings around it.
engine::SpriteImage CrackedGlass() {
    Canvas c(480, 800);
    const Vec2 hit{300, 330};
    PaintCracks(c, hit, 11, 420, 3.0f, Hex(0xffffff, 0.9f), 7u);
    Scatter rnd(9);
    for (int ring = 1; ring <= 3; ++ring) {
        float r = 36.0f * ring;
        Vec2 prev = hit + Polar(r, 0);
        for (int i = 1; i <= 18; ++i) {
            // Each ring has 18 sides of 20 degrees with an uneven radius. The last point is
            // jittered too while the first is not, so the two ends need not meet.
            Vec2 next = hit + Polar(r * rnd.Range(0.85f, 1.1f), 2 * kPi * i / 18);
            // prev moves on even when a side is left out, so a skipped side leaves a gap instead
            // of one long line across it.
            if (rnd.Next() < 0.75f) Line(c, prev, next, 1.6f, Hex(0xffffff, 0.7f));
            prev = next;
        }
    }
    Glow(
        c, BoxAround(hit, 30), [&](Vec2 p) { return SdCircle(p, hit, 4); }, Hex(0xffffff, 0.7f), 24);
    return c.ToSprite(kScreenPixelsPerUnit);
}

}  // namespace

// Only '+' and '5' have strokes; any other character paints nothing.
void PaintDigitStrokes(Canvas& c, char ch, Vec2 at, float h, float w, Color col) {
    // Digits built from strokes in a box h tall with its top-left at `at`.
    const float x0 = at.x, x1 = at.x + h * 0.55f, y0 = at.y, y1 = at.y + h, ym = at.y + h * 0.45f;
    auto L = [&](Vec2 a, Vec2 b) { Line(c, a, b, w, col); };
    if (ch == '+') {
        float cx = at.x + h * 0.3f, cy = at.y + h * 0.5f, r = h * 0.3f;
        L({cx - r, cy}, {cx + r, cy});
        L({cx, cy - r}, {cx, cy + r});
    } else if (ch == '5') {
        L({x1, y0}, {x0, y0});
        L({x0, y0}, {x0, ym});
        // Bowl of the five as an arc.
        const Vec2 bc{(x0 + x1) * 0.5f, (ym + y1) * 0.5f + h * 0.02f};
        const float rx = (x1 - x0) * 0.55f, ry = (y1 - ym) * 0.5f;
        Vec2 prev{x0, ym};
        for (int i = 0; i <= 12; ++i) {
            // The bowl sweeps from about -112 to 131 degrees, passing over the right-hand side
            // because y grows downwards. The first stroke, from {x0, ym}, joins the stem to the
            // start of the arc.
            float a = -kPi * 0.62f + kPi * 1.35f * i / 12;
            Vec2 next = bc + Vec2{std::cos(a) * rx, std::sin(a) * ry};
            L(prev, next);
            prev = next;
        }
    }
}

namespace {
engine::SpriteImage TimePlus() {
    Canvas c(64, 64);
    auto pill = [](Vec2 p) { return SdRoundBox(p, {32, 38}, {30, 18}, 18); };
    Fill(
        c, {0, 0, 64, 64},
        [&](Vec2 p) {
            return pill(p - Vec2{0, 2});
        },
        [](Vec2, float) {
            return Color{0, 0, 0, 0.4f};
        },
        4);
    Fill(c, {0, 0, 64, 64}, pill, [](Vec2 p, float d) {
        Color col = Mix(Hex(0x8af060), Hex(0x1c9a30), Clamp01((p.y - 20) / 36));
        return d > -2 ? Hex(0x0c5a1a) : col;
    });
    PaintClock(c, {14, 18}, 12, Hex(0x2a8cff));
    // Both characters are 20 px tall from y = 28, so their middle falls on y = 38, the centre line
    // of the pill.
    PaintDigitStrokes(c, '+', {24, 28}, 20, 4.5f, Hex(0xffffff));
    PaintDigitStrokes(c, '5', {42, 28}, 20, 4.5f, Hex(0xffffff));
    return c.ToSprite(kBoardPixelsPerUnit);
}
}  // namespace

// Nothing is painted here: each entry pairs a name with a function that paints when it is called.
// Beam takes an argument, so it is wrapped in a lambda for each direction.
void AddEffectArt(ArtList& list) {
    list.push_back({"ui/select", Select});
    list.push_back({"fx/hint", Hint});
    list.push_back({"fx/crash", Crash});
    list.push_back({"fx/spark", Spark});
    list.push_back({"fx/blast", Blast});
    list.push_back({"fx/arrow_h", [] { return Beam(false); }});
    list.push_back({"fx/arrow_v", [] { return Beam(true); }});
    list.push_back({"fx/bolt", Bolt});
    list.push_back({"fx/lockbreak", LockBreak});
    list.push_back({"fx/icebreak", IceBreak});
    list.push_back({"fx/layerbreak", LayerBreak});
    list.push_back({"fx/redglass", RedGlass});
    list.push_back({"fx/crackedglass", CrackedGlass});
    list.push_back({"fx/timeplus", TimePlus});
}

}  // namespace art
