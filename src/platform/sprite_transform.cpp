#include "platform/sprite_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/cpu_features.h"

namespace engine {

namespace {

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

// A source pixel with its colour weighted by its alpha, so that blending a transparent
// neighbour in does not darken an edge. Past the part's edge its edge pixels repeat, so an
// opaque picture stays opaque to its border at any size.
Premul Texel(const Image& img, const SourceRect& part, int x, int y) {
    x = std::clamp(x, part.x, part.x + part.w - 1);
    y = std::clamp(y, part.y, part.y + part.h - 1);
    const Rgba& p = img.At(x, y);
    const float a = p.a / 255.0f;
    return {p.r * a, p.g * a, p.b * a, a};
}

// Bilinear sampling of the part's premultiplied texels (`texels`, part.w x part.h) at a
// position in picture pixels; past the part's edge its edge texels repeat.
Rgba Sample(const std::vector<Premul>& texels, const SourceRect& part, float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const int cx0 = std::clamp(x0, part.x, part.x + part.w - 1) - part.x,
              cx1 = std::clamp(x0 + 1, part.x, part.x + part.w - 1) - part.x;
    const size_t row0 = static_cast<size_t>(std::clamp(y0, part.y, part.y + part.h - 1) - part.y) * part.w,
                 row1 =
                     static_cast<size_t>(std::clamp(y0 + 1, part.y, part.y + part.h - 1) - part.y) * part.w;
    const Premul c[4] = {texels[row0 + cx0], texels[row0 + cx1], texels[row1 + cx0], texels[row1 + cx1]};
    const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    Premul s;
    for (int i = 0; i < 4; ++i) {
        s.r += c[i].r * w[i];
        s.g += c[i].g * w[i];
        s.b += c[i].b * w[i];
        s.a += c[i].a * w[i];
    }
    if (s.a <= 1.0f / 512.0f) return {0, 0, 0, 0};
    auto channel = [&](float v) { return static_cast<uint8_t>(std::clamp(v / s.a, 0.0f, 255.0f) + 0.5f); };
    return {channel(s.r), channel(s.g), channel(s.b),
            static_cast<uint8_t>(std::clamp(s.a, 0.0f, 1.0f) * 255 + 0.5f)};
}

// Sample() for the whole unturned box, with the same arithmetic in the same order (so the
// same pixels), but each source column's position and weight worked out once per picture
// and each source row's premultiplied texels once per row pair instead of four times a pixel.
void ScaleUnturned(const Image& img, const SourceRect& part, int w, int h, bool flipX, Image& out) {
    const float scaleX = part.w / static_cast<float>(w), scaleY = part.h / static_cast<float>(h);
    struct Column {
        int x0 = 0, x1 = 0;  // indices into a row of the part
        float tx = 0;
    };
    std::vector<Column> columns(static_cast<size_t>(w));
    for (int ox = 0; ox < w; ++ox) {
        const float dx = ox + 0.5f - w * 0.5f;
        float u = dx + w * 0.5f;
        if (flipX) u = w - u;
        const float x = part.x + u * scaleX - 0.5f;
        const float fx = std::floor(x);
        const int ix = static_cast<int>(fx);
        columns[static_cast<size_t>(ox)] = {std::clamp(ix, part.x, part.x + part.w - 1) - part.x,
                                            std::clamp(ix + 1, part.x, part.x + part.w - 1) - part.x, x - fx};
    }
    std::vector<Premul> rowA(static_cast<size_t>(part.w)), rowB(static_cast<size_t>(part.w));
    int haveA = -1, haveB = -1;
    auto fill = [&](std::vector<Premul>& row, int y) {
        for (int x = 0; x < part.w; ++x) row[static_cast<size_t>(x)] = Texel(img, part, part.x + x, y);
    };
    for (int oy = 0; oy < h; ++oy) {
        const float dy = oy + 0.5f - h * 0.5f;
        const float v = dy + h * 0.5f;
        const float y = part.y + v * scaleY - 0.5f;
        const float fy = std::floor(y);
        const int y0 = static_cast<int>(fy);
        const float ty = y - fy;
        const int r0 = std::clamp(y0, part.y, part.y + part.h - 1),
                  r1 = std::clamp(y0 + 1, part.y, part.y + part.h - 1);
        if (haveA != r0) {
            if (haveB == r0) {
                std::swap(rowA, rowB);
                std::swap(haveA, haveB);
            } else {
                fill(rowA, r0);
                haveA = r0;
            }
        }
        if (haveB != r1) {
            fill(rowB, r1);
            haveB = r1;
        }
        Rgba* dst = &out.At(0, oy);
        for (int ox = 0; ox < w; ++ox) {
            const Column& col = columns[static_cast<size_t>(ox)];
            const float tx = col.tx;
            const Premul c[4] = {rowA[static_cast<size_t>(col.x0)], rowA[static_cast<size_t>(col.x1)],
                                 rowB[static_cast<size_t>(col.x0)], rowB[static_cast<size_t>(col.x1)]};
            const float wt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            Premul s;
            for (int i = 0; i < 4; ++i) {
                s.r += c[i].r * wt[i];
                s.g += c[i].g * wt[i];
                s.b += c[i].b * wt[i];
                s.a += c[i].a * wt[i];
            }
            if (s.a <= 1.0f / 512.0f) {
                dst[ox] = {0, 0, 0, 0};
                continue;
            }
            auto channel = [&](float value) {
                return static_cast<uint8_t>(std::clamp(value / s.a, 0.0f, 255.0f) + 0.5f);
            };
            dst[ox] = {channel(s.r), channel(s.g), channel(s.b),
                       static_cast<uint8_t>(std::clamp(s.a, 0.0f, 1.0f) * 255 + 0.5f)};
        }
    }
}

}  // namespace

void TurnedSize(int w, int h, float degrees, int& outW, int& outH) {
    outW = w;
    outH = h;
    if (degrees == 0) return;
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    if (std::fabs(s) > 1e-6f || c < 0) {
        outW = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-3f));
        outH = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-3f));
    }
}

