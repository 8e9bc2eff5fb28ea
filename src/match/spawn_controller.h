#pragma once
// The refill driver: switched on by every set of removals, it counts down DELAY and then lets
// the jewels fall, drops new ones in, and tests the board for a move.
#include "platform/coroutine.h"
#include "platform/game_object.h"

class SpawnController : public engine::Script<SpawnController> {
  public:
    float DELAY = 0.5f;
    // How many re-deals or starting fills are tried before a board counts as unplayable.
    static constexpr int MAX_DEALS = 200;

    void Update() override;

    engine::Task DropAndSpawn();
    void Drop();
    void Spawn();
    void BonusPower();
    void ShowStar();
    engine::Task checkNomoremove();
    engine::Task ReSpawnGrib();
};
