#pragma once
// Operations of the match engine that the play rules call. Until the match engine provides
// them on its own classes, these minimal versions stand in (each names the operation it is).
#include "match/jewel_obj.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ref.h"

struct PendingMatch {
    // JewelSpawner.Star and JewelSpawner.StarEffect: the star template and the fly-in object.
    static inline engine::GameObject* Star = nullptr;
    static inline engine::Ref<engine::GameObject> StarEffect;
    // GameController.isAddPower: the next refill places a row or column power.
    static inline bool isAddPower = false;
    static inline int destroyRandomCalls = 0;

    // JewelSpawner.SpawnStar(pos): the star replaces the jewel of the cell (not scored, its
    // power not fired) and the fly-in begins. Returns the star.
    static JewelObj* SpawnStar(engine::Vector2 pos);
    // JewelObj.JewelDisable(): the jewel stops reacting and vanishes.
    static void JewelDisable(JewelObj& jewel);
    // GameController.DestroyRandom(): removes one jewel or obstacle chosen by its own rules.
    static void DestroyRandom();
};

inline void JewelDisable(JewelObj& jewel) {
    PendingMatch::JewelDisable(jewel);
}
