#pragma once
// The designer's own random source. Levels must come out the same on every machine and must
// not shift when the game changes its own generator, so this is a fixed SplitMix64 stream with
// integer-only range reduction, seeded from (seed, level).

#include <cstdint>

namespace levelgen {

class LevelRng {
  public:
    LevelRng(std::uint64_t seed, int level);

    std::uint64_t Next();
    // Uniform in [0, n); n must be positive.
    int Below(int n);
    // Uniform in [lo, hi], both included; returns lo when hi < lo.
    int Range(int lo, int hi);
    bool Percent(int chance);

  private:
    std::uint64_t state_;
};

}  // namespace levelgen
