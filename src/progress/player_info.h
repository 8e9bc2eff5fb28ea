#pragma once
// The level being played, handed from the menus and the map to the play scene, and the play
// scene's running score. The class-wide values outlive scene changes; the object lives with the
// play scene (it is attached to a scene object later).
#include <cstdint>
#include <memory>

#include "progress/player.h"
#include "progress/progress_session.h"
#include "progress/setting_keys.h"

class PLayerInfo {
  public:
    static constexpr uint8_t MODE_CLASSIC = 0;
    static constexpr uint8_t MODE_ARCADE = 1;
    static constexpr const char* KEY_CLASSIC_HISCORE = ::KEY_CLASSIC_HISCORE;

    // The record of the level being played: in Arcade the very entry of DataLoader::MyData,
    // in Classic a fresh record. Stays set until the next level is chosen.
    static inline std::shared_ptr<Player>& MapPlayer = progressSession.playerInfo.MapPlayer;
    static inline uint8_t& MODE = progressSession.playerInfo.MODE;  // 1 Arcade, 0 Classic
    static inline int& BACKGROUND =
        progressSession.playerInfo.BACKGROUND;  // MapPlayer's Background when the object was made
    static inline PLayerInfo*& Info =
        progressSession.playerInfo.Info;  // the current play scene's object, or null

    int Score = 0;  // the running score

    // Publishes itself as Info and copies MapPlayer's Background into BACKGROUND.
    PLayerInfo();
    ~PLayerInfo();
    PLayerInfo(const PLayerInfo&) = delete;
    PLayerInfo& operator=(const PLayerInfo&) = delete;

    // Play begins: the running score starts at 0.
    void BeginPlay();

    // The hand-off of a chosen level: Arcade plays the given entry of MyData; Classic plays a
    // fresh record of the given level whose best score is the stored Classic best.
    static void ChooseArcade(const std::shared_ptr<Player>& entry);
    static void ChooseClassic(int level);
};
