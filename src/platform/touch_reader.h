#pragma once
// Fingers on a touch screen become the one pointer the game reads, as on a phone: the first
// finger down plays until it lifts, and any other finger meanwhile is not a press. Two
// fingers moving together scroll, as the mouse wheel does (the map follows them).
//
// Positions are screen pixels with the origin at the TOP-left, as the system gives them.
#include <cstdint>
#include <optional>

#include "platform/input.h"
#include "platform/math.h"

namespace engine {

class TouchReader {
  public:
    // Pixels of two-finger movement to one line of the wheel.
    static constexpr float kPixelsPerLine = 40;

    void Down(int64_t finger, Vector2 at);
    void Move(int64_t finger, Vector2 at);
    void Up(int64_t finger, Vector2 at);
    // The window lost its fingers (focus gone, touches cancelled): the playing finger lifts
    // where it last was.
    void Cancel();

  private:
    struct Finger {
        int64_t id;
        Vector2 at;
    };
    static void PushPointer(InputEvent::Type type, Vector2 at);
    [[nodiscard]] float PairY() const;
    std::optional<Finger> playing_;
    std::optional<Finger> second_;
};

}  // namespace engine
