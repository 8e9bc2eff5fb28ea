// The scenes around the board: loading, the home screen's dialog, switches and rating prompt,
// the scene actions and the controllers that live across scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "../support/game_scenes.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "progress/player_info.h"
#include "progress/setting_keys.h"
#include "services/menu_services.h"
#include "shell/button_action_controller.h"
#include "shell/home.h"
#include "shell/scenes/menu_scenes.h"
#include "shell/sound_music_button_controll.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {

// A window's backend as far as links go: every link opens, and is remembered.
class LinkBackend final : public Backend {
  public:
    explicit LinkBackend(Backend& inner) : inner_(inner) {}
    void PollEvents() override { inner_.PollEvents(); }
    void Draw(DrawList&& list) override { inner_.Draw(std::move(list)); }
    bool SaveScreenshot(const DrawList& list, const std::string& path) override {
        return inner_.SaveScreenshot(list, path);
    }
    [[nodiscard]] bool Headless() const override { return false; }
    AudioOut& Audio() override { return inner_.Audio(); }
    bool OpenLink(const std::string& url, std::string&) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;

  private:
    Backend& inner_;
};

class Menus : public testsupport::GameScenes {
  protected:
    static Home* TheHome() { return Find("Home")->GetComponent<Home>(); }
    static GameObject* Dialog() { return Find("Canvas/PopupAlert"); }
    static GameObject* RatePrompt() { return Find("Canvas/RateUsMenu"); }
    static UIImage* Image(const std::string& path) { return Find(path)->GetComponent<UIImage>(); }
    static void Press(const std::string& button) {
        Button* b = FindButton(button);
        ASSERT_NE(b, nullptr) << button;
        b->Click();
    }
    static int RootsNamed(Scene& s, const std::string& name) {
        int n = 0;
        for (auto& r : s.Roots()) n += r->name == name && !r->IsBeingDestroyed();
        return n;
    }
};

TEST_F(Menus, LoadingFillsItsBarInOneHundredTwentyFramesThenOpensHome) {
    TheEngine().LoadSceneNow(scenes::kLoadingScene);
    UIImage* bar = Image("Canvas/LoadBar");
    EXPECT_EQ(bar->fillAmount, 0.0f);
    Frames(60);
    EXPECT_NEAR(bar->fillAmount, 61.0f / 120, 1e-4);  // the first step runs as the scene begins
    Frames(59);
    EXPECT_EQ(TheEngine().SceneName(), scenes::kLoadingScene);
    EXPECT_NEAR(bar->fillAmount, 1.0f, 1e-4);
    Frames(1);
    EXPECT_EQ(TheEngine().SceneName(), "HomeScene");
}

TEST_F(Menus, BackKeyShowsTheQuitDialogOnceAndItsButtonsCloseOrQuit) {
    Enter("HomeScene");
    EXPECT_EQ(Find("Canvas/PopupAlert/Title")->GetComponent<UIText>()->text, "Tormalin");
    EXPECT_EQ(Find("Canvas/PopupAlert/Message")->GetComponent<UIText>()->text,
              "Are you sure, you want to quit?");
    EXPECT_FALSE(Dialog()->activeSelf());
    BackKey();
    Frames(1);
    EXPECT_TRUE(Dialog()->activeSelf());
    // A second press while it shows leaves it as it is: it neither hides nor opens twice.
    BackKey();
    Frames(1);
    EXPECT_TRUE(Dialog()->activeSelf());
    Press("ClosePopup");
    EXPECT_FALSE(Dialog()->activeSelf());
    EXPECT_FALSE(TheEngine().QuitRequested());
    BackKey();
    Frames(1);
    Press("ExitOK");
    EXPECT_FALSE(Dialog()->activeSelf());
    EXPECT_TRUE(TheEngine().QuitRequested());
}

