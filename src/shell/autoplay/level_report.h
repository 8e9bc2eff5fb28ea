#pragma once
// Aggregating autoplay results into the per-level difficulty table and its plot.
#include <string>
#include <vector>

namespace levelreport {

enum class Player { Expert, Casual };
const char* PlayerName(Player p);  // "expert", "casual"

struct Play {
    int level = 0, seed = 0;  // level 0 is Classic
    Player player = Player::Expert;
    bool ok = false;  // a result line was read
    bool win = false;
    int stars = 0, moves = 0;
    double timeLeft = 0;
    int classicLevel = 0;  // Classic: the level reached
};

// One player's figures on one level.
struct Figures {
    double winRate = 0, meanStars = 0, threeStarRate = 0, meanTimeLeft = 0, meanMoves = 0;
    int plays = 0;
};

struct Row {
    int level = 0;
    std::string kind;  // "boss" or "star"
    Figures expert, casual;
    [[nodiscard]] const Figures& of(Player p) const { return p == Player::Casual ? casual : expert; }
};

// Reads one result line of the bot; a missing or broken line is a play that was not won.
Play ParsePlay(const std::string& line, int level, int seed, Player player = Player::Expert);
// Arcade plays summed per level (Classic plays are left out).
std::vector<Row> Summarise(const std::vector<Play>& plays);

// The Classic level reached: quartiles over one player's Classic plays.
struct ClassicReach {
    int plays = 0;
    double lowerQuartile = 0, median = 0, upperQuartile = 0;
};
ClassicReach SummariseClassic(const std::vector<Play>& plays, Player player);
// Reads back what WriteCsv wrote; lines that do not parse are skipped.
std::vector<Row> ReadCsv(const std::string& path);
bool WriteCsv(const std::vector<Row>& rows, const std::string& path);
// The mean of each value and its neighbours, `window` values wide (narrower at the ends).
std::vector<double> MovingAverage(const std::vector<double>& values, int window);
// The curves of both players with the casual model's targets; `notes` are up to two lines
// under the title (the Classic figures).
bool WritePlot(const std::vector<Row>& rows, const std::string& path,
               const std::vector<std::string>& notes = {});

}  // namespace levelreport