Image TransformSprite(const Image& picture, SourceRect part, int w, int h, float degrees, bool flipX) {
    // Only the part of `part` that lies on the picture can be drawn.
    const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
    const int x1 = std::min(part.x + part.w, picture.width), y1 = std::min(part.y + part.h, picture.height);
    part = {x0, y0, x1 - x0, y1 - y0};
    if (picture.Empty() || part.w <= 0 || part.h <= 0 || w <= 0 || h <= 0) return {};

    if (degrees == 0) {
        Image out(w, h);
        if (w == part.w && h == part.h) {
            // Drawn at its own size: every pixel as it is (a clear one as clear black), mirrored
            // when asked, exactly what sampling at the pixel centres gives.
            for (int y = 0; y < h; ++y) {
                const Rgba* src = &picture.At(part.x, part.y + y);
                Rgba* dst = &out.At(0, y);
                for (int x = 0; x < w; ++x) {
                    const Rgba p = src[flipX ? w - 1 - x : x];
                    dst[x] = p.a == 0 ? Rgba{0, 0, 0, 0} : p;
                }
            }
        } else {
            ScaleUnturned(picture, part, w, h, flipX, out);
        }
        return out;
    }
    // Every source texel is looked at four times or more: premultiply the part once.
    std::vector<Premul> texels(static_cast<size_t>(part.w) * part.h);
    for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x)
            texels[static_cast<size_t>(y) * part.w + x] = Texel(picture, part, part.x + x, part.y + y);
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    int outW = 0, outH = 0;
    TurnedSize(w, h, degrees, outW, outH);
    Image out(outW, outH);
    const float scaleX = part.w / static_cast<float>(w), scaleY = part.h / static_cast<float>(h);
    for (int oy = 0; oy < outH; ++oy) {
        for (int ox = 0; ox < outW; ++ox) {
            // Back from the screen pixel's centre to the unturned box, then to the picture.
            const float dx = ox + 0.5f - outW * 0.5f, dy = oy + 0.5f - outH * 0.5f;
            float u = dx * c + dy * s + w * 0.5f;
            const float v = -dx * s + dy * c + h * 0.5f;
            if (u < 0 || v < 0 || u > w || v > h) continue;  // a corner outside the turned box
            if (flipX) u = w - u;
            out.At(ox, oy) = Sample(texels, part, part.x + u * scaleX - 0.5f, part.y + v * scaleY - 0.5f);
        }
    }
    return out;
}

