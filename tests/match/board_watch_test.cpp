// The property test's rules catch what they are about: a quiet board passes them frame after
// frame, and each planted fault is named on the frame after it is planted.
#include <gmock/gmock.h>

#include <functional>

#include "board_watch.h"
#include "match_fixture.h"

namespace matchtest {
namespace {

class Watch : public MatchTest {
  protected:
    // Plays `frames` frames and gives the first broken rule, or "".
    std::string Watched(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::TheEngine().Frame(1.0f / 60.0f);
            const std::string problem = watch_.AfterFrame();
            if (!problem.empty()) return problem;
        }
        return "";
    }
    boardwatch::BoardWatch watch_;
};

TEST_F(Watch, AQuietBoardKeepsEveryRule) {
    Play(FullBoard());
    EXPECT_EQ(Watched(600), "");
}

TEST_F(Watch, EachPlantedFaultIsNamed) {
    struct Case {
        const char* fault;
        std::function<void()> plant;
        const char* named;
    };
    const Case cases[] = {
        {"a jewel left in one grid only", [] { JewelSpawner::spawn->JewelGribScript[2][2] = nullptr; },
         "jewel grids"},
        {"a jewel standing beside its cell", [] { At(3, 3)->gameObject()->localPosition.x += 0.5f; },
         "neither falling nor sliding"},
        {"the selection frame with nothing selected", [] { GC().Selector->SetActive(true); },
         "the selection frame shows with nothing selected"},
        {"the pause panel over a board that takes touches", [] { Timer::timer->PauseUI->SetActive(true); },
         "the board takes touches under PauseUI"},
        {"a board taking touches while paused", [] { GC().GameState = Timer::GameState::PAUSE; },
         "the clock stands still"},
        {"a board taking touches after a loss", [] { GC().GameState = Timer::GameState::LOST; },
         "after the level was lost"},
        {"the star with a row mark",
         [] {
             At(4, 6)->jewel.JewelType = JewelKinds::STAR;
             At(4, 6)->jewel.JewelPower = GameController::Power::ROW_LIGHTING;
         },
         "carries the power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TearDown();
        SetUp();
        watch_ = boardwatch::BoardWatch();
        Play(FullBoard());
        // The debug build's own grid check would stop the program at the planted grid fault.
        engine::TheEngine().afterFrame = nullptr;
        ASSERT_EQ(Watched(5), "") << "before the fault";
        c.plant();
        EXPECT_THAT(Watched(1), ::testing::HasSubstr(c.named));
    }
}

}  // namespace
}  // namespace matchtest
