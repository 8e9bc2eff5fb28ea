#pragma once
// A crack overlay of the boss's attack: each time it shows, one of its three pictures.
#include <vector>

#include "platform/game_object.h"
#include "platform/sprite.h"

class CrackedGlass : public engine::Script<CrackedGlass> {
  public:
    std::vector<engine::SpritePtr> CrackedGlasses;
    int shown = -1;  // the picture now shown

    void OnEnable() override;
};
