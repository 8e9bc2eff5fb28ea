// The scenes around the board: loading, the home screen's dialog, switches and rating prompt,
// the scene actions and the controllers that live across scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "../support/game_scenes.h"
#include "platform/key_focus.h"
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
    // Holds a reference and owns nothing, so the wrapped backend has to outlive this object.
    // Events, drawing, screenshots and audio pass straight through to it; only the headless answer
    // and link opening differ.
    explicit LinkBackend(Backend& inner) : inner_(inner) {}
    void PollEvents() override { inner_.PollEvents(); }
    void Draw(DrawList&& list) override { inner_.Draw(std::move(list)); }
    bool SaveScreenshot(const DrawList& list, const std::string& path) override {
        return inner_.SaveScreenshot(list, path);
    }
    // Answers as a windowed run even when the wrapped backend is headless, so code that asks
    // before opening a link sees a window.
    [[nodiscard]] bool Headless() const override { return false; }
    AudioOut& Audio() override { return inner_.Audio(); }
    // Opens nothing: it records the address in call order and reports success. The error string
    // stays untouched, since this call cannot fail.
    bool OpenLink(const std::string& url, std::string&) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;

  private:
    Backend& inner_;
};

// The lookups below go by object path in the current scene and use the result at once, so a test
// has to enter the right scene before calling them. Pointers they return belong to that scene and
// are fetched again after a scene change.
class Menus : public testsupport::GameScenes {
  protected:
    static Home* TheHome() { return Find("Home")->GetComponent<Home>(); }
    static GameObject* Dialog() { return Find("Canvas/PopupAlert"); }
    static GameObject* RatePrompt() { return Find("Canvas/RateUsMenu"); }
    static UIImage* Image(const std::string& path) { return Find(path)->GetComponent<UIImage>(); }
    // Clicks the button directly, without an input event or a frame, so a test can check the
    // immediate effect on the next line; effects that wait for the engine, such as a scene change,
    // still need Frames. The ASSERT leaves only this helper when the button is missing, and the
    // test body goes on.
    static void Press(const std::string& button) {
        Button* b = FindButton(button);
        ASSERT_NE(b, nullptr) << button;
        b->Click();
    }
    // Adds one for each match, a bool counting as 0 or 1. A root already marked for destruction is
    // left out, so a duplicate that is removing itself does not count as a second copy.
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
    // 60 and 59 frames plus the step taken at the scene's start make 120 steps of 1/120, a full
    // bar. The scene is still the loading one here: home opens on the frame after the bar fills.
    Frames(59);
    EXPECT_EQ(TheEngine().SceneName(), scenes::kLoadingScene);
    EXPECT_NEAR(bar->fillAmount, 1.0f, 1e-4);
    Frames(1);
    EXPECT_EQ(TheEngine().SceneName(), "HomeScene");
}

// The dialog is built hidden with the scene and only switched on and off, so its texts can be read
// before it is shown. The key needs a frame to be handled, while the buttons act within the click.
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
    // Checked before the dialog is opened again, so that the quit request found at the end can
    // only come from ExitOK.
    EXPECT_FALSE(TheEngine().QuitRequested());
    BackKey();
    Frames(1);
    Press("ExitOK");
    EXPECT_FALSE(Dialog()->activeSelf());
    EXPECT_TRUE(TheEngine().QuitRequested());
}

