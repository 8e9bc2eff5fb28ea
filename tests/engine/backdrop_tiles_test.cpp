// The backdrop's squares: a square taken from the canvas gives back exactly its pixels, also
// where it hangs over the canvas's right and bottom edges, and only inside the clip asked for.
#include <gtest/gtest.h>

#include "platform/backdrop_tiles.h"

using namespace engine;

namespace {

Canvas32 Numbered(int w, int h, uint32_t salt) {
    Canvas32 c;
    c.width = w;
    c.height = h;
    c.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < c.pixels.size(); ++i) c.pixels[i] = static_cast<uint32_t>(i) * 2654435761u ^ salt;
    return c;
}

TEST(BackdropTiles, SquaresGiveBackTheirPixelsInsideTheClip) {
    // 70 x 45: the last column of squares is 6 pixels wide, the last row 13 high.
    const int w = 70, h = 45;
    const Canvas32 scenery = Numbered(w, h, 0);
    BackdropTiles tiles;
    tiles.Reset(w, h);
    ASSERT_EQ(tiles.Columns(), 3);
    ASSERT_EQ(tiles.Rows(), 2);
    EXPECT_EQ(tiles.Bytes(), 0u) << "nothing is written before a square is taken";
    struct Case {
        int col, row;
        PixelRect clip;
    };
    const Case cases[] = {
        {0, 0, {0, 0, w, h}},     // a whole square
        {2, 0, {0, 0, w, h}},     // over the right edge
        {1, 1, {0, 0, w, h}},     // over the bottom edge
        {2, 1, {0, 0, w, h}},     // over both
        {1, 0, {40, 5, 10, 50}},  // a part of it only
        {0, 1, {-5, 40, 8, 3}},   // a clip off the canvas's left
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(tiles.Has(c.col, c.row));
        tiles.Take(scenery, c.col, c.row);
        ASSERT_TRUE(tiles.Has(c.col, c.row));
        Canvas32 out = Numbered(w, h, 0x5A5A5A5Au);
        const Canvas32 before = out;
        tiles.Put(out, c.col, c.row, c.clip);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= c.col * 32 && x < c.col * 32 + 32 && y >= c.row * 32 &&
                                    y < c.row * 32 + 32 && x >= c.clip.x && x < c.clip.x + c.clip.w &&
                                    y >= c.clip.y && y < c.clip.y + c.clip.h;
                const size_t i = static_cast<size_t>(y) * w + x;
                ASSERT_EQ(out.pixels[i], inside ? scenery.pixels[i] : before.pixels[i])
                    << "square " << c.col << "," << c.row << " pixel " << x << "," << y;
            }
    }
    EXPECT_EQ(tiles.Bytes(), size_t{6} * 32 * 32 * 4);
}

TEST(BackdropTiles, ASquareIsTakenAtItsSecondRedrawAndForgottenWhereItsItemsChange) {
    BackdropTiles tiles;
    tiles.Reset(100, 100);
    EXPECT_FALSE(tiles.RedrawnBefore(1, 1)) << "the first redraw";
    EXPECT_TRUE(tiles.RedrawnBefore(1, 1)) << "the second";
    const Canvas32 scenery = Numbered(100, 100, 7);
    tiles.Take(scenery, 1, 1);
    tiles.Take(scenery, 2, 1);
    tiles.Forget({40, 40, 1, 1});  // inside square (1, 1) only
    EXPECT_FALSE(tiles.Has(1, 1));
    EXPECT_TRUE(tiles.Has(2, 1));
    EXPECT_TRUE(tiles.RedrawnBefore(1, 1)) << "a forgotten square is taken at its next redraw";
    EXPECT_EQ(tiles.Bytes(), size_t{2} * 32 * 32 * 4) << "its page is still written";
    tiles.Reset(100, 100);
    EXPECT_FALSE(tiles.Has(2, 1));
    EXPECT_EQ(tiles.Bytes(), 0u);
}

}  // namespace
