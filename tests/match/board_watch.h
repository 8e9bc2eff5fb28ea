#pragma once
// What must hold on the play scene's board after every frame, whatever the player does. The
// property test calls AfterFrame() after each stepped frame; it reads the game's objects and
// changes nothing. The rules:
//   - the two jewel grids name the same jewels, and only jewels still on the board; the star
//     carries no power;
//   - every jewel in a grid sits in its cell, or falls or slides towards it, closer each frame;
//   - a selection is a jewel in the grids, and the selection frame shows exactly while there
//     is one (the frame may come a frame after the press, or after a run of presses);
//   - while a panel is open or the level has ended the board takes no touch, the overlay
//     shows exactly while the board is blocked, and a board blocked for a whole frame neither
//     takes a new selection nor swaps;
//   - whenever the board takes touches the level is in play and its clock counts;
//   - a hint shown on a settled board points at a swap the swap rule accepts, and on a settled
//     board the swap rule accepts exactly the swaps that line up three (or take the colour
//     jewel) between free, resting neighbours;
//   - at rest in play, a jewel whose picture plays no clip shows at its exact place, size and
//     angle;
//   - a dead board is judged only once settled and only when it has no move, and a re-deal
//     ends on a board with a move (in Classic a dead board loses the level instead).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "match/jewel_obj.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace boardwatch {

// A swap the board must accept: two side neighbours, both resting in their cells, neither on a
// lock or ice, not the star with the colour jewel, and a line of three made by either jewel in
// the other's cell, or the colour jewel.
[[nodiscard]] bool SwapAccepted(JewelObj* a, JewelObj* b);
// Every pair of side neighbours the board would accept, in scan order.
[[nodiscard]] std::vector<std::pair<JewelObj*, JewelObj*>> AcceptedSwaps();

// The jewel rests in its cell: not falling, not sliding, not landing.
[[nodiscard]] bool Resting(const JewelObj* j);
// No jewel falling, sliding or being removed, and no refill pending.
[[nodiscard]] bool Settled();
// No reason blocks the board (pause, offer, pop-up, instruction, sweep, re-deal, level end,
// start-up): a touch on a jewel reaches it.
[[nodiscard]] bool BoardTakesTouches();
// The names of the panels shown over the board ("" when none), e.g. "PauseUI+watchAdUI".
[[nodiscard]] std::string OpenPanels();

class BoardWatch {
  public:
    // "" when every rule holds after this frame, else what broke (one line).
    [[nodiscard]] std::string AfterFrame();

    // Counts of the moments the rules were judged at, so a run can tell how much it saw.
    struct Seen {
        long long frames = 0;
        long long blockedFrames = 0;
        long long hintFrames = 0;
        long long redeals = 0;
        long long swaps = 0;
        long long fallingFrames = 0;
    };
    [[nodiscard]] const Seen& seen() const { return seen_; }

  private:
    struct Place {
        engine::Ref<JewelObj> jewel;
        int x = 0, y = 0;
        float distance = 0;  // from its object to its cell
    };
    [[nodiscard]] std::string Grids() const;
    [[nodiscard]] std::string Positions(std::map<const JewelObj*, Place>& now);
    [[nodiscard]] std::string Selection() const;
    [[nodiscard]] std::string Blocking(const std::map<const JewelObj*, Place>& now, bool takes);
    [[nodiscard]] std::string Clock(bool takes);
    [[nodiscard]] std::string Hint();
    [[nodiscard]] std::string Looks() const;
    [[nodiscard]] std::string RuleAgreement() const;
    [[nodiscard]] std::string Redeal();

    Seen seen_;
    std::map<const JewelObj*, Place> last_;
    engine::Ref<engine::GameObject> lastPointer_;
    bool lastTook_ = false;
    bool firstFrame_ = true;
    bool settled_ = false, wasSettled_ = false;
    bool nomoveShown_ = false;
    int lastState_ = -1;
    int lastGameTime_ = 0;
    int framesTakingWithoutTick_ = 0;
    std::map<const JewelObj*, int> offCellFrames_;
};

}  // namespace boardwatch
