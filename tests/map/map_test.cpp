// The level map: building, button states, taps and scrolling, the star point's travel, the
// pop-up and the back key.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/game_scenes.h"
#include "platform/render_list.h"
#include "platform/renderers.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "progress/map.h"
#include "progress/marker_rest.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "progress/setting_keys.h"
#include "sound/sound_controller.h"

using namespace engine;
using Type = engine::InputEvent::Type;

namespace {

// Drives the real map scene through pushed input and stepped frames. The helpers reach the scene
// through DataLoader::Data and CameraMovement::mcamera, so they may be called only after the scene
// has been entered; StoreProgress is the exception and has to run before that, because the map
// reads the stored records while it builds.
class LevelMap : public testsupport::GameScenes {
  protected:
    // Stores progress as if the map had been visited, with `edit` applied to the records.
    template <class F>
    static void StoreProgress(F edit) {
        // The edit starts from the default progress, so a test names just the records that differ
        // from it.
        PlayerList list = PlayerUtils().Parse(DefaultProgress());
        edit(list);
        ASSERT_TRUE(PlayerUtils().Save(list));
        // Marks the first visit as done. The first-run step stores the default progress, which
        // would replace the records just saved.
        Write(SETTING_FRISTTIME, 1);
    }
    static GameObject* ButtonOf(int level) {
        // Levels count from 1 and the list from 0. A level of 0 would turn into a huge index, so
        // callers must pass 1 to 720.
        return DataLoader::Data->listmap[static_cast<size_t>(level - 1)].get();
    }
    static Vector2 ScreenOf(int level) {
        // The point depends on where the camera stands now. Take it again after any scrolling, or
        // the tap lands on another button.
        return Camera::main()->WorldToScreenPoint(ButtonOf(level)->WorldPosition()).xy();
    }
    static CameraMovement& Cam() { return *CameraMovement::mcamera; }
    static float CameraY() { return Cam().gameObject()->localPosition.y; }
    static GameObject* PopUp() { return Cam().PopUp.get(); }
    // Child 4 holds the best score and child 6 the level number; children 1 to 3 are the star
    // images.
    static std::string PopUpText(int child) { return PopUp()->Child(child)->GetComponent<UIText>()->text; }
    static SpritePtr SpriteOf(GameObject* o) { return o->GetComponent<SpriteRenderer>()->sprite; }
    static SpritePtr MapSprite(int i) { return DataLoader::Data->MapSprite[static_cast<size_t>(i)]; }
    // A press, one frame held, the release.
    static void Tap(Vector2 p) {
        // Press and release go into separate frames, so the map sees the button held before it is
        // let go. The frames after the release give the pop-up time to open.
        Push(Type::PointerDown, p);
        Frames(1);
        Push(Type::PointerUp, p);
        Frames(2);
    }
};

TEST_F(LevelMap, BuildsAfterTwoLoadingStepsWithTheBarAtThreeAndFiveTenths) {
    // Enter rather than EnterMap, because this test has to look at the scene while it is still
    // loading.
    Enter("MapScene");
    UIImage* bar = DataLoader::Data->processbar.get();
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.3f);
    EXPECT_FALSE(DataLoader::enableclick);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    // After the first wait the records are there but the buttons are not: the two steps are
    // separate, and code that needs the buttons has to wait for Built().
    EXPECT_EQ(DataLoader::MyData.size(), 720u);
    EXPECT_FALSE(DataLoader::Data->Built());
    Seconds(0.3f);
    ASSERT_TRUE(DataLoader::Data->Built());
    EXPECT_TRUE(DataLoader::enableclick);
    // The bar's parent is switched off, which takes the whole loading display away with it.
    EXPECT_FALSE(bar->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(Cam().fade->blocksRaycasts);
    EXPECT_EQ(Settings().GetString(KEY_DATA), DefaultProgress());  // the first-run step stored it
}

// Five columns run from x = -2 to 2, and rows go down from y = 3 by 1.5. Level 13 has index 12, so
// row 2 and column 2: x = 0, y = 3 - 3 = 0. Level 720 has index 719, so row 143 and column 4: y =
// 3 - 214.5 = -211.5.
TEST_F(LevelMap, ButtonsStandAtTheirGridPositionsAndCarryTheirRecords) {
    EnterMap();
    struct Case {
        int level;
        float x, y;
    };
    for (const Case& c :
         {Case{1, -2, 3.0f}, Case{5, 2, 3.0f}, Case{6, -2, 1.5f}, Case{13, 0, 0.0f}, Case{720, 2, -211.5f}}) {
        GameObject* b = ButtonOf(c.level);
        EXPECT_EQ(b->name, std::to_string(c.level));
        EXPECT_FLOAT_EQ(b->localPosition.x, c.x) << c.level;
        EXPECT_FLOAT_EQ(b->localPosition.y, c.y) << c.level;
        // The button holds the same record as the list, not a copy, so a change to the record is
        // seen by both.
        EXPECT_EQ(b->GetComponent<Map>()->map, DataLoader::MyData[static_cast<size_t>(c.level - 1)]);
        EXPECT_EQ(b->Child(1)->GetComponent<TextMesh>()->text, std::to_string(c.level));
    }
}

TEST_F(LevelMap, FirstVisitStartsAtTheTopWithOnlyLevelOneTouchable) {
    EnterMap();
    EXPECT_NEAR(CameraY(), 0.8839402f, 1e-4);
    EXPECT_FLOAT_EQ(Cam().StarPoint->localPosition.x, -2.0f);
    // The marker stands half a unit above its button: level 1 is at y = 3, the marker at 3.5. The
    // stored positions in these tests include that half unit.
    EXPECT_FLOAT_EQ(Cam().StarPoint->localPosition.y, 3.5f);
    for (int level = 1; level <= 720; ++level)
        ASSERT_EQ(ButtonOf(level)->GetComponent<Collider2D>()->enabled, level == 1) << level;
}

TEST_F(LevelMap, ButtonStatesShowLockedOpenAndStarredLevels) {
    StoreProgress([](PlayerList& l) {
        // Index 6 is level 7. Levels 2 to 6 stay locked, which shows that a button's look depends
        // on its own record and not on its neighbours'.
        l[6]->Locked = false;
        l[6]->Stars = 2;
        l[6]->HightScore = 1234;
    });
    EnterMap();
    // Level 1: open without stars.
    GameObject* one = ButtonOf(1);
    EXPECT_EQ(SpriteOf(one->Child(0)), MapSprite(1));
    // Children 2 to 4 are the three stars. On an open level an unearned star has a picture of its
    // own, while on a locked one it has no sprite at all.
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(SpriteOf(one->Child(k)), MapSprite(4));
    EXPECT_TRUE(one->Child(1)->activeSelf());
    // Level 7: two stars.
    GameObject* seven = ButtonOf(7);
    EXPECT_EQ(SpriteOf(seven->Child(0)), MapSprite(2));
    EXPECT_EQ(SpriteOf(seven->Child(2)), MapSprite(3));
    EXPECT_EQ(SpriteOf(seven->Child(3)), MapSprite(3));
    EXPECT_EQ(SpriteOf(seven->Child(4)), MapSprite(4));
    EXPECT_TRUE(seven->GetComponent<Collider2D>()->enabled);
    // Level 2: locked, no stars, no number, no touch.
    GameObject* two = ButtonOf(2);
    EXPECT_EQ(SpriteOf(two->Child(0)), MapSprite(0));
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(SpriteOf(two->Child(k)), nullptr);
    EXPECT_FALSE(two->Child(1)->activeSelf());
    EXPECT_FALSE(two->GetComponent<Collider2D>()->enabled);

    Tap(ScreenOf(7));
    ASSERT_TRUE(PopUp()->activeSelf());
    // The level number is padded to two digits.
    EXPECT_EQ(PopUpText(6), "07");
    EXPECT_EQ(PopUpText(4), "1234");
    // Two stars were earned, so the first two images use star[0] and the third star[1].
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(PopUp()->Child(1 + k)->GetComponent<UIImage>()->sprite, Cam().star[k < 2 ? 0 : 1]);
}

TEST_F(LevelMap, TapOpensThePopUpAndStoresThePositionForTheNextVisit) {
    EnterMap();
    Tap(ScreenOf(1));
    EXPECT_TRUE(Cam().isPopup);
    EXPECT_TRUE(PopUp()->activeSelf());
    EXPECT_EQ(PopUpText(6), "01");
    EXPECT_FALSE(DataLoader::enableclick);
    EXPECT_TRUE(Cam().fade->blocksRaycasts);
    // What is stored is the marker's place, not the button's: 3.0 + 0.5 = 3.5. The next visit puts
    // the marker straight back from these two values.
    EXPECT_FLOAT_EQ(Read(SETTING_LASTPOS), 3.5f);
    EXPECT_FLOAT_EQ(Read(SETTING_LASTPOSX), -2.0f);
    const Vector3 point = Cam().StarPoint->WorldPosition();
    EXPECT_FLOAT_EQ(point.x, -2.0f);
    EXPECT_FLOAT_EQ(point.y, 3.5f);
    // The button has sprung back from its pressed size of 0.75.
    EXPECT_FLOAT_EQ(ButtonOf(1)->Child(0)->localScale.y, 0.8f);
    // The pop-up's play button hands the very record to the play scene.
    FindButton("ArcadeScene")->Click();
    EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_ARCADE);
    EXPECT_EQ(PLayerInfo::MapPlayer, DataLoader::MyData[0]);
    Frames(2);
    EXPECT_EQ(TheEngine().SceneName(), "PlayScene");
}

