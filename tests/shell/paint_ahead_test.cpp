// The game's pictures painted ahead of need: what a level shows first goes first, and the
// characters, shown from a level's start or never, are left out.
#include <gtest/gtest.h>

#include <string>

#include "shell/paint_ahead.h"

namespace {

TEST(PaintAhead, TheDealsJewelsFirstThenPowerJewelsAndEffectsThenTheRest) {
    struct Case {
        const char* name;
        bool worthIt;
        int rank;
    };
    const Case cases[] = {
        {"jewel/0", true, 0},     {"jewel/5", true, 0},
        {"power/1", true, 1},     {"fx/crash", true, 2},
        {"fx/blast", true, 2},    {"ui/panel", true, 3},
        {"cell/4", true, 3},      {"char/player1/head", false, 3},
        {"char/boss1", false, 3}, {"jewelry", true, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::WorthPaintingAhead(c.name), c.worthIt) << c.name;
        EXPECT_EQ(shell::PaintAheadRank(c.name), c.rank) << c.name;
    }
}

}  // namespace
