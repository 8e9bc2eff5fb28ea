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
    // Judges the board for a move once it has settled after this refill; leaves the judging
    // to a later refill's own check when one begins first.
    engine::Task checkNomoremove();
    // A refill is counting down, or one has begun and not yet dropped its new jewels.
    [[nodiscard]] bool RefillPending() const { return enabled || dropping_; }
    engine::Task ReSpawnGrib();

    // The longest a check waits for the board to settle (game seconds) before it judges the
    // board as it stands, so that a sequence that never ends cannot leave a dead board alone.
    static constexpr float SETTLE_LIMIT = 10.0f;

  private:
    bool dropping_ = false;
    int refillsBegun_ = 0;
};
