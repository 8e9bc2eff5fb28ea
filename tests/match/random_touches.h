#pragma once
// Seeded random input for the play scene, pushed through the same queue the window fills:
// quick taps (press and release in one frame), slow taps, press-drag-release, taps on falling
// and on removed jewels, moves the board accepts, back keys and the play screen's buttons, at
// random frames from the very first one. The same seed gives the same touches.
#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "platform/input.h"
#include "platform/math.h"

namespace boardwatch {

class RandomTouches {
  public:
    explicit RandomTouches(uint64_t seed) : rng_(seed) {}

    // Pushes the events due on the coming frame; call before stepping it.
    void BeforeFrame(long long frame);
    // The last few events, oldest first, for a failure message.
    [[nodiscard]] std::string Recent() const;

  private:
    struct Planned {
        long long frame;
        engine::InputEvent event;
        std::string what;
    };
    void Plan();
    void Tap(engine::Vector2 p, const std::string& what, long long at);
    void Drag(engine::Vector2 from, engine::Vector2 to, const std::string& what);
    void Add(long long at, engine::InputEvent::Type type, engine::Vector2 p, const std::string& what);
    bool PlanMove();
    bool PlanFallingTap();
    bool PlanRemovedTap();
    // Presses a shown control: any of them, or with `closing` one that closes a panel.
    bool PlanButton(bool closing);
    void PlanCellTouch();
    [[nodiscard]] int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }
    [[nodiscard]] bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    [[nodiscard]] static engine::Vector2 CellPoint(int x, int y);

    std::mt19937_64 rng_;
    long long frame_ = 0;
    std::deque<Planned> planned_;
    std::deque<std::string> recent_;
};

}  // namespace boardwatch
