#include "platform/compositor.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time where the processor can (x86-64 builds choose at run time).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define TORMALIN_AVX2 1
#include <immintrin.h>
#else
#define TORMALIN_AVX2 0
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

#if TORMALIN_AVX2
// The same blend eight pixels at a time, for processors that have AVX2 (chosen when the game
// runs). Each 128-bit half goes through the very steps of the four-pixel version, so the
// pixels are the same to the bit.
[[gnu::target("avx2")]] inline __m256i Mul255x16(__m256i x, __m256i y) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

[[gnu::target("avx2")]] int BlendRowAvx2(uint32_t* dst, const uint32_t* src, const uint32_t* under, int n,
                                         bool tinted, uint32_t ta, uint32_t tr, uint32_t tg, uint32_t tb) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i tint = _mm256_setr_epi16(
        static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta),
        static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta),
        static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta),
        static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta));
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, zero)) == -1) {
            if (under != dst)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i)));
            continue;
        }
        if (tinted) {
            const __m256i lo = Mul255x16(_mm256_unpacklo_epi8(s, zero), tint);
            const __m256i hi = Mul255x16(_mm256_unpackhi_epi8(s, zero), tint);
            s = _mm256_packus_epi16(lo, hi);
        } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaBits), alphaBits)) ==
                   -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        __m256i a = _mm256_srli_epi32(s, 24);
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i keepLo = _mm256_sub_epi16(full, _mm256_unpacklo_epi32(a, a));
        const __m256i keepHi = _mm256_sub_epi16(full, _mm256_unpackhi_epi32(a, a));
        const __m256i lo = Mul255x16(_mm256_unpacklo_epi8(d, zero), keepLo);
        const __m256i hi = Mul255x16(_mm256_unpackhi_epi8(d, zero), keepHi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi)));
    }
    return i;
}

bool HaveAvx2() {
    __builtin_cpu_init();  // this may run before the run-time library's own start-up
    return __builtin_cpu_supports("avx2");
}
const bool g_haveAvx2 = HaveAvx2();
#endif

// One row: `n` premultiplied pixels over the canvas, optionally tinted. With `under` (not the
// canvas's row), they go over its pixels instead and the results are the canvas's: the same as
// copying them onto the canvas first, in one pass.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, bool tinted, uint32_t ta, uint32_t tr, uint32_t tg,
              uint32_t tb, const uint32_t* under = nullptr) {
    if (!under) under = dst;
    int i = 0;
#if TORMALIN_AVX2
    if (g_haveAvx2 && n >= 8) i = BlendRowAvx2(dst, src, under, n, tinted, ta, tr, tg, tb);
#endif
#if defined(__SSE2__)
    const __m128i tint = _mm_setr_epi16(
        static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta),
        static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta));
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Most of a sprite is fully clear or fully solid: skip or copy those four at once.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xFFFF) {
            if (under != dst)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i)));
            continue;
        }
        if (tinted) {
            s = Tint4(s, tint);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Over4(s, d));
    }
#endif
    for (; i < n; ++i) dst[i] = Over(tinted ? Tint(src[i], ta, tr, tg, tb) : src[i], under[i]);
}

// The row of `under` (a canvas of the same size, or null) where `dst` lies on the canvas.
const uint32_t* UnderRow(const Canvas32& canvas, const Canvas32* under, const uint32_t* dst) {
    return under ? under->Data() + (dst - canvas.Data()) : nullptr;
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
    lent_ = nullptr;
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(static_cast<size_t>(width) * height, 0);
}

void Canvas32::Lend(uint32_t* memory, int w, int h) {
    lent_ = memory;
    width = memory ? std::max(0, w) : 0;
    height = memory ? std::max(0, h) : 0;
    std::vector<uint32_t>().swap(pixels);
}

void FillOpaque(Canvas32& canvas, const PixelRect& clip, const PixelRect& area, Color colour) {
    const PixelRect v = Visible(canvas, clip, area);
    const uint32_t px = Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b);
    for (int y = v.y; y < v.y + v.h; ++y) {
        uint32_t* row = canvas.Data() + static_cast<size_t>(y) * canvas.width + v.x;
        std::fill(row, row + v.w, px);
    }
}

void BlendRect(Canvas32& canvas, const PixelRect& clip, const PixelRect& area, Color colour) {
    const uint32_t a = Byte(colour.a);
    if (a == 0) return;
    const uint32_t src = a << 24 | Mul255(Byte(colour.r), a) << 16 | Mul255(Byte(colour.g), a) << 8 |
                         Mul255(Byte(colour.b), a);
    const PixelRect v = Visible(canvas, clip, area);
    if (v.Empty()) return;
    // A row of the colour blended as a picture's row is: several pixels at a time, the same
    // arithmetic as one at a time.
    const std::vector<uint32_t> colourRow(static_cast<size_t>(v.w), src);
    for (int y = v.y; y < v.y + v.h; ++y) {
        uint32_t* row = canvas.Data() + static_cast<size_t>(y) * canvas.width + v.x;
        BlendRow(row, colourRow.data(), v.w, false, 255, 255, 255, 255);
    }
}

