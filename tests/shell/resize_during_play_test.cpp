// A window resized in the middle of a cascade changes nothing in the game: the same seed and
// the same swap end on the same board, score and clock at any window size.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../match/match_fixture.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

class ResizeDuringPlay : public matchtest::MatchTest {
  protected:
    // Plays the first swap the move search finds, resizes (or not) while its removals and
    // falls run, and describes the game once everything has settled.
    std::string PlayOneSwap(bool resize) {
        engine::Random::Seed(23);
        Play(matchtest::FullBoard());
        JewelObj* a = nullptr;
        JewelObj* b = nullptr;
        for (int x = 0; x < 7 && !b; ++x)
            for (int y = 0; y < 9 && !b; ++y)
                if ((a = At(x, y))) b = Supporter::sp->MoveChecker(x, y, a);
        EXPECT_NE(b, nullptr) << "the dealt board has a move";
        if (!b) return "";
        GC().RuleChecker(a->gameObject(), b->gameObject());
        Step(20);  // the swap has slid and the first removals are under way
        if (resize) {
            for (auto [w, h] : {std::pair{1920, 1080}, std::pair{400, 1200}, std::pair{3840, 2160}}) {
                engine::Input::Push(
                    {engine::InputEvent::Type::Resize, {static_cast<float>(w), static_cast<float>(h)}});
                Step(7);
            }
        } else {
            Step(21);
        }
        Step(400);
        EXPECT_GT(PLayerInfo::Info->Score, 0) << "the swap was taken and its lines removed";
        std::ostringstream s;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y) s << Kind(x, y) << "/" << PowerAt(x, y) << " ";
        s << "| score " << PLayerInfo::Info->Score << " | clock " << Timer::GameTime << " | state "
          << GC().GameState << " | next random " << engine::Random::NextBits();
        return s.str();
    }
};

TEST_F(ResizeDuringPlay, ChangesNothingInTheGame) {
    const std::string still = PlayOneSwap(false);
    TearDown();
    SetUp();
    const std::string resized = PlayOneSwap(true);
    EXPECT_EQ(resized, still);
    EXPECT_EQ(engine::Screen::width, 3840);
    engine::Screen::width = 480;
    engine::Screen::height = 800;
}

}  // namespace
