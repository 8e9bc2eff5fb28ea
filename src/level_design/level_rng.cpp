/*
 * Steps a 64-bit counter and scrambles it into random numbers, which the other draws reduce to
 * ranges, so the order of calls decides every result.
 */
#include "level_design/level_rng.h"

namespace levelgen {
namespace {

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

LevelRng::LevelRng(std::uint64_t seed, int level)
    : state_(Mix(seed ^ Mix(static_cast<std::uint64_t>(level) + 0x9E3779B97F4A7C15ULL))) {}

std::uint64_t LevelRng::Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    return Mix(state_);
}

int LevelRng::Below(int n) {
    const auto range = static_cast<std::uint64_t>(n);
    // Reject the top sliver so every value is equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    // For n = 100 the limit is 2^64 - 16, a multiple of 100; draws at or above it are thrown away.
    std::uint64_t r = Next();
    while (r >= limit) r = Next();
    return static_cast<int>(r % range);
}

int LevelRng::Range(int lo, int hi) {
    return hi <= lo ? lo : lo + Below(hi - lo + 1);
}

// Uses up a draw even at 0 (never true) or 100 (always true).
bool LevelRng::Percent(int chance) {
    return Below(100) < chance;
}

}  // namespace levelgen
