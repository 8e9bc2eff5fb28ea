#include "shell/autoplay/tuning_fit.h"

#include <algorithm>
#include <cmath>

namespace levelreport {
namespace {

// Half a standard error of the plays, except for a rate at its end (every play won, or none)
// short of a range that does not reach that end: ten wins in ten plays are likelier from a
// level won 0.98 of the time than from one won 0.85, so a level won every play sits above a
// range topping out at 0.95 however much slack its plays are given, and more load is asked.
double Slack(double rate, double lo, double hi, int plays) {
    if ((rate >= 1.0 && hi < 1.0) || (rate <= 0.0 && lo > 0.0)) return 0;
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
    d += std::abs(Miss(m.casualWin, t.winLo, t.winHi, Slack(m.casualWin, t.winLo, t.winHi, m.casualPlays))) /
         kWinBand;
    if (t.checkThreeStars)
        d += std::abs(Miss(m.casualThree, t.threeLo, t.threeHi,
                           Slack(m.casualThree, t.threeLo, t.threeHi, m.casualPlays))) /
             kThreeStarBand;
    return d;
}

TuningSteps NextTuningSteps(TuningSteps now, const TuningMeasure& m, const Target& t, bool boss,
                            const TuningLimits& limits) {
    const double win =
        Miss(m.casualWin, t.winLo, t.winHi, Slack(m.casualWin, t.winLo, t.winHi, m.casualPlays));
    const double three = boss || !t.checkThreeStars
                             ? 0
                             : Miss(m.casualThree, t.threeLo, t.threeHi,
                                    Slack(m.casualThree, t.threeLo, t.threeHi, m.casualPlays));
    const int maxOpen = boss ? 0 : limits.maxOpen;
    TuningSteps next = now;
    if (m.expertWin < kExpertWinFloor || win < 0) {
        next.load -= 1;                 // too hard
        if (three < 0) next.open += 1;  // and too slow: both make it easier and faster
    } else if (win > 0) {
        // Far above its range, or won in every play (which a step or two more rarely moves),
        // a level takes two steps at once.
        const int heavier = m.casualWin - t.winHi > 0.3 || m.casualWin >= 1.0 ? 2 : 1;
        if (three < 0 && -three / kThreeStarBand > win / kWinBand && now.open < maxOpen) {
            next.open += 1;  // the slowness is the larger miss
        } else if (now.load < limits.maxLoad) {
            next.load += heavier;
            // Won too often and too fast: a more closed board takes both down, and an opened
            // board that is won every play hardly feels a heavier load.
            if (three > 0) next.open -= 1;
        } else {
            next.open -= 1;  // as heavy as it goes: close the board instead
        }
    } else if (three < 0) {
        // Won in range but too slowly. An opened level as open as it goes gets a lighter load:
        // losing less often, it also loses fewer of its quick wins.
        if (now.open < maxOpen)
            next.open += 1;
        else
            next.load -= 1;
    } else if (three > 0) {
        // Won in range but too fast. A board already drawn as the band stands gets a heavier
        // load, which takes its quick wins away before its wins.
        if (now.open > 0)
            next.open -= 1;
        else
            next.load += 1;
    }
    next.load = std::clamp(next.load, limits.minLoad, limits.maxLoad);
    next.open = std::clamp(next.open, 0, maxOpen);
    return next;
}

Target AimedTarget(int level, double keep) {
    Target t = CasualTarget(level);
    keep = std::clamp(keep, 0.0, 1.0);
    switch (RoleOf(level)) {
        case LevelRole::Ordinary: {
            const double c = CasualWinCentre(level), three = CasualThreeStarCentre(level);
            t.winLo = std::max(t.winLo, c - keep * kWinBand);
            t.winHi = std::min(t.winHi, c + keep * kWinBand);
            t.threeLo = std::max(t.threeLo, three - keep * kThreeStarBand);
            t.threeHi = std::min(t.threeHi, three + keep * kThreeStarBand);
            break;
        }
        case LevelRole::Boss: {
            const double mid = (t.winLo + t.winHi) / 2, half = (t.winHi - t.winLo) / 2 * keep;
            t.winLo = mid - half;
            t.winHi = mid + half;
            break;
        }
        case LevelRole::Rest:
        case LevelRole::Opening:
            break;
    }
    return t;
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
