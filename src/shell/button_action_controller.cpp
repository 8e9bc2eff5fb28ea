#include "shell/button_action_controller.h"

#include "platform/engine.h"
#include "platform/time.h"
#include "progress/camera_movement.h"
#include "progress/player_info.h"

namespace {
void Go(const char* scene) {
    engine::Time::timeScale = 1;
    engine::TheEngine().LoadScene(scene);
}
}  // namespace

void ButtonActionController::ArcadeScene(const std::shared_ptr<Player>& player) {
    PLayerInfo::ChooseArcade(player);
    Go("PlayScene");
}

void ButtonActionController::ClassicScene(int level) {
    PLayerInfo::ChooseClassic(level);
    Go("PlayScene");
}

void ButtonActionController::SelectMap(int mode) {
    CameraMovement::StarPointMoveIndex = -1;
    Go(mode == 1 ? "MapScene" : "HomeScene");
}
