#pragma once
// Makes every Arcade level from a seed. Level n is drawn from its own random stream seeded
// with (seed, n), so changing one level's rules never shifts the others.

#include <cstdint>

#include "level_design/grid.h"

namespace levelgen {

// The seed the shipped content/ was made with ("Tormalin" in ASCII).
inline constexpr std::uint64_t kDefaultSeed = 0x546F726D616C696EULL;

// Level 1-720; levels up to kHandMadeLevels come from the hand-made boards. The result always
// passes Validate.
LevelData GenerateLevel(std::uint64_t seed, int level);
// The same level drawn with another tuning step (see TunedLoad): the tuning loop's candidates.
LevelData GenerateLevel(std::uint64_t seed, int level, int tuned_load);
// ... and with another opening step too (see TunedOpen).
LevelData GenerateLevel(std::uint64_t seed, int level, int tuned_load, int tuned_open);

}  // namespace levelgen
