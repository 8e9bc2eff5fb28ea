#pragma once
// Aggregating autoplay results into the per-level difficulty table and its plot.
#include <string>
#include <vector>

namespace levelreport {

struct Play {
    int level = 0, seed = 0;
    bool ok = false;  // a result line was read
    bool win = false;
    int stars = 0, moves = 0;
    double timeLeft = 0;
};

struct Row {
    int level = 0;
    std::string kind;  // "boss" or "star"
    double winRate = 0, meanStars = 0, meanTimeLeft = 0, meanMoves = 0;
    int plays = 0;
};

// Reads one result line of the bot; a missing or broken line is a play that was not won.
Play ParsePlay(const std::string& line, int level, int seed);
std::vector<Row> Summarise(const std::vector<Play>& plays);
// Reads back what WriteCsv wrote; lines that do not parse are skipped.
std::vector<Row> ReadCsv(const std::string& path);
bool WriteCsv(const std::vector<Row>& rows, const std::string& path);
// The mean of each value and its neighbours, `window` values wide (narrower at the ends).
std::vector<double> MovingAverage(const std::vector<double>& values, int window);
bool WritePlot(const std::vector<Row>& rows, const std::string& path);

}  // namespace levelreport
