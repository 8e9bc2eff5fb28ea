// Software drawing helpers: which parts of the screen a frame must redraw, and sprites made
// ready at their drawn size and angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "engine_doubles.h"
#include "platform/compositor.h"
#include "platform/dirty_regions.h"
#include "platform/sprite_transform.h"

using namespace engine;

namespace {

// Three groups of drawing helpers are run on small pictures and canvases and checked by value. The
// first compares two draw lists and asks which rectangles of a screen of this size must be drawn
// again. The second turns, scales and mirrors a sprite into a picture of its own, its form. The
// third blends onto a canvas, either from such a form or straight from the sprite through a
// FormSampler, and holds the two ways to the same pixels. Random inputs come from generators with
// fixed seeds, so a failure comes back on the next run.
constexpr int kW = 480, kH = 800;

// All boxes are made with the same look, so only place, size and angle tell two of them apart.
DrawItem Box(float x, float y, float w, float h, float angle = 0) {
    return enginetest::RectItem(x, y, w, h, {}, angle);
}

// One rectangle alone has to hold the whole of want; two that cover it together do not count.
bool Covers(const std::vector<PixelRect>& rs, const PixelRect& want) {
    for (const PixelRect& r : rs)
        if (r.x <= want.x && r.y <= want.y && r.x + r.w >= want.x + want.w && r.y + r.h >= want.y + want.h)
            return true;
    return false;
}

TEST(DirtyRegions, NothingChangedMeansNothingToDraw) {
    DrawList a;
    a.items = {Box(10, 10, 50, 50), Box(100, 100, 20, 20)};
    EXPECT_TRUE(DirtyRegions(a, a, kW, kH).empty());
}

TEST(DirtyRegions, MovedItemRedrawsWhereItWasAndWhereItIs) {
    DrawList a, b;
    a.items = {Box(0, 0, kW, kH), Box(10, 10, 50, 50)};
    b.items = {Box(0, 0, kW, kH), Box(300, 500, 50, 50)};
    const auto rs = DirtyRegions(a, b, kW, kH);
    ASSERT_FALSE(rs.empty());
    EXPECT_TRUE(Covers(rs, {10, 10, 50, 50}));
    EXPECT_TRUE(Covers(rs, {300, 500, 50, 50}));
    // The two boxes are 5000 pixels together and the limit is 480 * 800 / 4 = 96000, which leaves
    // room for padding or merging but not for the full-screen box, which did not change.
    long long area = 0;
    for (const auto& r : rs) area += r.Area();
    EXPECT_LT(area, static_cast<long long>(kW) * kH / 4) << "two small boxes must not redraw the screen";
}

TEST(DirtyRegions, WholeScreenWhenTheBackgroundOrTheOrderChanges) {
    DrawList a, b;
    a.items = {Box(10, 10, 50, 50), Box(30, 30, 50, 50)};
    b = a;
    b.clear = Color{0.5f, 0, 0, 1};
    const PixelRect screen{0, 0, kW, kH};
    auto rs = DirtyRegions(a, b, kW, kH);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_TRUE(Covers(rs, screen));

    b = a;
    // The boxes overlap from 30 to 60 both ways, so the order shows. Together they span 10 to 80,
    // the 70 x 70 asked for below.
    std::swap(b.items[0], b.items[1]);  // same items, other one on top
    rs = DirtyRegions(a, b, kW, kH);
    ASSERT_FALSE(rs.empty());
    EXPECT_TRUE(Covers(rs, {10, 10, 70, 70}));
}

// Items that come, go or move among many others (some of the same look) mark only their
// own places, however far the rest of the list shifts.
TEST(DirtyRegions, OnlyTheItemsThatCameWentOrMovedAreMarked) {
    DrawList base;
    // Eight columns 60 apart and five rows 150 apart. The integer division gives the row, so item
    // 10 is in column 2 of row 1, at (120, 150).
    for (int i = 0; i < 40; ++i)
        base.items.push_back(Box(static_cast<float>(i % 8) * 60, static_cast<float>(i / 8) * 150, 20, 20));
    // Two of the same look, one above the other in the list.
    base.items.push_back(Box(200, 700, 30, 30));
    base.items.push_back(Box(200, 700, 30, 30));
    struct Case {
        const char* name;
        DrawList after;
        std::vector<PixelRect> marked;  // the items' bounds, in any order
    };
    std::vector<Case> cases;
    {
        DrawList b = base;
        // Puts every other item one index further, so matching the lists index by index would mark
        // them all.
        b.items.insert(b.items.begin(), Box(5, 5, 10, 10));
        cases.push_back({"one added first", b, {ItemBounds(Box(5, 5, 10, 10), kW, kH)}});
    }
    {
        DrawList b = base;
        b.items.erase(b.items.begin() + 3);
        cases.push_back({"one removed", b, {ItemBounds(base.items[3], kW, kH)}});
    }
    {
        DrawList b = base;
        // Items 40 and 41 are equal and one stays, but the old place still has to be drawn again,
        // because one layer fewer lies there now.
        b.items[40] = Box(400, 720, 30, 30);
        cases.push_back({"one of two alike moved",
                         b,
                         {ItemBounds(base.items[41], kW, kH), ItemBounds(Box(400, 720, 30, 30), kW, kH)}});
    }
    {
        DrawList b = base;
        // Moves by 10 px only, so the old and new places overlap; both are still expected as
        // rectangles of their own.
        b.items[10] = Box(130, 160, 20, 20);
        b.items.push_back(Box(0, 780, 10, 10));
        cases.push_back({"one moved and one added last",
                         b,
                         {ItemBounds(base.items[10], kW, kH), ItemBounds(Box(130, 160, 20, 20), kW, kH),
                          ItemBounds(Box(0, 780, 10, 10), kW, kH)}});
    }
    // Gives the rectangles an order to sort by; the order of marked does not matter here, so both
    // lists are sorted before they are compared.
    auto key = [](const PixelRect& r) { return std::tuple(r.x, r.y, r.w, r.h); };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PixelRect> marked;
        // This overload takes item hashes made beforehand and also hands out the bounds of each
        // changed item, apart from the rectangles it returns.
        const auto rs = DirtyRegions(base, ItemHashes(base), c.after, ItemHashes(c.after), kW, kH, &marked);
        ASSERT_FALSE(rs.empty());
        for (const PixelRect& want : c.marked) EXPECT_TRUE(Covers(rs, want));
        std::vector<std::tuple<int, int, int, int>> got, want;
        for (const PixelRect& r : marked) got.push_back(key(r));
        for (const PixelRect& r : c.marked) want.push_back(key(r));
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST(DirtyRegions, ScatteredChangesMergeIntoFewRectangles) {
    DrawList a, b;
    for (int i = 0; i < 20; ++i) {
        a.items.push_back(Box(static_cast<float>(i % 5) * 90, static_cast<float>(i / 5) * 180, 10, 10));
        // Each box moves 2 px to the right, so its old and new places together are 12 px wide, the
        // width asked for below. That makes 40 places, which have to end up in at most 6
        // rectangles.
        b.items.push_back(Box(static_cast<float>(i % 5) * 90 + 2, static_cast<float>(i / 5) * 180, 10, 10));
    }
    const auto rs = DirtyRegions(a, b, kW, kH);
    EXPECT_LE(rs.size(), 6u);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(Covers(rs, {(i % 5) * 90, (i / 5) * 180, 12, 10})) << "item " << i;
}

TEST(DirtyRegions, TurnedItemBoundsHoldItsCorners) {
    // The reach is half of (100 + 20) * cos 45, about 42.4 px, alike in x and y.
    const PixelRect r = ItemBounds(Box(100, 100, 100, 20, 45), kW, kH);
    // A 100 x 20 bar turned 45 degrees about (150, 110) reaches about 42 px each way.
    EXPECT_TRUE(r.x <= 150 - 42 && r.x + r.w >= 150 + 42);
    EXPECT_TRUE(r.y <= 110 - 42 && r.y + r.h >= 110 + 42);
    // Bounds are cut to the screen, so an item wholly off it has none.
    const PixelRect off = ItemBounds(Box(-500, -500, 10, 10), kW, kH);
    EXPECT_TRUE(off.Empty());
}

// The squares redrawn for scattered changes: every changed pixel is redrawn exactly once,
// and nothing is redrawn outside the squares the changes touch.
TEST(DirtyRegions, TileCoverRedrawsEachTouchedSquareOnceAndNothingElse) {
    std::mt19937 rng(4);
    // Neither side is a multiple of 16: the last column of squares is 203 - 192 = 11 px wide and
    // the last row 150 - 144 = 6 px high.
    constexpr int kTile = 16, w = 203, h = 150;
    for (int round = 0; round < 30; ++round) {
        std::vector<PixelRect> changed;
        const int n = static_cast<int>(rng() % 9);
        // Corners run from -20 to past the canvas and sizes start at 0, so changes may be empty,
        // cut by an edge or wholly outside.
        for (int i = 0; i < n; ++i)
            changed.push_back({static_cast<int>(rng() % 240) - 20, static_cast<int>(rng() % 180) - 20,
                               static_cast<int>(rng() % 60), static_cast<int>(rng() % 60)});
        const std::vector<PixelRect> cover = TileCover(changed, w, h, kTile);
        std::vector<int> times(static_cast<size_t>(w) * h, 0);
        for (const PixelRect& r : cover) {
            ASSERT_FALSE(r.Empty());
            // Checked before the loops below count into times, which has no room for pixels off
            // the canvas.
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h);
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ++times[static_cast<size_t>(y) * w + x];
        }
        // The square of x = 200 starts at 200 / 16 * 16 = 192 and is 11 px wide. It has to be cut
        // to the canvas, or a change lying just past the edge would seem to touch it.
        auto touched = [&](int x, int y) {
            const int sx = x / kTile * kTile, sy = y / kTile * kTile;
            const PixelRect square{sx, sy, std::min(kTile, w - sx),
                                   std::min(kTile, h - sy)};  // on the canvas
            for (const PixelRect& c : changed)
                if (!c.Empty() && square.Intersects(c)) return true;
            return false;
        };
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int t = times[static_cast<size_t>(y) * w + x];
                // A touched pixel must have been counted exactly once and any other not at all.
                if (t > 1 || (t == 1) != touched(x, y)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "round " << round;
    }
    EXPECT_TRUE(TileCover({}, w, h, kTile).empty());
    EXPECT_TRUE(TileCover({{-50, -50, 10, 10}}, w, h, kTile).empty());
    // One square's change next to another's in the row below with the same run: one rectangle.
    EXPECT_EQ(TileCover({{20, 20, 30, 30}}, w, h, kTile).size(), 1u);
}

// Four different colours, so a pixel that lands in the wrong place shows.
Image Quad() {
    // 2 x 2: red, green / blue, white
    Image img(2, 2);
    img.At(0, 0) = {255, 0, 0, 255};
    img.At(1, 0) = {0, 255, 0, 255};
    img.At(0, 1) = {0, 0, 255, 255};
    img.At(1, 1) = {255, 255, 255, 255};
    return img;
}

// Compares channel by channel in levels of 0 to 255; the bytes become int before the subtraction,
// so a negative difference does not wrap.
bool Same(const Rgba& a, const Rgba& b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

TEST(TransformSprite, UnscaledUnturnedIsAnExactCopy) {
    const Image src = Quad();
    const Image out = TransformSprite(src, {0, 0, 2, 2}, 2, 2, 0, false);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_TRUE(Same(out.At(x, y), src.At(x, y), 0)) << x << "," << y;
}

TEST(TransformSprite, MirrorAndQuarterTurnsMovePixelsWhereTheScreenShowsThem) {
    const Image src = Quad();
    const Image flipped = TransformSprite(src, {0, 0, 2, 2}, 2, 2, 0, true);
    EXPECT_TRUE(Same(flipped.At(0, 0), src.At(1, 0)));
    EXPECT_TRUE(Same(flipped.At(1, 1), src.At(0, 1)));

    // Clockwise on screen: the top-left corner goes to the top-right.
    const Image turned = TransformSprite(src, {0, 0, 2, 2}, 2, 2, 90, false);
    ASSERT_EQ(turned.width, 2);
    ASSERT_EQ(turned.height, 2);
    EXPECT_TRUE(Same(turned.At(1, 0), src.At(0, 0)));
    EXPECT_TRUE(Same(turned.At(1, 1), src.At(1, 0)));
    EXPECT_TRUE(Same(turned.At(0, 0), src.At(0, 1)));

    // A half turn keeps the size 4 x 2, each source pixel being two wide, and takes the red corner
    // from (0, 0) to (3, 1).
    const Image half = TransformSprite(src, {0, 0, 2, 2}, 4, 2, 180, false);
    ASSERT_EQ(half.width, 4);
    EXPECT_TRUE(Same(half.At(3, 1), src.At(0, 0)));
}

TEST(TransformSprite, TurnedFormGrowsToHoldTheBoxAndLeavesCornersClear) {
    Image src(10, 10);
    for (auto& p : src.pixels) p = {200, 100, 50, 255};
    const Image out = TransformSprite(src, {0, 0, 10, 10}, 10, 10, 45, false);
    // The diagonal of a 10 px square is 14.14, so the form is 14 or 15 wide, depending on
    // rounding.
    EXPECT_GE(out.width, 14);
    EXPECT_LE(out.width, 15);
    EXPECT_EQ(out.At(0, 0).a, 0);
    EXPECT_TRUE(Same(out.At(out.width / 2, out.height / 2), {200, 100, 50, 255}));
}

TEST(TransformSprite, EdgesNextToClearPixelsKeepTheirColour) {
    // Scaling up a sprite with a transparent border must not pull the border's black in.
    Image src(4, 1);
    src.At(0, 0) = {0, 0, 0, 0};
    src.At(1, 0) = {255, 200, 0, 255};
    src.At(2, 0) = {255, 200, 0, 255};
    src.At(3, 0) = {0, 0, 0, 0};
    const Image out = TransformSprite(src, {0, 0, 4, 1}, 16, 4, 0, false);
    for (int x = 0; x < out.width; ++x) {
        const Rgba& p = out.At(x, 2);
        // A clear pixel has no colour to compare. In the soft ones, averaging the colour without
        // regard to alpha would give about (128, 100, 0) halfway to the border instead of (255,
        // 200, 0).
        if (p.a == 0) continue;
        EXPECT_TRUE(Same({p.r, p.g, p.b, 255}, {255, 200, 0, 255}, 2)) << "x " << x;
    }
}

TEST(TransformSprite, PartOfThePictureAndBadSizes) {
    const Image src = Quad();
    const Image right = TransformSprite(src, {1, 0, 1, 2}, 1, 2, 0, false);
    ASSERT_EQ(right.width, 1);
    EXPECT_TRUE(Same(right.At(0, 0), src.At(1, 0), 0));
    EXPECT_TRUE(Same(right.At(0, 1), src.At(1, 1), 0));
    // A size of zero, a part wholly off the picture and an empty picture each give an empty form.
    EXPECT_TRUE(TransformSprite(src, {0, 0, 2, 2}, 0, 5, 0, false).Empty());
    EXPECT_TRUE(TransformSprite(src, {5, 5, 2, 2}, 4, 4, 0, false).Empty());
    EXPECT_TRUE(TransformSprite(Image{}, {0, 0, 2, 2}, 4, 4, 0, false).Empty());
}

TEST(TransformSprite, UnturnedScalingSamplesLikeTheTurningPath) {
    // The unturned form has a quicker path of its own; a hair of a turn takes the general
    // sampler, which must see the same picture (within rounding) for any size, part and mirror.
    std::mt19937 rng(3);
    Image src(23, 17);
    for (auto& p : src.pixels) {
        // About a third of the pixels are clear, a third opaque and a third have a random alpha.
        const uint8_t a = rng() % 3 == 0 ? 0 : static_cast<uint8_t>(rng() % 2 ? 255 : rng() % 256);
        p = {static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256),
             static_cast<uint8_t>(rng() % 256), a};
    }
    struct Case {
        SourceRect part;
        int w, h;
        bool flip;
    };
    for (const Case& c : {Case{{0, 0, 23, 17}, 23, 17, false}, Case{{0, 0, 23, 17}, 23, 17, true},
                          Case{{0, 0, 23, 17}, 61, 40, false}, Case{{0, 0, 23, 17}, 9, 7, true},
                          Case{{4, 3, 10, 9}, 31, 12, false}, Case{{4, 3, 10, 9}, 10, 9, true},
                          Case{{-2, 0, 30, 17}, 50, 20, false}}) {
        const Image quick = TransformSprite(src, c.part, c.w, c.h, 0, c.flip);
        // A turn of 0.0002 degrees shifts a pixel 61 px away by about 0.0002 px: enough to leave
        // the unturned path, too little to change the size or the picture.
        const Image general = TransformSprite(src, c.part, c.w, c.h, 0.0002f, c.flip);
        ASSERT_EQ(quick.width, c.w);
        ASSERT_EQ(quick.height, c.h);
        ASSERT_EQ(general.width, quick.width);
        ASSERT_EQ(general.height, quick.height);
        int differ = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const Rgba q = quick.At(x, y), g = general.At(x, y);
                // Colour under (nearly) clear alpha means nothing; compare what shows.
                const bool shows = q.a > 8 && g.a > 8;
                // Alpha is compared everywhere, to 1 level; colour only where both pixels show.
                if (std::abs(q.a - g.a) > 1 || (shows && !Same(q, g, 2))) ++differ;
            }
        EXPECT_EQ(differ, 0) << c.w << "x" << c.h << " flip " << c.flip;
    }
}

// What blending must give, worked out in floating point from straight-alpha pixels.
Rgba Reference(Rgba under, Rgba over, Color tint) {
    // The weight of the upper pixel is its alpha times the tint's. An opaque 255 at tint alpha 0.6
    // over 100, with a colour tint of 1, gives 255 * 0.6 + 100 * 0.4 = 193.
    const float a = over.a / 255.0f * tint.a;
    auto ch = [&](uint8_t d, uint8_t s, float t) {
        return static_cast<int>(std::lround(s * t * a + d * (1 - a)));
    };
    return {static_cast<uint8_t>(ch(under.r, over.r, tint.r)),
            static_cast<uint8_t>(ch(under.g, over.g, tint.g)),
            static_cast<uint8_t>(ch(under.b, over.b, tint.b)), 255};
}

// Canvas pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The casts keep the
// low byte; the top byte is ignored and alpha set to 255, as in Reference.
Rgba Unpack(uint32_t p) {
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255};
}

