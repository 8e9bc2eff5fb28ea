#pragma once
// The play scene's game state, held in GameController::GameState and read through
// Timer::State(). The codes are the ones the script dumps and the bot report show.
struct GameStates {
    static constexpr int PLAYING = 0;
    static constexpr int PAUSE = 1;
    static constexpr int WIN = 2;
    static constexpr int LOST = 3;
};
