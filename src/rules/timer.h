#pragma once
// The level clock, pause, the Classic score bar and the end of the level.
#include "platform/game_object.h"
#include "platform/ref.h"

class Timer : public engine::Script<Timer> {
public:
    static inline Timer* timer = nullptr;
    // The level's time limit in seconds.
    static inline int GameTime = 270;

    // The board blocker and the "no more moves" notice of the play scene.
    engine::Ref<engine::GameObject> NoSelect;
    engine::Ref<engine::GameObject> Nomove;

    void Awake() override;
    void OnDestroy() override;
    void Pause();
    void Resume();
    void Lost();
};
