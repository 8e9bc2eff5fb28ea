#pragma once
// The play scene's controller: touch input, swaps, match resolution, powers, and the star
// and boss fields of the level.
#include <string>

#include "platform/coroutine.h"
#include "platform/game_object.h"

class GameController : public engine::Script<GameController> {
public:
    static inline GameController* action = nullptr;

    struct Power {
        static constexpr int BOOM = 1;
        static constexpr int ROW_LIGHTING = 2;
        static constexpr int COLLUMN_LIGHTING = 3;
        static constexpr int TIME = 4;
        static constexpr int MAGIC = 8;
    };

    static inline float DROP_SPEED = 8.0f;
    static inline float DROP_DELAY = 0.5f;
    // Layered cells left; at 0 the star is brought in.
    static inline int CellNotEmpty = 0;
    static inline bool isShowStar = false;

    int GameState = 0;
    bool isBossLevel = false;
    bool isWin = false;
    int bossNumber = 0;
    int bossHealth = 100;
    int reduceHealth = 1;
    int bossPower = 0;

    engine::Ref<engine::GameObject> NoSelect;
    engine::Ref<engine::GameObject> FirstLevelPopup;
    engine::Ref<engine::GameObject> Selector;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetLevelParams(int bNumber, int bossPowerValue, int timer);

    // The play scene's start-up sequence.
    engine::Task PlaySceneStart();
    // The combo tick and the clock begin (their rules live with the score and the clock).
    void StartRules();
    void ShowLevelError(const std::string& message);
};
