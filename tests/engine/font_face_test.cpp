// Text drawn from the font file: what a line looks like, how it grows, and what happens with
// a missing font or broken text.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/font_face.h"

using namespace engine;

namespace {

// Columns that hold any ink, counted from the left.
int InkedColumns(const Image& img) {
    int n = 0;
    for (int x = 0; x < img.width; ++x)
        for (int y = 0; y < img.height; ++y)
            if (img.At(x, y).a > 0) {
                ++n;
                break;
            }
    return n;
}

const FontFace& Font() {
    static const FontFace face(TORMALIN_FONT_PATH);
    return face;
}

TEST(FontFace, LineIsWhiteInkOnClearAndGrowsWithItsText) {
    ASSERT_TRUE(Font().Ok()) << TORMALIN_FONT_PATH;
    const Image one = Font().RenderLine("Level 1", 24);
    const Image two = Font().RenderLine("Level 12", 24);
    ASSERT_FALSE(one.Empty());
    EXPECT_EQ(one.height, two.height);  // every line of a size is as tall
    EXPECT_GT(two.width, one.width);
    EXPECT_GT(InkedColumns(one), one.width / 2);
    int full = 0;
    for (const Rgba& p : one.pixels) {
        EXPECT_EQ(p.r, 255);
        EXPECT_EQ(p.g, 255);
        EXPECT_EQ(p.b, 255);
        full += p.a == 255;
    }
    EXPECT_GT(full, 20);  // the strokes of a bold face are solid, not only grey edges
    // Twice the size is about twice as tall and as wide.
    const Image big = Font().RenderLine("Level 1", 48);
    EXPECT_NEAR(big.height, 2 * one.height, 2);
    EXPECT_NEAR(big.width, 2 * one.width, 4);
    EXPECT_GT(Font().LineSkip(24), one.height * 0.9f);
    // The width used to break lines is the width drawn.
    EXPECT_EQ(Font().LineWidth("Level 12", 24), static_cast<float>(two.width));
}

TEST(FontFace, BadTextAndSizesNeverFail) {
    ASSERT_TRUE(Font().Ok());
    EXPECT_TRUE(Font().RenderLine("", 20).Empty());
    EXPECT_TRUE(Font().RenderLine("abc", 0).Empty());
    // Truncated and stray continuation bytes show a replacement mark instead of being skipped.
    const Image broken = Font().RenderLine(std::string("a\xC3") + "b\x80\xF0\x9F", 20);
    EXPECT_GT(broken.width, Font().RenderLine("ab", 20).width);
    // Two-, three- and four-byte characters are decoded as one character each.
    const Image times = Font().RenderLine("3\xC3\x97", 20);  // "3×"
    EXPECT_LT(times.width, Font().RenderLine("3\xEF\xBF\xBD\xEF\xBF\xBD", 20).width);
}

TEST(FontFace, MissingOrBrokenFileGivesAnEmptyFace) {
    const FontFace missing("/nonexistent/font.ttf");
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(missing.RenderLine("text", 20).Empty());
    EXPECT_EQ(missing.LineSkip(20), 0);
    const std::string path = testing::TempDir() + "/not-a-font.ttf";
    std::ofstream(path) << "this is not a font file at all";
    const FontFace broken(path);
    EXPECT_FALSE(broken.Ok());
}

}  // namespace