TEST(Compositor, BlendingMatchesTheFormulaForAnyWidthAndTint) {
    std::mt19937 rng(5);
    auto byte = [&] { return static_cast<uint8_t>(rng() % 256); };
    for (const Color tint : {Color{1, 1, 1, 1}, Color{1, 0.5f, 0.25f, 0.6f}, Color{0.2f, 1, 1, 1}}) {
        for (int width : {1, 3, 4, 7, 13, 32}) {
            // Runs of solid, clear and soft pixels, as sprites have them.
            Image over(width, 2);
            for (size_t k = 0; k < over.pixels.size(); ++k) {
                Rgba& p = over.pixels[k];
                p = {byte(), byte(), byte(), byte()};
                // Pixels come in runs of four: k = 0 to 3 opaque, 4 to 7 mostly clear, 8 to 11 of
                // random alpha, then again.
                const int run = static_cast<int>(k / 4) % 3;
                if (run == 0) p.a = 255;
                if (run == 1 && rng() % 8 != 0) p = {0, 0, 0, 0};
            }
            Canvas32 canvas;
            // One pixel more on each side than the picture, which is placed at (1, 1), so writing
            // past its edges would show.
            canvas.Resize(width + 2, 4);
            std::vector<Rgba> under;
            for (auto& px : canvas.pixels) {
                const Rgba u{byte(), byte(), byte(), 255};
                px = uint32_t{u.r} << 16 | uint32_t{u.g} << 8 | u.b;
                // BlendImage overwrites the canvas, so what lay there before is kept for
                // Reference.
                under.push_back(u);
            }
            BlendImage(canvas, {0, 0, canvas.width, canvas.height}, Premultiply(over), 1, 1, tint);
            for (int y = 0; y < canvas.height; ++y)
                for (int x = 0; x < canvas.width; ++x) {
                    const Rgba before = under[static_cast<size_t>(y) * canvas.width + x];
                    const bool inside = x >= 1 && x <= width && y >= 1 && y <= 2;
                    const Rgba want = inside ? Reference(before, over.At(x - 1, y - 1), tint) : before;
                    EXPECT_TRUE(Same(Unpack(canvas.At(x, y)), want, 2))
                        << "width " << width << " at " << x << "," << y << " tint a " << tint.a;
                }
        }
    }
}

