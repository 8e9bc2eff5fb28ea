#pragma once
// The level clock, pause, the Classic score bar and the end of the level.
#include "platform/game_object.h"

class Timer : public engine::Script<Timer> {
public:
    static inline Timer* timer = nullptr;
    // The level's time limit in seconds.
    static inline int GameTime = 270;

    void Awake() override;
    void OnDestroy() override;
};
