/*
 * Turns a level number into the range of results the casual model should reach, and lists the rows
 * of a table that fall outside it. RoleOf sorts the level, Progress places it on the curve, and
 * CasualTarget combines the two into bounds. CheckTargets then holds measured rates against those
 * bounds, widened by SamplingSlack, and compares bosses, rests and ordinary levels with the levels
 * around them. It expects rows in ascending level order, because the step rule remembers the last
 * ordinary row it passed.
 */
#include "shell/autoplay/difficulty_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "shell/autoplay/level_report.h"

namespace levelreport {
namespace {

constexpr int kLastLevel = 720;
constexpr int kHandMade = 9;

// Level 1 gives 0 and level 720 gives 1. Levels outside that range are clamped, so the curves stay
// flat there. The divisor is a double because integer division would give 0 for every level below
// 720.
double Progress(int level) {
    return std::clamp((level - 1) / double(kLastLevel - 1), 0.0, 1.0);
}

std::string Line(int level, const char* what, double value, const char* side, double bound) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "level %d: %s %.2f %s %.2f", level, what, value, side, bound);
    return buf;
}

// The mean casual win rate of the ordinary levels nearest to `level` on either side.
double NeighbourMean(const std::map<int, const Row*>& byLevel, int level, int& found) {
    // Walks outward up to four levels each way and stops at the first ordinary level with casual
    // plays. For boss 12 that is 10 below, since 11 is a rest, and 13 above. With one side found,
    // its rate is the mean; with none the result is 0, so callers must test `found` first.
    double sum = 0;
    found = 0;
    for (int dir : {-1, 1}) {
        for (int l = level + dir; l >= 1 && l <= kLastLevel && std::abs(l - level) <= 4; l += dir) {
            const auto it = byLevel.find(l);
            if (it == byLevel.end() || RoleOf(l) != LevelRole::Ordinary || it->second->casual.plays == 0)
                continue;
            sum += it->second->casual.winRate;
            ++found;
            break;
        }
    }
    return found ? sum / found : 0;
}

}  // namespace

LevelRole RoleOf(int level) {
    // The order of the tests decides levels that fit several roles: 9 is an opening level though
    // it divides by three, and 21 is a rest rather than a boss.
    if (level <= kHandMade) return LevelRole::Opening;
    if (level % 10 == 1) return LevelRole::Rest;
    if (level % 3 == 0) return LevelRole::Boss;
    return LevelRole::Ordinary;
}

double CasualWinCentre(int level) {
    return 0.98 - 0.38 * Progress(level);
}

// It falls quickly at first and then more slowly, as the casual player's quick wins go faster
// than its wins: a level it wins 0.84 of the time it three-stars about 0.45 of the time, one won
// 0.74 of the time about 0.2, so the three-star rate follows the square of the distance left.
double CasualThreeStarCentre(int level) {
    const double left = 1.0 - Progress(level);
    return 0.15 + 0.75 * left * left;
}

Target CasualTarget(int level) {
    const double c = CasualWinCentre(level), t = CasualThreeStarCentre(level);
    // Taken from the number and not the role, so that 3 or 21, which RoleOf calls opening and
    // rest, still skip the three-star check.
    const bool boss = level % 3 == 0;
    Target g;
    switch (RoleOf(level)) {
        case LevelRole::Opening:
            g.winLo = 0.9;
            g.checkThreeStars = !boss;
            g.threeLo = 0.7;
            break;
        case LevelRole::Rest:
            // The cap matters early on: at level 11 the centre is about 0.97, and adding the band
            // would ask for a win rate above 1. winHi keeps its default of 1, as a rest cannot be
            // too easy.
            g.winLo = std::min(0.95, c + kWinBand);
            g.checkThreeStars = !boss;
            g.threeLo = std::min(0.9, t + kThreeStarBand);
            break;
        case LevelRole::Boss:
            // Near level 360 the centre is about 0.79, so a boss there is aimed at 0.49 to 0.77,
            // with its upper bound just under the ordinary centre.
            g.winLo = std::max(0.0, c - 0.3);
            g.winHi = c - 0.02;
            break;
        case LevelRole::Ordinary:
            g.winLo = c - kWinBand;
            g.winHi = std::min(1.0, c + kWinBand);
            g.checkThreeStars = true;
            g.threeLo = std::max(0.0, t - kThreeStarBand);
            g.threeHi = std::min(1.0, t + kThreeStarBand);
            break;
    }
    return g;
}