TEST_F(Menus, RatePromptRule) {
    struct Case {
        int completed, every, rated;
        bool shown;
    };
    for (const Case& c : {Case{0, 2, 0, false}, Case{1, 2, 0, false}, Case{2, 2, 0, true},
                          Case{3, 2, 0, false}, Case{4, 2, 0, true}, Case{4, 2, 1, false},
                          Case{9, 3, 0, true}, Case{4, 0, 0, false}, Case{-2, 2, 0, false}})
        EXPECT_EQ(SoundMusicButtonControll::ShouldShowRatePrompt(c.completed, c.every, c.rated), c.shown)
            << c.completed << " every " << c.every << " rated " << c.rated;
}

TEST_F(Menus, RatePromptShowsTwoSecondsAfterArrivalByTheStoredValues) {
    struct Case {
        std::optional<int> completed;  // absent: a first launch
        int rated;
        bool shown;
    };
    for (const Case& c :
         {Case{std::nullopt, 0, false}, Case{3, 0, false}, Case{4, 0, true}, Case{4, 1, false}}) {
        SetUp();
        if (c.completed) Write(SETTING_LEVEL_COMPLETE, *c.completed);
        Write(SETTING_RATED, c.rated);
        Enter("HomeScene");
        Seconds(1.9f);
        EXPECT_FALSE(RatePrompt()->activeSelf());
        Seconds(0.2f);
        EXPECT_EQ(RatePrompt()->activeSelf(), c.shown) << "LevelComplete " << c.completed.value_or(-1);
        TearDown();
    }
}

TEST_F(Menus, RatingButtonStoresRatedOnlyWhenTheStorePageOpenedAndHidesThePrompt) {
    Write(SETTING_LEVEL_COMPLETE, 2);
    Enter("HomeScene");
    Seconds(2.1f);
    ASSERT_TRUE(RatePrompt()->activeSelf());
    // Headless, the link goes nowhere: the player has not rated.
    Press("BRatee");
    EXPECT_FALSE(RatePrompt()->activeSelf());
    EXPECT_EQ(Read(SETTING_RATED), 0);
    LinkBackend links(*backend_);
    TheEngine().SetBackend(&links);
    Enter("HomeScene");
    Seconds(2.1f);
    ASSERT_TRUE(RatePrompt()->activeSelf());
    Press("BRatee");
    TheEngine().SetBackend(backend_.get());
    ASSERT_EQ(links.opened, std::vector<std::string>{menu_services::RateUrl()});
    EXPECT_EQ(Read(SETTING_RATED), 1);
    Enter("HomeScene");
    Seconds(2.1f);
    EXPECT_FALSE(RatePrompt()->activeSelf());
}

TEST_F(Menus, PromptCloseButtonOnlyHidesIt) {
    Write(SETTING_LEVEL_COMPLETE, 2);
    Enter("HomeScene");
    Seconds(2.1f);
    Press("HideRateUsMenu");
    EXPECT_FALSE(RatePrompt()->activeSelf());
    EXPECT_EQ(Read(SETTING_RATED), 0);
}

TEST_F(Menus, MusicSwitchFollowsTheStoredValueWithItsIconAndMuting) {
    Write(SETTING_MUSIC, 1);
    Enter("HomeScene");
    UIImage* icon = Image("Canvas/BMusic");
    EXPECT_EQ(icon->sprite, Sprites::Get("ui/icon_music_off"));
    EXPECT_TRUE(MusicController::Music->audiosource->mute());
    Press("BMusic");
    EXPECT_EQ(Read(SETTING_MUSIC), 0);
    EXPECT_EQ(icon->sprite, Sprites::Get("ui/icon_music_on"));
    EXPECT_FALSE(MusicController::Music->audiosource->mute());
    Press("BMusic");
    EXPECT_EQ(Read(SETTING_MUSIC), 1);
    EXPECT_EQ(icon->sprite, Sprites::Get("ui/icon_music_off"));
    EXPECT_TRUE(MusicController::Music->audiosource->mute());
}

