#pragma once
// The home screen's music and sound switches (stored, with their icons, and applied to the
// players), the more-games and rating buttons, and the rating prompt.
#include <string>

#include "platform/game_object.h"
#include "platform/ui.h"
#include "shell/shell_session.h"

class SoundMusicButtonControll : public engine::Script<SoundMusicButtonControll> {
  public:
    // The home screen's live switches, while it is up (the M and S keys use them).
    static inline SoundMusicButtonControll*& live = shellSession.soundMusicButtons;
    static constexpr float kRatePromptDelay = 2.0f;  // seconds after the screen begins
    engine::Ref<engine::UIImage> Sound;
    engine::Ref<engine::UIImage> Music;
    std::string RateUrl;
    std::string MoreGamesUrl;
    engine::Ref<engine::GameObject> RateUsMenu;
    int rateEvery = 2;
    int CompletedLevel = 0;

    void Start() override;
    void OnDestroy() override;

    void SetButtonState();
    void BMusic();
    void BSound();
    void BMore();
    void BRatee();
    void ShowRateUsMenu();
    void HideRateUsMenu();
    // The prompt rule on its own: shown after every `rateEvery`-th level won, until rated.
    [[nodiscard]] static bool ShouldShowRatePrompt(int completedLevel, int rateEvery, int rated);
};
