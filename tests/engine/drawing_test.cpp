// Software drawing helpers: which parts of the screen a frame must redraw, and sprites made
// ready at their drawn size and angle.
#include <gtest/gtest.h>

#include "platform/dirty_regions.h"
#include "platform/sprite_transform.h"

using namespace engine;

namespace {

constexpr int kW = 480, kH = 800;

DrawItem Box(float x, float y, float w, float h, float angle = 0) {
    DrawItem it;
    it.kind = DrawItem::Kind::Rect;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.angle = angle;
    return it;
}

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
    std::swap(b.items[0], b.items[1]);  // same items, other one on top
    rs = DirtyRegions(a, b, kW, kH);
    ASSERT_FALSE(rs.empty());
    EXPECT_TRUE(Covers(rs, {10, 10, 70, 70}));
}

TEST(DirtyRegions, ScatteredChangesMergeIntoFewRectangles) {
    DrawList a, b;
    for (int i = 0; i < 20; ++i) {
        a.items.push_back(Box(static_cast<float>(i % 5) * 90, static_cast<float>(i / 5) * 180, 10, 10));
        b.items.push_back(Box(static_cast<float>(i % 5) * 90 + 2, static_cast<float>(i / 5) * 180, 10, 10));
    }
    const auto rs = DirtyRegions(a, b, kW, kH);
    EXPECT_LE(rs.size(), 6u);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(Covers(rs, {(i % 5) * 90, (i / 5) * 180, 12, 10})) << "item " << i;
}

TEST(DirtyRegions, TurnedItemBoundsHoldItsCorners) {
    const PixelRect r = ItemBounds(Box(100, 100, 100, 20, 45), kW, kH);
    // A 100 x 20 bar turned 45 degrees about (150, 110) reaches about 42 px each way.
    EXPECT_TRUE(r.x <= 150 - 42 && r.x + r.w >= 150 + 42);
    EXPECT_TRUE(r.y <= 110 - 42 && r.y + r.h >= 110 + 42);
    const PixelRect off = ItemBounds(Box(-500, -500, 10, 10), kW, kH);
    EXPECT_TRUE(off.Empty());
}

Image Quad() {
    // 2 x 2: red, green / blue, white
    Image img(2, 2);
    img.At(0, 0) = {255, 0, 0, 255};
    img.At(1, 0) = {0, 255, 0, 255};
    img.At(0, 1) = {0, 0, 255, 255};
    img.At(1, 1) = {255, 255, 255, 255};
    return img;
}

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

    const Image half = TransformSprite(src, {0, 0, 2, 2}, 4, 2, 180, false);
    ASSERT_EQ(half.width, 4);
    EXPECT_TRUE(Same(half.At(3, 1), src.At(0, 0)));
}

TEST(TransformSprite, TurnedFormGrowsToHoldTheBoxAndLeavesCornersClear) {
    Image src(10, 10);
    for (auto& p : src.pixels) p = {200, 100, 50, 255};
    const Image out = TransformSprite(src, {0, 0, 10, 10}, 10, 10, 45, false);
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
    EXPECT_TRUE(TransformSprite(src, {0, 0, 2, 2}, 0, 5, 0, false).Empty());
    EXPECT_TRUE(TransformSprite(src, {5, 5, 2, 2}, 4, 4, 0, false).Empty());
    EXPECT_TRUE(TransformSprite(Image{}, {0, 0, 2, 2}, 4, 4, 0, false).Empty());
}

}  // namespace
