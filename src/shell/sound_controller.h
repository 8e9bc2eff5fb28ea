#pragma once
// Plays the game's sound effects; one instance lives across scenes.
#include "platform/game_object.h"

class SoundController : public engine::Script<SoundController> {
public:
    static inline SoundController* Sound = nullptr;
    void Awake() override;
    void OnDestroy() override;
    void JewelCrash();
    void LockCrash();
    void IceCrash();
    // The play rules' sounds.
    void Win();
    void Lose();
    void StarIn();
    void GlassBreak();
    void Click();
};
