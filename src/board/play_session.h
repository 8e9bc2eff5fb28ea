#pragma once
// The play layer's part of the game session (see platform/session.h): the play scene's single
// instances (board, controller, spawner, clock, effects), the star's count of layered cells and
// the seconds left on the clock.
#include "platform/game_object.h"
#include "platform/ref.h"

class GribManager;
class GameController;
class Supporter;
class JewelSpawner;
class Timer;
class EffectSpawner;

struct PlaySession {
    GribManager* grib = nullptr;
    struct GameControllerState {
        GameController* action = nullptr;
        float DROP_SPEED = 8.0f;
        float DROP_DELAY = 0.5f;
        int CellNotEmpty = 0;
        bool isShowStar = false;
    } gameController;
    Supporter* supporter = nullptr;
    JewelSpawner* spawner = nullptr;
    struct TimerState {
        Timer* timer = nullptr;
        int GameTime = 270;  // Timer::MAX_TIME
    } timer;
    engine::Ref<engine::GameObject> shownInstruction;  // the star's instruction on screen
    EffectSpawner* effects = nullptr;
};

extern PlaySession playSession;
