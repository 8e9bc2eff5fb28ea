#pragma once
// Our own software compositing: pictures prepared once as premultiplied 32-bit pixels and
// blended onto a 32-bit canvas, clipped to the part of the screen being redrawn. It is several
// times faster than general-purpose blitters for what this game draws (many small sprites,
// mostly fully opaque or fully clear pixels), and it draws the same in a window and headless.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dirty_regions.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/sprite_transform.h"
#include "platform/upright_rows.h"

namespace engine {

// Pixels are 0xAARRGGBB with colour already multiplied by alpha.
struct ReadyImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = false;  // every pixel has full alpha
    // Of a form that is not opaque, by row: the first run of pixels with full alpha, from its
    // first column to the one after its last (from == to: none). A picture with rounded
    // corners or a soft edge still hides whatever lies under its inside.
    std::vector<std::pair<int, int>> solidRuns;
    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    // Whether the image drawn at (x, y) hides every pixel of `area` under it.
    [[nodiscard]] bool Hides(int x, int y, const PixelRect& area) const;
};

[[nodiscard]] ReadyImage Premultiply(const Image& image);

// A drawing surface: 0xXXRRGGBB pixels, rows `width` pixels apart. The top byte means nothing
// (blending leaves coverage there); readers mask it off. Its pixels are its own, or memory it
// is lent (a window's own pixels, which the display then shows without a copy).
struct Canvas32 {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // its own; empty while it draws into lent memory
    void Resize(int w, int h);
    // Draws into `memory` (w x h pixels, rows w apart, kept alive by the lender) instead of pixels
    // of its own, until Resize or the next Lend.
    void Lend(uint32_t* memory, int w, int h);
    [[nodiscard]] bool Lent() const { return lent_ != nullptr; }
    [[nodiscard]] uint32_t* Data() { return lent_ ? lent_ : pixels.data(); }
    [[nodiscard]] const uint32_t* Data() const { return lent_ ? lent_ : pixels.data(); }
    [[nodiscard]] size_t Count() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    [[nodiscard]] uint32_t At(int x, int y) const {
        return Data()[static_cast<size_t>(y) * width + x] & 0x00FFFFFFu;
    }

  private:
    uint32_t* lent_ = nullptr;
};

// Fills `area` (clipped to `clip` and the canvas) with an opaque colour.
void FillOpaque(Canvas32& canvas, const PixelRect& clip, const PixelRect& area, Color colour);
// Blends a colour over `area` with the colour's alpha.
void BlendRect(Canvas32& canvas, const PixelRect& clip, const PixelRect& area, Color colour);
// Blends `image` with its top-left at (x, y), every pixel multiplied by `tint` (white and full
// alpha draw the picture as it is). With `under` (a canvas of the same size), the image's
// pixels go over its pixels instead of the canvas's: what copying them onto the canvas first and
// blending there gives, in one pass (a translucent picture over a kept picture of the screen).
void BlendImage(Canvas32& canvas, const PixelRect& clip, const ReadyImage& image, int x, int y, Color tint,
                const Canvas32* under = nullptr);
// A sprite's form made ready: the sampler's every row.
[[nodiscard]] ReadyImage MakeForm(const FormSampler& sampler);
// Blends the form `sampler` makes, with its top-left at (x, y), straight onto the canvas: the
// very pixels MakeForm and BlendImage give, but only those under the clip and inside the
// turned box are sampled, and no form is built. For sprites whose size or turn changes every
// frame (a flickering bolt), whose forms would be made once and never drawn again, and for
// pictures too large to keep a form of (a background grown to cover a large window). An
// upright form is worked out a texel row at a time (UprightRows), far quicker magnified.
// With `kept` (an upright form's filtered texel rows for the columns on the canvas), those rows
// are used and kept for the next drawing; `under` as for BlendImage.
void BlendTurned(Canvas32& canvas, const PixelRect& clip, const FormSampler& sampler, int x, int y,
                 Color tint, AcrossRows* kept = nullptr, const Canvas32* under = nullptr);

}  // namespace engine
