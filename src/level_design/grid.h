#pragma once
// Shared vocabulary of the level designer: the code grid of one level file and its boss tail.

#include <array>
#include <optional>

namespace levelgen {

inline constexpr int kColumns = 7;
inline constexpr int kRows = 9;
inline constexpr int kLevelCount = 720;
// Level number used for the Classic board, which has no number of its own.
inline constexpr int kClassicLevel = 0;

inline constexpr int kEffectNone = 0;
inline constexpr int kEffectLock = 4;
inline constexpr int kEffectIce = 5;
// Deepest layered cell we build: type 4, three layers. Higher types share sprites with overlays.
inline constexpr int kMaxLayers = 3;

// Cell codes indexed [x][y]; x is the column from the left, y the row from the bottom.
using Grid = std::array<std::array<int, kRows>, kColumns>;

struct BossParams {
    int health = 0;
    int time_limit = 0;
    int boss_number = 0;
};

struct LevelData {
    Grid grid{};
    std::optional<BossParams> boss;  // present exactly on boss levels
};

constexpr bool IsBossLevel(int level) {
    return level > 0 && level % 3 == 0;
}

// Decoding follows the game's reader: below 11 the code is the type, from 11 on tens are the
// type and units the effect.
constexpr int CellTypeOf(int code) {
    return code < 11 ? code % 10 : code / 10;
}
constexpr int EffectOf(int code) {
    return code < 11 ? 0 : code % 10;
}
constexpr int MakeCode(int type, int effect) {
    return effect == kEffectNone ? type : type * 10 + effect;
}
constexpr int LayersOf(int code) {
    return code == 0 ? 0 : CellTypeOf(code) - 1;
}

// The codes our levels may use: no cell, types 1-4, each bare, locked or iced. Every other code
// either has no sprite or draws an overlay that means nothing to the player.
constexpr bool IsAllowedCode(int code) {
    if (code >= 0 && code <= 4) return true;
    const int type = code / 10;
    const int effect = code % 10;
    return code >= 14 && type >= 1 && type <= 4 && (effect == kEffectLock || effect == kEffectIce);
}

constexpr bool InBoard(int x, int y) {
    return x >= 0 && x < kColumns && y >= 0 && y < kRows;
}

inline bool HasCell(const Grid& g, int x, int y) {
    return InBoard(x, y) && g[x][y] != 0;
}

int CountCells(const Grid& grid);
int CountLayered(const Grid& grid);

// Builds a grid from whitespace-separated codes written top row first, as in a level file.
Grid GridFromRows(const char* text);

}  // namespace levelgen
