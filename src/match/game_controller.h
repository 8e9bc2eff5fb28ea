#pragma once
// The play scene's controller: touch input, swaps, match resolution, powers, and the star
// and boss fields of the level.
#include <string>

#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "match/jewel_obj.h"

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

    // ---- star and boss (rules) ----
    bool isStar = false;                 // the star has been brought in
    engine::Ref<JewelObj> JewelStar;     // the star on the board
    engine::Ref<engine::Slider> healthSlider;   // damage done to the boss, 0..bossHealth
    int healthOnText = 100;              // boss health left, as shown
    engine::Ref<engine::UIText> healthBarText;

    // The star comes into a random cell of the highest row that has cells.
    void ShowStar();
    // The star in the lowest cell of its own column wins the level.
    void WinChecker();
    // A jewel below the star in its column, or the star's own cell when there is none.
    [[nodiscard]] engine::Vector2 posUnderStar() const;
    void HideFirstLevelPopup();
    // The time power: up to 22 seconds, one a frame, never above 270.
    engine::Task TimeInc();
    // What SetLevelParams does on a boss level: boss set, health bar and time limit.
    void ApplyBossParams(int bNumber, int bossPowerValue, int timer);
    void ReduceHealth(int health);
};