namespace {
uint32_t PremultipliedTexel(const Rgba& p) {
    auto mul = [](uint32_t x, uint32_t y) {
        const uint32_t t = x * y + 128;
        return (t + (t >> 8)) >> 8;
    };
    return uint32_t{p.a} << 24 | mul(p.r, p.a) << 16 | mul(p.g, p.a) << 8 | mul(p.b, p.a);
}

#if TORMALIN_HAS_AVX2_PATHS
// Each 16-bit channel of four pixels in each half times its pixel's alpha / 255, rounded as
// PremultipliedTexel does; the alpha channel is multiplied by 255, which gives it back.
[[gnu::target("avx2")]] inline __m256i Premultiply16(__m256i x) {
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF);
    a = _mm256_blend_epi16(a, _mm256_set1_epi16(255), 0x88);
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// PremultipliedTexel eight pixels at a time, the same to the bit; gives how many it did and
// ANDs every texel into `solid`.
[[gnu::target("avx2")]] int PremultiplyRowAvx2(const Rgba* in, uint32_t* out, int n, uint32_t& solid) {
    const __m256i zero = _mm256_setzero_si256();
    // r, g, b, a bytes to 0xAARRGGBB, that is b, g, r, a in memory.
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3,
                                           6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    __m256i all = _mm256_set1_epi32(-1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i lo = Premultiply16(_mm256_unpacklo_epi8(p, zero));
        const __m256i hi = Premultiply16(_mm256_unpackhi_epi8(p, zero));
        const __m256i texels = _mm256_shuffle_epi8(_mm256_packus_epi16(lo, hi), order);
        all = _mm256_and_si256(all, texels);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), texels);
    }
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), all);
    for (uint32_t lane : lanes) solid &= lane;
    return i;
}
#endif

// `n` pixels premultiplied into `out`; gives every texel ANDed together (its top byte is 0xFF
// when all of them are opaque).
uint32_t PremultiplyRow(const Rgba* in, uint32_t* out, int n) {
    uint32_t solid = 0xFF000000u;
    int i = 0;
#if TORMALIN_HAS_AVX2_PATHS
    if (CpuHasAvx2()) i = PremultiplyRowAvx2(in, out, n, solid);
#endif
    for (; i < n; ++i) {
        out[i] = PremultipliedTexel(in[i]);
        solid &= out[i];
    }
    return solid;
}

}  // namespace

std::shared_ptr<const TexelBlock> PrepareTexels(const Image& picture, SourceRect part) {
    const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
    const int x1 = std::min(part.x + part.w, picture.width), y1 = std::min(part.y + part.h, picture.height);
    part = {x0, y0, x1 - x0, y1 - y0};
    if (picture.Empty() || part.w <= 0 || part.h <= 0) return nullptr;
    auto block = std::make_shared<TexelBlock>();
    block->partW = part.w;
    block->partH = part.h;
    const int tw = block->tw = part.w + 2;
    std::vector<uint32_t>& texels = block->texels;
    texels.resize(static_cast<size_t>(tw) * (part.h + 2));
    uint32_t solid = 0xFF000000u;
    for (int ty = 1; ty <= part.h; ++ty) {
        uint32_t* out = &texels[static_cast<size_t>(ty) * tw];
        solid &= PremultiplyRow(&picture.At(part.x, part.y + ty - 1), out + 1, part.w);
        out[0] = out[1];
        out[part.w + 1] = out[part.w];
    }
    // The pad rows repeat the part's first and last rows.
    std::copy_n(&texels[static_cast<size_t>(tw)], tw, texels.begin());
    std::copy_n(&texels[static_cast<size_t>(part.h) * tw], tw,
                texels.begin() + static_cast<long>(part.h + 1) * tw);
    block->opaque = solid == 0xFF000000u;
    return block;
}

