#pragma once
// The full set of level files as the game loads them: Maps/1 ... Maps/720 and the Classic
// board, which the game opens as Maps/classic (a copy also sits at the content root).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "level_design/grid.h"

namespace levelgen {

struct LevelFile {
    std::string path;  // relative to the content folder, '/' separated
    int level;         // kClassicLevel for the Classic board
    LevelData data;
};

std::vector<LevelFile> AllLevelFiles(std::uint64_t seed);

// Writes every file under `dir`. Problems found by Validate and I/O errors go to `errors`;
// returns true when there were none.
bool WriteLevelFiles(std::uint64_t seed, const std::filesystem::path& dir, std::vector<std::string>& errors);

}  // namespace levelgen
