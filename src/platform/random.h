#pragma once
// The game's single source of randomness. Everything random in the game draws from
// here, so one seed and one input script replay the same game frame for frame.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    [[nodiscard]] static uint64_t CurrentSeed();
    // A seed from the clock, for runs started without --seed.
    [[nodiscard]] static uint64_t ClockSeed();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    [[nodiscard]] static float Value();
    [[nodiscard]] static uint64_t NextBits();
};

}  // namespace engine