TEST(Compositor, ClipAndCanvasEdgesBoundEveryDrawing) {
    Canvas32 canvas;
    canvas.Resize(8, 8);
    Image red(6, 6);
    for (auto& p : red.pixels) p = {255, 0, 0, 255};
    const ReadyImage ready = Premultiply(red);
    EXPECT_TRUE(ready.opaque);
    // Placed at (-1, -1), the 6 x 6 picture covers 0 to 4 both ways; the clip leaves 2 to 4 of
    // that.
    BlendImage(canvas, {2, 2, 3, 3}, ready, -1, -1, Color{1, 1, 1, 1});
    BlendImage(canvas, {0, 0, 8, 8}, ready, 6, 6, Color{1, 1, 1, 1});  // hangs off the corner
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inClip = x >= 2 && x < 5 && y >= 2 && y < 5;
            const bool corner = x >= 6 && y >= 6;
            EXPECT_EQ(canvas.At(x, y), inClip || corner ? 0xFF0000u : 0u) << x << "," << y;
        }
    // Only the pixels 0 and 1 both ways lie on the canvas, so (1, 1) turns blue and (2, 2) stays
    // red.
    FillOpaque(canvas, {0, 0, 8, 8}, {-4, -4, 6, 6}, Color{0, 0, 1, 1});
    EXPECT_EQ(canvas.At(1, 1), 0x0000FFu);
    EXPECT_EQ(canvas.At(2, 2), 0xFF0000u);
    // Half white over blue: 0 becomes about 128 and 255 stays, in the top row alone.
    BlendRect(canvas, {0, 0, 8, 8}, {0, 0, 8, 1}, Color{1, 1, 1, 0.5f});
    EXPECT_TRUE(Same(Unpack(canvas.At(0, 0)), {128, 128, 255, 255}, 1));
    EXPECT_EQ(canvas.At(0, 3), 0u);
}

