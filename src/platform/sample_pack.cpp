#include "platform/sample_pack.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// A block: the Rice parameters of its two sides, the length in bits of each side's codes,
// then the left side's codes and the right side's. With the lengths known, the two sides are
// read side by side (two independent chains of bit positions, which the processor runs at
// once) and a block nobody hears is passed over without reading it.
constexpr int kParameterBits = 5;  // the Rice parameter of a side's block, 0..18
constexpr int kMaxParameter = 18;
constexpr int kLengthBits = 16;  // a side's codes take at most 1024 * 43 bits
constexpr int kHeaderBits = 2 * kParameterBits + 2 * kLengthBits;
// A quotient this long is written as that many ones and the folded difference in raw bits.
constexpr uint32_t kEscapeAt = 24;
constexpr int kRawBits = 18;  // a folded difference of two-sample prediction fits in it
// Zero bytes after the codes, so a code is always read with one eight-byte load.
constexpr size_t kPadBytes = 8;

// Differences from the two-sample prediction, folded to unsigned (0, -1, 1, -2, ... ->
// 0, 1, 2, 3, ...).
uint32_t Fold(int32_t v) {
    return v >= 0 ? static_cast<uint32_t>(v) * 2 : static_cast<uint32_t>(-v) * 2 - 1;
}
int32_t Unfold(uint32_t u) {
    return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1)));
}
int32_t Predict(const int32_t* x, size_t n) {
    if (n == 0) return 0;
    if (n == 1) return x[-1];
    return 2 * x[-1] - x[-2];
}

// Bits go out lowest first; whole 32-bit words are written at once, byte by byte from the
// lowest, so the stream is the same on every machine.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    // Up to 32 bits; `value` has none set above them.
    void Put(uint32_t value, int bits) {
        acc_ |= static_cast<uint64_t>(value) << used_;
        used_ += bits;
        if (used_ >= 32) {
            const auto word = static_cast<uint32_t>(acc_);
            out_.push_back(static_cast<uint8_t>(word));
            out_.push_back(static_cast<uint8_t>(word >> 8));
            out_.push_back(static_cast<uint8_t>(word >> 16));
            out_.push_back(static_cast<uint8_t>(word >> 24));
            acc_ >>= 32;
            used_ -= 32;
        }
    }
    void Flush() {
        for (; used_ > 0; used_ -= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
        }
        acc_ = 0;
        used_ = 0;
    }

  private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int used_ = 0;
};

constexpr uint32_t kEscapeBits = kEscapeAt + 1 + kRawBits;
// The search for a block's parameter stops once 1 + k bits a code cannot beat the best.
static_assert(kEscapeBits >= 1 + kMaxParameter);

// Bits the folded differences take with parameter k (a block's codes stay far below 2^32).
uint64_t CodeBits(const std::vector<uint32_t>& folded, int k) {
    const size_t n = folded.size();
    const uint32_t add = 1 + static_cast<uint32_t>(k);
    uint32_t bits = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Four codes at a time: the folded differences are below 2^31, so the signed compare holds.
    const __m128i shift = _mm_cvtsi32_si128(k);
    const __m128i escapeAt = _mm_set1_epi32(static_cast<int>(kEscapeAt));
    const __m128i plus = _mm_set1_epi32(static_cast<int>(add));
    const __m128i escape = _mm_set1_epi32(static_cast<int>(kEscapeBits));
    __m128i sum = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i q =
            _mm_srl_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(folded.data() + i)), shift);
        const __m128i coded = _mm_cmplt_epi32(q, escapeAt);
        sum = _mm_add_epi32(
            sum, _mm_or_si128(_mm_and_si128(coded, _mm_add_epi32(q, plus)), _mm_andnot_si128(coded, escape)));
    }
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sum);
    bits = lanes[0] + lanes[1] + lanes[2] + lanes[3];
#endif
    for (; i < n; ++i) {
        const uint32_t q = folded[i] >> k;
        bits += q < kEscapeAt ? q + add : kEscapeBits;
    }
    return bits;
}