FormSampler::FormSampler(const Image& picture, SourceRect part, int w, int h, float degrees, bool flipX)
    : FormSampler(w > 0 && h > 0 ? PrepareTexels(picture, part) : nullptr, w, h, degrees, flipX) {}

FormSampler::FormSampler(std::shared_ptr<const TexelBlock> texels, int w, int h, float degrees, bool flipX)
    : block_(std::move(texels)), w_(w), h_(h), flipX_(flipX) {
    if (!block_ || w <= 0 || h <= 0) {
        block_.reset();
        return;
    }
    TurnedSize(w, h, degrees, outW_, outH_);
    texels_ = block_->texels.data();
    partW_ = block_->partW;
    partH_ = block_->partH;
    tw_ = block_->tw;
    if (degrees != 0) {
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        c_ = std::cos(rad);
        s_ = std::sin(rad);
    }
    scaleX_ = partW_ / static_cast<float>(w);
    scaleY_ = partH_ / static_cast<float>(h);
}

FormSampler::RowStart FormSampler::StartOf(int row) const {
    // Back from each pixel's centre to the unturned box (u along its width, v along its height),
    // then to the padded part (+ 1 for the pad, - 0.5 from the texel centres). All of it is
    // linear along the row, so it is worked out in 16.16 fixed point from the row's start: a
    // pixel's value depends on its place only, never on where a piece of row begins.
    constexpr double kOne = 65536.0;
    const double fw = w_, fh = h_;
    const double dy = row + 0.5 - outH_ * 0.5, dx0 = 0.5 - outW_ * 0.5;  // dx of pixel 0
    const double u0 = dx0 * c_ + dy * s_ + fw * 0.5, v0 = dy * c_ - dx0 * s_ + fh * 0.5;
    const double sx0 = (flipX_ ? fw - u0 : u0) * scaleX_ + 0.5, sxd = (flipX_ ? -c_ : c_) * scaleX_;
    return {std::llround(u0 * kOne),
            std::llround(c_ * kOne),
            std::llround(v0 * kOne),
            std::llround(-s_ * kOne),
            std::llround(sx0 * kOne),
            std::llround(sxd * kOne),
            std::llround((v0 * scaleY_ + 0.5) * kOne),
            std::llround(-s_ * scaleY_ * kOne)};
}

#if TORMALIN_HAS_AVX2_PATHS
namespace {
// LerpTexels on the 16-bit channels of four pixels in each 128-bit half, each pixel with its own
// weight (in every channel): a * (256 - t) + b * t + 128 stays below 65536, so the 16-bit lanes
// hold it exactly and give LerpTexels's very result.
[[gnu::target("avx2")]] inline __m256i LerpEach16(__m256i a, __m256i b, __m256i t) {
    const __m256i u = _mm256_sub_epi16(_mm256_set1_epi16(256), t);
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, u), _mm256_mullo_epi16(b, t)),
                                         _mm256_set1_epi16(128));
    return _mm256_srli_epi16(sum, 8);
}

// The eight places of pixels `start` .. `start` + 7 of a row, in 32-bit lanes.
[[gnu::target("avx2")]] inline __m256i Lanes(int64_t start, int64_t step) {
    alignas(32) int32_t places[8];
    for (int k = 0; k < 8; ++k) places[k] = static_cast<int32_t>(start + k * step);
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(places));
}