// The marker goes exactly where the stored position says, but the camera does not follow it in the
// top rows. Stored values from 0.5 up leave the view at its top height, while -5.5 and -100 are
// taken as they are.
TEST_F(LevelMap, CameraStartsFromTheStoredPositionExceptTheTopRows) {
    struct Case {
        float stored, camera;
    };
    for (const Case& c : {Case{3.5f, 0.8839402f}, Case{3.0f, 0.8839402f}, Case{2.0f, 0.8839402f},
                          Case{0.5f, 0.8839402f}, Case{-5.5f, -5.5f}, Case{-100.0f, -100.0f}}) {
        // Each case needs a fresh game, so the fixture is set up and torn down by hand inside the
        // loop. GoogleTest also calls both around the whole test, so SetUp and TearDown must bear
        // being repeated.
        SetUp();
        Write(SETTING_LASTPOS, c.stored);
        Write(SETTING_LASTPOSX, 1.0f);
        EnterMap();
        EXPECT_NEAR(CameraY(), c.camera, 1e-3) << c.stored;
        EXPECT_FLOAT_EQ(Cam().StarPoint->localPosition.x, 1.0f);
        EXPECT_FLOAT_EQ(Cam().StarPoint->localPosition.y, c.stored);
        TearDown();
    }
}