// A sprite drawn straight onto the canvas (turned, or upright at a new size) must look like its
// form blended there: the very pixels of the fixed-point form, and within a few levels of the
// floating-point one, for any turn, size, part, mirror, tint and clip (the clip cuts through
// the sprite, and the canvas edge through a sprite hanging off it).
TEST(Compositor, StraightDrawingLooksLikeItsFormBlended) {
    std::mt19937 rng(9);
    Image src(19, 31);
    for (auto& p : src.pixels) {
        const uint8_t a = rng() % 4 == 0 ? 0 : static_cast<uint8_t>(rng() % 2 ? 255 : rng() % 256);
        p = {static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256),
             static_cast<uint8_t>(rng() % 256), a};
    }
    struct Case {
        SourceRect part;
        int w, h;
        float degrees;
        bool flip;
        Color tint;
        PixelRect clip;
        int x, y;
    };
    const Color plain{1, 1, 1, 1}, tinted{1, 0.6f, 0.3f, 0.7f};
    const PixelRect all{0, 0, 90, 90};
    const Case cases[] = {
        {{0, 0, 19, 31}, 19, 31, 30, false, plain, all, 20, 15},
        {{0, 0, 19, 31}, 40, 70, 137, true, plain, all, 5, 2},
        {{0, 0, 19, 31}, 12, 45, 90, false, tinted, all, 30, 20},
        {{0, 0, 19, 31}, 25, 25, 180, true, plain, {10, 30, 25, 17}, 20, 20},
        {{3, 5, 9, 12}, 33, 14, 301, false, tinted, all, 40, 50},
        {{0, 0, 19, 31}, 50, 8, 359, false, plain, {0, 0, 90, 40}, 30, 10},
        {{0, 0, 19, 31}, 30, 60, 45, false, plain, all, 70, -20},  // off the right and top
        // Upright: grown, shrunk, stretched one way, mirrored, cut by the clip and the edges.
        {{0, 0, 19, 31}, 47, 71, 0, false, plain, all, 20, 10},
        {{0, 0, 19, 31}, 11, 13, 0, true, tinted, all, 40, 40},
        {{3, 5, 9, 12}, 60, 7, 0, false, plain, {5, 5, 40, 60}, 10, 30},
        {{0, 0, 19, 31}, 19, 31, 0, true, tinted, all, 3, 3},
        {{0, 0, 19, 31}, 55, 80, 0, true, plain, {0, 20, 70, 70}, -10, 30},  // off the left and bottom
    };
    for (const Case& c : cases) {
        Canvas32 direct, viaForm;
        direct.Resize(90, 90);
        // A ground that varies from pixel to pixel and can be worked out again from the index,
        // which is how the check below tells drawn pixels from untouched ones.
        for (size_t k = 0; k < direct.pixels.size(); ++k)
            direct.pixels[k] = static_cast<uint32_t>(k * 2654435761u) & 0x00FFFFFFu;
        viaForm = direct;
        const Image form = TransformSprite(src, c.part, c.w, c.h, c.degrees, c.flip);
        const FormSampler sampler(src, c.part, c.w, c.h, c.degrees, c.flip);
        ASSERT_EQ(sampler.Width(), form.width);
        ASSERT_EQ(sampler.Height(), form.height);
        // Copied before viaForm is drawn on, so all three canvases start from the same ground.
        Canvas32 fixedForm = viaForm;
        BlendImage(viaForm, c.clip, Premultiply(form), c.x, c.y, c.tint);
        BlendImage(fixedForm, c.clip, MakeForm(sampler), c.x, c.y, c.tint);
        BlendTurned(direct, c.clip, sampler, c.x, c.y, c.tint);
        EXPECT_EQ(direct.pixels, fixedForm.pixels) << "drawn straight, the form's very pixels";
        int differ = 0, changed = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 90; ++x) {
                const Rgba d = Unpack(direct.At(x, y)), f = Unpack(viaForm.At(x, y));
                // The floating-point form may differ by rounding, hence 3 levels here against
                // exact equality above.
                if (!Same(d, f, 3)) ++differ;
                const bool inClip =
                    x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
                if (direct.At(x, y) != (static_cast<uint32_t>((y * 90 + x) * 2654435761u) & 0x00FFFFFFu)) {
                    ++changed;
                    EXPECT_TRUE(inClip) << "drawn outside the clip at " << x << "," << y;
                }
            }
        EXPECT_EQ(differ, 0) << c.w << "x" << c.h << " at " << c.degrees << " degrees";
        // Without this a case that drew nothing in any of the ways would pass.
        EXPECT_GT(changed, 20) << c.w << "x" << c.h << " at " << c.degrees << " degrees: something is drawn";
    }
}

