// At the end of a refill the star comes in once every layered cell has been peeled.
#include "match/game_controller/game_controller.h"
#include "match/spawn_controller.h"

void SpawnController::ShowStar() {
    GameController* gc = GameController::action;
    if (!GameController::isShowStar || !gc) return;
    GameController::isShowStar = false;
    gc->ShowStar();
    gc->isStar = true;
}
