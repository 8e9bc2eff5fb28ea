#pragma once
// White noise for the synthesiser. It has its own tiny generator so sounds come out the
// same on every start and never disturb the game's seeded random stream.
#include <cstdint>

namespace synth {

class Noise {
  public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed != 0 ? seed : 1u) {}
    // Next raw 32 bits (xorshift32).
    uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1).
    float Next() { return static_cast<float>(static_cast<int32_t>(NextBits())) * (1.0f / 2147483648.0f); }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

  private:
    uint32_t state_;
};

}  // namespace synth
