#include "rules/win_ui.h"

#include <cmath>
#include <cstdlib>

#include "platform/log.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "rules/timer.h"

using engine::Log;

namespace {
// The win panel's stars light one after another, this far apart.
constexpr float kStarInterval = 1.7f;
}  // namespace

void WinUI::Record() {
    if (recorded) return;
    recorded = true;
    timeBonus = std::abs(Timer::GameTime);
    playerScore =
        getGameScore(PLayerInfo::Info ? PLayerInfo::Info->Score : 0, static_cast<float>(Timer::GameTime));
    bestScore = getBestScore(playerScore);
    star = getGameStar(playerScore);
    SaveData();
}

void WinUI::Start() {
    Record();  // already done at the win, unless the screen was opened some other way
    if (TimeBonus) TimeBonus->text = std::to_string(timeBonus);
    if (Score) Score->text = std::to_string(playerScore);
    if (Best) Best->text = std::to_string(bestScore);
    StartCoroutine(StarAnimation(star));
}

int WinUI::getGameScore(int playerscore, float gametime) {
    return playerscore + TIME_BONUS_PER_SECOND * static_cast<int>(std::fabs(gametime));
}

int WinUI::getBestScore(int score) {
    Player* p = PLayerInfo::MapPlayer.get();
    if (!p) return score;
    if (p->HightScore < score) p->HightScore = score;
    return p->HightScore;
}

int WinUI::getGameStar(int score) {
    Player* p = PLayerInfo::MapPlayer.get();
    const int rating = score >= THREE_STARS ? 3 : score >= TWO_STARS ? 2 : 1;
    // The stored rating never goes down on a worse replay.
    if (p && (rating == 3 || p->Stars < rating)) p->Stars = rating;
    return rating;
}

engine::Task WinUI::StarAnimation(int stars) {
    for (int i = 0; i < stars && i < static_cast<int>(Stargold.size()); ++i) {
        if (Stargold[i]) Stargold[i]->SetActive(true);
        co_await engine::WaitForSeconds(kStarInterval);
        Log::Write("Wait");
    }
}

void WinUI::SaveData() {
    // Only an Arcade level has a place in the progress list: a Classic record written there
    // would overwrite an Arcade level's stars and best score.
    if (PLayerInfo::MODE != PLayerInfo::MODE_ARCADE) {
        Log::Write("Classic win: the Arcade progress is not touched");
        return;
    }
    // The list, the unlock and "LevelComplete" are written together or not at all.
    saved = RecordArcadeWin();
}

void LoseUI::Start() {
    playerScore = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    if (PLayerInfo::MODE != PLayerInfo::MODE_ARCADE && PLayerInfo::MapPlayer)
        playerScore += Timer::ClassicBaseScore * (PLayerInfo::MapPlayer->Level - 1);
    if (Score) Score->text = std::to_string(playerScore);
    const int bestScore = getBestScore(playerScore);
    if (Best) Best->text = std::to_string(bestScore);
}

int LoseUI::getBestScore(int score) {
    if (!PLayerInfo::MapPlayer) return score;
    if (PLayerInfo::MODE != PLayerInfo::MODE_ARCADE) RecordClassicBest(score);
    return PLayerInfo::MapPlayer->HightScore;
}
