#pragma once
// What the game's caches hold, by kind, for measuring (`--memory-report`): each cache states
// its current size when it changes; nothing in the game depends on the figures.
#include <cstddef>
#include <string>

namespace engine {

class MemoryReport {
  public:
    // The bytes one cache holds now ("sprite forms", "sound", ...).
    static void Set(const std::string& kind, size_t bytes);
    [[nodiscard]] static size_t Get(const std::string& kind);
    // One line per kind, the art pictures by their name's first part ("bg", "jewel", ...), and
    // the resident memory of the process where the system tells it.
    [[nodiscard]] static std::string Report();
};

}  // namespace engine