// Tests the rule alone, with no scene or stored values. The prompt is due when the completed count
// is a positive multiple of the interval and the player has not rated: 4 every 2 and 9 every 3
// qualify, 3 every 2 leaves a remainder. Zero and -2 are multiples of 2 too but do not count, and
// an interval of 0 means no prompt instead of a division by zero.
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
        // The test framework has already run SetUp before this body and runs TearDown after it, so
        // calling the pair per case means each of them has to bear two calls in a row.
        SetUp();
        // A missing key is a case of its own, so nothing is written for it; writing 0 would not
        // test a first launch.
        if (c.completed) Write(SETTING_LEVEL_COMPLETE, *c.completed);
        Write(SETTING_RATED, c.rated);
        Enter("HomeScene");
        // The two waits bracket the two-second delay: at 1.9 s even a due prompt is still hidden,
        // and at 2.1 s it has had its chance to show.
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
    // The wrapper lives on this test's stack while the engine holds a plain pointer to it, so it
    // may stay installed only for this part of the test.
    LinkBackend links(*backend_);
    TheEngine().SetBackend(&links);
    // The first press stored nothing, so a new visit with the same count of 2 shows the prompt
    // again after a fresh two-second wait.
    Enter("HomeScene");
    Seconds(2.1f);
    ASSERT_TRUE(RatePrompt()->activeSelf());
    Press("BRatee");
    // Put back before the next ASSERT, which on failure would return and destroy the wrapper while
    // the engine still pointed to it.
    TheEngine().SetBackend(backend_.get());
    ASSERT_EQ(links.opened, std::vector<std::string>{menu_services::RateUrl()});
    EXPECT_EQ(Read(SETTING_RATED), 1);
    // The count is still 2, which showed the prompt twice above; only the stored rating keeps it
    // hidden now.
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
    // Closing is not rating: the stored value stays 0, so a later visit can ask again.
    EXPECT_EQ(Read(SETTING_RATED), 0);
}

