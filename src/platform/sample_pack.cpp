#include "platform/sample_pack.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr int kParameterBits = 5;  // the Rice parameter of a side's block, 0..18
constexpr int kMaxParameter = 18;
// A quotient this long is written as that many ones and the folded difference in raw bits.
constexpr uint32_t kEscapeAt = 24;
constexpr int kRawBits = 18;  // a folded difference of two-sample prediction fits in it

// Differences from the two-sample prediction, folded to unsigned (0, -1, 1, -2, ... ->
// 0, 1, 2, 3, ...).
uint32_t Fold(int32_t v) {
    return v >= 0 ? static_cast<uint32_t>(v) * 2 : static_cast<uint32_t>(-v) * 2 - 1;
}
int32_t Unfold(uint32_t u) {
    return (u & 1) ? -static_cast<int32_t>((u + 1) / 2) : static_cast<int32_t>(u / 2);
}
int32_t Predict(const int32_t* x, size_t n) {
    if (n == 0) return 0;
    if (n == 1) return x[-1];
    return 2 * x[-1] - x[-2];
}

class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t value, int bits) {
        acc_ |= static_cast<uint64_t>(value) << used_;
        used_ += bits;
        while (used_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    void Ones(uint32_t count) {
        for (; count >= 16; count -= 16) Put(0xFFFF, 16);
        Put((1u << count) - 1, static_cast<int>(count));
    }
    void Flush() {
        if (used_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        used_ = 0;
    }

  private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int used_ = 0;
};

// Reads the bits back through a 64-bit window, refilled a byte at a time: a Rice code is a
// count of trailing ones and a few bits, a handful of instructions on the sound device's thread.
class BitReader {
  public:
    BitReader(const std::vector<uint8_t>& in, size_t bit)
        : data_(in.data()), size_(in.size()), pos_(bit / 8) {
        Fill();
        Skip(static_cast<int>(bit % 8));
    }
    uint32_t Get(int bits) {
        if (bits == 0) return 0;
        if (have_ < bits) Fill();
        const auto v = static_cast<uint32_t>(buf_ & ((uint64_t{1} << bits) - 1));
        Skip(bits);
        return v;
    }
    // Counts one bits up to the first zero (and passes it).
    uint32_t Ones() {
        uint32_t n = 0;
        for (;;) {
            if (have_ < 32) Fill();
            const uint64_t zeros = ~buf_;
            const int run = zeros == 0 ? 64 : __builtin_ctzll(zeros);
            if (run < have_) {
                Skip(run + 1);
                return n + static_cast<uint32_t>(run);
            }
            n += static_cast<uint32_t>(have_);
            buf_ = 0;
            have_ = 0;
            if (pos_ >= size_) return n;  // past the end: nothing more to count
        }
    }
    [[nodiscard]] size_t Bit() const { return pos_ * 8 - static_cast<size_t>(have_); }

  private:
    void Fill() {
        if (pos_ + 8 <= size_) {
            // Eight bytes at once (little-endian, as the bytes were written). Bits loaded past
            // the whole bytes taken are the stream's own next bits, so loading them again
            // later changes nothing.
            uint64_t word = 0;
            std::memcpy(&word, data_ + pos_, sizeof word);
            const int take = (64 - have_) / 8;
            buf_ |= word << have_;
            pos_ += static_cast<size_t>(take);
            have_ += take * 8;
            return;
        }
        while (have_ <= 56) {
            const uint64_t byte = pos_ < size_ ? data_[pos_] : 0;
            buf_ |= byte << have_;
            have_ += 8;
            ++pos_;
        }
    }
    void Skip(int bits) {
        buf_ = bits >= 64 ? 0 : buf_ >> bits;
        have_ -= bits;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_;  // the next byte to load
    uint64_t buf_ = 0;
    int have_ = 0;  // bits in buf_
};

// Bits the folded differences take with parameter k.
uint64_t CodeBits(const std::vector<uint32_t>& folded, int k) {
    uint64_t bits = 0;
    for (uint32_t u : folded) {
        const uint32_t q = u >> k;
        bits += q < kEscapeAt ? q + 1 + static_cast<uint64_t>(k) : kEscapeAt + 1 + kRawBits;
    }
    return bits;
}

}  // namespace

PackedSamples PackSamples(const std::vector<int16_t>& interleaved) {
    PackedSamples packed;
    packed.frames = interleaved.size() / 2;
    BitWriter out(packed.bytes);
    std::vector<int32_t> side;
    std::vector<uint32_t> folded;
    for (size_t first = 0; first < packed.frames; first += PackedSamples::kBlockFrames) {
        const size_t n = std::min(PackedSamples::kBlockFrames, packed.frames - first);
        for (size_t c = 0; c < 2; ++c) {
            side.resize(n);
            for (size_t i = 0; i < n; ++i) side[i] = interleaved[(first + i) * 2 + c];
            folded.resize(n);
            for (size_t i = 0; i < n; ++i) folded[i] = Fold(side[i] - Predict(side.data() + i, i));
            int best = 0;
            uint64_t bestBits = CodeBits(folded, 0);
            for (int k = 1; k <= kMaxParameter; ++k) {
                const uint64_t bits = CodeBits(folded, k);
                if (bits < bestBits) {
                    best = k;
                    bestBits = bits;
                }
            }
            out.Put(static_cast<uint32_t>(best), kParameterBits);
            for (uint32_t u : folded) {
                const uint32_t q = u >> best;
                if (q < kEscapeAt) {
                    out.Ones(q);
                    out.Put(0, 1);
                    if (best > 0) out.Put(u & ((1u << best) - 1), best);
                } else {
                    out.Ones(kEscapeAt);
                    out.Put(0, 1);
                    out.Put(u, kRawBits);
                }
            }
        }
    }
    out.Flush();
    packed.bytes.shrink_to_fit();
    return packed;
}

size_t SampleUnpacker::NextBlock(int16_t* out) {
    if (!packed_ || frame_ >= packed_->frames) return 0;
    const size_t n = std::min(PackedSamples::kBlockFrames, packed_->frames - frame_);
    BitReader in(packed_->bytes, bit_);
    for (size_t c = 0; c < 2; ++c) {
        const int k = static_cast<int>(in.Get(kParameterBits));
        auto next = [&in, k ]() __attribute__((always_inline)) {
            const uint32_t q = in.Ones();
            return Unfold(q < kEscapeAt ? (q << k) | in.Get(k) : in.Get(kRawBits));
        };
        // The first sample stands alone, the second follows the first, the rest the line
        // through the two before them (as Predict).
        int32_t before = 0, last = next();
        out[c] = static_cast<int16_t>(last);
        if (n > 1) {
            before = last;
            last += next();
            out[2 + c] = static_cast<int16_t>(last);
        }
        for (size_t i = 2; i < n; ++i) {
            const int32_t x = next() + 2 * last - before;
            before = last;
            last = x;
            out[i * 2 + c] = static_cast<int16_t>(x);
        }
    }
    bit_ = in.Bit();
    frame_ += n;
    return n;
}

std::vector<int16_t> UnpackSamples(const PackedSamples& packed) {
    std::vector<int16_t> all(packed.frames * 2);
    SampleUnpacker reader(&packed);
    for (size_t at = 0; at < packed.frames;) at += reader.NextBlock(all.data() + at * 2);
    return all;
}

}  // namespace engine
