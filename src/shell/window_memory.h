#pragma once
// The window's size and fullscreen choice, kept in the settings store so that the game opens
// the way the player left it.
#include "platform/backend.h"
#include "platform/game_object.h"

namespace shell {

// The stored window size, or the given one when none is stored or the stored one is unusable
// (which is said in the log).
void StoredWindowSize(int& width, int& height);
// Goes fullscreen when the player left the game that way.
void RestoreFullscreen(engine::Backend& backend);
// Switches fullscreen and remembers the choice.
void ToggleFullscreen(engine::Backend& backend);

// F11 and Alt+Enter switch fullscreen on every screen (it lives across scene changes).
class WindowKeys : public engine::Script<WindowKeys> {
  public:
    void Update() override;
};

// Writes the window's size once it has stayed the same for a moment (a drag of the window's
// edge would otherwise write on every step of it).
class WindowMemory {
  public:
    explicit WindowMemory(engine::Backend& backend);
    // Called once per loop with the time in seconds.
    void Update(double now);
    // Writes what has not been written yet.
    void Flush();

  private:
    engine::Backend& backend_;
    int storedW_ = 0, storedH_ = 0;
    int seenW_ = 0, seenH_ = 0;
    double seenSince_ = 0;
};

}  // namespace shell