void PutCodes(BitWriter& out, const std::vector<uint32_t>& folded, int k) {
    for (uint32_t u : folded) {
        const uint32_t q = u >> k;
        if (q < kEscapeAt) {
            // The run of ones, then the zero and the k low bits in one go.
            out.Put((1u << q) - 1, static_cast<int>(q));
            out.Put((u & ((1u << k) - 1)) << 1, k + 1);
        } else {
            out.Put((1u << kEscapeAt) - 1, static_cast<int>(kEscapeAt));
            out.Put(u << 1, kRawBits + 1);
        }
    }
}

// The 57 or more bits from `bit` on, lowest first (the stream is little-endian).
[[gnu::always_inline]] inline uint64_t Peek(const uint8_t* data, size_t bit) {
    uint64_t word = 0;
    std::memcpy(&word, data + bit / 8, sizeof word);
    return word >> (bit % 8);
}

// One Rice code at `bit`: a run of ones (the quotient), a zero and k bits; or, after
// kEscapeAt ones, the folded difference in kRawBits. Worked out without a branch, so the
// only wait is on the bit position. Every code fits in the 57 bits one load gives.
[[gnu::always_inline]] inline uint32_t ReadCode(const uint8_t* data, size_t& bit, int k) {
    const uint64_t w = Peek(data, bit);
    // A run is at most kEscapeAt ones; the bit set past the 57 read bounds a damaged one.
    const auto q = static_cast<uint32_t>(__builtin_ctzll(~w | (uint64_t{1} << 56)));
    const bool escape = q >= kEscapeAt;
    const int bits = escape ? kRawBits : k;
    const uint32_t high = escape ? 0 : q << k;
    const auto low = static_cast<uint32_t>((w >> (q + 1)) & ((uint64_t{1} << bits) - 1));
    bit += q + 1 + static_cast<uint32_t>(bits);
    return high | low;
}

struct BlockHeader {
    int left = 0, right = 0;  // parameters
    size_t leftBits = 0, rightBits = 0;
};

BlockHeader ReadHeader(const uint8_t* data, size_t bit) {
    const uint64_t w = Peek(data, bit);
    BlockHeader h;
    h.left = static_cast<int>(w & 31);
    h.right = static_cast<int>((w >> kParameterBits) & 31);
    h.leftBits = (w >> (2 * kParameterBits)) & 0xFFFF;
    h.rightBits = (w >> (2 * kParameterBits + kLengthBits)) & 0xFFFF;
    return h;
}

}  // namespace

PackedSamples PackSamples(const std::vector<int16_t>& interleaved) {
    PackedSamples packed;
    packed.frames = interleaved.size() / 2;
    // Room for the samples' own size, which packing makes smaller: the buffer seldom grows.
    packed.bytes.reserve(interleaved.size() * sizeof(int16_t) + 64);
    BitWriter out(packed.bytes);
    std::vector<int32_t> side;
    std::vector<uint32_t> folded[2];
    for (size_t first = 0; first < packed.frames; first += PackedSamples::kBlockFrames) {
        const size_t n = std::min(PackedSamples::kBlockFrames, packed.frames - first);
        int best[2] = {0, 0};
        uint64_t bestBits[2] = {0, 0};
        for (size_t c = 0; c < 2; ++c) {
            side.resize(n);
            for (size_t i = 0; i < n; ++i) side[i] = interleaved[(first + i) * 2 + c];
            folded[c].resize(n);
            for (size_t i = 0; i < n; ++i) folded[c][i] = Fold(side[i] - Predict(side.data() + i, i));
            bestBits[c] = CodeBits(folded[c], 0);
            for (int k = 1; k <= kMaxParameter; ++k) {
                // Every code takes at least 1 + k bits (an escape more): from here on no
                // parameter can do better than the best so far.
                if (static_cast<uint64_t>(n) * static_cast<uint64_t>(1 + k) >= bestBits[c]) break;
                const uint64_t bits = CodeBits(folded[c], k);
                if (bits < bestBits[c]) {
                    best[c] = k;
                    bestBits[c] = bits;
                }
            }
        }
        out.Put(static_cast<uint32_t>(best[0]), kParameterBits);
        out.Put(static_cast<uint32_t>(best[1]), kParameterBits);
        out.Put(static_cast<uint32_t>(bestBits[0]), kLengthBits);
        out.Put(static_cast<uint32_t>(bestBits[1]), kLengthBits);
        for (size_t c = 0; c < 2; ++c) PutCodes(out, folded[c], best[c]);
    }
    out.Flush();
    packed.bytes.resize(packed.bytes.size() + kPadBytes, 0);
    packed.bytes.shrink_to_fit();
    return packed;
}