TEST_F(LevelMap, PressThatScrollsBeforeTheReleaseIsNoTap) {
    EnterMap();
    const Vector2 p = ScreenOf(1);
    const float before = CameraY();
    Push(Type::PointerDown, p);
    Frames(1);
    // The press alone sets setstate and shrinks the button; movement follows once the pointer has
    // gone far enough to be a drag.
    EXPECT_TRUE(CameraMovement::setstate);
    EXPECT_FLOAT_EQ(ButtonOf(1)->Child(0)->localScale.y, 0.75f);
    for (int i = 1; i <= 6; ++i) {
        // Offsets are taken from the press point, so the pointer moves 20 pixels a frame and ends
        // 120 pixels away, where it is released.
        Push(Type::PointerMove, p + Vector2(0, 20.0f * i));
        Frames(1);
    }
    EXPECT_TRUE(CameraMovement::movement);
    EXPECT_LT(CameraY(), before);  // dragging up shows the levels below
    Push(Type::PointerUp, p + Vector2(0, 120));
    Frames(1);
    EXPECT_FALSE(Cam().isPopup);
    EXPECT_FALSE(PopUp()->activeSelf());
    EXPECT_FALSE(CameraMovement::movement);
    EXPECT_FALSE(CameraMovement::setstate);
    // A drag must not leave a stored position behind, or the next visit would open at a level
    // nobody chose.
    EXPECT_FALSE(Settings().HasKey(KEY_LASTPOS));
    EXPECT_FLOAT_EQ(ButtonOf(1)->Child(0)->localScale.y, 0.8f);
}

