// Cell tiles, layered slabs and the obstacle overlays (lock, ice, generic ring).
#include <string>

#include "art/gem_painter.h"
#include "art/noise.h"
#include "art/painters.h"
#include "art/raster.h"
#include "art/shared_paint.h"

namespace art {

namespace {

const Vec2 kC{48, 48};

engine::SpriteImage PlainCell() {
    Canvas c(96, 96);
    auto tile = [](Vec2 p) { return SdRoundBox(p, kC, {46.5f, 46.5f}, 9); };
    Fill(c, {0, 0, 96, 96}, tile, [](Vec2 p, float d) {
        Color col = Mix(Hex(0x141a3c, 0.5f), Hex(0x0a0e26, 0.62f), p.y / 96);
        // Distances are negative inside the shape, so this is the outermost 1.6 pixels. The rim
        // replaces the gradient colour, alpha included, instead of being mixed over it.
        if (d > -1.6f) col = Hex(0x8aa0ff, 0.22f);  // faint rim
        return col;
    });
    return c.ToSprite(kBoardPixelsPerUnit);
}

// Stacked stone slabs: each layer is a bevelled plate lifted a little above the one below.
engine::SpriteImage LayeredCell(int layers) {
    Canvas c(96, 96);
    const Color tone[3] = {Hex(0x4a6aa8), Hex(0x34508e), Hex(0x243a74)};
    // layers must be 1 to 3, since it indexes the three tones directly. More layers give a darker
    // stone.
    const Color base = tone[layers - 1];
    for (int i = 0; i < layers; ++i) {
        // Plates go from bottom to top, each smaller and higher. With three layers the lifts are
        // 5, 2.5 and 0, the centres sit at +2.5, 0 and -2.5 from the middle, and the half sides
        // are 42, 40 and 38. Subtracting half the total lift keeps the stack centred in the tile.
        const float lift = 2.5f * (layers - 1 - i);
        const Vec2 centre = kC + Vec2{0, lift - 2.5f * (layers - 1) * 0.5f};
        const float inset = 3.0f + 2.0f * i;
        auto slab = [&](Vec2 p) { return SdRoundBox(p, centre, {45 - inset, 45 - inset}, 10); };
        // Side of the slab, visible below it.
        Fill(
            c, {0, 0, 96, 96},
            [&](Vec2 p) {
                // Sampling 3 pixels higher moves the shape 3 pixels down. The plate's face is
                // painted afterwards and covers all but the strip that sticks out below.
                return slab(p - Vec2{0, 3});
            },
            [&](Vec2, float) { return Mix(base, Hex(0x050816), 0.65f); });
        Fill(c, {0, 0, 96, 96}, slab, [&](Vec2 p, float d) {
            float n = Fbm(p.x, p.y, 16, 77u + i, 3);
            Color col = Mix(base, Mix(base, Hex(0xc8d8ff), 0.35f), Clamp01((centre.y + 40 - p.y) / 110));
            col = Mix(col, Hex(0x0a1030), 0.25f * n);
            if (d > -3.5f) {
                // Bevel: top-left lit, bottom-right shaded.
                float k = Dot(Normalize(p - centre), Normalize({-1, -1.3f}));
                // The sign of k chooses the light or dark tint and its size the strength, so the
                // bevel fades out where the edge direction is at right angles to the light.
                col = Mix(col, k > 0 ? Hex(0xe0ecff) : Hex(0x0a1030), 0.45f * std::fabs(k));
            }
            col.a = 0.9f + 0.03f * layers;
            return col;
        });
    }
    // A small pip per layer in the corner, so the count reads at a glance.
    for (int i = 0; i < layers; ++i) {
        Vec2 at{18.0f + 9.0f * i, 80};
        FillSolid(
            c, BoxAround(at, 5), [&](Vec2 p) { return SdCircle(p, at, 3); }, Hex(0xd8e6ff, 0.8f));
    }
    return c.ToSprite(kBoardPixelsPerUnit);
}

void PaintChain(Canvas& c, Vec2 from, Vec2 to) {
    const Vec2 dir = Normalize(to - from);
    const float len = Length(to - from);
    // Rounding down stretches the spacing slightly to fit: the lock's diagonal is about 118.8
    // long, giving links = 9 and ten links about 13.2 apart, one on each end. The ends must be at
    // least 13 apart, because links is a divisor below.
    const int links = static_cast<int>(len / 13);
    const float ang = std::atan2(dir.y, dir.x);
    for (int i = 0; i <= links; ++i) {
        Vec2 at = from + dir * (len * i / links);
        bool flat = i % 2 == 0;
        Vec2 radii = flat ? Vec2{9, 5} : Vec2{9, 2.2f};
        auto link = [&](Vec2 p) {
            // Turning the sample point back by the chain's angle about the link's centre lets an
            // upright ellipse stand for a link lying along the chain.
            Vec2 q = Rotate(p - at, -ang) + at;
            float e = SdEllipse(q, at, radii);
            // Even links are seen face on as rings: the expression is negative only for e between
            // -3.2 and 0, which leaves a hole in the middle. Odd links are thin solid ellipses, as
            // if seen edge on.
            return flat ? std::fabs(e + 1.6f) - 1.6f : e;
        };
        // The shadow is shifted right 1 and down 2. Since each link is finished before the next, a
        // link's shadow also falls on the one before it.
        Fill(
            c, BoxAround(at, 12),
            [&](Vec2 p) {
                return link(p - Vec2{1, 2});
            },
            [](Vec2, float) {
                return Color{0, 0, 0, 0.45f};
            },
            3);
        Fill(c, BoxAround(at, 12), link, [&](Vec2 p, float) {
            float k = Clamp01(0.5f + (at.y - p.y) / 10);
            return Ramp(Hex(0x3a3f4a), Hex(0x9aa4b4), Hex(0xf2f6ff), k);
        });
    }
}

engine::SpriteImage LockOverlay() {
    Canvas c(96, 96);
    // Order gives the depth: the second chain passes over the first, and the padlock hides the
    // crossing.
    PaintChain(c, {6, 6}, {90, 90});
    PaintChain(c, {90, 6}, {6, 90});
    PaintPadlock(c, {48, 52}, 40, Hex(0xe0a020));
    return c.ToSprite(kBoardPixelsPerUnit);
}

engine::SpriteImage IceOverlay() {
    Canvas c(96, 96);
    auto pane = [](Vec2 p) { return SdRoundBox(p, kC, {46, 46}, 10); };
    Fill(c, {0, 0, 96, 96}, pane, [](Vec2 p, float d) {
        float frost = Fbm(p.x, p.y, 20, 5u, 3);
        // Squaring the noise favours the blue tint, as 0.5 becomes 0.25, and leaves white for the
        // peaks.
        Color col = Mix(Hex(0xbfe8ff, 0.42f), Hex(0xffffff, 0.62f), frost * frost);
        // Diagonal sheen bands.
        float band = std::fabs(std::fmod(p.x + p.y + 400.0f, 64.0f) - 20) < 5 ? 0.18f : 0.0f;
        // Bands repeat every 64 along x + y and are 10 wide in that sum, about 7 pixels across.
        // The added 400 keeps the remainder from going negative near the canvas.
        col = Mix(col, Hex(0xffffff, 0.75f), band);
        if (d > -3) col = Mix(col, Hex(0xffffff, 0.9f), 0.8f);
        return col;
    });
    PaintCracks(c, {60, 38}, 5, 34, 1.3f, Hex(0xffffff, 0.85f), 11u);
    PaintTwinkle(c, {22, 20}, 8, Hex(0xffffff));
    return c.ToSprite(kBoardPixelsPerUnit);
}

engine::SpriteImage RingOverlay(int k) {
    Canvas c(96, 96);
    const Color tones[4] = {Hex(0xd070ff), Hex(0x40e0ff), Hex(0x70ff90), Hex(0xffa040)};
    // Cells 6, 7, 8 and 9 therefore take tones 2, 3, 0 and 1.
    const Color tone = tones[k % 4];
    auto dashes = [](Vec2 p) {
        float ring = std::fabs(SdCircle(p, kC, 40)) - 2.5f;
        float ang = std::atan2(p.y - kC.y, p.x - kC.x);
        float seg = std::fabs(std::fmod(ang * 12 / kPi + 40.5f, 1.0f) - 0.5f) * 2;  // 24 dashes
        // The larger value keeps only points inside both the ring and a dash. Each dash fills 60%
        // of its period, as seg runs from 0 at the middle to 1 at the ends; the factor 14 sharpens
        // those ends.
        return std::fmax(ring, (seg - 0.6f) * 14);
    };
    Glow(c, {0, 0, 96, 96}, dashes, WithAlpha(tone, 0.8f), 7, 0.0f);
    FillSolid(c, {0, 0, 96, 96}, dashes, Mix(tone, Hex(0xffffff), 0.5f));
    return c.ToSprite(kBoardPixelsPerUnit);
}

}  // namespace

void PaintPadlock(Canvas& c, Vec2 at, float height, Color body) {
    // The proportions are laid out for a height of 40, where s is 1, and everything but the
    // keyhole slot's corner radius scales with it.
    const float s = height / 40.0f;
    const Vec2 shackle = at + Vec2{0, -8 * s};
    auto loop = [&](Vec2 p) {
        float arc = std::fabs(SdCircle(p, shackle, 9 * s)) - 2.6f * s;
        // A large distance cuts off the lower part of the ring. The cut is at at.y - 2s and the
        // body starts at at.y - 6s, so the open ends are hidden once the body is painted over
        // them.
        return p.y > shackle.y + 6 * s ? 1e3f : arc;
    };
    auto box = [&](Vec2 p) { return SdRoundBox(p, at + Vec2{0, 6 * s}, {14 * s, 12 * s}, 4 * s); };
    Box b = BoxAround(at, 24 * s);
    Fill(
        c, b, [&](Vec2 p) { return std::fmin(loop(p), box(p)) - 0.5f; },
        [](Vec2, float) {
            return Color{0, 0, 0, 0.5f};
        },
        4);
    Fill(c, b, loop, [&](Vec2 p, float) {
        return Ramp(Hex(0x4a505c), Hex(0xa8b0c0), Hex(0xffffff), Clamp01(0.7f - (p.x - at.x) / (20 * s)));
    });
    Fill(c, b, box, [&](Vec2 p, float d) {
        Color col = Ramp(Mix(body, Hex(0x000000), 0.55f), body, Mix(body, Hex(0xffffff), 0.6f),
                         Clamp01(0.85f - (p.y - at.y + 6 * s) / (26 * s)));
        if (d > -1.5f * s) col = Mix(col, Mix(body, Hex(0x000000), 0.6f), 0.7f);
        return col;
    });
    // Keyhole.
    Vec2 hole = at + Vec2{0, 4 * s};
    FillSolid(
        c, b,
        [&](Vec2 p) {
            return std::fmin(SdCircle(p, hole, 3 * s),
                             SdRoundBox(p, hole + Vec2{0, 4 * s}, {1.4f * s, 4 * s}, 1));
        },
        Hex(0x2a1800));
}

void PaintCracks(Canvas& c, Vec2 origin, int branches, float length, float width, Color col, unsigned seed) {
    Scatter rnd(seed);
    for (int b = 0; b < branches; ++b) {
        // Branches share the circle evenly, with a jitter of at most 0.3 of a share: five branches
        // are 72 degrees apart, give or take 21.6 each. The seed and the order of the draws from
        // rnd fix the pattern, so adding or moving a draw changes the picture.
        float ang = 2 * kPi * (b + rnd.Range(-0.3f, 0.3f)) / branches;
        Vec2 at = origin;
        float remaining = length * rnd.Range(0.6f, 1.0f);
        float w = width;
        while (remaining > 0) {
            // Steps scale with the length: 34 gives a factor of 1.35 and steps of 8.1 to 18.9. The
            // last step is not shortened, so a crack may run past its budget.
            float step = rnd.Range(6, 14) * (length / 40.0f + 0.5f);
            ang += rnd.Range(-0.5f, 0.5f);
            Vec2 next = at + Polar(step, ang);
            Line(c, at, next, w, col);
            // Occasional short side branch.
            if (rnd.Next() < 0.35f) {
                float side = ang + (rnd.Next() < 0.5f ? 0.9f : -0.9f);
                Line(c, next, next + Polar(step * 0.6f, side), w * 0.7f, WithAlpha(col, col.a * 0.8f));
            }
            at = next;
            remaining -= step;
            // Cracks thin by 15% a step, but never below 0.6 here, so the tips stay visible.
            w = std::fmax(w * 0.85f, 0.6f);
        }
    }
}

void AddCellArt(ArtList& list) {
    list.push_back({"cell/0", PlainCell});
    // The list holds painters, not pictures, so the canvas is made when an entry is called and
    // takes the painting scale of that moment. k is captured by value because the loop variable is
    // gone by then.
    for (int k = 1; k <= 3; ++k)
        list.push_back({"cell/" + std::to_string(k), [k] { return LayeredCell(k); }});
    list.push_back({"cell/4", LockOverlay});
    list.push_back({"cell/5", IceOverlay});
    for (int k = 6; k <= 9; ++k)
        list.push_back({"cell/" + std::to_string(k), [k] { return RingOverlay(k); }});
}

}  // namespace art