TEST_F(Menus, MusicSwitchFollowsTheStoredValueWithItsIconAndMuting) {
    // The stored value works as a mute flag: 1 is off and 0 is on. It is written before the scene
    // is entered so that the scene's start has to apply it to both the icon and the player.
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

// Nothing is written first, so this also covers the default: a missing value means sound on. The
// icon is read from overrideSprite here, whereas the music button changes sprite itself; a check
// on the wrong one would not see the switch.
TEST_F(Menus, SoundSwitchShowsItsIconAsTheOverridePictureAndMutesEffects) {
    Enter("HomeScene");
    UIImage* icon = Image("Canvas/BSound");
    EXPECT_EQ(icon->overrideSprite, Sprites::Get("ui/icon_sound_on"));
    EXPECT_FALSE(SoundController::Sound->audiosource->mute());
    Press("BSound");
    EXPECT_EQ(Read(SETTING_SOUND), 1);
    EXPECT_EQ(icon->overrideSprite, Sprites::Get("ui/icon_sound_off"));
    EXPECT_TRUE(SoundController::Sound->audiosource->mute());
    // The two switches are independent: muting the effects leaves the music playing.
    EXPECT_FALSE(MusicController::Music->audiosource->mute());
    Press("BSound");
    EXPECT_EQ(Read(SETTING_SOUND), 0);
    EXPECT_EQ(icon->overrideSprite, Sprites::Get("ui/icon_sound_on"));
    EXPECT_FALSE(SoundController::Sound->audiosource->mute());
}

// M and S switch the music and the sound at once on any screen; on the home screen its
// icons follow.
TEST_F(Menus, MAndSKeysSwitchMusicAndSoundOnEveryScreen) {
    // Sends a key press through the input queue and runs one frame, the way a real key arrives,
    // instead of calling the switch directly.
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
    // Both values are 1 when the map opens, so the same keys now have to bring them back to 0,
    // with no home screen there to do the work.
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
    // The value was 0 before this press, so a plain M would have made it 1.
    EXPECT_EQ(Read(SETTING_MUSIC), 0) << "Alt+M is not M";
}

namespace keys {
// Brings a key press and the single frame that handles it. Tests that name this function in a
// using declaration get it in place of the fixture's Press, because a name declared in the block
// hides the class member; there Press means a key, not a button.
void Press(KeyCode k, bool shift = false) {
    InputEvent e{InputEvent::Type::KeyDown, {}};
    e.key = k;
    e.shift = shift;
    Input::Push(e);
    engine::TheEngine().Frame(1.0f / 60);
}
// Gives an empty string when no button has the focus, so a test can compare for that case without
// checking a pointer.
std::string FocusName() {
    Button* b = KeyFocus::Focused();
    return b ? b->gameObject()->name : "";
}
}  // namespace keys

// Home by keys: Tab walks the buttons in reading order and back with Shift, the arrows go to
// the nearest button that way, Enter presses; a dialog over the screen keeps the focus to
// its own buttons; a press of the mouse takes the frame away.
TEST_F(Menus, KeysWalkTheHomeButtonsAndEnterPressesOne) {
    using keys::FocusName;
    using keys::Press;
    Write(SETTING_RATED, 1);  // no rating prompt over the screen
    Enter("HomeScene");
    Frames(2);
    Press(KeyCode::Tab);
    EXPECT_EQ(FocusName(), "Classic") << "the first button from the top";
    ASSERT_NE(Find("Canvas/Classic/KeyFocusFrame"), nullptr) << "the frame is drawn on it";
    Press(KeyCode::Tab);
    EXPECT_EQ(FocusName(), "Arcade");
    const std::vector<Button*> all = KeyFocus::Candidates();
    // Stops here if the list is short, since all[1] and all[2] are used below.
    ASSERT_GE(all.size(), 4u);
    Press(KeyCode::Tab);
    EXPECT_EQ(KeyFocus::Focused(), all[2]) << "Tab follows the reading order";
    // Both positions are noted before the arrow is pressed, because the focus has moved by the
    // time they are compared. y grows upwards, so Up has to give a larger value.
    const Vector2 from = KeyFocus::CentreOf(*all[2]);
    Press(KeyCode::Right);
    EXPECT_GT(KeyFocus::CentreOf(*KeyFocus::Focused()).x, from.x) << "Right goes right";
    const float before = KeyFocus::CentreOf(*KeyFocus::Focused()).y;
    Press(KeyCode::Up);
    EXPECT_GT(KeyFocus::CentreOf(*KeyFocus::Focused()).y, before) << "Up goes up";
    // The arrows may have left the focus on some other button, so it is set to Arcade by hand; one
    // step back from there is Classic, and the next wraps round.
    KeyFocus::Focus(all[1]);
    Press(KeyCode::Tab, true);
    EXPECT_EQ(FocusName(), "Classic");
    Press(KeyCode::Tab, true);
    EXPECT_EQ(KeyFocus::Focused(), all.back()) << "back from the first wraps to the last";

    // The quit dialog: only its two buttons can be reached.
    BackKey();
    Frames(1);
    ASSERT_TRUE(Dialog()->activeSelf());
    std::vector<std::string> seen;
    // Four presses go round the two buttons twice, which shows both the wrap and that no button
    // behind the dialog gets in. The round ends on ClosePopup, the one Enter then presses.
    for (int i = 0; i < 4; ++i) {
        Press(KeyCode::Tab);
        seen.push_back(FocusName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ExitOK", "ClosePopup", "ExitOK", "ClosePopup"}));
    Press(KeyCode::Enter);
    EXPECT_FALSE(Dialog()->activeSelf()) << "Enter pressed Stay";

    // Two presses reach Arcade again, so the walk starts over from the first button once the
    // dialog is gone.
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    EXPECT_EQ(FocusName(), "Arcade");
    Push(InputEvent::Type::PointerDown, {5, 5});
    Frames(1);
    EXPECT_EQ(FocusName(), "") << "the mouse took over";
    EXPECT_EQ(Find("Canvas/Arcade/KeyFocusFrame"), nullptr);
    // The release is sent before the keys resume, so the pointer is no longer held down when the
    // arrow is pressed.
    Push(InputEvent::Type::PointerUp, {5, 5});
    Frames(2);
    Press(KeyCode::Down);
    EXPECT_EQ(FocusName(), "Classic") << "an arrow with no focus starts at the top";
    Press(KeyCode::Down);
    Press(KeyCode::Enter);
    Frames(3);
    EXPECT_EQ(TheEngine().SceneName(), "MapScene") << "Enter on Arcade opened the map";
}

// The map by keys: the frame starts on the last open level, the arrows walk the open levels
// (the map scrolling to them) and Enter opens the level's pop-up, whose buttons then have the
// keys.
TEST_F(Menus, KeysWalkTheMapsOpenLevelsAndEnterOpensOne) {
    using keys::FocusName;
    using keys::Press;
    EnterMap();
    // MyData and focusLevel both count from 0, so opening indices 0 to 11 makes 11, the twelfth
    // level, the last open one.
    for (int i = 0; i < 12; ++i) DataLoader::MyData[static_cast<size_t>(i)]->Locked = false;
    CameraMovement* cm = CameraMovement::mcamera;
    ASSERT_NE(cm, nullptr);
    Frames(2);
    Press(KeyCode::Right);
    EXPECT_EQ(cm->focusLevel, 11) << "the last open level";
    ASSERT_TRUE(cm->FocusFrame->activeSelf());
    const float y12 = DataLoader::Data->listmap[11]->WorldPosition().y;
    EXPECT_NEAR(cm->gameObject()->localPosition.y, y12, 0.01f) << "the map scrolled to it";
    // Level 11 sits beside 12 in its row and level 6 or 7 a row away: the arrows move there.
    const engine::Vector2 at = DataLoader::Data->mappos[11];
    Press(KeyCode::Tab, true);
    EXPECT_EQ(cm->focusLevel, 10) << "Shift+Tab: the level before";
    Press(KeyCode::Tab);
    EXPECT_EQ(cm->focusLevel, 11);
    Press(KeyCode::Tab);
    EXPECT_EQ(cm->focusLevel, 0) << "the next open level, round to the first";
    // Goes back from index 0 round to 11, so the arrow checks start from the level whose position
    // was noted above.
    Press(KeyCode::Tab, true);
    for (KeyCode k : {KeyCode::Up, KeyCode::Down}) {
        Press(k);
        const engine::Vector2 p = DataLoader::Data->mappos[static_cast<size_t>(cm->focusLevel)];
        // One of the two directions may have no open level to go to; the focus then stays on 11
        // and there is no move to check. Otherwise the new level must lie on the side of the
        // arrow, and the opposite key afterwards heads back.
        if (cm->focusLevel != 11) {
            EXPECT_EQ(p.y > at.y, k == KeyCode::Up) << KeyName(k);
            EXPECT_LT(cm->focusLevel, 12) << "only open levels";
        }
        Press(k == KeyCode::Up ? KeyCode::Down : KeyCode::Up);
    }
    // Set directly, so the check does not depend on the path the arrows took; Enter must open the
    // entry with the same index, MyData[4].
    cm->focusLevel = 4;
    Press(KeyCode::Enter);
    ASSERT_TRUE(cm->isPopup);
    ASSERT_EQ(cm->map, DataLoader::MyData[4]) << "the framed level's pop-up";
    EXPECT_FALSE(cm->FocusFrame->activeSelf()) << "the pop-up has the keys";
    // Walks until the play button has the focus. The limit of 8 keeps a button that is never
    // reached from looping for ever, and the check after the loop then reports it.
    for (int i = 0; i < 8 && FocusName() != "ArcadeScene"; ++i) Press(KeyCode::Tab);
    EXPECT_EQ(FocusName(), "ArcadeScene");
    Press(KeyCode::Enter);
    Frames(3);
    EXPECT_EQ(TheEngine().SceneName(), "PlayScene");
}

TEST_F(Menus, SceneActionSwitchesFlipTheStoredValueOnly) {
    Enter("HomeScene");
    ButtonActionController* a = ButtonActionController::Click;
    ASSERT_NE(a, nullptr);
    struct Case {
        std::optional<int> before;
        int after;
    };
    // Only a stored 1 turns into 0. A missing key, 0 and a stray value such as 7 all turn into 1,
    // so the result is one of the two valid values whatever was there before.
    for (const Case& c : {Case{std::nullopt, 1}, Case{0, 1}, Case{1, 0}, Case{7, 1}}) {
        // The keys are removed for each case, or the missing-value case could read what an earlier
        // one left.
        Settings().DeleteKey(KEY_MUSIC);
        Settings().DeleteKey(KEY_SOUND);
        if (c.before) {
            Write(SETTING_MUSIC, *c.before);
            Write(SETTING_SOUND, *c.before);
        }
        a->BMusic();
        EXPECT_EQ(Read(SETTING_MUSIC), c.after);
        // A bare image, not part of a scene, is enough: the action writes the new icon to the
        // sprite of whatever image it is given.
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
        // Stops time as a pause would, to show that starting a game sets it running again;
        // otherwise the new board would stand still.
        Time::timeScale = 0;
        Press("Classic");
        EXPECT_EQ(Time::timeScale, 1.0f);
        // The mode and the level are already set within the click, before the frame that changes
        // the scene, so the play scene finds them ready when it loads.
        EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_CLASSIC);
        ASSERT_NE(PLayerInfo::MapPlayer, nullptr);
        EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
        // With no stored best the level starts from 0, otherwise from the stored 4321.
        EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, best.value_or(0));
        Frames(1);
        EXPECT_EQ(TheEngine().SceneName(), "PlayScene");
        TearDown();
    }
}

TEST_F(Menus, ArcadeOpensTheMapAtOnceAndForgetsAStarPointTravel) {
    Enter("HomeScene");
    // The index is static and outlives a scene change, so a leftover 12 would still be there when
    // the map opens. The button has to clear it to -1 before the load.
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
    // Five frames in all are enough for this load, unlike the Classic and Arcade buttons, whose
    // scene is there after one.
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
    // An id in the query does not make an address acceptable: the host is not the store's, so the
    // call returns false and logs a refusal.
    EXPECT_FALSE(menu_services::OpenStoreLink("https://example.com/?id=com.tormalin.match3"));
    const std::vector<std::string> lines = Log::TakeRecent();
    // Compares whole lines, so a change in the wording of a log message fails here too.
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
    // The three pointers are noted while the loading scene is up and compared after each later
    // scene; the same address means the first object is still the one in use.
    ButtonActionController* actions = ButtonActionController::Click;
    SoundController* sound = SoundController::Sound;
    MusicController* music = MusicController::Music;
    ASSERT_NE(actions, nullptr);
    Frames(120);
    ASSERT_EQ(TheEngine().SceneName(), "HomeScene");
    // Home and the map come up a second time, where a scene that brings its own copy of a
    // controller would leave a duplicate.
    for (const char* scene : {"MapScene", "HomeScene", "PlayScene", "MapScene"}) {
        Enter(scene);
        Frames(2);
        EXPECT_EQ(ButtonActionController::Click, actions) << scene;
        EXPECT_EQ(SoundController::Sound, sound) << scene;
        EXPECT_EQ(MusicController::Music, music) << scene;
        for (const char* name : {"ButtonActionController", "Sound", "Music"}) {
            // Each controller must be found once among the persistent roots and not at all in the
            // scene itself; a copy in either place would otherwise go unnoticed, as the static
            // pointer could still name the first one.
            EXPECT_EQ(RootsNamed(TheEngine().persistent(), name), 1) << name << " in " << scene;
            EXPECT_EQ(RootsNamed(TheEngine().scene(), name), 0) << name << " in " << scene;
        }
    }
    // Read last, through the first pointer, to show that the controller still has its four
    // pictures after all the scene changes.
    EXPECT_EQ(actions->ButtonSprite.size(), 4u);
}

}  // namespace
