#pragma once
// Reading a level file: 63 cell codes (tab or line-feed separated, top row first) and, on
// boss levels, the boss health, time limit and boss number as the last three tokens.
#include <array>
#include <optional>
#include <string>
#include <vector>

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
    std::string error;  // one clear line naming the file, the line and the token, when refused
    std::vector<std::string> warnings;  // read anyway, but something in the file is not used
};

// Parses `text` as the level called `name` (the level number or "classic"). `maxType` and
// `maxEffect` are the highest cell type and overlay effect that have a picture. Messages name
// the file as `shownAs` (the file the player gave), or as the resource ("Maps/4") without it.
LevelReadResult ParseLevel(const std::string& text, const std::string& name, int maxType, int maxEffect,
                           const std::string& shownAs = {});

// True when some deal of jewels could hold a move on these cells: three cells in a straight
// line and one more cell beside one of them, outside the line (the jewel swapped in).
[[nodiscard]] bool LayoutCanHoldAMove(const CodeGrid& map);

// Decodes one cell code into type and effect (code 0 is a hole: type 0).
void DecodeCellCode(int code, int& type, int& effect);
