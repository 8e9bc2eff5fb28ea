#pragma once
// Holds the play scene's PLayerInfo (the running score) on a scene object, and begins play:
// score 0 and the level, best and score texts.
#include <memory>

#include "platform/game_object.h"
#include "progress/player_info.h"

class PlayInfoObject : public engine::Script<PlayInfoObject> {
  public:
    PlayInfoObject() = default;
    PlayInfoObject(const PlayInfoObject& o) : Script(o) {}
    void Awake() override;
    void Start() override;

  private:
    std::unique_ptr<PLayerInfo> info_;
};
