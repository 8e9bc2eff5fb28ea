#pragma once
// The autoplay bot: plays a level through the same presses and drags a player makes,
// choosing each move from the board it sees, with a pause between moves.
#include <string>

#include "platform/game_object.h"
#include "shell/autoplay/board_view.h"

namespace autoplay {

class AutoplayDriver : public engine::Script<AutoplayDriver> {
  public:
    int moves = 0;
    void Update() override;

  private:
    [[nodiscard]] BoardView Snapshot() const;
    [[nodiscard]] bool Settled(const BoardView& view);
    void PressPanelButtons();
    int step_ = 0;  // 0 idle, 1 pressed, 2 moved
    Move move_{};
    int stableFrames_ = 0;
    float waitUntil_ = 0;
    BoardView last_{};
};

struct Result {
    int level = 0;
    unsigned long long seed = 0;
    std::string result;  // "win" or "lose"
    int score = 0, stars = 0, moves = 0;
    double timeLeft = 0;
    long long frames = 0;
    [[nodiscard]] std::string Json() const;
};

}  // namespace autoplay