// Pixels of a turned form's row, eight at a time, the same to the bit as FormSampler::Row's
// plain loop: the places (u, v across the box, sx, sy in the padded part, from the first pixel,
// with their steps) are whole numbers stepped exactly, and fit in 32 bits (the caller checks).
// The four texels around each place are blended across and then down; pixels outside the
// turned box are clear. Gives how many pixels it did.
[[gnu::target("avx2")]] int TurnedRowAvx2(const int64_t start[4], const int64_t step[4], int32_t uMax,
                                          int32_t vMax, int32_t partW, int32_t partH, const uint32_t* texels,
                                          int32_t tw, uint32_t* out, int n) {
    __m256i u = Lanes(start[0], step[0]), v = Lanes(start[1], step[1]);
    __m256i sx = Lanes(start[2], step[2]), sy = Lanes(start[3], step[3]);
    const __m256i uStep = _mm256_set1_epi32(static_cast<int32_t>(step[0] * 8)),
                  vStep = _mm256_set1_epi32(static_cast<int32_t>(step[1] * 8)),
                  sxStep = _mm256_set1_epi32(static_cast<int32_t>(step[2] * 8)),
                  syStep = _mm256_set1_epi32(static_cast<int32_t>(step[3] * 8));
    const __m256i zero = _mm256_setzero_si256(), minusOne = _mm256_set1_epi32(-1);
    const __m256i uLimit = _mm256_set1_epi32(uMax), vLimit = _mm256_set1_epi32(vMax);
    const __m256i wLimit = _mm256_set1_epi32(partW), hLimit = _mm256_set1_epi32(partH);
    const __m256i low = _mm256_set1_epi32(0xFFFF), half = _mm256_set1_epi32(128), row = _mm256_set1_epi32(tw);
    const int* base = reinterpret_cast<const int*>(texels);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Inside the box: 0 <= u <= uMax and 0 <= v <= vMax.
        const __m256i outside =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpgt_epi32(zero, u), _mm256_cmpgt_epi32(zero, v)),
                            _mm256_or_si256(_mm256_cmpgt_epi32(u, uLimit), _mm256_cmpgt_epi32(v, vLimit)));
        if (_mm256_movemask_epi8(outside) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), zero);
        } else {
            const __m256i cx = _mm256_max_epi32(sx, zero), cy = _mm256_max_epi32(sy, zero);
            const __m256i ix = _mm256_min_epi32(_mm256_srli_epi32(cx, 16), wLimit);
            const __m256i iy = _mm256_min_epi32(_mm256_srli_epi32(cy, 16), hLimit);
            __m256i wx = _mm256_srli_epi32(_mm256_add_epi32(_mm256_and_si256(cx, low), half), 8);
            __m256i wy = _mm256_srli_epi32(_mm256_add_epi32(_mm256_and_si256(cy, low), half), 8);
            wx = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
            wy = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
            const __m256i at0 = _mm256_add_epi32(_mm256_mullo_epi32(iy, row), ix);
            const __m256i at1 = _mm256_add_epi32(at0, row);
            // Lanes outside the box read texel 0 (always there) and are cleared below.
            const __m256i in = _mm256_xor_si256(outside, minusOne);
            const __m256i i0 = _mm256_and_si256(at0, in), i1 = _mm256_and_si256(at1, in);
            const __m256i t00 = _mm256_i32gather_epi32(base, i0, 4),
                          t01 = _mm256_i32gather_epi32(base + 1, i0, 4);
            const __m256i t10 = _mm256_i32gather_epi32(base, i1, 4),
                          t11 = _mm256_i32gather_epi32(base + 1, i1, 4);
            const __m256i wxLo = _mm256_unpacklo_epi32(wx, wx), wxHi = _mm256_unpackhi_epi32(wx, wx);
            const __m256i wyLo = _mm256_unpacklo_epi32(wy, wy), wyHi = _mm256_unpackhi_epi32(wy, wy);
            const __m256i topLo =
                LerpEach16(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi8(t01, zero), wxLo);
            const __m256i topHi =
                LerpEach16(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi8(t01, zero), wxHi);
            const __m256i botLo =
                LerpEach16(_mm256_unpacklo_epi8(t10, zero), _mm256_unpacklo_epi8(t11, zero), wxLo);
            const __m256i botHi =
                LerpEach16(_mm256_unpackhi_epi8(t10, zero), _mm256_unpackhi_epi8(t11, zero), wxHi);
            const __m256i pixels =
                _mm256_packus_epi16(LerpEach16(topLo, botLo, wyLo), LerpEach16(topHi, botHi, wyHi));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(pixels, in));
        }
        u = _mm256_add_epi32(u, uStep);
        v = _mm256_add_epi32(v, vStep);
        sx = _mm256_add_epi32(sx, sxStep);
        sy = _mm256_add_epi32(sy, syStep);
    }
    return i;
}
}  // namespace
#endif