struct SampleUnpacker::Block {
    size_t frames = 0;
    size_t left = 0, right = 0, end = 0;  // where each side's codes start, and the block ends
    int leftK = 0, rightK = 0;
};

bool SampleUnpacker::Find(Block& block) const {
    if (!packed_ || frame_ >= packed_->frames || packed_->bytes.size() < kPadBytes) return false;
    // Every code is read with an eight-byte load: none may start in the padding.
    const size_t limit = (packed_->bytes.size() - kPadBytes) * 8;
    if (bit_ + kHeaderBits > limit) return false;
    const BlockHeader h = ReadHeader(packed_->bytes.data(), bit_);
    block.frames = std::min(PackedSamples::kBlockFrames, packed_->frames - frame_);
    block.left = bit_ + kHeaderBits;
    block.right = block.left + h.leftBits;
    block.end = block.right + h.rightBits;
    block.leftK = h.left;
    block.rightK = h.right;
    return h.left <= kMaxParameter && h.right <= kMaxParameter && block.end <= limit;
}

size_t SampleUnpacker::NextBlock(int16_t* out) {
    Block b;
    if (!Find(b)) return Stop();
    const uint8_t* data = packed_->bytes.data();
    const size_t n = b.frames, leftEnd = b.right, end = b.end;
    const int kl = b.leftK, kr = b.rightK;
    size_t pl = b.left, pr = b.right;
    // The first sample stands alone, the second follows the first (l0 == l1 then), the rest
    // the line through the two before them (as Predict).
    int32_t l1 = Unfold(ReadCode(data, pl, kl)), r1 = Unfold(ReadCode(data, pr, kr));
    int32_t l0 = l1, r0 = r1;
    out[0] = static_cast<int16_t>(l1);
    out[1] = static_cast<int16_t>(r1);
    for (size_t i = 1; i < n; ++i) {
        // Damaged codes could run past their side: stop rather than read past the end.
        if (pl > leftEnd || pr > end) return Stop();
        const int32_t l = Unfold(ReadCode(data, pl, kl)) + 2 * l1 - l0;
        const int32_t r = Unfold(ReadCode(data, pr, kr)) + 2 * r1 - r0;
        l0 = l1;
        l1 = l;
        r0 = r1;
        r1 = r;
        out[i * 2] = static_cast<int16_t>(l);
        out[i * 2 + 1] = static_cast<int16_t>(r);
    }
    if (pl != leftEnd || pr != end) return Stop();
    bit_ = end;
    frame_ += n;
    return n;
}

size_t SampleUnpacker::SkipBlock() {
    Block b;
    if (!Find(b)) return Stop();
    bit_ = b.end;
    frame_ += b.frames;
    return b.frames;
}

size_t SampleUnpacker::Stop() {
    if (packed_) frame_ = packed_->frames;
    return 0;
}

std::vector<int16_t> UnpackSamples(const PackedSamples& packed) {
    std::vector<int16_t> all(packed.frames * 2);
    SampleUnpacker reader(&packed);
    for (size_t at = 0; at < packed.frames;) {
        const size_t n = reader.NextBlock(all.data() + at * 2);
        if (n == 0) break;
        at += n;
    }
    return all;
}

}  // namespace engine
