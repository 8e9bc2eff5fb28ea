#include "platform/compositor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

uint32_t Byte(float v) {
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// x * y / 255, rounded, for 0..255 inputs.
uint32_t Mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// dst * (255 - a) / 255 on all four channels at once, two at a time in 32-bit lanes.
uint32_t Fade(uint32_t dst, uint32_t keep) {
    uint32_t rb = (dst & 0x00FF00FFu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((dst >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

[[gnu::always_inline]] inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (src == 0) return dst;
    return src + Fade(dst, 255 - a);
}

// Scales a premultiplied pixel by a premultiplied tint (each channel 0..255).
[[gnu::always_inline]] inline uint32_t Tint(uint32_t p, uint32_t ta, uint32_t tr, uint32_t tg, uint32_t tb) {
    return Mul255(p >> 24, ta) << 24 | Mul255((p >> 16) & 0xFF, tr) << 16 | Mul255((p >> 8) & 0xFF, tg) << 8 |
           Mul255(p & 0xFF, tb);
}

#if defined(__SSE2__)
// x * y / 255, rounded, on eight 16-bit lanes.
inline __m128i Mul255x8(__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four premultiplied pixels over four canvas pixels: src + dst * (255 - srcA) / 255.
inline __m128i Over4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_srli_epi32(src, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // each pixel's alpha in both 16-bit halves
    const __m128i full = _mm_set1_epi16(255);
    const __m128i keepLo = _mm_sub_epi16(full, _mm_unpacklo_epi32(a, a));
    const __m128i keepHi = _mm_sub_epi16(full, _mm_unpackhi_epi32(a, a));
    const __m128i lo = Mul255x8(_mm_unpacklo_epi8(dst, zero), keepLo);
    const __m128i hi = Mul255x8(_mm_unpackhi_epi8(dst, zero), keepHi);
    return _mm_adds_epu8(src, _mm_packus_epi16(lo, hi));
}

// Four premultiplied pixels scaled by a premultiplied tint held as 16-bit B, G, R, A lanes.
inline __m128i Tint4(__m128i p, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Mul255x8(_mm_unpacklo_epi8(p, zero), tint);
    const __m128i hi = Mul255x8(_mm_unpackhi_epi8(p, zero), tint);
    return _mm_packus_epi16(lo, hi);
}
#endif

// One row: `n` premultiplied pixels over the canvas, optionally tinted.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, bool tinted, uint32_t ta, uint32_t tr, uint32_t tg,
              uint32_t tb) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i tint = _mm_setr_epi16(
        static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta),
        static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta));
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Most of a sprite is fully clear or fully solid: skip or copy those four at once.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xFFFF) continue;
        if (tinted) {
            s = Tint4(s, tint);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Over4(s, d));
    }
#endif
    for (; i < n; ++i) dst[i] = Over(tinted ? Tint(src[i], ta, tr, tg, tb) : src[i], dst[i]);
}

