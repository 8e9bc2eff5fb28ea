#pragma once
// Reading a level file: 63 cell codes (tab or line-feed separated, top row first) and, on
// boss levels, the boss health, time limit and boss number as the last three tokens.
#include <array>
#include <optional>
#include <string>

#include "board/cell.h"

using CodeGrid = std::array<std::array<int, kBoardHeight>, kBoardWidth>;  // [x][y]

struct LevelData {
    CodeGrid map{};
    std::optional<int> levelNumber;  // the level name as a number, when it is one
    bool isBossLevel = false;
    int bossHealth = 0;
    int timeLimit = 0;
    int bossNumber = 0;
};

struct LevelReadResult {
    std::optional<LevelData> level;
    std::string error;  // one clear line naming the file and the token, when refused
};

// Parses `text` as the level called `name` (the level number or "classic"). `maxType` and
// `maxEffect` are the highest cell type and overlay effect that have a picture.
LevelReadResult ParseLevel(const std::string& text, const std::string& name, int maxType, int maxEffect);

// Decodes one cell code into type and effect (code 0 is a hole: type 0).
void DecodeCellCode(int code, int& type, int& effect);
