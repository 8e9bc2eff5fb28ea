#pragma once
// The game session: every class-wide value the game keeps (the single instances, the level
// being played, the clocks) lives in one part of the session per layer (`engine::PlatformSession`,
// `SoundSession`, `ServicesSession`, `ProgressSession`, `PlaySession`, `ShellSession`), and the
// classes reach their fields by their old names through references. Each part registers how it
// is put back, so one Reset() starts a new game with nothing left over from the last one.
// ResetEngine() calls it: the game does at its start and end, every test fixture around a test.

namespace engine {

class Session {
  public:
    // A part of the session says once, at start-up, how it goes back to its first values.
    // Returns true, so that a part can register from a constant's initialiser.
    static bool Register(void (*reset)());
    // Every part back to its first values; what they held (level records, handlers) is let go.
    static void Reset();
};

}  // namespace engine
