#pragma once
// Wall-clock cost of each frame's work and of its drawing alone, kept while switched on
// (`--frame-stats`), for measuring; nothing in the game depends on it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
  public:
    static void Enable(bool on);
    [[nodiscard]] static bool Enabled();
    static void Reset();
    // One frame: its whole work and, when it drew, the drawing's part of it (microseconds).
    // A frame over kLongMillis is kept with what it did (the counts below) and `scene`.
    static void Add(double frameMicros, double drawMicros, bool drew, const std::string& scene = {});

    // What a frame did that can make it long, counted while switched on and kept with the long
    // frames: sprite forms made and their pixels, pictures painted on the game's thread and
    // their pixels, canvas pixels drawn. (Sound is synthesised on a worker.)
    enum class Work { Forms, FormPixels, Pictures, PicturePixels, CanvasPixels, kCount };
    static void Count(Work what, uint64_t amount = 1);
    // Names what the frame did (the pictures it painted), kept with it if it is long.
    static void Note(const std::string& what);
    static constexpr double kLongMillis = 16.0;
    struct LongFrame {
        uint64_t frame = 0;            // the frame's number among those added
        double work = 0, drawing = 0;  // milliseconds
        std::string scene;
        uint64_t counts[static_cast<int>(Work::kCount)] = {};
        std::string notes;  // the first few, comma-separated
    };
    [[nodiscard]] static const std::vector<LongFrame>& LongFrames();

    struct Summary {
        size_t count = 0;
        double median = 0, p99 = 0, max = 0;  // milliseconds
    };
    [[nodiscard]] static Summary Frames();
    [[nodiscard]] static Summary Draws();  // frames that drew only
    // Two lines, "frame-stats: work ..." and "frame-stats: drawing ...", then a line for each
    // long frame ("frame-stats: long frame ...").
    [[nodiscard]] static std::string Report();
};

}  // namespace engine