// The pointer moves 3 pixels and is released there, as a finger does on a touch screen. That has
// to stay a tap.
TEST_F(LevelMap, SmallJitterUnderTheDragThresholdStillTaps) {
    EnterMap();
    const Vector2 p = ScreenOf(1);
    Push(Type::PointerDown, p);
    Frames(1);
    Push(Type::PointerMove, p + Vector2(0, 3));
    Frames(1);
    Push(Type::PointerUp, p + Vector2(0, 3));
    Frames(1);
    EXPECT_TRUE(Cam().isPopup);
}

TEST_F(LevelMap, FlingGlidesOnAndStopsAtTheLimits) {
    EnterMap();
    const Vector2 p{240, 300};
    Push(Type::PointerDown, p);
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        // Steady steps of 40 pixels a frame give the scroll a speed to carry on with when the
        // pointer is released.
        Push(Type::PointerMove, p + Vector2(0, 40.0f * i));
        Frames(1);
    }
    Push(Type::PointerUp, p + Vector2(0, 200));
    Frames(1);
    // Read after the release frame, so any further movement comes from the glide and not from the
    // drag.
    const float released = CameraY();
    Frames(10);
    EXPECT_LT(CameraY(), released);  // still gliding after the finger left
    Seconds(5);
    // The glide has to end at exactly zero, not creep on with a tiny speed.
    EXPECT_EQ(Cam().scroll->velocity(), 0.0f);
    // The wheel pushes towards the top, which holds at the first visit's height.
    for (int i = 0; i < 20; ++i) {
        // Twenty pushes of 5 are far more than the way back needs, so the top limit is what stops
        // the view.
        Input::Push({Type::Wheel, {240, 400}, 5});
        Frames(1);
    }
    Seconds(3);
    EXPECT_NEAR(CameraY(), 0.8839402f, 1e-3);
    // Far down the map the view never passes the last row.
    Cam().scroll->SetContentY(1e9f);
    Frames(1);
    // The camera stops a little above the last row, which is at -211.5, so the view's centre never
    // reaches it.
    EXPECT_GT(CameraY(), -211.5f);
    EXPECT_LT(CameraY(), -205.0f);
}

TEST_F(LevelMap, OnlyRowsNearTheViewAreSwitchedOn) {
    EnterMap();
    auto activeCount = [] {
        int n = 0;
        for (auto& b : DataLoader::Data->listmap) n += b->activeSelf();
        return n;
    };
    EXPECT_TRUE(ButtonOf(1)->activeSelf());
    EXPECT_FALSE(ButtonOf(720)->activeSelf());
    // Fewer than 60 of 720 buttons is under twelve rows of five. The limit is loose, so a small
    // change in how many rows are kept around the view does not break the test.
    EXPECT_LT(activeCount(), 60);
    Cam().scroll->SetContentY(1e9f);
    // The rows are switched when a frame runs, not at the moment the scroll position is set.
    Frames(1);
    EXPECT_TRUE(ButtonOf(720)->activeSelf());
    EXPECT_FALSE(ButtonOf(1)->activeSelf());
    EXPECT_LT(activeCount(), 60);
}