TEST_F(Menus, SoundSwitchShowsItsIconAsTheOverridePictureAndMutesEffects) {
    Enter("HomeScene");
    UIImage* icon = Image("Canvas/BSound");
    EXPECT_EQ(icon->overrideSprite, Sprites::Get("ui/icon_sound_on"));
    EXPECT_FALSE(SoundController::Sound->audiosource->mute());
    Press("BSound");
    EXPECT_EQ(Read(SETTING_SOUND), 1);
    EXPECT_EQ(icon->overrideSprite, Sprites::Get("ui/icon_sound_off"));
    EXPECT_TRUE(SoundController::Sound->audiosource->mute());
    EXPECT_FALSE(MusicController::Music->audiosource->mute());
    Press("BSound");
    EXPECT_EQ(Read(SETTING_SOUND), 0);
    EXPECT_EQ(icon->overrideSprite, Sprites::Get("ui/icon_sound_on"));
    EXPECT_FALSE(SoundController::Sound->audiosource->mute());
}

// M and S switch the music and the sound at once on any screen; on the home screen its
// icons follow.
TEST_F(Menus, MAndSKeysSwitchMusicAndSoundOnEveryScreen) {
    const auto key = [](KeyCode k) {
        InputEvent e{InputEvent::Type::KeyDown, {}};
        e.key = k;
        Input::Push(e);
        Frames(1);
    };
    Enter("HomeScene");
    Frames(1);
    key(KeyCode::M);
    EXPECT_EQ(Read(SETTING_MUSIC), 1);
    EXPECT_TRUE(MusicController::Music->audiosource->mute());
    EXPECT_EQ(Image("Canvas/BMusic")->sprite, Sprites::Get("ui/icon_music_off")) << "the icon follows";
    key(KeyCode::S);
    EXPECT_EQ(Read(SETTING_SOUND), 1);
    EXPECT_TRUE(SoundController::Sound->audiosource->mute());
    EXPECT_EQ(Image("Canvas/BSound")->overrideSprite, Sprites::Get("ui/icon_sound_off"));
    EnterMap();
    key(KeyCode::M);
    EXPECT_EQ(Read(SETTING_MUSIC), 0);
    EXPECT_FALSE(MusicController::Music->audiosource->mute()) << "away from home too";
    key(KeyCode::S);
    EXPECT_EQ(Read(SETTING_SOUND), 0);
    EXPECT_FALSE(SoundController::Sound->audiosource->mute());
    InputEvent altM{InputEvent::Type::KeyDown, {}};
    altM.key = KeyCode::M;
    altM.alt = true;
    Input::Push(altM);
    Frames(1);
    EXPECT_EQ(Read(SETTING_MUSIC), 0) << "Alt+M is not M";
}

TEST_F(Menus, SceneActionSwitchesFlipTheStoredValueOnly) {
    Enter("HomeScene");
    ButtonActionController* a = ButtonActionController::Click;
    ASSERT_NE(a, nullptr);
    struct Case {
        std::optional<int> before;
        int after;
    };
    for (const Case& c : {Case{std::nullopt, 1}, Case{0, 1}, Case{1, 0}, Case{7, 1}}) {
        Settings().DeleteKey(KEY_MUSIC);
        Settings().DeleteKey(KEY_SOUND);
        if (c.before) {
            Write(SETTING_MUSIC, *c.before);
            Write(SETTING_SOUND, *c.before);
        }
        a->BMusic();
        EXPECT_EQ(Read(SETTING_MUSIC), c.after);
        UIImage image;
        a->BSound(&image);
        EXPECT_EQ(Read(SETTING_SOUND), c.after);
        EXPECT_EQ(image.sprite, Sprites::Get(c.after == 0 ? "ui/icon_sound_on" : "ui/icon_sound_off"));
    }
    // Neither mutes a player: the audible state follows at the next home visit.
    EXPECT_FALSE(MusicController::Music->audiosource->mute());
    EXPECT_FALSE(SoundController::Sound->audiosource->mute());
}