// a + (b - a) * t / 256 on all four channels of two premultiplied pixels, rounded; t is 0..256.
[[gnu::always_inline]] inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t t) {
    const uint32_t u = 256 - t;
    const uint32_t rb = (((a & 0x00FF00FFu) * u + (b & 0x00FF00FFu) * t + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * u + ((b >> 8) & 0x00FF00FFu) * t + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// The part of `area` inside both the clip and the canvas.
PixelRect Visible(const Canvas32& canvas, const PixelRect& clip, const PixelRect& area) {
    const int x0 = std::max({area.x, clip.x, 0}), y0 = std::max({area.y, clip.y, 0});
    const int x1 = std::min({area.x + area.w, clip.x + clip.w, canvas.width});
    const int y1 = std::min({area.y + area.h, clip.y + clip.h, canvas.height});
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

ReadyImage Premultiply(const Image& image) {
    ReadyImage out;
    if (image.Empty()) return out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(image.pixels.size());
    out.opaque = true;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgba& p = image.pixels[i];
        if (p.a != 255) out.opaque = false;
        out.pixels[i] =
            uint32_t{p.a} << 24 | Mul255(p.r, p.a) << 16 | Mul255(p.g, p.a) << 8 | Mul255(p.b, p.a);
    }
    return out;
}

void Canvas32::Resize(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(static_cast<size_t>(width) * height, 0);
}

void FillOpaque(Canvas32& canvas, const PixelRect& clip, const PixelRect& area, Color colour) {
    const PixelRect v = Visible(canvas, clip, area);
    const uint32_t px = Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b);
    for (int y = v.y; y < v.y + v.h; ++y) {
        uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * canvas.width + v.x;
        std::fill(row, row + v.w, px);
    }
}

void BlendRect(Canvas32& canvas, const PixelRect& clip, const PixelRect& area, Color colour) {
    const uint32_t a = Byte(colour.a);
    if (a == 0) return;
    const uint32_t src = a << 24 | Mul255(Byte(colour.r), a) << 16 | Mul255(Byte(colour.g), a) << 8 |
                         Mul255(Byte(colour.b), a);
    const PixelRect v = Visible(canvas, clip, area);
    for (int y = v.y; y < v.y + v.h; ++y) {
        uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * canvas.width + v.x;
        for (int x = 0; x < v.w; ++x) row[x] = Over(src, row[x]);
    }
}

void BlendImage(Canvas32& canvas, const PixelRect& clip, const ReadyImage& image, int x, int y, Color tint) {
    if (image.Empty()) return;
    const PixelRect v = Visible(canvas, clip, {x, y, image.width, image.height});
    if (v.Empty()) return;
    const uint32_t ta = Byte(tint.a);
    if (ta == 0) return;
    const uint32_t tr = Mul255(Byte(tint.r), ta), tg = Mul255(Byte(tint.g), ta),
                   tb = Mul255(Byte(tint.b), ta);
    const bool plain = ta == 255 && tr == 255 && tg == 255 && tb == 255;
    for (int row = v.y; row < v.y + v.h; ++row) {
        uint32_t* dst = canvas.pixels.data() + static_cast<size_t>(row) * canvas.width + v.x;
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(row - y) * image.width + (v.x - x);
        if (plain && image.opaque)
            std::copy(src, src + v.w, dst);
        else
            BlendRow(dst, src, v.w, !plain, ta, tr, tg, tb);
    }
}

void BlendTurned(Canvas32& canvas, const PixelRect& clip, const Image& picture, SourceRect part, int w, int h,
                 float degrees, bool flipX, int x, int y, Color tint) {
    const int px0 = std::max(part.x, 0), py0 = std::max(part.y, 0);
    const int px1 = std::min(part.x + part.w, picture.width), py1 = std::min(part.y + part.h, picture.height);
    part = {px0, py0, px1 - px0, py1 - py0};
    if (picture.Empty() || part.w <= 0 || part.h <= 0 || w <= 0 || h <= 0) return;
    int outW = 0, outH = 0;
    TurnedSize(w, h, degrees, outW, outH);
    const PixelRect v = Visible(canvas, clip, {x, y, outW, outH});
    if (v.Empty()) return;
    const uint32_t ta = Byte(tint.a);
    if (ta == 0) return;
    const uint32_t tr = Mul255(Byte(tint.r), ta), tg = Mul255(Byte(tint.g), ta),
                   tb = Mul255(Byte(tint.b), ta);
    const bool tinted = !(ta == 255 && tr == 255 && tg == 255 && tb == 255);

    // The part premultiplied, with its edge texels repeated one texel out on every side: the
    // filter then needs no clamping, as past the part's edge its edge texels repeat.
    const int tw = part.w + 2, th = part.h + 2;
    std::vector<uint32_t> texels(static_cast<size_t>(tw) * th);
    for (int ty = 0; ty < th; ++ty) {
        const int sy = std::clamp(part.y + ty - 1, part.y, part.y + part.h - 1);
        const Rgba* row = &picture.At(0, sy);
        uint32_t* out = &texels[static_cast<size_t>(ty) * tw];
        for (int tx = 0; tx < tw; ++tx) {
            const Rgba& p = row[std::clamp(part.x + tx - 1, part.x, part.x + part.w - 1)];
            out[tx] = uint32_t{p.a} << 24 | Mul255(p.r, p.a) << 16 | Mul255(p.g, p.a) << 8 | Mul255(p.b, p.a);
        }
    }

    // The same mapping as TransformSprite: from a pixel's centre back into the unturned box
    // (u along its width, v along its height), then into the part.
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float scaleX = part.w / static_cast<float>(w), scaleY = part.h / static_cast<float>(h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Along a row u and v change by (c, -s) a pixel: work out where a row is inside the box
    // (plus a pixel either side for rounding; the test per pixel is exact).
    auto span = [](float start, float step, float limit, float& lo, float& hi) {
        if (std::fabs(step) < 1e-6f) {
            if (start < 0 || start > limit) lo = 1, hi = 0;
            return;
        }
        float a = -start / step, b = (limit - start) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    for (int row = v.y; row < v.y + v.h; ++row) {
        const float dy = static_cast<float>(row - y) + 0.5f - outH * 0.5f;
        const float dx0 = static_cast<float>(v.x - x) + 0.5f - outW * 0.5f;  // at the clip's left
        const float u0 = dx0 * c + dy * s + fw * 0.5f, v0 = -dx0 * s + dy * c + fh * 0.5f;
        float lo = 0, hi = static_cast<float>(v.w - 1);
        span(u0, c, fw, lo, hi);
        span(v0, -s, fh, lo, hi);
        if (lo > hi) continue;
        const int i0 = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int i1 = std::min(v.w - 1, static_cast<int>(std::ceil(hi)) + 1);
        uint32_t* dst = canvas.pixels.data() + static_cast<size_t>(row) * canvas.width + v.x;
        for (int i = i0; i <= i1; ++i) {
            const float di = static_cast<float>(i);
            float u = u0 + di * c;
            const float vv = v0 - di * s;
            if (u < 0 || vv < 0 || u > fw || vv > fh) continue;  // a corner outside the turned box
            if (flipX) u = fw - u;
            // Texel coordinates in the padded part: the filter's left and upper texel and the
            // weights of the right and lower ones in 256ths.
            const float sx = u * scaleX + 0.5f, sy = vv * scaleY + 0.5f;  // + 1 for the pad, - 0.5
            const int ix = std::clamp(static_cast<int>(sx), 0, part.w);
            const int iy = std::clamp(static_cast<int>(sy), 0, part.h);
            const uint32_t wx = static_cast<uint32_t>(std::clamp(sx - ix, 0.0f, 1.0f) * 256.0f + 0.5f);
            const uint32_t wy = static_cast<uint32_t>(std::clamp(sy - iy, 0.0f, 1.0f) * 256.0f + 0.5f);
            const uint32_t* t0 = &texels[static_cast<size_t>(iy) * tw + ix];
            const uint32_t* t1 = t0 + tw;
            uint32_t p = Lerp(Lerp(t0[0], t0[1], wx), Lerp(t1[0], t1[1], wx), wy);
            if (p == 0) continue;
            if (tinted) p = Tint(p, ta, tr, tg, tb);
            dst[i] = Over(p, dst[i]);
        }
    }
}

}  // namespace engine
