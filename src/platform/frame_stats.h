#pragma once
// Wall-clock cost of each frame's work and of its drawing alone, kept while switched on
// (`--frame-stats`), for measuring; nothing in the game depends on it.
#include <cstddef>
#include <string>

namespace engine {

class FrameStats {
  public:
    static void Enable(bool on);
    [[nodiscard]] static bool Enabled();
    static void Reset();
    // One frame: its whole work and, when it drew, the drawing's part of it (microseconds).
    static void Add(double frameMicros, double drawMicros, bool drew);

    struct Summary {
        size_t count = 0;
        double median = 0, p99 = 0, max = 0;  // milliseconds
    };
    [[nodiscard]] static Summary Frames();
    [[nodiscard]] static Summary Draws();  // frames that drew only
    // Two lines: "frame-stats: work ..." and "frame-stats: drawing ...".
    [[nodiscard]] static std::string Report();
};

}  // namespace engine
