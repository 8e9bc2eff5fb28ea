#pragma once
// How the tuning loop (tools/leveltune) moves a level towards the casual model's targets. A level
// has two tuning steps: the load step (layered cells, far corners, guarded cells and split boards;
// on a boss level the clock) moves mostly how often it is won, the opening step (fewer holes,
// rarer splits, a bigger board) mostly how fast it is won, and so its three-star rate.
#include <compare>
#include <map>

#include "shell/autoplay/difficulty_targets.h"

namespace levelreport {

struct TuningSteps {
    int load = 0, open = 0;
    auto operator<=>(const TuningSteps&) const = default;
};

// What the players made of one candidate.
struct TuningMeasure {
    double casualWin = 0, casualThree = 0, expertWin = 1;
    int casualPlays = 0;
};

// The bounds the steps are kept in.
struct TuningLimits {
    int minLoad = -4, maxLoad = 8, maxOpen = 4;
};

// How far a candidate missed its targets: the win rate's miss and the three-star rate's, each
// in units of its range's half-width, allowing half a standard error for the seeds' luck (the
// report allows two, so a level that lands here passes there too); 10 more when the expert
// loses, since that level may not be winnable at all. 0 is a fit.
double TuningDistance(const TuningMeasure& m, const Target& t);

// Where to try next from `now`. A level too easy gets a heavier load, one too hard (or lost by
// the expert) a lighter one; one won too slowly for its three-star range a more open board,
// one won too fast a less open one. When the win rate asks for a heavier load while the
// three-star rate asks for a more open board, the two pull against each other (both change both
// rates), so only the larger miss is followed; a level won too often and too fast gets both a
// heavier load and a less open board. When the step a miss calls for is at its limit, the other
// step answers it: a heavier load for a level won too fast that is not opened, a lighter one
// for a level won too slowly that is as open as it goes, a less open board for a level too
// easy at the heaviest load. Bosses keep opening 0: their stars are not checked. Returns `now`
// when the level fits (or neither step can move).
TuningSteps NextTuningSteps(TuningSteps now, const TuningMeasure& m, const Target& t, bool boss,
                            const TuningLimits& limits = {});

// The level's target with its ranges narrowed to `keep` (0-1) of their half-widths around the
// curve: a tuner aiming there lands levels near the curve instead of anywhere the report accepts,
// so a band does not sit at the edge of its ranges. An ordinary level's ranges close in on the
// win and three-star centres (still cut at 0 and 1), a boss's range on its middle; a rest or an
// opener keeps its target, which only sets a floor. `keep` 1 gives the report's target.
Target AimedTarget(int level, double keep);

// The steps whose candidate came closest to the targets (the first of equals).
TuningSteps BestTuningTry(const std::map<TuningSteps, TuningMeasure>& tries, const Target& t);

}  // namespace levelreport
