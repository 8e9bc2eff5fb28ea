#include "platform/random.h"

#include <chrono>

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: fast, well distributed and fully ours,
// so the sequence for a seed is the same with every standard library.
struct State {
    uint64_t s[4] = {1, 2, 3, 4};
    uint64_t seed = 0;
} g_state;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    g_state.seed = seed;
    uint64_t x = seed;
    for (auto& word : g_state.s) word = SplitMix(x);
}

uint64_t Random::CurrentSeed() {
    return g_state.seed;
}

uint64_t Random::ClockSeed() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(now) % 1000000000ull;
}

uint64_t Random::NextBits() {
    auto& s = g_state.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift mapping: unbiased enough for game use and the same on every platform.
    const uint64_t r = NextBits() >> 32;
    return minInclusive + static_cast<int>((r * span) >> 32);
}

float Random::Value() {
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