TEST_F(Menus, ClassicStartsAtOnceWithTheStoredBest) {
    for (const std::optional<int> best : {std::optional<int>{}, std::optional<int>{4321}}) {
        SetUp();
        if (best) Write(SETTING_CLASSIC_HISCORE, *best);
        Enter("HomeScene");
        Time::timeScale = 0;
        Press("Classic");
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_CLASSIC);
        ASSERT_NE(PLayerInfo::MapPlayer, nullptr);
        EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
        EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, best.value_or(0));
        Frames(1);
        EXPECT_EQ(TheEngine().SceneName(), "PlayScene");
        TearDown();
    }
}

TEST_F(Menus, ArcadeOpensTheMapAtOnceAndForgetsAStarPointTravel) {
    Enter("HomeScene");
    CameraMovement::StarPointMoveIndex = 12;
    Press("Arcade");
    EXPECT_EQ(CameraMovement::StarPointMoveIndex, -1);
    Frames(1);
    EXPECT_EQ(TheEngine().SceneName(), "MapScene");
}

TEST_F(Menus, HomeActionLoadsHomeAsynchronously) {
    EnterMap();
    ButtonActionController::Click->HomeScene();
    Frames(1);
    EXPECT_EQ(TheEngine().SceneName(), "MapScene");  // the load takes a few frames
    Frames(4);
    EXPECT_EQ(TheEngine().SceneName(), "HomeScene");
}

TEST_F(Menus, StoreLinksOpenOnlyTheConfiguredPagesAndHeadlessRunsLogThem) {
    EXPECT_EQ(menu_services::RateUrl(),
              std::string("https://play.google.com/store/apps/details?id=") + menu_services::kPackageId);
    Enter("HomeScene");
    (void)Log::TakeRecent();
    Press("BMore");
    Press("BRatee");
    EXPECT_FALSE(menu_services::OpenStoreLink("https://example.com/?id=com.tormalin.match3"));
    const std::vector<std::string> lines = Log::TakeRecent();
    auto logged = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    EXPECT_TRUE(
        logged("link: " + menu_services::MoreGamesUrl() + " (not opened: a headless run opens no links)"));
    EXPECT_TRUE(logged("link: " + menu_services::RateUrl() + " (not opened: a headless run opens no links)"));
    EXPECT_TRUE(logged("link refused: https://example.com/?id=com.tormalin.match3"));
    EXPECT_EQ(Read(SETTING_RATED), 0);
}

TEST_F(Menus, PersistentControllersSurviveSceneChangesWithoutDuplicates) {
    TheEngine().LoadSceneNow(scenes::kLoadingScene);
    Frames(2);
    ButtonActionController* actions = ButtonActionController::Click;
    SoundController* sound = SoundController::Sound;
    MusicController* music = MusicController::Music;
    ASSERT_NE(actions, nullptr);
    Frames(120);
    ASSERT_EQ(TheEngine().SceneName(), "HomeScene");
    for (const char* scene : {"MapScene", "HomeScene", "PlayScene", "MapScene"}) {
        Enter(scene);
        Frames(2);
        EXPECT_EQ(ButtonActionController::Click, actions) << scene;
        EXPECT_EQ(SoundController::Sound, sound) << scene;
        EXPECT_EQ(MusicController::Music, music) << scene;
        for (const char* name : {"ButtonActionController", "Sound", "Music"}) {
            EXPECT_EQ(RootsNamed(TheEngine().persistent(), name), 1) << name << " in " << scene;
            EXPECT_EQ(RootsNamed(TheEngine().scene(), name), 0) << name << " in " << scene;
        }
    }
    EXPECT_EQ(actions->ButtonSprite.size(), 4u);
}

}  // namespace
