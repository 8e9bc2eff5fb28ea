#pragma once
// The map's marker bobs on its button while the player is about and comes to rest once the map
// has been left alone for a while, so that a map nobody touches draws nothing and the window's
// loop can sleep. It finishes the bob it is in (it stops where the loop starts, on its button)
// and bobs again at the next touch, key or wheel.
#include <string>

#include "platform/game_object.h"

class MarkerRest : public engine::Script<MarkerRest> {
  public:
    // Seconds without input before the marker rests: the window's loop drops to its ambient
    // rate after three, so the marker bobs once or twice more there, then holds still.
    static constexpr float kRestAfter = 4.5f;
    std::string clip = "StarPoint";
    float cycle = 1.0f;  // the clip's length in seconds

    void Awake() override;
    void Update() override;
    [[nodiscard]] bool Resting() const { return resting_; }

  private:
    float quiet_ = 0;
    float restY_ = 0;
    float lastPhase_ = 0;
    bool resting_ = false;
};