void FormSampler::Row(int row, int from, int to, uint32_t* out) const {
    const RowStart at = StartOf(row);
    const int64_t uStep = at.uStep, vStep = at.vStep, sxStep = at.sxStep, syStep = at.syStep;
    const int64_t uMax = static_cast<int64_t>(w_) << 16, vMax = static_cast<int64_t>(h_) << 16;
    int64_t u = at.u + from * uStep, v = at.v + from * vStep;
    int64_t sx = at.sx + from * sxStep, sy = at.sy + from * syStep;
#if TORMALIN_HAS_AVX2_PATHS
    // Eight at a time where every place along the row fits in 32 bits (any sprite of a sane size).
    auto fits = [&](int64_t start, int64_t step) {
        constexpr int64_t kLimit = int64_t{1} << 30;
        const int64_t last = start + static_cast<int64_t>(to - from) * step;
        return std::abs(start) < kLimit && std::abs(last) < kLimit && std::abs(step) * 8 < kLimit;
    };
    if (to - from >= 8 && CpuHasAvx2() && fits(u, uStep) && fits(v, vStep) && fits(sx, sxStep) &&
        fits(sy, syStep) && uMax < (int64_t{1} << 30) && vMax < (int64_t{1} << 30)) {
        const int64_t start[4] = {u, v, sx, sy}, step[4] = {uStep, vStep, sxStep, syStep};
        const int done = TurnedRowAvx2(start, step, static_cast<int32_t>(uMax), static_cast<int32_t>(vMax),
                                       partW_, partH_, texels_, tw_, out, to - from);
        from += done;
        out += done;
        u += done * uStep;
        v += done * vStep;
        sx += done * sxStep;
        sy += done * syStep;
    }
#endif
    for (int ox = from; ox < to; ++ox, u += uStep, v += vStep, sx += sxStep, sy += syStep) {
        if (u < 0 || v < 0 || u > uMax || v > vMax) {  // a corner outside the turned box
            *out++ = 0;
            continue;
        }
        const int64_t cx = std::max<int64_t>(sx, 0), cy = std::max<int64_t>(sy, 0);
        const int ix = static_cast<int>(std::min<int64_t>(cx >> 16, partW_)),
                  iy = static_cast<int>(std::min<int64_t>(cy >> 16, partH_));
        const uint32_t wx = static_cast<uint32_t>(((cx & 0xFFFF) + 128) >> 8),
                       wy = static_cast<uint32_t>(((cy & 0xFFFF) + 128) >> 8);
        const uint32_t* t0 = texels_ + static_cast<size_t>(iy) * tw_ + ix;
        const uint32_t* t1 = t0 + tw_;
        *out++ = LerpTexels(LerpTexels(t0[0], t0[1], wx), LerpTexels(t1[0], t1[1], wx), wy);
    }
}

void FormSampler::Span(int row, int& from, int& to) const {
    if (s_ == 0 && c_ > 0) return;  // upright: the box fills the form
    const float fw = static_cast<float>(w_), fh = static_cast<float>(h_);
    const float dy = static_cast<float>(row) + 0.5f - outH_ * 0.5f;
    // u and v are linear along the row: u = uRow + dx c, v = vRow - dx s.
    float lo = -1e9f, hi = 1e9f;
    auto keep = [&](float start, float step, float limit) {
        if (std::fabs(step) < 1e-6f) {
            if (start < 0 || start > limit) lo = 1, hi = 0;
            return;
        }
        float a = -start / step, b = (limit - start) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    keep(dy * s_ + fw * 0.5f, c_, fw);
    keep(dy * c_ + fh * 0.5f, -s_, fh);
    if (lo > hi) {
        to = from;
        return;
    }
    // dx = ox + 0.5 - outW / 2
    const float base = 0.5f - outW_ * 0.5f;
    from = std::max(from, static_cast<int>(std::floor(lo - base)) - 1);
    to = std::max(from, std::min(to, static_cast<int>(std::ceil(hi - base)) + 2));
}

}  // namespace engine
