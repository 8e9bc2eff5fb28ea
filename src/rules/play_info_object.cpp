/*
 * Makes the score object in Awake, which Start needs to begin play, then fills the texts; without
 * a map record they show level 1 and best 0.
 */
#include "rules/play_info_object.h"

#include "platform/screen_fit.h"
#include "presentation/effect_spawner.h"

void PlayInfoObject::Awake() {
    engine::FitTallScreen();
    info_ = std::make_unique<PLayerInfo>();
}

void PlayInfoObject::Start() {
    info_->BeginPlay();
    if (EffectSpawner* fx = EffectSpawner::effect) {
        const Player* p = PLayerInfo::MapPlayer.get();
        fx->SetLevel(p ? p->Level : 1);
        fx->SetBest(p ? p->HightScore : 0);
        fx->SetScore(0);
    }
}
