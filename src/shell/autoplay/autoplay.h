#pragma once
// The autoplay bot: plays a level through the same presses and drags a player makes,
// choosing each move from the board it sees, with a pause between moves. It plays as the
// expert (sees every move, quick) or as the casual player model (casual_player.h).
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/game_object.h"
#include "platform/input.h"
#include "shell/autoplay/board_view.h"
#include "shell/autoplay/casual_player.h"
#include "shell/shell_session.h"

namespace autoplay {

enum class PlayerKind { Expert, Casual };

struct Spot {
    int x, y;
};

class AutoplayDriver : public engine::Script<AutoplayDriver> {
  public:
    int moves = 0;
    // Where the bot's touches go: the input queue, unless this is set (the browser test hands
    // them to the page, which plays them as real touch events).
    static inline std::function<void(const engine::InputEvent&)>& touchSink = shellSession.touchSink;
    int refusedSwaps = 0;  // swaps the game bounced
    // Plays as the casual model from now on, its choices drawn from `seed`.
    void PlayCasual(std::uint64_t seed) { casual_.emplace(seed); }
    void Update() override;

  private:
    [[nodiscard]] BoardView Snapshot() const;
    [[nodiscard]] bool Settled(const BoardView& view);
    void PressPanelButtons();
    void Trace(const BoardView& view);
    // Queues the presses and drags of one swap. A jewel still selected from an earlier touch
    // takes the press, so the gesture starts from it or first selects the move's far end.
    void QueueSwap(const Move& m);
    [[nodiscard]] std::optional<Spot> SelectedSpot() const;
    void Push(engine::InputEvent::Type type, int x, int y);
    void ExpertTurn(const BoardView& view, bool refused);
    void CasualTurn(const BoardView& view, bool refused);
    void MakeMove(const BoardView& view, const Move& m);
    struct Gesture {
        engine::InputEvent::Type type;
        int x, y;
    };
    std::deque<Gesture> gestures_;
    // The last swap and the board it was tried on: when the board is the same after it, the
    // game refused it, and it is not tried again on that board.
    std::optional<Move> tried_;
    BoardView triedOn_{};
    int stableFrames_ = 0;
    float waitUntil_ = 0;
    BoardView last_{};
    double nextTrace_ = 0;
    // The casual model, when it plays: it starts thinking once the board has settled, and
    // moves when its thinking time is over (or soon after the hint shows).
    std::optional<CasualPlayer> casual_;
    bool thinking_ = false;
    double decideAt_ = 0;
    bool hintNoticed_ = false;
    int scoreBefore_ = -1;
    bool refusalCounted_ = false;
};

struct Result {
    int level = 0;
    unsigned long long seed = 0;
    std::string player = "expert";  // "expert" or "casual"
    std::string result;             // "win" or "lose"
    int score = 0, stars = 0, moves = 0, refused = 0;
    int classicLevel = 0;  // Classic only: the level the game had reached
    double timeLeft = 0;
    long long frames = 0;
    // What was wrong with the jewel grids when the run stopped on a break, else empty.
    std::string gridProblem;
    [[nodiscard]] std::string Json() const;
};

}  // namespace autoplay
