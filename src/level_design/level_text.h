#pragma once
// Text form of a level file: nine lines of seven tab-separated codes, top row first, then on
// boss levels the health, time limit and boss number on lines of their own. A file ends with
// its last token and no separator, so the reader never sees an empty token.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level_design/grid.h"

namespace levelgen {

std::string FormatLevel(const LevelData& level);

// Splits at every tab and line feed the way the game's reader does: every separator ends a
// token, so two separators in a row, or a trailing one, give an empty token.
std::vector<std::string> SplitTokens(std::string_view text);

// Reads a file written by FormatLevel (or by hand in the same form). Returns nothing and fills
// `error` when a token is not an integer or the token count does not fit the level.
std::optional<LevelData> ParseLevel(std::string_view text, int level, std::string* error = nullptr);

}  // namespace levelgen