TEST_F(LevelMap, StarPointTravelsToTheNextLevelAfterAWinAndOpensItsPopUp) {
    StoreProgress([](PlayerList& l) {
        // Levels 1 to 30 are open and level 31 is left locked, so its unlocking below can come
        // only from recording the win.
        for (int i = 0; i < 30; ++i) {
            l[static_cast<size_t>(i)]->Locked = false;
            l[static_cast<size_t>(i)]->Stars = 3;
        }
    });
    // Level 30 (row 5, column 4) was tapped, played and won; the win screen's next action.
    Write(SETTING_LASTPOS, 3.0f - 1.5f * 5 + 0.5f);
    Write(SETTING_LASTPOSX, 2.0f);
    PlayerList list = PlayerUtils().Load();
    list[29]->HightScore = 900;
    // Recording the win unlocks the next level and saves it. It has to happen before the map is
    // entered, which loads the records again.
    ASSERT_TRUE(RecordArcadeWin(list, list[29]));
    // The number of the level just won is also the list index of the next one: 30 points at level
    // 31.
    CameraMovement::StarPointMoveIndex = 30;

    EnterMap();
    // Taps stay off while the marker travels, so the player cannot open another level in the
    // middle of it.
    EXPECT_FALSE(DataLoader::enableclick);
    EXPECT_FALSE(ButtonOf(31)->GetComponent<Map>()->map->Locked);
    Seconds(0.5f);
    EXPECT_FALSE(Cam().isPopup);
    const Vector3 mid = Cam().StarPoint->localPosition;
    // Halfway through, the marker lies strictly between its start at -4.0 and its goal at -5.5: it
    // glides and does not jump.
    EXPECT_GT(mid.y, -5.5f);
    EXPECT_LT(mid.y, -4.0f);
    Seconds(0.55f);
    const Vector3 end = Cam().StarPoint->localPosition;
    EXPECT_FLOAT_EQ(end.x, -2.0f);
    // Level 31 opens row 6, at y = 3 - 9 = -6 and x = -2; the marker stops half a unit above it.
    EXPECT_FLOAT_EQ(end.y, -6.0f + 0.5f);
    ASSERT_TRUE(Cam().isPopup);
    EXPECT_EQ(PopUpText(6), "31");
    EXPECT_EQ(Cam().map, DataLoader::MyData[30]);
    // Arriving stores the position just as a tap does, so the next visit starts from level 31.
    EXPECT_FLOAT_EQ(Read(SETTING_LASTPOS), -5.5f);
    EXPECT_FLOAT_EQ(Read(SETTING_LASTPOSX), -2.0f);
}

TEST_F(LevelMap, AfterTheLastLevelTheMapOpensWithoutTravel) {
    // The list ends at index 719, so 720 has no button to travel to. The map must open as usual
    // and not reach past the list.
    CameraMovement::StarPointMoveIndex = 720;
    EnterMap();
    EXPECT_TRUE(DataLoader::enableclick);
    // Longer than the 1.05 seconds in which a travel is seen to finish, so a late pop-up would be
    // caught.
    Seconds(1.2f);
    EXPECT_FALSE(Cam().isPopup);
    EXPECT_FLOAT_EQ(Cam().StarPoint->localPosition.y, 3.5f);
}

TEST_F(LevelMap, BackKeyClosesThePopUpFirstThenGoesHome) {
    EnterMap();
    Tap(ScreenOf(1));
    ASSERT_TRUE(Cam().isPopup);
    BackKey();
    Frames(1);
    EXPECT_FALSE(Cam().isPopup);
    EXPECT_FALSE(PopUp()->activeSelf());
    EXPECT_TRUE(DataLoader::enableclick);
    // Waiting a few frames shows that the one key press was used up by the pop-up and did not also
    // leave the map.
    Frames(5);
    EXPECT_EQ(TheEngine().SceneName(), "MapScene");
    BackKey();
    Frames(6);
    EXPECT_EQ(TheEngine().SceneName(), "HomeScene");
}