double SamplingSlack(double p, int plays) {
    // A slack of 1 is as wide as the whole range of a rate, so without plays no bound can be
    // missed.
    if (plays <= 0) return 1.0;
    // At a rate of 0 or 1 the formula would give no slack at all, however few the plays. For p =
    // 0.5 and 20 plays the result is about 0.22.
    p = std::clamp(p, 0.05, 0.95);
    return 2.0 * std::sqrt(p * (1 - p) / plays);
}

std::vector<std::string> CheckTargets(const std::vector<Row>& rows) {
    std::vector<std::string> misses;
    std::map<int, const Row*> byLevel;
    // The map points into `rows`, which must stay unchanged meanwhile. If a level appears twice,
    // the later row is the one neighbours see.
    for (const Row& r : rows) byLevel[r.level] = &r;
    const Row* previous = nullptr;  // the last ordinary level, for the step rule
    for (const Row& r : rows) {
        if (r.expert.plays > 0 && r.expert.winRate < kExpertWinFloor)
            misses.push_back(Line(r.level, "expert win rate", r.expert.winRate, "below", kExpertWinFloor));
        const Figures& f = r.casual;
        if (f.plays == 0) continue;
        const Target g = CasualTarget(r.level);
        // Slack is worked out at the middle of the target range, not at the measured rate. The
        // messages print the plain bound, without the slack that was allowed.
        const double winSlack = SamplingSlack((g.winLo + g.winHi) / 2, f.plays);
        if (f.winRate < g.winLo - winSlack)
            misses.push_back(Line(r.level, "casual win rate", f.winRate, "below", g.winLo));
        if (f.winRate > g.winHi + winSlack)
            misses.push_back(Line(r.level, "casual win rate", f.winRate, "above", g.winHi));
        if (g.checkThreeStars) {
            const double slack = SamplingSlack((g.threeLo + g.threeHi) / 2, f.plays);
            if (f.threeStarRate < g.threeLo - slack)
                misses.push_back(
                    Line(r.level, "casual three-star rate", f.threeStarRate, "below", g.threeLo));
            if (f.threeStarRate > g.threeHi + slack)
                misses.push_back(
                    Line(r.level, "casual three-star rate", f.threeStarRate, "above", g.threeHi));
        }
        const LevelRole role = RoleOf(r.level);
        int found = 0;
        const double around = NeighbourMean(byLevel, r.level, found);
        const double slack = SamplingSlack(around, f.plays);
        // A boss is a peak: never easier than the levels beside it. A rest is never harder.
        if (found && role == LevelRole::Boss && f.winRate > around + slack)
            misses.push_back(Line(r.level, "boss easier than its neighbours: casual win rate", f.winRate,
                                  "above their", around));
        if (found && role == LevelRole::Rest && f.winRate < around - slack)
            misses.push_back(Line(r.level, "rest harder than its neighbours: casual win rate", f.winRate,
                                  "below their", around));
        if (role != LevelRole::Ordinary) continue;
        // In a full table ordinary levels are at most three apart, as from 10 to 13 across a rest
        // and a boss. A wider gap means levels are absent, and the step is not judged.
        if (previous && r.level - previous->level <= 3) {
            const double step = std::abs(f.winRate - previous->casual.winRate);
            // The difference of two measured rates strays by the square root of two times as much
            // as one rate. This level's rate and plays stand in for both.
            const double stepSlack = std::sqrt(2.0) * SamplingSlack(f.winRate, f.plays);
            if (step > kMaxStep + stepSlack)
                misses.push_back(Line(r.level, "casual win rate steps from the last ordinary level by", step,
                                      "more than", kMaxStep));
        }
        previous = &r;
    }
    return misses;
}

}  // namespace levelreport