// A sprite drawn straight at a new size and turn every frame (a hint's wobble) prepares its
// texels once: samplers sharing them give the very pixels of samplers made from the picture,
// whatever the size, turn, mirror or part (one hanging off the picture is cut to it).
TEST(Compositor, SamplersSharingPreparedTexelsGiveTheSamePixels) {
    std::mt19937 rng(4);
    Image src(23, 17);
    for (auto& p : src.pixels)
        p = {static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256),
             static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256)};
    for (const SourceRect part :
         {SourceRect{0, 0, 23, 17}, SourceRect{4, 2, 11, 9}, SourceRect{15, 10, 20, 20}}) {
        // Five samplers are made from this one block, each with its own size, turn and mirror. The
        // third part is cut to 8 x 7, as the picture ends at 23 x 17.
        const std::shared_ptr<const TexelBlock> texels = PrepareTexels(src, part);
        ASSERT_NE(texels, nullptr);
        struct Turn {
            int w, h;
            float degrees;
            bool flip;
        };
        for (const Turn t : {Turn{23, 17, 0, false}, Turn{40, 31, 12, false}, Turn{38, 29, 348, true},
                             Turn{9, 30, 90, false}, Turn{61, 44, 205, true}}) {
            const ReadyImage shared = MakeForm(FormSampler(texels, t.w, t.h, t.degrees, t.flip));
            const ReadyImage own = MakeForm(FormSampler(src, part, t.w, t.h, t.degrees, t.flip));
            // Two empty forms would be equal as well, so the comparison needs a form with pixels.
            ASSERT_FALSE(own.Empty());
            EXPECT_EQ(shared.width, own.width);
            EXPECT_EQ(shared.height, own.height);
            EXPECT_EQ(shared.pixels, own.pixels) << t.w << "x" << t.h << " at " << t.degrees;
        }
    }
    EXPECT_EQ(PrepareTexels(src, {30, 30, 5, 5}), nullptr) << "a part wholly off the picture";
    EXPECT_EQ(PrepareTexels(Image{}, {0, 0, 4, 4}), nullptr);
    // The preparation gives null here, and a sampler made from null must yield an empty form.
    EXPECT_TRUE(MakeForm(FormSampler(PrepareTexels(Image{}, {0, 0, 4, 4}), 10, 10, 30, false)).Empty());
}

