// Full-screen scenes behind the board and menus (480x800, 80 px per unit), and the tall level
// map strip. Detail is kept soft and low in contrast around the middle where the board sits.
#include <string>

#include "art/gem_painter.h"
#include "art/noise.h"
#include "art/painters.h"
#include "art/raster.h"

namespace art {

namespace {

// At 80 pixels per unit a scene covers 6 by 10 world units.
constexpr int kW = 480, kH = 800;
constexpr float kPpu = 80.0f;

// Blends top to mid while t is below midAt, then mid to bottom. With midAt 0.42, t = 0.71 is
// halfway through the second part. midAt must stay below 1, or the second division is by zero at t
// = 1.
Color Sky3(Color top, Color mid, Color bottom, float t, float midAt) {
    return t < midAt ? Mix(top, mid, t / midAt) : Mix(mid, bottom, (t - midAt) / (1 - midAt));
}

// A silhouette below the ridge height(x), with an anti-aliased top edge.
// The height is worked out once per held column; the edge is one held pixel wide.
template <class Height>
void Ridge(Canvas& c, Height&& height, Color top, Color bottom) {
    const float scale = c.Scale();
    for (int x = 0; x < c.PixelsWide(); ++x) {
        float h = height(c.CentreX(x));
        float held = h * scale;
        // Starts one row early so the soft edge is included, and at 0 when the ridge rises above
        // the picture.
        int y0 = std::max(0, static_cast<int>(held) - 1);
        for (int y = y0; y < c.PixelsHigh(); ++y) {
            // Coverage of the row by the silhouette. With held = 10.25, row 9 gets 0, row 10 gets
            // 0.75 and row 11 gets 1.
            float cov = Clamp01(y + 0.5f - held + 0.5f);
            // The shading runs over 300 picture units below the ridge, measured before scaling, so
            // it looks the same at every paint scale.
            c.Put(x, y, Mix(top, bottom, Clamp01((c.Edge(y) - h) / 300)), cov);
        }
    }
}

void Bokeh(Canvas& c, unsigned seed, int count, Color col, float rMin, float rMax, float yMin, float yMax) {
    // The fixed seed makes the picture repeatable. Adding, removing or reordering a draw from rnd
    // changes every disc after it.
    Scatter rnd(seed);
    for (int i = 0; i < count; ++i) {
        Vec2 at{rnd.Range(0, static_cast<float>(c.Width())), rnd.Range(yMin, yMax)};
        float r = rnd.Range(rMin, rMax);
        Color k = WithAlpha(col, col.a * rnd.Range(0.3f, 1.0f));
        // The box reaches twice the radius from the centre, leaving room for the glow outside the
        // disc.
        Glow(
            c, BoxAround(at, r * 2), [&](Vec2 p) { return SdCircle(p, at, r); }, k, r, 0.35f);
    }
}

void Stars(Canvas& c, unsigned seed, int count, float yMax) {
    Scatter rnd(seed);
    for (int i = 0; i < count; ++i) {
        Vec2 at{rnd.Range(0, kW), rnd.Range(0, yMax)};
        float b = rnd.Range(0.3f, 1.0f);
        Glow(
            c, BoxAround(at, 3), [&](Vec2 p) { return SdCircle(p, at, 0.6f); }, Color{1, 1, 1, b}, 2.2f);
    }
}

// Darkens the middle band a little so the board reads well on every scene.
void Calm(Canvas& c) {
    // Must run after the rest of the scene, because it blends a dark blue over what is already
    // painted. The strength follows a bell curve: 0.22 at y = 420, falling to about 0.08 at 260
    // units above or below.
    for (int y = 0; y < c.PixelsHigh(); ++y) {
        float t = (c.Edge(y) - 420.0f) / 260.0f;
        float k = 0.22f * std::exp(-t * t);
        for (int x = 0; x < c.PixelsWide(); ++x) c.Put(x, y, Hex(0x050818), k);
    }
}

// Painted back to front: sky, stars, sun glow, then three ridges. y grows downwards, so the nearer
// ridges have larger base heights (430, 520, 650) and cover the feet of those behind.
engine::SpriteImage DuskMountains() {
    Canvas c(kW, kH);
    FillRows(c, [](float t) { return Sky3(Hex(0x1a1450), Hex(0x8a3a78), Hex(0xffa860), t, 0.42f); });
    Stars(c, 1, 60, 260);
    Glow(
        c, BoxAround({330, 470}, 220),
        [](Vec2 p) {
            return SdCircle(p, {330, 470}, 40);
        },
        Hex(0xffd090, 0.5f), 200, 0.9f);
    const Color far = Hex(0x8a4a80), midc = Hex(0x4a2a5e), near = Hex(0x1e1436);
    // Fbm's second argument stays 0, so the outline depends on x alone. Each of the first two
    // ridges fades towards the colour of the next nearer one, which softens the step between them.
    Ridge(
        c, [](float x) { return 430 + 40 * std::sin(x * 0.013f + 1) + 40 * Fbm(x, 0, 60, 3, 3); }, far,
        Mix(far, midc, 0.5f));
    Ridge(
        c, [](float x) { return 520 + 50 * std::sin(x * 0.009f + 4) + 60 * Fbm(x, 0, 50, 4, 4); }, midc,
        Mix(midc, near, 0.6f));
    Ridge(
        c, [](float x) { return 650 + 30 * std::sin(x * 0.02f) + 50 * Fbm(x, 0, 40, 5, 4); }, near,
        Hex(0x0c0820));
    Bokeh(c, 11, 18, Hex(0xffc0e0, 0.5f), 3, 9, 100, 700);
    Calm(c);
    return c.ToSprite(kPpu);
}

engine::SpriteImage CrystalCave() {
    Canvas c(kW, kH);
    FillRows(c, [](float t) { return Sky3(Hex(0x04101e), Hex(0x0c2a3e), Hex(0x081420), t, 0.55f); });
    Glow(
        c, {0, 0, kW, kH},
        [](Vec2 p) {
            return SdEllipse(p, {240, 380}, {170, 260});
        },
        Hex(0x1a6a80, 0.5f), 160, 0.4f);
    // Rock walls on both sides and a floor.
    const float scale = c.Scale();
    // Both walls use the same loop: x counts inwards from the wall's own side, and px mirrors it
    // for the right one.
    for (int side = 0; side < 2; ++side) {
        for (int y = 0; y < c.PixelsHigh(); ++y) {
            const float row = c.Edge(y);
            // The side shifts both the noise and the sine, so the two walls are not mirror images.
            float w =
                50 + 40 * Fbm(row, side * 100.0f, 70, 9u + side, 4) + 30 * std::sin(row * 0.01f + side * 2);
            float held = w * scale;
            for (int x = 0; x < static_cast<int>(held) + 2; ++x) {
                // With held = 50.3, column 49 is full, column 50 gets 0.3 and column 51 nothing,
                // which is why the loop runs two columns past the whole part.
                float cov = Clamp01(held - x);
                int px = side == 0 ? x : c.PixelsWide() - 1 - x;
                c.Put(px, y, Mix(Hex(0x0a1a28), Hex(0x02060c), Clamp01((held - x) / scale / 60)), cov);
            }
        }
    }
    Ridge(
        c, [](float x) { return 700 + 30 * Fbm(x, 0, 40, 12, 3); }, Hex(0x0a1a28), Hex(0x02060c));
    // Glowing crystals growing from the floor and the walls.
    Scatter rnd(5);
    const Color hues[3] = {Hex(0x40e0ff), Hex(0xb060ff), Hex(0x60ffc0)};
    for (int i = 0; i < 14; ++i) {
        // The first eight crystals stand on the floor pointing up. The other six grow from the
        // walls, odd ones from the left edge and even ones from the right, leaning inwards and
        // slightly up.
        bool floor = i < 8;
        Vec2 base = floor ? Vec2{rnd.Range(20, 460), rnd.Range(700, 760)}
                          : Vec2{(i % 2) ? 0.0f : static_cast<float>(kW), rnd.Range(120, 650)};
        float ang = floor ? -kPi / 2 + rnd.Range(-0.5f, 0.5f)
                          : ((i % 2) ? -0.3f : kPi + 0.3f) + rnd.Range(-0.4f, 0.4f);
        float len = rnd.Range(40, 110), wid = len * 0.18f;
        Vec2 dir = Polar(1, ang), nrm{-dir.y, dir.x};
        // Five corners: two at the base, two shoulders at 80% of the length, and the tip. wid is
        // half the width, so a crystal 100 long is 36 across.
        Polygon shard({base + nrm * wid, base + dir * (len * 0.8f) + nrm * wid, base + dir * len,
                       base + dir * (len * 0.8f) - nrm * wid, base - nrm * wid});
        Color hue = hues[i % 3];
        // The glow goes first so that the solid body covers its middle.
        Glow(
            c, BoxOf(shard, 40), [&](Vec2 p) { return shard.Sdf(p); }, WithAlpha(hue, 0.35f), 36, 0.0f);
        Fill(
            c, BoxOf(shard, 2), [&](Vec2 p) { return shard.Sdf(p); },
            [&](Vec2 p, float) {
                // The sign tells which side of the long axis the point is on; one half is
                // lightened and the other darkened, giving two facets.
                float side = Dot(p - base, nrm);
                return side > 0 ? Mix(hue, Hex(0xffffff), 0.45f) : Mix(hue, Hex(0x000000), 0.35f);
            });
    }
    Bokeh(c, 23, 30, Hex(0x80f0ff, 0.5f), 1.5f, 5, 50, 760);
    Calm(c);
    return c.ToSprite(kPpu);
}

// Stacks four triangles that get wider downwards, then a trunk. With h = 100 and baseY = 0 the top
// tier spans y -100 to -55 and the lowest -40 to -10, each tier beginning above the end of the one
// before so no gap shows.
void Pine(Canvas& c, float x, float baseY, float h, Color col) {
    for (int tier = 0; tier < 4; ++tier) {
        float top = baseY - h + tier * h * 0.2f,
              bottom = baseY - h * 0.25f + tier * h * 0.05f - (3 - tier) * h * 0.1f;
        float half = h * (0.16f + 0.06f * tier);
        Polygon tri({{x, top}, {x + half, bottom}, {x - half, bottom}});
        FillSolid(
            c, BoxOf(tri, 2), [&](Vec2 p) { return tri.Sdf(p); }, col);
    }
    FillSolid(
        c, BoxAround({x, baseY - h * 0.12f}, h * 0.05f, h * 0.13f),
        [&](Vec2 p) {
            return SdRoundBox(p, {x, baseY - h * 0.12f}, {h * 0.03f, h * 0.13f}, 1);
        },
        col);
}

engine::SpriteImage NightForest() {
    Canvas c(kW, kH);
    FillRows(c, [](float t) { return Sky3(Hex(0x040a20), Hex(0x10264a), Hex(0x1c4050), t, 0.6f); });
    Stars(c, 2, 120, 420);
    const Vec2 moon{120, 150};
    Glow(
        c, BoxAround(moon, 170), [&](Vec2 p) { return SdCircle(p, moon, 34); }, Hex(0xc0e0ff, 0.4f), 150,
        0.0f);
    // The disc covers the centre of the glow painted just before it, and noise mottles its
    // surface.
    Fill(
        c, BoxAround(moon, 36), [&](Vec2 p) { return SdCircle(p, moon, 34); },
        [&](Vec2 p, float) {
            float n = Fbm(p.x, p.y, 12, 8, 3);
            return Mix(Hex(0xfffbe8), Hex(0xc8ccd8), n * 0.8f);
        });
    const Color layers[3] = {Hex(0x1a3a50), Hex(0x0e2436), Hex(0x050e18)};
    // Layers go from far to near, each 90 units lower and darker, with taller trees. Trees have
    // the same colour as their ridge, so their feet merge into it.
    for (int l = 0; l < 3; ++l) {
        Scatter rnd(40 + l);
        float base = 560.0f + l * 90;
        Ridge(
            c, [&](float x) { return base - 20 + 20 * Fbm(x, 0, 60, 40u + l, 2); }, layers[l], layers[l]);
        // Starts left of the picture so that trees can be cut by the edge. The step is 28 to 56
        // less 4 per layer, at least 20 on the nearest, so the loop always advances.
        for (float x = -20; x < kW + 20; x += rnd.Range(28, 56) - l * 4)
            Pine(c, x, base + 10, rnd.Range(120, 200) + l * 40, layers[l]);
    }
    Bokeh(c, 31, 26, Hex(0xd0ff60, 0.8f), 1.2f, 3, 420, 780);
    Calm(c);
    return c.ToSprite(kPpu);
}

engine::SpriteImage SunsetSea() {
    Canvas c(kW, kH);
    const float horizon = 470;
    FillRows(c, [&](float t) {
        float y = t * kH;
        if (y < horizon) return Sky3(Hex(0x2a2060), Hex(0xd05a70), Hex(0xffb060), y / horizon, 0.55f);
        // 330 is the height of the water, from the horizon at 470 to the bottom at 800.
        return Mix(Hex(0x6a3a6a), Hex(0x101a40), Clamp01((y - horizon) / 330));
    });
    const Vec2 sun{240, horizon};
    Glow(
        c, BoxAround(sun, 260), [&](Vec2 p) { return SdCircle(p, sun, 50); }, Hex(0xffc080, 0.5f), 240, 0.0f);
    // The larger of two distances is the overlap of the shapes: the part of the sun's circle that
    // is above the horizon.
    Fill(
        c, BoxAround(sun, 52), [&](Vec2 p) { return std::fmax(SdCircle(p, sun, 50), p.y - horizon); },
        [](Vec2, float) { return Hex(0xfff0c0); });
    // Soft clouds.
    const NoiseGrid o1(8, 16, 60, 50), o2(16, 32, 30, 51), o3(32, 64, 15, 52);
    const Canvas::Span clouds = c.Held(0, 120, kW, 380);
    for (int y = clouds.y0; y < clouds.y1; ++y) {
        for (int x = clouds.x0; x < clouds.x1; ++x) {
            // Squeezing x and stretching y makes the clouds wide and flat: a 60-unit noise cell
            // covers about 171 units across but only 37.5 down.
            float u = c.Edge(x) * 0.35f, v = c.Edge(y) * 1.6f;
            // Each finer grid weighs half the one before; dividing by 7, the sum of the weights,
            // keeps the result in the range of a single grid.
            float n = (4 * o1.At(u, v) + 2 * o2.At(u, v) + o3.At(u, v)) / 7;
            // Only noise above 0.55 shows as cloud; a value of 0.75 gives opacity 0.33, and the
            // most is 0.55.
            float k = Clamp01((n - 0.55f) * 3) * 0.55f;
            if (k > 0) c.Put(x, y, Hex(0xffc0b0), k);
        }
    }
    // Glitter on the water: short horizontal strokes, densest under the sun.
    Scatter rnd(60);
    for (int i = 0; i < 260; ++i) {
        // The power crowds strokes towards the horizon: a draw of 0.5 lands about 106 units into
        // the 320 rather than 160.
        float y = horizon + 4 + std::pow(rnd.Next(), 1.6f) * 320;
        // The band of strokes widens towards the viewer, and about three in ten are scattered four
        // times wider.
        float spread = 30 + (y - horizon) * 0.5f;
        float x = 240 + rnd.Range(-1, 1) * spread * (rnd.Next() < 0.7f ? 1.0f : 4.0f);
        float len = rnd.Range(6, 22);
        Line(c, {x - len, y}, {x + len, y}, 1.6f, Hex(0xffe0b0, rnd.Range(0.25f, 0.7f)));
    }
    // A distant island on the horizon.
    auto island = [&](Vec2 p) {
        // A bell-shaped hump 28 units high at x = 400, cut off at the horizon by the fmax. At the
        // box's left side, x = 250, it is under a third of a unit high, so the cut does not show.
        float d = (p.x - 400) / 70;
        return std::fmax(horizon - 28 * std::exp(-d * d) - p.y, p.y - horizon);
    };
    FillSolid(c, {250, static_cast<int>(horizon) - 32, kW, static_cast<int>(horizon) + 1}, island,
              Hex(0x2a1840));
    Calm(c);
    return c.ToSprite(kPpu);
}

engine::SpriteImage Home() {
    Canvas c(kW, kH);
    FillRows(c, [](float t) { return Sky3(Hex(0x2a0a5a), Hex(0x4a1a8a), Hex(0x120a30), t, 0.4f); });
    // Light rays from above.
    for (int i = 0; i < 7; ++i) {
        // Seven rays fan out from a point above the top edge, the middle one straight down and the
        // others 0.22 radians apart.
        float ang = kPi / 2 + (i - 3) * 0.22f;
        Vec2 o{240, -60}, d = Polar(1, ang);
        Glow(
            c, {0, 0, kW, kH},
            [&](Vec2 p) {
                Vec2 q = p - o;
                float along = Dot(q, d);
                // The cross product with the unit direction is the distance from the ray's axis.
                // The half-width grows along the ray: 8 at the source, 28 after 400 units.
                return std::fabs(q.x * d.y - q.y * d.x) - 8 - along * 0.05f;
            },
            Hex(0xe0c0ff, 0.12f), 40, 1.0f);
    }
    Bokeh(c, 70, 40, Hex(0xffd0ff, 0.5f), 3, 14, 0, 800);
    // A few floating jewels, soft and out of focus.
    Scatter rnd(71);
    const Color hues[5] = {Hex(0xff4060), Hex(0x40a0ff), Hex(0x60e070), Hex(0xffc030), Hex(0xc060ff)};
    for (int i = 0; i < 9; ++i) {
        Vec2 at{rnd.Range(30, 450), rnd.Range(420, 780)};
        float r = rnd.Range(10, 24);
        Polygon g = Polygon::Regular(at, r, 6, rnd.Range(0, kPi));
        // Only a glow is drawn, with no filled body, and that keeps the jewels blurred.
        Glow(
            c, BoxOf(g, r), [&](Vec2 p) { return g.Sdf(p); }, WithAlpha(hues[i % 5], 0.5f), r, 0.6f);
    }
    return c.ToSprite(kPpu);
}

engine::SpriteImage Loading() {
    Canvas c(kW, kH);
    FillRows(c, [](float t) { return Sky3(Hex(0x0a0820), Hex(0x1c1248), Hex(0x0a0820), t, 0.5f); });
    Glow(
        c, {0, 0, kW, kH},
        [](Vec2 p) {
            return SdCircle(p, {240, 400}, 40);
        },
        Hex(0x8050ff, 0.45f), 260, 0.6f);
    Bokeh(c, 80, 30, Hex(0xc0b0ff, 0.45f), 2, 8, 0, 800);
    Stars(c, 81, 80, 800);
    return c.ToSprite(kPpu);
}

// The level map: meadow, a river and a sandy road, all periodic in y so the strip tiles.
engine::SpriteImage MapStrip() {
    constexpr int kMapH = 1600;
    Canvas c(kW, kMapH);
    // One full turn over the map's height. The curves below use whole multiples of it (2, 3 and
    // 4), so they meet themselves at the seam; a fractional multiple would break the tiling.
    const float w = 2 * kPi / kMapH;
    auto riverX = [&](float y) { return 360 + 70 * std::sin(y * w * 2) + 30 * std::sin(y * w * 3 + 1); };
    auto roadX = [&](float y) { return 200 + 110 * std::sin(y * w * 4 + 0.5f); };
    // Cell count times cell size is exactly 1600 down the map for both grids, so the noise pattern
    // fits the strip without a partial cell.
    const NoiseGrid broad(kW / 40, kMapH / 40, 40, 90), grain(kW / 8, kMapH / 8, 8, 91);
    for (int y = 0; y < c.PixelsHigh(); ++y) {
        const float cy = c.CentreY(y);
        float rx = riverX(cy), ox = roadX(cy);
        for (int x = 0; x < c.PixelsWide(); ++x) {
            const float cx = c.CentreX(x);
            float n = broad.At(cx, cy);
            float fine = grain.At(cx, cy);
            Color col = Mix(Hex(0x3a8a3a), Hex(0x6ab848), n);
            col = Mix(col, Hex(0x2a6a2a), 0.25f * fine);
            float dr = std::fabs(cx - rx);
            // From the outside in, grass turns to sand between 34 and 31 units from the river's
            // centre, and sand to water between 28 and 26. At 30 the colour is pure sand.
            if (dr < 34) {
                float bank = Clamp01((34 - dr) / 4);
                Color water = Mix(Hex(0x2a78c8), Hex(0x60b8f0), Clamp01(1 - dr / 26) * 0.6f + 0.3f * fine);
                col = Mix(Mix(col, Hex(0xc8b070), Clamp01((34 - dr) / 3)), water,
                          Clamp01((28 - dr) / 2) * bank);
            }
            float dd = std::fabs(cx - ox);
            // Applied after the river, so the road lies on top where they cross.
            if (dd < 20) col = Mix(col, Mix(Hex(0xe0c080), Hex(0xc8a060), fine), Clamp01((20 - dd) / 2.5f));
            c.Put(x, y, col, 1.0f);
        }
    }
    // Trees and flowers, each drawn at its place and one map height above and below, so the
    // pieces that cross the seam continue on the other side.
    Scatter rnd(95);
    for (int i = 0; i < 70; ++i) {
        Vec2 at{rnd.Range(0, kW), rnd.Range(0, kMapH)};
        // Keeps plants off the river and road. A skipped plant takes no further draws, so changing
        // either curve also alters the plants that follow.
        if (std::fabs(at.x - riverX(at.y)) < 56 || std::fabs(at.x - roadX(at.y)) < 44) continue;
        float r = rnd.Range(14, 26);
        bool flower = i % 3 == 0;
        for (int k = -1; k <= 1; ++k) {
            // A tree at y = 1590 also gets a copy at -10, whose lower part appears at the top of
            // the strip.
            Vec2 p0 = at + Vec2{0, static_cast<float>(k * kMapH)};
            if (p0.y < -40 || p0.y > kMapH + 40) continue;
            if (flower) {
                for (int j = 0; j < 5; ++j) {
                    Vec2 f = p0 + Polar(r * 0.4f, j * 2.1f);
                    Color col = (j % 2) ? Hex(0xfff0a0) : Hex(0xff8ab0);
                    FillSolid(
                        c, BoxAround(f, 4), [&](Vec2 p) { return SdCircle(p, f, 2.5f); }, col);
                }
                continue;
            }
            // The soft shadow, shifted right and down, is painted before the crown that partly
            // covers it.
            Fill(
                c, BoxAround(p0 + Vec2{4, 8}, r + 6),
                [&](Vec2 p) {
                    return SdCircle(p, p0 + Vec2{4, 8}, r);
                },
                [](Vec2, float) {
                    return Color{0, 0.1f, 0, 0.35f};
                },
                8);
            Fill(
                c, BoxAround(p0, r + 2), [&](Vec2 p) { return SdCircle(p, p0, r); },
                [&](Vec2 p, float) {
                    // Lights the crown from the upper left: 1 at that rim, 0.5 in the middle and 0
                    // at the lower right.
                    float k2 = Clamp01(0.5f - Dot(p - p0, Normalize({1, 1})) / (2 * r));
                    return Ramp(Hex(0x14501e), Hex(0x2a8a34), Hex(0x8ad860), k2);
                });
        }
    }
    return c.ToSprite(kPpu);
}

}  // namespace

// Stores the functions without calling them, so no scene is painted until its entry is drawn. The
// names are what callers look up, so they must stay unique across all painters.
void AddBackgroundArt(ArtList& list) {
    list.push_back({"bg/play0", DuskMountains});
    list.push_back({"bg/play1", CrystalCave});
    list.push_back({"bg/play2", NightForest});
    list.push_back({"bg/play3", SunsetSea});
    list.push_back({"bg/home", Home});
    list.push_back({"bg/loading", Loading});
    list.push_back({"bg/map", MapStrip});
}

}  // namespace art
