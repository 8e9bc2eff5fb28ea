// The chart picture in memory, its texts drawn with the game's own font reader and written
// with the game's PNG writer.
#include <algorithm>

#include "platform/font_face.h"
#include "platform/plot_canvas.h"
#include "platform/png_file.h"

namespace engine {

namespace {
constexpr int kTextPixels = 15;
}  // namespace

// The picture stays empty when the constructor gets a width or height of zero or less, which is
// what Ok() reports.
struct PlotCanvas::Impl {
    Image picture;
    FontFace font{TORMALIN_FONT_PATH};
};

PlotCanvas::PlotCanvas(int w, int h) : impl_(std::make_unique<Impl>()) {
    if (w > 0 && h > 0) impl_->picture = Image(w, h);
}

PlotCanvas::~PlotCanvas() = default;

bool PlotCanvas::Ok() const {
    return !impl_->picture.Empty();
}

bool PlotCanvas::HasFont() const {
    return impl_->font.Ok();
}

// Clips the rectangle to the picture: x = -3 with w = 10 paints columns 0 to 6. The colour's alpha
// is ignored and every painted pixel becomes opaque.
void PlotCanvas::Fill(int x, int y, int w, int h, Rgba c) const {
    Image& p = impl_->picture;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, p.width), y1 = std::min(y + h, p.height);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) p.At(px, py) = Rgba{c.r, c.g, c.b, 255};
}

// x and y place the top left corner of the rendered line; pixels outside the picture are skipped
// one by one.
void PlotCanvas::Text(const std::string& text, int x, int y, Rgba c) const {
    if (!Ok() || !HasFont()) return;
    const Image glyphs = impl_->font.RenderLine(text, kTextPixels);
    Image& p = impl_->picture;
    for (int gy = 0; gy < glyphs.height; ++gy) {
        const int py = y + gy;
        if (py < 0 || py >= p.height) continue;
        for (int gx = 0; gx < glyphs.width; ++gx) {
            const int px = x + gx;
            if (px < 0 || px >= p.width) continue;
            // The glyph's coverage, times the colour's own alpha, blends the colour over.
            const int a = glyphs.At(gx, gy).a * c.a / 255;
            if (a == 0) continue;
            Rgba& d = p.At(px, py);
            auto mix = [a](uint8_t from, uint8_t to) {
                // Adding 127 rounds to nearest: from 0 to 1 at a = 128 gives 255 / 255 = 1, where
                // plain division would give 0.
                return static_cast<uint8_t>((to * a + from * (255 - a) + 127) / 255);
            };
            d = Rgba{mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b),
                     static_cast<uint8_t>(a + d.a * (255 - a) / 255)};
        }
    }
}

bool PlotCanvas::SavePng(const std::string& path) const {
    std::string whyNot;
    // The qualifier is needed because the member's name hides the free function. The failure
    // reason is dropped.
    return Ok() && engine::SavePng(impl_->picture, path, whyNot);
}

}  // namespace engine