// A pixel's value depends on its place in the form only: a row sampled in short pieces (as the
// squares of a partial redraw cut it) is the row sampled whole, upright or turned.
TEST(Compositor, RowsSampledInPiecesAreTheWholeRow) {
    std::mt19937 rng(4);
    Image src(29, 21);
    for (auto& p : src.pixels)
        p = {static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256),
             static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng() % 256)};
    struct Case {
        SourceRect part;
        int w, h;
        float degrees;
        bool flip;
    };
    const Case cases[] = {{{0, 0, 29, 21}, 83, 61, 0, false},
                          {{0, 0, 29, 21}, 17, 9, 0, true},
                          {{4, 2, 11, 15}, 64, 40, 0, false},
                          {{0, 0, 29, 21}, 29, 21, 0, false},
                          {{0, 0, 29, 21}, 70, 45, 33, true}};
    for (const Case& c : cases) {
        const FormSampler sampler(src, c.part, c.w, c.h, c.degrees, c.flip);
        std::vector<uint32_t> whole(static_cast<size_t>(sampler.Width())), pieces(whole.size());
        for (int y = 0; y < sampler.Height(); ++y) {
            sampler.Row(y, 0, sampler.Width(), whole.data());
            // Pieces of three, the last one shorter where needed: 83 columns are 27 pieces and one
            // of two. Each lands at its own column, so pieces ends up laid out like whole.
            for (int x = 0; x < sampler.Width(); x += 3)
                sampler.Row(y, x, std::min(x + 3, sampler.Width()), pieces.data() + x);
            ASSERT_EQ(whole, pieces) << c.w << "x" << c.h << " at " << c.degrees << " degrees, row " << y;
        }
    }
}

