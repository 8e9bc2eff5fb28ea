// Upright pictures drawn straight onto the canvas a texel row at a time (the covering background
// of a large window) must be exactly what their forms give, sampled pixel by pixel.
#include <gtest/gtest.h>

#include <random>

#include "platform/compositor.h"
#include "platform/sprite_transform.h"
#include "platform/upright_rows.h"

using namespace engine;

namespace {

Image RandomPicture(int w, int h, bool opaque, unsigned seed) {
    std::mt19937 rng(seed);
    Image img(w, h);
    for (Rgba& p : img.pixels) {
        const auto a = static_cast<uint8_t>(opaque ? 255 : (rng() % 4 == 0 ? 0 : rng() % 256));
        p = {static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256),
             static_cast<uint8_t>(rng() % 256), a};
    }
    return img;
}

// The form as the general sampler gives it, one pixel after another along each row.
ReadyImage PixelByPixel(const FormSampler& sampler) {
    ReadyImage out;
    out.width = sampler.Width();
    out.height = sampler.Height();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    uint32_t solid = 0xFF000000u;
    for (int y = 0; y < out.height; ++y) {
        uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * out.width;
        sampler.Row(y, 0, out.width, row);
        for (int x = 0; x < out.width; ++x) solid &= row[x];
    }
    out.opaque = solid == 0xFF000000u;
    return out;
}

Rgba Unpack(uint32_t p) {
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255};
}

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

