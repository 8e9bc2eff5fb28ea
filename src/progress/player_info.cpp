/*
 * Hands the chosen level to the play scene; choose first, because the constructor reads MapPlayer.
 */
#include "progress/player_info.h"

PLayerInfo::PLayerInfo() {
    Info = this;
    BACKGROUND = MapPlayer ? MapPlayer->Background : 0;
}

PLayerInfo::~PLayerInfo() {
    // A newer object may already have replaced Info, and its pointer must survive.
    if (Info == this) Info = nullptr;
}

void PLayerInfo::BeginPlay() {
    Score = 0;
}

void PLayerInfo::ChooseArcade(const std::shared_ptr<Player>& entry) {
    MODE = MODE_ARCADE;
    MapPlayer = entry;
}

void PLayerInfo::ChooseClassic(int level) {
    MODE = MODE_CLASSIC;
    auto record = std::make_shared<Player>();
    record->Level = level;
    record->HightScore = Read(SETTING_CLASSIC_HISCORE);
    MapPlayer = std::move(record);
}