TEST_F(LevelMap, DragsAreIgnoredWhileThePopUpIsOpen) {
    EnterMap();
    Tap(ScreenOf(1));
    // Taken after the tap, with the pop-up already open, so it is the height that the 200 pixel
    // drag must leave untouched.
    const float y = CameraY();
    Push(Type::PointerDown, {240, 300});
    Frames(1);
    Push(Type::PointerMove, {240, 500});
    Frames(1);
    Push(Type::PointerUp, {240, 500});
    Frames(1);
    EXPECT_FLOAT_EQ(CameraY(), y);
}

TEST_F(LevelMap, PopUpCloseButtonUnfreezesTheMap) {
    EnterMap();
    Tap(ScreenOf(1));
    FindButton("UnfreezeMap")->Click();
    EXPECT_FALSE(Cam().isPopup);
    EXPECT_TRUE(DataLoader::enableclick);
    EXPECT_FALSE(Cam().fade->blocksRaycasts);
    // A second tap proves that the map really takes input again, beyond what the flags say.
    Tap(ScreenOf(1));
    EXPECT_TRUE(Cam().isPopup);
}

TEST_F(LevelMap, SoundAndMusicPlayersFollowTheCamera) {
    // A position far down the map moves the camera well away from the top, so a sound player left
    // where it started would be noticed.
    Write(SETTING_LASTPOS, -50.0f);
    EnterMap();
    for (GameObject* o : {SoundController::Sound->gameObject(), MusicController::Music->gameObject()})
        EXPECT_NEAR(o->localPosition.y, CameraY(), 1e-4);
}

// A map left alone stops drawing: the marker bobs while the player is about, comes to rest on
// its button once nobody has touched the map for a while (the frames' lists are then the same),
// and bobs again at the next input.
TEST_F(LevelMap, MarkerRestsOnAMapLeftAloneAndBobsAgainAtTheNextInput) {
    EnterMap();
    // The bob moves the marker's child, not the star point itself, so its local position is free
    // of travel and scrolling.
    GameObject* marker = Cam().StarPoint->Child(0);
    auto markerY = [marker] { return marker->localPosition.y; };
    const float restY = 0.619f;  // its place on the button, where the bob starts and ends
    // Tells whether the marker left its starting height in any of the frames. Comparing just the
    // first and last frame could miss a bob that had come back to where it began.
    auto moves = [&](int frames) {
        const float y0 = markerY();
        bool moved = false;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            moved |= markerY() != y0;
        }
        return moved;
    };
    EXPECT_TRUE(moves(20)) << "the marker bobs when the map opens";
    // The extra second and a half lets a bob that is under way finish, since the marker comes to
    // rest on its button and not in mid-air.
    Seconds(MarkerRest::kRestAfter + 1.5f);
    EXPECT_FLOAT_EQ(markerY(), restY) << "at rest it stands on its button";
    DrawList before = BuildDrawList(TheEngine(), *backend_);
    Seconds(3);
    DrawList after = BuildDrawList(TheEngine(), *backend_);
    // Equal hashes three seconds apart mean that nothing else in the scene moves either, not just
    // the marker.
    EXPECT_EQ(before.Hash(), after.Hash()) << "a map at rest draws nothing new";
    // Any input brings the bob back, and a map left alone again rests again.
    Input::Push({Type::PointerMove, {200, 500}});
    EXPECT_TRUE(moves(20));
    Seconds(MarkerRest::kRestAfter + 1.5f);
    EXPECT_FLOAT_EQ(markerY(), restY);
    EXPECT_FALSE(moves(60));
}

}  // namespace
