#pragma once
// The progress layer's part of the game session (see platform/session.h): the level records,
// the map's controllers and their touch state, and the level handed to the play scene.
#include <cstdint>
#include <memory>

#include "progress/player.h"

class CameraMovement;
class DataLoader;
class SceneActions;
class PLayerInfo;

struct ProgressSession {
    struct CameraState {
        CameraMovement* mcamera = nullptr;
        int StarPointMoveIndex = -1;
        bool movement = false;
        bool setstate = false;
    } camera;
    struct DataState {
        PlayerList MyData;
        DataLoader* Data = nullptr;
        bool enableclick = false;
    } data;
    struct SceneActionsState {
        SceneActions* live = nullptr;
    } sceneActions;
    struct PlayerInfoState {
        std::shared_ptr<Player> MapPlayer;
        uint8_t MODE = 0;  // PLayerInfo::MODE_CLASSIC
        int BACKGROUND = 0;
        PLayerInfo* Info = nullptr;
    } playerInfo;
};

extern ProgressSession progressSession;
