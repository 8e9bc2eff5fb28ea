#pragma once
// Why the board takes no touch right now. Every panel and sequence that must keep the finger
// off the board holds its own reason and lets go of it when it ends; the overlay over the
// board ("NoSelect", whose collider wins the hit test over the jewels) is shown while any
// reason holds. So closing one panel never frees the board under another, and the back key
// can ask which panel is on top.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/game_object.h"
#include "platform/ref.h"

enum class BlockReason : uint8_t {
    StartUp,      // the board is being built and dealt; play has not begun
    Pause,        // the pause panel
    Offer,        // the +5 s advert offer
    Popup,        // the first-level pop-up
    Instruction,  // the star instruction
    Sweep,        // a colour jewel's sweep is running (two can overlap)
    Redeal,       // a dead board is being re-dealt
    LevelEnd,     // won, lost, or a Classic level-up under way
    Advert,       // a full-screen advert covers the game
};
inline constexpr int kBlockReasons = 9;

class BoardBlock {
  public:
    // The scene's overlay object, from now on shown exactly while the board is blocked.
    void SetOverlay(engine::GameObject* overlay);
    [[nodiscard]] engine::GameObject* Overlay() const { return overlay_.get(); }

    // A panel's reason: held once while the panel is open, whatever the number of calls.
    void Set(BlockReason reason, bool on);
    // A sequence's reason: every Hold is matched by its own Release. A Release with nothing
    // held is ignored.
    void Hold(BlockReason reason);
    void Release(BlockReason reason);

    [[nodiscard]] bool Holds(BlockReason reason) const { return counts_[Index(reason)] > 0; }
    // True while any reason holds: the board takes no touch.
    [[nodiscard]] bool Blocked() const;
    // The open panel the back key closes first: the offer, then the instruction, the pop-up
    // and the pause panel (the offer is drawn over the others and can open under none).
    [[nodiscard]] std::optional<BlockReason> TopPanel() const;
    // The reasons that hold, as "pause+sweep" ("" when none), for traces and messages.
    [[nodiscard]] std::string Describe() const;
    [[nodiscard]] static const char* Name(BlockReason reason);

  private:
    static int Index(BlockReason r) { return static_cast<int>(r); }
    void Changed();

    engine::Ref<engine::GameObject> overlay_;
    std::array<int, kBlockReasons> counts_{};
};