// Turned rows are sampled several pixels at a time where the processor can: every pixel is the
// one sampled on its own, for turns of every quarter, mirrored or not, shrunk and grown, parts of
// the picture, and rows that start and end anywhere, inside the turned box or beside it.
TEST(Compositor, TurnedRowsSampledWholeArePixelsSampledOneByOne) {
    std::mt19937 rng(7);
    Image src(37, 26);
    for (auto& p : src.pixels)
        p = {static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256),
             static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng() % 256)};
    int compared = 0;
    for (int k = 0; k < 60; ++k) {
        // Every third round takes a part of 14 x 11; its corner is at most (9, 7), so it ends by
        // (23, 18), inside the picture.
        const SourceRect part =
            k % 3 == 0 ? SourceRect{static_cast<int>(rng() % 10), static_cast<int>(rng() % 8), 14, 11}
                       : SourceRect{0, 0, 37, 26};
        const int w = 3 + static_cast<int>(rng() % 90), h = 3 + static_cast<int>(rng() % 90);
        const float degrees = static_cast<float>(rng() % 360);
        const FormSampler sampler(src, part, w, h, degrees, rng() % 2 == 0);
        std::vector<uint32_t> whole(static_cast<size_t>(sampler.Width()));
        uint32_t one = 0;
        for (int y = 0; y < sampler.Height(); ++y) {
            // Cutting up to four pixels from each end makes the runs start and end at differing
            // columns; a form a few pixels wide may have nothing left and is passed by.
            const int from = static_cast<int>(rng() % 5), to = sampler.Width() - static_cast<int>(rng() % 5);
            if (to <= from) continue;
            // Row writes its first pixel where the pointer points, so adding from puts column x at
            // whole[x].
            sampler.Row(y, from, to, whole.data() + from);
            for (int x = from; x < to; ++x) {
                sampler.Row(y, x, x + 1, &one);
                ASSERT_EQ(whole[static_cast<size_t>(x)], one)
                    << w << "x" << h << " at " << degrees << " degrees, pixel " << x << "," << y;
                ++compared;
            }
        }
    }
    // Rows can be skipped above, so the test also asks that enough pixels were compared.
    EXPECT_GT(compared, 100000);
}

