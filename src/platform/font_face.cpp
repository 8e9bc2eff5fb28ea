/*
 * Reads a TrueType file into memory and turns a line of UTF-8 into a width or into a white image
 * with coverage in alpha. Text passes through Codepoints to code points and through Layout to
 * glyph indices and fractional pen positions. LineWidth stops there, while RenderLine rasterises
 * each glyph at its pen. Both use the same scale and the same Layout, so measuring and drawing
 * agree. impl_ is set only once the font has parsed, and while it is null the queries return zero
 * or an empty image.
 */
#include "platform/font_face.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {

namespace {

// Decodes UTF-8; a byte that does not start a well-formed sequence becomes U+FFFD.
std::vector<int> Codepoints(const std::string& text) {
    std::vector<int> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = s[i];
        // The high bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // stray continuation byte (0x80 to 0xBF) matches no pattern and gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3
        // << 6) | 0x29 gives 0xE9.
        int cp = len == 1 ? static_cast<int>(c) : static_cast<int>(c & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Only the lead byte is given up, so the bytes after it are decoded afresh: E2 41 42
        // yields U+FFFD, 'A', 'B'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace

// info points into data, so data must outlive it and must not be resized after stbtt_InitFont. The
// three metrics are in unscaled font units.
struct FontFace::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

FontFace::FontFace(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (impl->data.empty()) return;
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) return;
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // Moving the pointer leaves the Impl itself where it is, so info's pointer into data stays
    // valid.
    impl_ = std::move(impl);
}

FontFace::~FontFace() = default;

float FontFace::LineSkip(int px) const {
    if (!impl_) return 0;
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px));
    // Descent is negative below the baseline, so subtracting it adds height: (800 + 200 + 90) *
    // 0.02 is 21.8, rounded to 22.
    return std::round((impl_->ascent - impl_->descent + impl_->lineGap) * scale);
}

namespace {
// The glyphs of a line and each one's pen position (advances and kerning, in fractional
// pixels); returns the pen's end.
float Layout(const stbtt_fontinfo* info, float scale, const std::string& utf8, std::vector<int>& glyphs,
             std::vector<float>& pen) {
    const std::vector<int> cps = Codepoints(utf8);
    glyphs.clear();
    glyphs.reserve(cps.size());
    // A code point the font lacks maps to glyph 0, the missing-glyph box, so there is one glyph
    // for each code point.
    for (int cp : cps) glyphs.push_back(stbtt_FindGlyphIndex(info, cp));
    pen.assign(glyphs.size(), 0);
    float x = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        pen[i] = x;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info, glyphs[i], &advance, &bearing);
        x += advance * scale;
        if (i + 1 < glyphs.size()) x += stbtt_GetGlyphKernAdvance(info, glyphs[i], glyphs[i + 1]) * scale;
    }
    return x;
}
}  // namespace

float FontFace::LineWidth(const std::string& utf8, int px) const {
    if (!impl_ || utf8.empty() || px <= 0) return 0;
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px));
    std::vector<int> glyphs;
    std::vector<float> pen;
    return std::ceil(Layout(&impl_->info, scale, utf8, glyphs, pen));
}

Image FontFace::RenderLine(const std::string& utf8, int px) const {
    if (!impl_ || utf8.empty() || px <= 0) return {};
    const stbtt_fontinfo* info = &impl_->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(px));
    // Ascent and descent are rounded up separately to put the baseline on a whole row: 15.2 and
    // -4.3 pixels give baseline 16 and height 21.
    const int baseline = static_cast<int>(std::ceil(impl_->ascent * scale));
    const int height = baseline + static_cast<int>(std::ceil(-impl_->descent * scale));
    std::vector<int> glyphs;
    std::vector<float> pen;
    const float x = Layout(info, scale, utf8, glyphs, pen);
    const int width = std::max(1, static_cast<int>(std::ceil(x)));
    Image img(width, std::max(1, height));
    for (Rgba& p : img.pixels) p = Rgba{255, 255, 255, 0};

    std::vector<unsigned char> coverage;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // The pen is split into whole pixels and a fraction: 12.75 sends 0.75 to the rasteriser
        // and 12 to ox. The box and the bitmap must get the same shift, or their sizes would not
        // match.
        const float shift = pen[i] - std::floor(pen[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(info, glyphs[i], scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // Glyphs without an outline, such as the space, only move the pen.
        if (gw <= 0 || gh <= 0) continue;
        coverage.assign(static_cast<size_t>(gw) * gh, 0);
        stbtt_MakeGlyphBitmapSubpixel(info, coverage.data(), gw, gh, gw, scale, scale, shift, 0, glyphs[i]);
        // y0 counts downwards from the baseline and is negative above it: baseline 16 with y0 -12
        // starts at row 4.
        const int ox = static_cast<int>(std::floor(pen[i])) + x0, oy = baseline + y0;
        for (int gy = 0; gy < gh; ++gy) {
            const int py = oy + gy;
            if (py < 0 || py >= img.height) continue;
            for (int gx = 0; gx < gw; ++gx) {
                const int px2 = ox + gx;
                // A glyph's outline can reach beyond its advance, so pixels outside the image are
                // dropped.
                if (px2 < 0 || px2 >= img.width) continue;
                uint8_t& a = img.At(px2, py).a;
                // Overlapping glyphs (kerned pairs) keep the stronger coverage.
                a = std::max(a, coverage[static_cast<size_t>(gy) * gw + gx]);
            }
        }
    }
    return img;
}

}  // namespace engine
