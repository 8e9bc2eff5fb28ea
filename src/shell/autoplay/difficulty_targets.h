#pragma once
// What the casual player model should make of each level: the difficulty curve the levels are
// tuned to and the level report checks. Star levels get harder slowly over the 720 levels,
// every tenth level is a rest, bosses stand a little above their neighbours, and the expert
// bot wins everything (so every level can be won).
#include <string>
#include <vector>

namespace levelreport {

struct Row;

enum class LevelRole {
    Opening,   // the hand-made first levels: learning, nearly always won
    Ordinary,  // a star level
    Rest,      // every tenth level (11, 21, ...): clearly easier than its neighbours
    Boss,      // every third level: a peak a little above its neighbours
};

LevelRole RoleOf(int level);

struct Target {
    double winLo = 0, winHi = 1;
    bool checkThreeStars = false;  // boss clocks are too short for three stars
    double threeLo = 0, threeHi = 1;
};

// The casual model's win rate on an ordinary level: 0.98 at level 1 falling evenly to 0.6 at 720.
double CasualWinCentre(int level);
// Its three-star rate on an ordinary level: 0.9 at level 1 falling to 0.15 at 720, fast at
// first and then more slowly (quick wins go sooner than wins as levels get harder).
double CasualThreeStarCentre(int level);
Target CasualTarget(int level);

// The expert wins at least this share of its plays on every level.
inline constexpr double kExpertWinFloor = 0.97;
// Two neighbouring ordinary levels differ by no more than this in the casual win rate.
inline constexpr double kMaxStep = 0.3;
// Half-width of the range an ordinary level's win rate is aimed at.
inline constexpr double kWinBand = 0.1;
inline constexpr double kThreeStarBand = 0.15;

// How far a rate measured over `plays` may stray by chance: two standard errors of a rate
// near `p`. Targets are checked with this much slack, so a level is not failed on its seeds' luck.
double SamplingSlack(double p, int plays);

// Every target a table of levels misses, one readable line each ("level 412: casual win rate
// 0.31 below 0.52..."). Levels the table lacks are not checked.
std::vector<std::string> CheckTargets(const std::vector<Row>& rows);

}  // namespace levelreport