bool Inside(const PixelRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

uint32_t Noise(size_t k) {
    return static_cast<uint32_t>(k * 2654435761u) & 0x00FFFFFFu;
}

// Magnified as a covering background is (about three times), stretched to wide and tall
// screens (3 : 1 and 1 : 3 from a 37 x 23 picture), shrunk, one pixel wide or high, a part of
// the picture, mirrored, tinted, translucent; clipped through the middle and hanging off every
// edge of the canvas.
TEST(UprightDrawing, IsItsFormToTheBitAtEverySizeClipAndEdge) {
    const Image opaque = RandomPicture(37, 23, true, 3), clear = RandomPicture(37, 23, false, 4);
    struct Case {
        const char* what;
        const Image* picture;
        SourceRect part;
        int w, h;
        bool flip;
        Color tint;
        PixelRect clip;
        int x, y;
    };
    const Color plain{1, 1, 1, 1}, tinted{1, 0.6f, 0.3f, 0.7f};
    const PixelRect all{0, 0, 160, 120};
    const Case cases[] = {
        {"magnified 2.9 times", &opaque, {0, 0, 37, 23}, 107, 67, false, plain, all, 20, 15},
        {"3 : 1", &opaque, {0, 0, 37, 23}, 150, 50, false, plain, all, 3, 40},
        {"1 : 3", &opaque, {0, 0, 37, 23}, 33, 99, false, plain, all, 60, 9},
        {"shrunk", &opaque, {0, 0, 37, 23}, 13, 9, false, plain, all, 70, 70},
        {"one pixel", &opaque, {0, 0, 37, 23}, 1, 1, false, plain, all, 5, 5},
        {"one column", &opaque, {0, 0, 37, 23}, 1, 61, false, plain, all, 150, 30},
        {"one row", &opaque, {0, 0, 37, 23}, 97, 1, false, plain, all, 30, 110},
        {"a part", &opaque, {5, 3, 11, 7}, 53, 41, false, plain, all, 40, 30},
        {"mirrored", &opaque, {0, 0, 37, 23}, 91, 57, true, plain, all, 30, 20},
        {"tinted", &opaque, {0, 0, 37, 23}, 91, 57, false, tinted, all, 30, 20},
        {"translucent", &clear, {2, 1, 33, 21}, 99, 63, true, plain, all, 30, 20},
        {"translucent, tinted", &clear, {0, 0, 37, 23}, 64, 40, false, tinted, all, 50, 50},
        {"clipped inside", &opaque, {0, 0, 37, 23}, 111, 71, false, plain, {37, 21, 45, 33}, 20, 15},
        {"off the left and top", &opaque, {0, 0, 37, 23}, 203, 131, false, plain, all, -77, -41},
        {"off the right and bottom", &clear, {0, 0, 37, 23}, 203, 131, false, plain, all, 71, 53},
        {"covering the canvas", &opaque, {0, 0, 37, 23}, 333, 211, false, plain, all, -90, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FormSampler sampler(*c.picture, c.part, c.w, c.h, 0, c.flip);
        ASSERT_TRUE(sampler.Upright());
        const ReadyImage reference = PixelByPixel(sampler);
        const ReadyImage form = MakeForm(sampler);
        EXPECT_EQ(form.pixels, reference.pixels) << "the form made a texel row at a time";
        EXPECT_EQ(form.opaque, reference.opaque);
        EXPECT_EQ(sampler.Opaque(), c.picture == &opaque);

        Canvas32 straight;
        straight.Resize(all.w, all.h);
        for (size_t k = 0; k < straight.pixels.size(); ++k) straight.pixels[k] = Noise(k);
        Canvas32 viaForm = straight;
        BlendImage(viaForm, c.clip, reference, c.x, c.y, c.tint);
        BlendTurned(straight, c.clip, sampler, c.x, c.y, c.tint);
        EXPECT_EQ(straight.pixels, viaForm.pixels) << "drawn straight, the form's very pixels";

        // And the form is the picture smoothly scaled (the float reference), not merely
        // consistent with itself; nothing is drawn outside the clip.
        const Image smooth = TransformSprite(*c.picture, c.part, c.w, c.h, 0, c.flip);
        Canvas32 floatForm;
        floatForm.Resize(all.w, all.h);
        for (size_t k = 0; k < floatForm.pixels.size(); ++k) floatForm.pixels[k] = Noise(k);
        BlendImage(floatForm, c.clip, Premultiply(smooth), c.x, c.y, c.tint);
        int differ = 0, changed = 0;
        for (int y = 0; y < all.h; ++y)
            for (int x = 0; x < all.w; ++x) {
                const size_t k = static_cast<size_t>(y) * all.w + x;
                if (!Near(Unpack(straight.At(x, y)), Unpack(floatForm.At(x, y)), 3)) ++differ;
                if (straight.At(x, y) != Noise(k)) {
                    ++changed;
                    EXPECT_TRUE(Inside(c.clip, x, y)) << "drawn outside the clip at " << x << "," << y;
                }
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(changed, 0) << "something is drawn";
    }
}

// Drawn at its own size a picture is its premultiplied self, whatever its width (the row loops
// take eight pixels at a time and finish one by one).
TEST(UprightDrawing, AtItsOwnSizeIsThePicturePremultiplied) {
    for (int w : {1, 7, 8, 9, 16, 29}) {
        const Image picture = RandomPicture(w, 5, false, static_cast<unsigned>(w));
        const ReadyImage form = MakeForm(FormSampler(picture, {0, 0, w, 5}, w, 5, 0, false));
        EXPECT_EQ(form.pixels, Premultiply(picture).pixels) << w << " wide";
    }
}

// Rows asked for in any order (a clip painted after another, from the bottom up) are the same
// rows.
TEST(UprightDrawing, RowsDoNotDependOnTheOrderTheyAreAskedFor) {
    const Image picture = RandomPicture(19, 17, false, 8);
    const FormSampler sampler(picture, {0, 0, 19, 17}, 61, 53, 0, false);
    const ReadyImage reference = PixelByPixel(sampler);
    UprightRows rows(sampler, 5, 44);
    std::vector<uint32_t> row(39);
    for (int y : {52, 0, 1, 30, 29, 29, 31, 3, 2, 52, 51}) {
        rows.Row(y, row.data());
        for (int x = 0; x < 39; ++x)
            ASSERT_EQ(row[static_cast<size_t>(x)], reference.pixels[static_cast<size_t>(y) * 61 + 5 + x])
                << "row " << y << " pixel " << x;
    }
}

// A background under a cascade is redrawn piece by piece frame after frame: the texel rows
// kept from one piece serve the next, and the pixels stay the form's. Rows kept for other
// columns than those drawn are not used.
TEST(UprightDrawing, KeptTexelRowsServeLaterPiecesWithTheSamePixels) {
    const Image picture = RandomPicture(23, 19, true, 12);
    const FormSampler sampler(picture, {0, 0, 23, 19}, 250, 190, 0, false);
    const ReadyImage form = PixelByPixel(sampler);
    const int x = -60, y = -40;  // hanging off the canvas's top left
    Canvas32 viaForm;
    viaForm.Resize(120, 100);
    BlendImage(viaForm, {0, 0, 120, 100}, form, x, y, Color{1, 1, 1, 1});
    AcrossRows kept(sampler, 60, 180), narrow(sampler, 70, 100);
    Canvas32 pieces;
    pieces.Resize(120, 100);
    for (const PixelRect& piece :
         {PixelRect{0, 0, 120, 30}, PixelRect{10, 20, 40, 50}, PixelRect{60, 60, 60, 40},
          PixelRect{0, 30, 120, 70}, PixelRect{0, 0, 120, 100}})
        BlendTurned(pieces, piece, sampler, x, y, Color{1, 1, 1, 1}, &kept);
    EXPECT_EQ(pieces.pixels, viaForm.pixels);
    EXPECT_GT(kept.Bytes(), 0u);
    Canvas32 wrong;
    wrong.Resize(120, 100);
    BlendTurned(wrong, {0, 0, 120, 100}, sampler, x, y, Color{1, 1, 1, 1}, &narrow);
    EXPECT_EQ(wrong.pixels, viaForm.pixels);
    EXPECT_EQ(narrow.Bytes(), 0u) << "rows for other columns were used";
}

// A picture drawn at its own width (the map's strip at the scale it was painted for), as it is
// or stretched down, keeps no rows of its own: each filtered row is a run of the texel row, and
// the pixels stay the form's, also for columns cut by the canvas's left edge.
TEST(UprightDrawing, APictureAtItsOwnWidthKeepsNoRowsBesideItsTexels) {
    const Image picture = RandomPicture(40, 30, true, 21);
    struct Case {
        int h, x;
    };
    for (const Case c : {Case{30, 0}, Case{30, -13}, Case{75, -7}, Case{12, 5}}) {
        const FormSampler sampler(picture, {0, 0, 40, 30}, 40, c.h, 0, false);
        const ReadyImage form = PixelByPixel(sampler);
        Canvas32 viaForm, viaRows;
        viaForm.Resize(45, 80);
        viaRows.Resize(45, 80);
        BlendImage(viaForm, {0, 0, 45, 80}, form, c.x, 2, Color{1, 1, 1, 1});
        const int from = std::max(0, -c.x), to = std::min(40, 45 - c.x);
        AcrossRows kept(sampler, from, to);
        for (const PixelRect& piece :
             {PixelRect{0, 0, 45, 40}, PixelRect{3, 30, 20, 50}, PixelRect{0, 0, 45, 80}})
            BlendTurned(viaRows, piece, sampler, c.x, 2, Color{1, 1, 1, 1}, &kept);
        EXPECT_EQ(viaRows.pixels, viaForm.pixels) << c.h << " rows at " << c.x;
        EXPECT_EQ(kept.Bytes(), 0u) << c.h << " rows at " << c.x;
    }
}

}  // namespace
