// The tuning loop's moves: which step a level's measured rates call for, how far a candidate
// missed, and which try is kept when the loop runs out of places to go.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "shell/autoplay/tuning_fit.h"

namespace levelreport {
namespace {

// An ordinary level in the middle of the curve: win 0.74-0.94, three stars 0.47-0.77.
Target MiddleTarget() {
    Target t;
    t.winLo = 0.74;
    t.winHi = 0.94;
    t.checkThreeStars = true;
    t.threeLo = 0.47;
    t.threeHi = 0.77;
    return t;
}

TuningMeasure Measured(double win, double three, double expert = 1.0) {
    return {win, three, expert, 10};
}

TEST(TuningFit, EachMissMovesTheStepThatAnswersIt) {
    const Target t = MiddleTarget();
    const TuningSteps from{1, 1};
    struct Case {
        const char* what;
        TuningMeasure m;
        bool boss;
        TuningSteps want;
    };
    const Case cases[] = {
        {"inside both ranges", Measured(0.85, 0.6), false, {1, 1}},
        {"inside within half a standard error", Measured(0.97, 0.45), false, {1, 1}},
        {"won every play, three stars fine: two steps heavier", Measured(1.0, 0.7), false, {3, 1}},
        {"too hard", Measured(0.5, 0.6), false, {0, 1}},
        {"too hard and too slow", Measured(0.5, 0.1), false, {0, 2}},
        {"expert loses", Measured(0.85, 0.6, 0.5), false, {0, 1}},
        {"won in range but too slowly", Measured(0.85, 0.2), false, {1, 2}},
        {"won in range but too fast", Measured(0.85, 1.0), false, {1, 0}},
        {"a little too easy, far too slow: open up", Measured(1.0, 0.1), false, {1, 2}},
        {"a boss only follows its win rate", Measured(0.85, 0.0), true, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TuningSteps next = NextTuningSteps(from, c.m, t, c.boss);
        EXPECT_EQ(next.load, c.want.load);
        EXPECT_EQ(next.open, c.want.open);
    }
    // Far too easy (more than 0.3 above the range) takes two steps at once, and outweighs a
    // three-star rate a little too low.
    Target low = t;
    low.winHi = 0.6;
    low.winLo = 0.4;
    const TuningSteps heavier = NextTuningSteps(from, Measured(1.0, 0.3), low, false);
    EXPECT_EQ(heavier.load, 3);
    EXPECT_EQ(heavier.open, 1);
}

TEST(TuningFit, StepsStayInsideTheirLimits) {
    const Target t = MiddleTarget();
    const TuningLimits limits{-2, 3, 2};
    EXPECT_EQ(NextTuningSteps({3, 0}, Measured(1.0, 0.7), t, false, limits).load, 3);
    EXPECT_EQ(NextTuningSteps({-2, 0}, Measured(0.2, 0.6), t, false, limits).load, -2);
    EXPECT_EQ(NextTuningSteps({0, 2}, Measured(0.85, 0.1), t, false, limits).open, 2);
    EXPECT_EQ(NextTuningSteps({0, 0}, Measured(0.85, 1.0), t, false, limits).open, 0);
}

TEST(TuningFit, ARateAtItsEndGetsNoSlackShortOfThatEnd) {
    // Early in the islands band: a range topping out at 0.98, where half a standard error of
    // ten plays would reach past 1.
    Target t = MiddleTarget();
    t.winLo = 0.78;
    t.winHi = 0.98;
    t.threeLo = 0.05;
    t.threeHi = 0.35;
    struct Case {
        const char* what;
        TuningMeasure m;
        TuningSteps want;
    };
    const Case cases[] = {
        {"won every play: two steps heavier", Measured(1.0, 0.2), {3, 1}},
        {"won nine of ten: fits", Measured(0.9, 0.2), {1, 1}},
        {"never three-starred: opened", Measured(0.9, 0.0), {1, 2}},
        {"three-starred once in ten: fits", Measured(0.9, 0.1), {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TuningSteps next = NextTuningSteps({1, 1}, c.m, t, false);
        EXPECT_EQ(next.load, c.want.load);
        EXPECT_EQ(next.open, c.want.open);
        EXPECT_EQ(TuningDistance(c.m, t) == 0, next.load == 1 && next.open == 1);
    }
    // A range that reaches 1 takes a perfect record as a fit.
    Target early = t;
    early.winHi = 1.0;
    EXPECT_EQ(TuningDistance(Measured(1.0, 0.2), early), 0);
}

TEST(TuningFit, AStepAtItsLimitHandsTheMissToTheOtherStep) {
    const Target t = MiddleTarget();
    const TuningLimits limits{-2, 3, 2};
    struct Case {
        const char* what;
        TuningSteps from;
        TuningMeasure m;
        bool boss;
        TuningSteps want;
    };
    const Case cases[] = {
        {"won too fast, not opened: heavier", {0, 0}, Measured(0.85, 1.0), false, {1, 0}},
        {"won too fast, opened: less open", {0, 1}, Measured(0.85, 1.0), false, {0, 0}},
        {"won too slowly, as open as it goes: lighter", {1, 2}, Measured(0.85, 0.1), false, {0, 2}},
        {"too easy at the heaviest load: less open", {3, 2}, Measured(1.0, 0.6), false, {3, 1}},
        {"too easy and too fast: heavier and less open", {1, 1}, Measured(1.0, 1.0), false, {3, 0}},
        {"too easy and too fast, not opened: heavier", {0, 0}, Measured(1.0, 1.0), false, {2, 0}},
        {"too easy, too slow, as open as it goes: heavier", {0, 2}, Measured(1.0, 0.1), false, {2, 2}},
        {"nowhere to go: stays", {3, 0}, Measured(1.0, 0.6), false, {3, 0}},
        {"a boss is never opened or closed", {3, 0}, Measured(1.0, 0.0), true, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TuningSteps next = NextTuningSteps(c.from, c.m, t, c.boss, limits);
        EXPECT_EQ(next.load, c.want.load);
        EXPECT_EQ(next.open, c.want.open);
    }
}

TEST(TuningFit, DistanceWeighsBothRatesAndTheExpertAndTheBestTryIsKept) {
    const Target t = MiddleTarget();
    EXPECT_EQ(TuningDistance(Measured(0.85, 0.6), t), 0);
    const double winOnly = TuningDistance(Measured(1.0, 0.6), t);
    const double threeOnly = TuningDistance(Measured(0.85, 0.1), t);
    const double both = TuningDistance(Measured(1.0, 0.1), t);
    EXPECT_GT(winOnly, 0);
    EXPECT_GT(threeOnly, 0);
    EXPECT_NEAR(both, winOnly + threeOnly, 1e-9);
    EXPECT_GE(TuningDistance(Measured(0.85, 0.6, 0.5), t), 10);
    // A target without three stars (a boss) does not count them.
    Target boss = t;
    boss.checkThreeStars = false;
    EXPECT_EQ(TuningDistance(Measured(0.85, 0.0), boss), 0);

    const std::map<TuningSteps, TuningMeasure> tries = {
        {{0, 0}, Measured(1.0, 0.3)},       // too easy and too slow
        {{2, 0}, Measured(0.9, 0.3)},       // too slow
        {{2, 1}, Measured(0.9, 0.5)},       // fits
        {{3, 1}, Measured(0.8, 0.5, 0.5)},  // the expert loses
    };
    const TuningSteps best = BestTuningTry(tries, t);
    EXPECT_EQ(best.load, 2);
    EXPECT_EQ(best.open, 1);
    // Without the fitting try, the closest miss is kept, never one the expert loses.
    auto others = tries;
    others.erase({2, 1});
    others[{3, 1}] = Measured(0.85, 0.6, 0.5);
    EXPECT_EQ(BestTuningTry(others, t).load, 2);
}

TEST(TuningFit, AnAimedTargetClosesInOnTheCurve) {
    // With the whole ranges kept, the tuner aims where the report checks.
    for (int level : {5, 11, 12, 150, 441, 600, 720}) {
        SCOPED_TRACE(level);
        const Target report = CasualTarget(level), whole = AimedTarget(level, 1.0);
        EXPECT_DOUBLE_EQ(whole.winLo, report.winLo);
        EXPECT_DOUBLE_EQ(whole.winHi, report.winHi);
        EXPECT_DOUBLE_EQ(whole.threeLo, report.threeLo);
        EXPECT_DOUBLE_EQ(whole.threeHi, report.threeHi);
        EXPECT_EQ(whole.checkThreeStars, report.checkThreeStars);
    }
    // An ordinary level: both ranges halve around the curve's centres, inside the report's.
    for (int level : {100, 250, 700}) {
        SCOPED_TRACE(level);
        const Target half = AimedTarget(level, 0.5), report = CasualTarget(level);
        const double c = CasualWinCentre(level), three = CasualThreeStarCentre(level);
        EXPECT_NEAR(half.winLo, c - kWinBand / 2, 1e-9);
        EXPECT_NEAR(half.winHi, std::min(1.0, c + kWinBand / 2), 1e-9);
        EXPECT_NEAR(half.threeLo, three - kThreeStarBand / 2, 1e-9);
        EXPECT_NEAR(half.threeHi, three + kThreeStarBand / 2, 1e-9);
        EXPECT_GE(half.winLo, report.winLo);
        EXPECT_LE(half.winHi, report.winHi);
        EXPECT_TRUE(half.checkThreeStars);
    }
    // A boss's range halves around its middle; a rest keeps its floor.
    const Target boss = CasualTarget(300), bossHalf = AimedTarget(300, 0.5);
    EXPECT_NEAR(bossHalf.winLo + bossHalf.winHi, boss.winLo + boss.winHi, 1e-9);
    EXPECT_NEAR(bossHalf.winHi - bossHalf.winLo, (boss.winHi - boss.winLo) / 2, 1e-9);
    EXPECT_FALSE(bossHalf.checkThreeStars);
    EXPECT_DOUBLE_EQ(AimedTarget(251, 0.5).winLo, CasualTarget(251).winLo);

    // A level of the obstacles band won in all ten plays, three-starred in eight, fits the
    // report's ranges, yet the aimed tuner makes it harder: that is what pulls a band off the
    // top edge of its ranges.
    const TuningMeasure nearTop = Measured(1.0, 0.8);
    EXPECT_EQ(TuningDistance(nearTop, CasualTarget(130)), 0);
    EXPECT_GT(TuningDistance(nearTop, AimedTarget(130, 0.5)), 0);
    const TuningSteps next = NextTuningSteps({0, 0}, nearTop, AimedTarget(130, 0.5), false);
    EXPECT_GT(next.load, 0);
    // And one on the curve fits the aimed target too.
    const TuningMeasure onCurve = Measured(0.9, 0.6);
    EXPECT_EQ(TuningDistance(onCurve, AimedTarget(130, 0.5)), 0);
}

}  // namespace
}  // namespace levelreport
