#pragma once
// The win screen: time bonus, final score, best score, the stars of this play, and the save.
#include <vector>

#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/ui.h"

class WinUI : public engine::Script<WinUI> {
  public:
    static constexpr int TIME_BONUS_PER_SECOND = 500;
    static constexpr int TWO_STARS = 60000;
    static constexpr int THREE_STARS = 80000;

    std::vector<engine::Ref<engine::GameObject>> Stargold;  // 3 gold stars, hidden at first
    engine::Ref<engine::UIText> Score;
    engine::Ref<engine::UIText> TimeBonus;
    engine::Ref<engine::UIText> Best;
    int playerScore = 0;
    int star = 0;
    int timeBonus = 0;   // seconds left at the win
    int bestScore = 0;   // the level's best score after this play
    bool saved = false;  // the save succeeded (for the log and tests)
    bool recorded = false;

    // Works out the final score, the best score and the stars of this play and stores the
    // progress, once. Called at the moment the level is won, so a game closed or left by Home
    // before the win screen keeps the win; the screen then shows what was stored.
    void Record();
    // Runs once, the frame after the panel is first shown.
    void Start() override;
    [[nodiscard]] static int getGameScore(int playerscore, float gametime);
    int getBestScore(int score);
    int getGameStar(int score);
    engine::Task StarAnimation(int stars);
    void SaveData();
};

class LoseUI : public engine::Script<LoseUI> {
  public:
    engine::Ref<engine::UIText> Score;
    engine::Ref<engine::UIText> Best;
    int playerScore = 0;

    void Start() override;
    int getBestScore(int score);
};
