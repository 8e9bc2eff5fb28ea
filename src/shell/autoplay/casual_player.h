#pragma once
// A model of a casual player, beside the expert bot: it takes its time, sees only part of the
// board, plays what catches the eye and now and then tries a swap that does not work. The
// level report measures the difficulty curve with it, since a player like this finds a level
// hard where people do.
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/autoplay/board_view.h"

namespace autoplay {

// What each number stands for in a person. Seconds are game seconds.
struct CasualTraits {
    // Time to think before a move: log-normal, so most moves come after two or three seconds
    // and a few after a long stare. Median 2.5 s; with a spread of 0.55 half the moves come
    // between 1.7 and 3.6 s and one in twenty after more than 6 s.
    double thinkMedian = 2.5;
    double thinkSpread = 0.55;
    double thinkMin = 0.5;  // a hand cannot move quicker than this
    double thinkMax = 15.0;
    // A cascade or a power going off is fun: the next move comes quicker, carried by it.
    double afterCascade = 0.7;
    // Score a move must bring to count as a cascade: two lines of three score 150.
    int cascadeScore = 150;
    // A board full of layers, locks and ice takes longer to read: up to this much longer when
    // every cell carries something.
    double crowdedSlowdown = 0.6;
    // Eyes rest where the hand last was. A move there is missed one time in ten; each cell
    // further away adds this much to the chance of missing it, so a move across the board is
    // mostly overlooked until the eyes wander there.
    double missAtGaze = 0.10;
    double missPerCell = 0.13;
    // Seeing nothing, the eyes move to another part of the board after a short look.
    double rescanMedian = 1.2;
    // The hint catches the eye: the hinted move is taken this long after it shows.
    double hintReaction = 0.6;
    // Preferences among the moves seen: low moves (they are near the thumb and set off falls)
    // and plain lines of three, the pattern people spot first. Layers are the level's goal,
    // so a move that peels some is a little more attractive; the star's column is not planned.
    double bottomPreference = 1.4;
    double straightThreePreference = 0.8;
    double layerPreference = 0.35;  // per layer the line would peel
    double colourPreference = 1.5;  // a colour jewel is hard to miss and fun to use
    // How loosely the preferences are followed: higher picks more at random among the seen.
    double choiceLooseness = 0.7;
    // Now and then a swap that does not line up three: misjudged colours or a slip of the finger.
    double refusedSwapChance = 0.04;
};

struct CasualChoice {
    Move move{};
    bool expectRefusal = false;  // the model meant a swap the game refuses
    bool fromHint = false;
};

class CasualPlayer {
  public:
    explicit CasualPlayer(std::uint64_t seed, CasualTraits traits = {});

    [[nodiscard]] const CasualTraits& traits() const { return traits_; }
    // Seconds before the next move on this board; `enjoyed` when the last move set off a
    // cascade or a power.
    double ThinkingDelay(const BoardView& b, bool enjoyed);
    // Seconds of looking elsewhere after a look that found nothing.
    double RescanDelay();
    // One look at the board: the move it makes, or none when it sees nothing it likes. A swap
    // the game has just refused on this board (`refused`) is not tried again. After an empty
    // look the eyes move to another part of the board.
    std::optional<CasualChoice> Look(const BoardView& b, const Move* refused = nullptr);

    // Where the eyes rest (board cells); they follow each move made.
    void SetGaze(double x, double y);
    [[nodiscard]] double gazeX() const { return gazeX_; }
    [[nodiscard]] double gazeY() const { return gazeY_; }

  private:
    double Uniform();  // [0, 1)
    double Normal();
    struct Candidate {
        Move move;
        double appeal;
        bool hinted;
    };
    [[nodiscard]] std::vector<Candidate> AcceptedMoves(const BoardView& b, const Move* refused) const;
    [[nodiscard]] std::optional<Move> Slip(const BoardView& b);

    CasualTraits traits_;
    std::uint64_t state_;
    double gazeX_ = (kBoardWidth - 1) / 2.0, gazeY_ = (kBoardHeight - 1) / 2.0;
};

// Share of a board's cells that carry layers, a lock or ice: how busy it looks.
[[nodiscard]] double Crowding(const BoardView& b);

}  // namespace autoplay
