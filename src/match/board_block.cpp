/*
 * Keeps a count for each reason and derives the overlay's state from the counts. Set, Hold and
 * Release call Changed only when a reason starts or stops holding, and Changed asks Blocked about
 * them all together.
 */
#include "match/board_block.h"

// Brings a new overlay into line at once with reasons already held.
void BoardBlock::SetOverlay(engine::GameObject* overlay) {
    overlay_ = overlay;
    Changed();
}

// Turning a reason off clears its whole count, including any Holds, so a reason should not mix Set
// with Hold and Release.
void BoardBlock::Set(BlockReason reason, bool on) {
    int& n = counts_[Index(reason)];
    if (on == (n > 0)) return;
    n = on ? 1 : 0;
    Changed();
}

void BoardBlock::Hold(BlockReason reason) {
    if (++counts_[Index(reason)] == 1) Changed();
}

void BoardBlock::Release(BlockReason reason) {
    int& n = counts_[Index(reason)];
    // A count below zero would swallow the next Hold, leaving the board open.
    if (n == 0) return;
    if (--n == 0) Changed();
}

bool BoardBlock::Blocked() const {
    for (int n : counts_)
        if (n > 0) return true;
    return false;
}

std::optional<BlockReason> BoardBlock::TopPanel() const {
    // The order of this list is the priority.
    for (BlockReason r :
         {BlockReason::Offer, BlockReason::Instruction, BlockReason::Popup, BlockReason::Pause})
        if (Holds(r)) return r;
    return std::nullopt;
}

const char* BoardBlock::Name(BlockReason reason) {
    switch (reason) {
        case BlockReason::StartUp:
            return "start-up";
        case BlockReason::Pause:
            return "pause";
        case BlockReason::Offer:
            return "offer";
        case BlockReason::Popup:
            return "pop-up";
        case BlockReason::Instruction:
            return "instruction";
        case BlockReason::Sweep:
            return "sweep";
        case BlockReason::Redeal:
            return "re-deal";
        case BlockReason::LevelEnd:
            return "level end";
        case BlockReason::Advert:
            return "advert";
    }
    return "?";
}

std::string BoardBlock::Describe() const {
    std::string out;
    for (int i = 0; i < kBlockReasons; ++i) {
        if (counts_[i] == 0) continue;
        if (!out.empty()) out += '+';
        out += Name(static_cast<BlockReason>(i));
    }
    return out;
}

// Without an overlay the counts still work; only the display is skipped.
void BoardBlock::Changed() {
    if (engine::GameObject* o = overlay_.get()) {
        const bool blocked = Blocked();
        if (o->activeSelf() != blocked) o->SetActive(blocked);
    }
}