// A picture blended over another canvas's pixels (a veil over the kept picture of what lies
// under it) gives exactly what copying those pixels first and blending there gives, from a form
// or sampled straight, tinted or not, translucent or opaque, clipped or not; nothing outside the
// clip changes.
TEST(Compositor, BlendingOverAnotherCanvasIsCopyingItFirst) {
    std::mt19937 rng(11);
    Image src(40, 30);
    for (auto& p : src.pixels)
        p = {static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256),
             static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng() % 256)};
    // Alpha is 255 throughout and red alone varies, for the cases with an opaque picture.
    Image solid(40, 30);
    for (auto& p : solid.pixels) p = {static_cast<uint8_t>(rng() % 256), 90, 30, 255};
    struct Case {
        const Image* picture;
        int w, h, x, y;
        Color tint;
        PixelRect clip;
    };
    const Color plain{1, 1, 1, 1}, faint{1, 0.9f, 0.8f, 0.3f};
    const Case cases[] = {
        {&src, 70, 61, -3, -2, faint, {0, 0, 64, 57}},    {&src, 64, 57, 0, 0, plain, {5, 7, 33, 20}},
        {&src, 100, 90, -20, -11, plain, {0, 0, 64, 57}}, {&solid, 64, 57, 0, 0, faint, {0, 0, 64, 57}},
        {&solid, 66, 60, -1, -1, plain, {9, 0, 17, 57}},
    };
    for (const Case& c : cases) {
        Canvas32 under, canvas;
        under.Resize(64, 57);
        canvas.Resize(64, 57);
        // The two canvases hold different noise, so a pixel blended over the wrong one shows.
        for (uint32_t& p : under.pixels) p = rng() & 0x00FFFFFFu;
        for (uint32_t& p : canvas.pixels) p = rng() & 0x00FFFFFFu;
        const FormSampler sampler(*c.picture, {0, 0, 40, 30}, c.w, c.h, 0, false);
        const ReadyImage form = MakeForm(sampler);
        Canvas32 copied = canvas;
        // Indexes without a bounds check, so each clip in the cases has to lie on the 64 x 57
        // canvas.
        for (int y = c.clip.y; y < c.clip.y + c.clip.h; ++y)
            for (int x = c.clip.x; x < c.clip.x + c.clip.w; ++x)
                copied.pixels[static_cast<size_t>(y) * 64 + x] =
                    under.pixels[static_cast<size_t>(y) * 64 + x];
        Canvas32 expected = copied;
        BlendImage(expected, c.clip, form, c.x, c.y, c.tint);
        // These start from canvas, not from copied: inside the clip the pixels of under must come
        // through the last argument, and outside it canvas must stay as it was.
        Canvas32 fromForm = canvas, straight = canvas;
        BlendImage(fromForm, c.clip, form, c.x, c.y, c.tint, &under);
        BlendTurned(straight, c.clip, sampler, c.x, c.y, c.tint, nullptr, &under);
        EXPECT_EQ(fromForm.pixels, expected.pixels) << c.w << "x" << c.h << " from its form";
        EXPECT_EQ(straight.pixels, expected.pixels) << c.w << "x" << c.h << " sampled straight";
    }
}

TEST(Compositor, TurnedDrawingOfNothingDrawsNothing) {
    Canvas32 canvas;
    canvas.Resize(20, 20);
    Image src(4, 4);
    for (auto& p : src.pixels) p = {255, 255, 255, 255};
    const PixelRect all{0, 0, 20, 20};
    const Color plain{1, 1, 1, 1};
    // In turn: no width, a part off the picture, an empty picture, a tint of alpha 0, and a clip
    // that ends at 3 while the sprite starts at 5.
    BlendTurned(canvas, all, FormSampler(src, {0, 0, 4, 4}, 0, 10, 30, false), 5, 5, plain);
    BlendTurned(canvas, all, FormSampler(src, {6, 6, 4, 4}, 10, 10, 30, false), 5, 5, plain);
    BlendTurned(canvas, all, FormSampler(Image{}, {0, 0, 4, 4}, 10, 10, 30, false), 5, 5, plain);
    BlendTurned(canvas, all, FormSampler(src, {0, 0, 4, 4}, 10, 10, 30, false), 5, 5, Color{1, 1, 1, 0});
    BlendTurned(canvas, {0, 0, 3, 3}, FormSampler(src, {0, 0, 4, 4}, 10, 10, 30, false), 5, 5, plain);
    EXPECT_TRUE(MakeForm(FormSampler(src, {0, 0, 4, 4}, 10, -1, 0, false)).Empty());
    // The top byte is masked out; only colour counts.
    for (uint32_t p : canvas.pixels) EXPECT_EQ(p & 0x00FFFFFFu, 0u);
}

}  // namespace
