// Pictures painted for a large screen: more pixels, the same picture. Their world size and
// pivot stay, their shapes stay where they are, and their edges are as sharp as at the
// designed size instead of stretched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "platform/sprite_transform.h"

namespace {

// A pixel's colour times its alpha, and its alpha, 0..255.
struct Premultiplied {
    double r = 0, g = 0, b = 0, a = 0;
};
Premultiplied At(const engine::Image& img, int x, int y) {
    const engine::Rgba p = img.At(x, y);
    const double k = p.a / 255.0;
    return {p.r * k, p.g * k, p.b * k, static_cast<double>(p.a)};
}

// The mean difference per channel between `small` and `large` shrunk by an integer `factor`,
// each block of large pixels averaged (so the comparison is of areas, as the eye sees them).
double MeanDifferenceAfterShrinking(const engine::Image& small, const engine::Image& large, int factor) {
    double total = 0;
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            Premultiplied sum;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Premultiplied q = At(large, x * factor + dx, y * factor + dy);
                    sum.r += q.r;
                    sum.g += q.g;
                    sum.b += q.b;
                    sum.a += q.a;
                }
            }
            const double n = factor * factor;
            const Premultiplied p = At(small, x, y);
            total += std::fabs(sum.r / n - p.r) + std::fabs(sum.g / n - p.g) + std::fabs(sum.b / n - p.b) +
                     std::fabs(sum.a / n - p.a);
        }
    }
    return total / (4.0 * small.width * small.height);
}

// How much the picture changes from one pixel to the next (premultiplied channels, squared,
// across and down), per pixel: a sharp edge is one large step, a stretched one several small
// steps whose squares add up to less.
double StepEnergy(const engine::Image& img) {
    double total = 0;
    auto step = [](const Premultiplied& p, const Premultiplied& q) {
        const double dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
        return dr * dr + dg * dg + db * db + da * da;
    };
    for (int y = 0; y + 1 < img.height; ++y)
        for (int x = 0; x + 1 < img.width; ++x) {
            const Premultiplied p = At(img, x, y);
            total += step(p, At(img, x + 1, y)) + step(p, At(img, x, y + 1));
        }
    return total / (static_cast<double>(img.width) * img.height);
}

// A scale that is not a whole number (quarter steps) still gives whole pixel sizes.
TEST(ArtAtScale, EveryPictureKeepsItsWorldSizeAndPivot) {
    constexpr float kScale = 1.25f;
    for (const std::string& name : art::AllNames()) {
        SCOPED_TRACE(name);
        const engine::SpriteImage designed = art::Draw(name);
        const engine::SpriteImage s = art::Draw(name, kScale);
        EXPECT_EQ(s.image.width, std::lround(designed.image.width * kScale));
        EXPECT_EQ(s.image.height, std::lround(designed.image.height * kScale));
        EXPECT_FLOAT_EQ(s.scale, kScale);
        EXPECT_FLOAT_EQ(s.image.width / s.pixelsPerUnit, designed.image.width / designed.pixelsPerUnit);
        EXPECT_FLOAT_EQ(s.image.height / s.pixelsPerUnit, designed.image.height / designed.pixelsPerUnit);
        EXPECT_FLOAT_EQ(s.pivotX, designed.pivotX);
        EXPECT_FLOAT_EQ(s.pivotY, designed.pivotY);
    }
}

// Every painter, including those that work pixel by pixel, paints the whole picture at the
// larger scale with its shapes in the same places: shrunk back, it is the designed picture
// but for the finer sampling of its edges.
TEST(ArtAtScale, ShrunkBackEveryPictureIsTheDesignedOne) {
    for (const std::string& name : art::AllNames()) {
        SCOPED_TRACE(name);
        const engine::SpriteImage designed = art::Draw(name);
        const engine::SpriteImage large = art::Draw(name, 2.0f);
        ASSERT_EQ(large.image.width, designed.image.width * 2);
        ASSERT_EQ(large.image.height, designed.image.height * 2);
        EXPECT_LT(MeanDifferenceAfterShrinking(designed.image, large.image, 2), 4.0);
    }
}

// A picture painted at twice its size keeps its edges one pixel wide; the designed picture
// stretched to that size (as the screen used to show it) spreads each over two.
TEST(ArtAtScale, PaintedLargerIsSharperThanStretched) {
    for (const char* name :
         {"jewel/0", "jewel/2", "jewel/5", "jewel/6", "cell/0", "ui/button", "ui/button_small", "map/button",
          "ui/star_gold", "ui/icon_pause", "char/player1/head"}) {
        SCOPED_TRACE(name);
        const engine::SpriteImage designed = art::Draw(name);
        const engine::SpriteImage painted = art::Draw(name, 2.0f);
        const engine::Image stretched =
            engine::TransformSprite(designed.image, {0, 0, designed.image.width, designed.image.height},
                                    painted.image.width, painted.image.height, 0, false);
        const double sharp = StepEnergy(painted.image), soft = StepEnergy(stretched);
        EXPECT_GT(sharp, 1.5 * soft) << "painted " << sharp << ", stretched " << soft;
    }
}

}  // namespace