void BlendImage(Canvas32& canvas, const PixelRect& clip, const ReadyImage& image, int x, int y, Color tint,
                const Canvas32* under) {
    if (image.Empty()) return;
    const PixelRect v = Visible(canvas, clip, {x, y, image.width, image.height});
    if (v.Empty()) return;
    const uint32_t ta = Byte(tint.a);
    if (ta == 0) return;
    const uint32_t tr = Mul255(Byte(tint.r), ta), tg = Mul255(Byte(tint.g), ta),
                   tb = Mul255(Byte(tint.b), ta);
    const bool plain = ta == 255 && tr == 255 && tg == 255 && tb == 255;
    for (int row = v.y; row < v.y + v.h; ++row) {
        uint32_t* dst = canvas.Data() + static_cast<size_t>(row) * canvas.width + v.x;
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(row - y) * image.width + (v.x - x);
        if (plain && image.opaque)
            std::copy(src, src + v.w, dst);
        else
            BlendRow(dst, src, v.w, !plain, ta, tr, tg, tb, UnderRow(canvas, under, dst));
    }
}

ReadyImage MakeForm(const FormSampler& sampler) {
    ReadyImage out;
    if (sampler.Empty()) return out;
    out.width = sampler.Width();
    out.height = sampler.Height();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    if (sampler.Upright()) {
        UprightRows rows(sampler, 0, out.width);
        for (int y = 0; y < out.height; ++y)
            rows.Row(y, out.pixels.data() + static_cast<size_t>(y) * out.width);
    } else {
        for (int y = 0; y < out.height; ++y)
            sampler.Row(y, 0, out.width, out.pixels.data() + static_cast<size_t>(y) * out.width);
    }
    // Opaque texels give opaque pixels upright (a turned form's corners are clear); otherwise a
    // clear texel may still be out of reach.
    out.opaque = sampler.Opaque() && sampler.Upright();
    if (!out.opaque) {
        uint32_t solid = 0xFF000000u;
        for (const uint32_t p : out.pixels) solid &= p;
        out.opaque = solid == 0xFF000000u;
    }
    if (!out.opaque) {
        out.solidRuns.resize(static_cast<size_t>(out.height));
        for (int y = 0; y < out.height; ++y) {
            const uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * out.width;
            int from = 0;
            while (from < out.width && row[from] < 0xFF000000u) ++from;
            int to = from;
            while (to < out.width && row[to] >= 0xFF000000u) ++to;
            out.solidRuns[static_cast<size_t>(y)] = {from, to};
        }
    }
    return out;
}

bool ReadyImage::Hides(int x, int y, const PixelRect& area) const {
    if (area.Empty() || area.x < x || area.y < y || area.x + area.w > x + width ||
        area.y + area.h > y + height)
        return false;
    if (opaque) return true;
    if (solidRuns.size() != static_cast<size_t>(height)) return false;
    for (int row = area.y; row < area.y + area.h; ++row) {
        const auto [from, to] = solidRuns[static_cast<size_t>(row - y)];
        if (area.x - x < from || area.x + area.w - x > to) return false;
    }
    return true;
}

void BlendTurned(Canvas32& canvas, const PixelRect& clip, const FormSampler& sampler, int x, int y,
                 Color tint, AcrossRows* kept, const Canvas32* under) {
    if (sampler.Empty()) return;
    const PixelRect v = Visible(canvas, clip, {x, y, sampler.Width(), sampler.Height()});
    if (v.Empty()) return;
    const uint32_t ta = Byte(tint.a);
    if (ta == 0) return;
    const uint32_t tr = Mul255(Byte(tint.r), ta), tg = Mul255(Byte(tint.g), ta),
                   tb = Mul255(Byte(tint.b), ta);
    const bool plain = ta == 255 && tr == 255 && tg == 255 && tb == 255;
    if (sampler.Upright()) {
        // Texel rows filtered across once for the rows they share; an opaque picture drawn
        // as it is goes straight into the canvas's rows.
        if (kept && (kept->From() > v.x - x || kept->To() < v.x + v.w - x))
            kept = nullptr;  // not these columns
        UprightRows rows(sampler, v.x - x, v.x + v.w - x, kept);
        const bool copy = plain && sampler.Opaque();
        std::vector<uint32_t> row(copy ? 0 : static_cast<size_t>(v.w));
        for (int cy = v.y; cy < v.y + v.h; ++cy) {
            uint32_t* dst = canvas.Data() + static_cast<size_t>(cy) * canvas.width + v.x;
            if (copy) {
                rows.Row(cy - y, dst);
            } else {
                rows.Row(cy - y, row.data());
                BlendRow(dst, row.data(), v.w, !plain, ta, tr, tg, tb, UnderRow(canvas, under, dst));
            }
        }
        return;
    }
    std::vector<uint32_t> row(static_cast<size_t>(v.w));
    for (int cy = v.y; cy < v.y + v.h; ++cy) {
        // The form's pixels under this row of the clip, as BlendImage would blend them.
        int from = v.x - x, to = v.x + v.w - x;
        sampler.Span(cy - y, from, to);
        if (to <= from) continue;
        sampler.Row(cy - y, from, to, row.data());
        uint32_t* dst = canvas.Data() + static_cast<size_t>(cy) * canvas.width + x + from;
        BlendRow(dst, row.data(), to - from, !plain, ta, tr, tg, tb, UnderRow(canvas, under, dst));
    }
}

}  // namespace engine
