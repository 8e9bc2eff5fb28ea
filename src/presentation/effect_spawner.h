#pragma once
// Short-lived board effects, the crash-effect objects of the board positions, and (with the
// play rules) score, combo and the energy bar.
#include "board/grib_manager.h"
#include "platform/game_object.h"

class EffectSpawner : public engine::Script<EffectSpawner> {
public:
    static inline EffectSpawner* effect = nullptr;

    engine::GameObject* JewelCrash = nullptr;  // crash-effect template
    engine::Ref<engine::GameObject> parent;    // crash-effect parent
    BoardGrid<engine::Ref<engine::GameObject>> JewelCrashArray{};
    int ComboCount = 0;
    // The next removed jewel lingers 0.5 s before it is deleted.
    bool fromJewelPlayer = false;

    void Awake() override;
    void OnDestroy() override;

    // A new crash-effect object at the local position under the crash-effect parent.
    engine::GameObject* JewelCash(engine::Vector3 position);
    void LockBreak(engine::Vector3 position);
    void IceBreak(engine::Vector3 position);
    void glass();
    void ScoreInc(engine::Vector3 position);
    void ContinueCombo();
    void boom(engine::Vector3 position);
    void FireArrow(engine::Vector3 position, bool collumn);
    void Thunder(engine::Vector3 position);
    void ThunderRow(engine::GameObject* jewel, int power);
    void MGE(engine::Vector3 from, engine::Vector3 to);
    void Enchant(engine::GameObject* picture);
    void Clock(engine::GameObject* jewel);
    void BossAttackAnimation();
};
