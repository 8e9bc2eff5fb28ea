#pragma once
// Runs the game binary for one autoplay play, in a process of its own with a fresh data
// directory, and returns the line it printed. The level report and the tuning loop use it to
// play many levels on all cores.
#include <string>

#include "shell/autoplay/level_report.h"

namespace levelreport {

struct PlayRequest {
    int level = 1;  // 0: Classic
    int seed = 1;
    Player player = Player::Expert;
    std::string content;  // level files to play instead of the game's own; empty: the game's
};

// The game is run directly (no shell, so a path with spaces or quotes is only a path).
// Returns what it printed on standard output; empty when it could not be started.
std::string RunPlay(const std::string& game, const PlayRequest& request);

}  // namespace levelreport
