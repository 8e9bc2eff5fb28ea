#include "platform/upright_rows.h"

#include <algorithm>
#include <utility>

#include "platform/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Eight pixels at a time where the processor can.
#if TORMALIN_HAS_AVX2_PATHS
// LerpTexels on the 16-bit channels of four pixels in each 128-bit half: a * (256 - t) +
// b * t + 128 stays below 65536, so 16-bit lanes hold it exactly and the result is the same
// to the bit.
[[gnu::target("avx2")]] inline __m256i Lerp16(__m256i a, __m256i b, __m256i t) {
    const __m256i u = _mm256_sub_epi16(_mm256_set1_epi16(256), t);
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, u), _mm256_mullo_epi16(b, t)),
                                         _mm256_set1_epi16(128));
    return _mm256_srli_epi16(sum, 8);
}

// Eight pixels of each of two rows blended with one weight; gives how many pixels it did.
[[gnu::target("avx2")]] int DownAvx2(const uint32_t* upper, const uint32_t* lower, uint32_t weight,
                                     uint32_t* out, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t = _mm256_set1_epi16(static_cast<short>(weight));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i));
        const __m256i lo = Lerp16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), t);
        const __m256i hi = Lerp16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), t);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Eight columns of a texel row at a time, blended with each column's own weight (held in both
// 16-bit halves, so unpacking the weights pairs each with its pixel's four channels as
// unpacking the pixels does). A magnified picture's eight columns take their texels from at
// most eight neighbours (the columns' places run one way, so the first and last column bound
// them): those are loaded at once and shuffled into place, which is several times quicker than
// gathering each column's two texels; other columns gather them. `tw` texels from `texels` may
// be read.
[[gnu::target("avx2")]] int AcrossAvx2(const uint32_t* texels, int tw, const int32_t* index,
                                       const uint32_t* weights, uint32_t* out, int n) {
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
    const int* base = reinterpret_cast<const int*>(texels);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + i));
        const int lo = std::min(index[i], index[i + 7]), hi = std::max(index[i], index[i + 7]);
        __m256i a, b;
        if (hi + 1 - lo <= 7 && lo + 8 <= tw) {
            const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + lo));
            const __m256i from = _mm256_sub_epi32(at, _mm256_set1_epi32(lo));
            a = _mm256_permutevar8x32_epi32(near, from);
            b = _mm256_permutevar8x32_epi32(near, _mm256_add_epi32(from, one));
        } else {
            a = _mm256_i32gather_epi32(base, at, 4);
            b = _mm256_i32gather_epi32(base + 1, at, 4);
        }
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i));
        const __m256i lo16 =
            Lerp16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), _mm256_unpacklo_epi32(w, w));
        const __m256i hi16 =
            Lerp16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), _mm256_unpackhi_epi32(w, w));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo16, hi16));
    }
    return i;
}
#endif

// Two rows blended with one weight, all of them.
void Down(const uint32_t* upper, const uint32_t* lower, uint32_t weight, uint32_t* out, int n) {
    int i = 0;
#if TORMALIN_HAS_AVX2_PATHS
    if (CpuHasAvx2()) i = DownAvx2(upper, lower, weight, out, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i u = _mm_set1_epi16(static_cast<short>(256 - weight));
    const __m128i half = _mm_set1_epi16(128);
    auto lerp = [&](__m128i a, __m128i b) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, u), _mm_mullo_epi16(b, t)), half), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
        const __m128i lo = lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) out[i] = LerpTexels(upper[i], lower[i], weight);
}

}  // namespace

AcrossRows::AcrossRows(const FormSampler& sampler, int from, int to)
    : block_(sampler.block_), from_(from), count_(std::max(0, to - from)) {
    const auto n = static_cast<size_t>(count_);
    index_.resize(n);
    weights_.resize(n);
    // The columns' places are those of every row (an upright form's do not move down it).
    const FormSampler::RowStart at = sampler.StartOf(0);
    for (int i = 0; i < count_; ++i) {
        const int64_t cx = std::max<int64_t>(at.sx + (from + i) * at.sxStep, 0);
        const auto k = static_cast<size_t>(i);
        index_[k] = static_cast<int32_t>(std::min<int64_t>(cx >> 16, sampler.partW_));
        const auto w = static_cast<uint32_t>(((cx & 0xFFFF) + 128) >> 8);
        weights_[k] = w | w << 16;
    }
    // Drawn at the picture's own size across, on whole texels: each filtered row is a run of
    // the texel row itself (a weight of 0 gives the left texel to the bit).
    sameTexels_ = count_ > 0;
    for (int i = 0; i < count_ && sameTexels_; ++i) {
        const auto k = static_cast<size_t>(i);
        sameTexels_ = weights_[k] == 0 && index_[k] == index_[0] + i;
    }
}

void AcrossRows::Filter(int texelRow, uint32_t* out) const {
    const uint32_t* texels = block_->texels.data() + static_cast<size_t>(texelRow) * block_->tw;
    int i = 0;
#if TORMALIN_HAS_AVX2_PATHS
    if (CpuHasAvx2()) i = AcrossAvx2(texels, block_->tw, index_.data(), weights_.data(), out, count_);
#endif
    for (; i < count_; ++i) {
        const auto k = static_cast<size_t>(i);
        const uint32_t* t = texels + index_[k];
        out[i] = LerpTexels(t[0], t[1], weights_[k] & 0xFFFF);
    }
}

const uint32_t* AcrossRows::Kept(int texelRow) {
    if (sameTexels_) return block_->texels.data() + static_cast<size_t>(texelRow) * block_->tw + index_[0];
    if (kept_.empty()) kept_.resize(static_cast<size_t>(block_->partH) + 2);
    std::vector<uint32_t>& row = kept_[static_cast<size_t>(texelRow)];
    if (row.empty()) {
        row.resize(static_cast<size_t>(count_));
        Filter(texelRow, row.data());
        keptBytes_ += row.capacity() * sizeof(uint32_t);
    }
    return row.data();
}

UprightRows::UprightRows(const FormSampler& sampler, int from, int to, AcrossRows* kept)
    : sampler_(sampler), count_(std::max(0, to - from)), kept_(kept) {
    if (kept_) {
        keptOffset_ = from - kept_->From();
        return;
    }
    own_.emplace(sampler, from, to);
    upper_.resize(static_cast<size_t>(count_));
    lower_.resize(static_cast<size_t>(count_));
}

void UprightRows::Row(int row, uint32_t* out) {
    const int64_t cy = std::max<int64_t>(sampler_.StartOf(row).sy, 0);
    const int top = static_cast<int>(std::min<int64_t>(cy >> 16, sampler_.partH_));
    const auto weight = static_cast<uint32_t>(((cy & 0xFFFF) + 128) >> 8);
    if (kept_) {
        Down(kept_->Kept(top) + keptOffset_, kept_->Kept(top + 1) + keptOffset_, weight, out, count_);
        return;
    }
    if (upperRow_ != top) {
        if (lowerRow_ == top) {  // one texel row further down: the lower row becomes the upper
            std::swap(upper_, lower_);
            std::swap(upperRow_, lowerRow_);
        } else {
            own_->Filter(top, upper_.data());
            upperRow_ = top;
        }
    }
    if (lowerRow_ != top + 1) {
        own_->Filter(top + 1, lower_.data());
        lowerRow_ = top + 1;
    }
    Down(upper_.data(), lower_.data(), weight, out, count_);
}

}  // namespace engine
