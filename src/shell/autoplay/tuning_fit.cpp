#include "shell/autoplay/tuning_fit.h"

#include <algorithm>
#include <cmath>

namespace levelreport {
namespace {

double Slack(double lo, double hi, int plays) {
    return SamplingSlack((lo + hi) / 2, plays) / 4;
}

// How far a rate lies above [lo, hi] (positive) or below it (negative), less the slack; 0 inside.
double Miss(double rate, double lo, double hi, double slack) {
    if (rate > hi + slack) return rate - hi - slack;
    if (rate < lo - slack) return rate - lo + slack;
    return 0;
}

}  // namespace

double TuningDistance(const TuningMeasure& m, const Target& t) {
    double d = m.expertWin >= kExpertWinFloor ? 0 : 10;
    d += std::abs(Miss(m.casualWin, t.winLo, t.winHi, Slack(t.winLo, t.winHi, m.casualPlays))) / kWinBand;
    if (t.checkThreeStars)
        d += std::abs(Miss(m.casualThree, t.threeLo, t.threeHi, Slack(t.threeLo, t.threeHi, m.casualPlays))) /
             kThreeStarBand;
    return d;
}

TuningSteps NextTuningSteps(TuningSteps now, const TuningMeasure& m, const Target& t, bool boss,
                            const TuningLimits& limits) {
    const double win = Miss(m.casualWin, t.winLo, t.winHi, Slack(t.winLo, t.winHi, m.casualPlays));
    const double three = boss || !t.checkThreeStars ? 0
                                                    : Miss(m.casualThree, t.threeLo, t.threeHi,
                                                           Slack(t.threeLo, t.threeHi, m.casualPlays));
    TuningSteps next = now;
    if (m.expertWin < kExpertWinFloor || win < 0) {
        next.load -= 1;                 // too hard
        if (three < 0) next.open += 1;  // and too slow: both make it easier and faster
    } else if (win > 0) {
        const int heavier = m.casualWin - t.winHi > 0.3 ? 2 : 1;
        if (three < 0 && -three / kThreeStarBand > win / kWinBand)
            next.open += 1;  // the slowness is the larger miss
        else
            next.load += heavier;
    } else if (three < 0) {
        next.open += 1;
    } else if (three > 0) {
        next.open -= 1;
    }
    next.load = std::clamp(next.load, limits.minLoad, limits.maxLoad);
    next.open = std::clamp(next.open, 0, boss ? 0 : limits.maxOpen);
    return next;
}

TuningSteps BestTuningTry(const std::map<TuningSteps, TuningMeasure>& tries, const Target& t) {
    double best = 1e9;
    TuningSteps steps;
    for (const auto& [s, m] : tries) {
        const double d = TuningDistance(m, t);
        if (d < best) {
            best = d;
            steps = s;
        }
    }
    return steps;
}

}  // namespace levelreport
