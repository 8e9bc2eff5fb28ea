// The fitted layout at many window shapes, through the game's own scenes: what is drawn lies
// inside the window, and a press where a control is drawn reaches that control.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../support/game_scenes.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_obj.h"
#include "match/jewel_spawner.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/screen_fit.h"
#include "platform/script.h"
#include "platform/ui.h"
#include "progress/map.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "rules/timer.h"

using namespace engine;

namespace {

struct Size {
    int w, h;
};
// Phones both ways up, desktop windows, 4K, and the extreme 1 : 3 and 3 : 1.
const Size kSizes[] = {{360, 480},   {480, 800},   {800, 600},  {1280, 720},
                       {1080, 2340}, {3840, 2160}, {400, 1200}, {1200, 400}};

std::string Name(Size s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// The layout is 480 by 800 and takes the smaller of the two ratios, with the space left over split
// evenly. At 1280x720 the ratios are 2.67 and 0.9, so the scale is 0.9, the width 432, and x is
// (1280 - 432) / 2 = 424.
TEST(ScreenFitFigures, TheLayoutFitsWholeAndCentred) {
    struct Case {
        int w, h;
        float scale, x, y;
    } cases[] = {
        {480, 800, 1.0f, 0, 0},
        {1280, 720, 0.9f, 424, 0},
        {1080, 2340, 2.25f, 0, 270},
        {3840, 2160, 2.7f, 1272, 0},
        {400, 1200, 400.0f / 480, 0, 1200.0f / 2 - 800.0f / 2 * 400 / 480},
        {1200, 400, 0.5f, 480, 0},
        {360, 480, 0.6f, 36, 0},
    };
    for (const Case& c : cases) {
        const ScreenFit f = FitScreen(c.w, c.h);
        EXPECT_FLOAT_EQ(f.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(f.x, c.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(f.y, c.y, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(f.w, 480 * c.scale, 1e-3);
        EXPECT_NEAR(f.h, 800 * c.scale, 1e-3);
    }
    // A window of nothing (minimised) still gives a usable fit.
    const ScreenFit zero = FitScreen(0, 0);
    // A scale above zero keeps any division by it finite.
    EXPECT_GT(zero.scale, 0);
}

class Layout : public testsupport::GameScenes {
  protected:
    // The size is put back first because it is static and would otherwise carry over into the next
    // test.
    void TearDown() override {
        Screen::width = 480;
        Screen::height = 800;
        GameScenes::TearDown();
    }
    // The size goes in through the backend and reaches Screen after a frame. A failed ASSERT here
    // only leaves this helper; the calling test carries on.
    void Resize(Size s) {
        backend_->Resize(s.w, s.h);
        Frames(1);
        ASSERT_EQ(Screen::width, s.w);
        ASSERT_EQ(Screen::height, s.h);
    }
    // Levels count from 1 and the list from 0, so level 3 is entry 2. The level is chosen before
    // PlayScene is entered, and the progress is loaded afresh on each call.
    static void PlayLevel(int level) {
        DataLoader::MyData = PlayerUtils().Load();
        PLayerInfo::ChooseArcade(DataLoader::MyData[static_cast<size_t>(level - 1)]);
        Enter("PlayScene");
        Seconds(2.0f);  // the board is dealt and the clock runs
    }

    // A drawn rectangle in window pixels (bottom-left origin).
    static Rect OnScreen(const RectTransform& rt) {
        // WorldRect is in canvas units, and the canvas's factor turns them into pixels: at 0.9, a
        // control 100 units wide covers 90 pixels. Without a canvas the rectangle is taken as it
        // is.
        const Canvas* c = CanvasOf(rt.gameObject());
        const float s = c ? c->ScaleFactor() : 1;
        const Rect r = rt.WorldRect();
        return {r.x * s, r.y * s, r.w * s, r.h * s};
    }
    static bool Inside(const Rect& r, Size s) {
        // Half a pixel is allowed at each edge, so on a window 480 wide a left edge at -0.4 passes
        // and a right edge at 480.6 does not.
        constexpr float kSlack = 0.5f;  // rounding of a pixel's edge
        return r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= s.w + kSlack && r.y + r.h <= s.h + kSlack;
    }
    template <class T>
    static void Collect(GameObject* o, std::vector<T*>& out) {
        // An inactive object ends the walk for its whole subtree, because its children are not
        // shown either, whatever their own flags say.
        if (!o->activeSelf()) return;
        if (auto* t = o->GetComponent<T>()) out.push_back(t);
        for (auto& ch : o->Children()) Collect(ch.get(), out);
    }
    // Under `root`, or under every canvas.
    template <class T>
    static std::vector<T*> AllShowing(GameObject* root) {
        std::vector<T*> out;
        if (root) {
            Collect(root, out);
            return out;
        }
        // Only a root that itself carries a Canvas is walked; one sitting deeper under a plain
        // root is not looked for. A given root is walked with or without a canvas.
        for (GameObject* r : TheEngine().AllRoots())
            if (r->GetComponent<Canvas>()) Collect(r, out);
        return out;
    }

    // Every text and control shown lies inside the window, and a real press and release at
    // a control's drawn centre clicks that very control.
    void CheckControls(Size s, const std::string& where, bool hasTexts = true, GameObject* root = nullptr) {
        int texts = 0;
        for (UIText* t : AllShowing<UIText>(root)) {
            // An empty or disabled text draws nothing, so it neither has to fit nor counts as one
            // that was checked.
            if (t->text.empty() || !t->enabled) continue;
            ++texts;
            EXPECT_TRUE(Inside(OnScreen(*t->gameObject()->GetComponent<RectTransform>()), s))
                << where << " at " << Name(s) << ": text \"" << t->text << "\" (" << t->gameObject()->name
                << ")";
        }
        // Without this count a screen that shows no text at all would pass, since the loop above
        // would have nothing to test.
        if (hasTexts) {
            EXPECT_GT(texts, 0) << where;
        }
        std::vector<Button*> buttons = AllShowing<Button>(root);
        ASSERT_FALSE(buttons.empty()) << where;
        for (Button* b : buttons) {
            if (!b->interactable) continue;
            const Rect r = OnScreen(*b->gameObject()->GetComponent<RectTransform>());
            EXPECT_TRUE(Inside(r, s)) << where << " at " << Name(s) << ": button " << b->gameObject()->name;
            // The same point serves the direct query and the real press, in window pixels from the
            // bottom left.
            const Vector2 centre{r.x + r.w / 2, r.y + r.h / 2};
            EXPECT_EQ(ButtonAt(centre), b) << where << " at " << Name(s) << ": " << b->gameObject()->name;
            int clicks = 0;
            // The button's own action is swapped for a counter, because really running it could
            // leave the scene and invalidate the remaining pointers in the list. It has to be put
            // back before clicks goes out of scope, as the counter holds a reference to it.
            auto keep = b->onClick;
            b->onClick = [&clicks] { ++clicks; };
            Input::Push({InputEvent::Type::PointerDown, centre});
            // Frames run between press and release so that the two arrive in different frames, as
            // they do from a real pointer.
            Frames(2);
            Input::Push({InputEvent::Type::PointerUp, centre});
            Frames(2);
            b->onClick = keep;
            EXPECT_EQ(clicks, 1) << where << " at " << Name(s) << ": a press on " << b->gameObject()->name;
        }
    }
};

TEST_F(Layout, HomeAndMapControlsAreInsideAndReachableAtEverySize) {
    for (Size s : kSizes) {
        Resize(s);
        // The scenes are entered again after each resize, so every size is tested on a freshly
        // built layout.
        Enter("HomeScene");
        CheckControls(s, "home");
        EnterMap();
        CheckControls(s, "map", false);  // the map's numbers are on its world buttons
    }
}

TEST_F(Layout, PlayHudPanelsAndJewelsAreInsideAndReachableAtEverySize) {
    Settings().SetString("FirstTime", "No");  // no first-level pop-up over the board
    // Two levels at eight sizes make sixteen rounds. Level 3 is a boss level, so its HUD has the
    // health bar that level 1 need not show.
    for (int level : {1, 3}) {
        for (Size s : kSizes) {
            Resize(s);
            PlayLevel(level);
            const std::string where = "level " + std::to_string(level);
            CheckControls(s, where + " HUD");

            // Every jewel is drawn inside the window, and the board's point query at its drawn
            // centre finds that jewel.
            Camera* cam = Camera::main();
            ASSERT_NE(cam, nullptr);
            int jewels = 0;
            for (int x = 0; x < 7; ++x)
                for (int y = 0; y < 9; ++y) {
                    // A slot can be empty and is skipped; the count after the loops makes sure
                    // that more than 40 of the 63 did hold a jewel.
                    JewelObj* j = JewelSpawner::spawn->JewelGribScript[x][y].get();
                    if (!j) continue;
                    ++jewels;
                    // The jewel's position goes to the screen and back through the same camera
                    // before the query, the way a press would, so an error in either conversion
                    // makes the query miss or find a neighbour.
                    const Vector3 c = cam->WorldToScreenPoint(j->gameObject()->WorldPosition());
                    EXPECT_TRUE(c.x > 0 && c.y > 0 && c.x < s.w && c.y < s.h) << where << " " << Name(s);
                    Collider2D* hit = Physics2D::OverlapPoint(cam->ScreenToWorldPoint(c).xy());
                    ASSERT_NE(hit, nullptr) << where << " " << Name(s) << " jewel " << x << "," << y;
                    EXPECT_EQ(hit->gameObject(), j->gameObject()) << where << " " << Name(s);
                }
            EXPECT_GT(jewels, 40);

            // Each panel in turn, alone over the board.
            Timer* t = Timer::timer;
            // Passing the panel as root limits the check to its own controls, since the HUD's
            // buttons may lie beneath it and could not be pressed. Each one is hidden again before
            // the next is shown, so that it cannot cover it.
            for (GameObject* panel : {t->PauseUI.get(), t->watchAdUI.get(), t->WinUI.get(), t->LoseUI.get(),
                                      GameController::action->FirstLevelPopup.get()}) {
                ASSERT_NE(panel, nullptr);
                panel->SetActive(true);
                CheckControls(s, where + " " + panel->name, true, panel);
                panel->SetActive(false);
            }
        }
    }
}

TEST_F(Layout, TheScreenSaysWhatItsNumbersAreAndWhatALevelAsks) {
    Settings().SetString("FirstTime", "No");
    PlayLevel(3);
    for (const char* label : {"HudCanvas/BestLabel", "HudCanvas/ScoreLabel",
                              "HudCanvas/healthSlider/BossLabel", "PanelCanvas/LoseUI/Title"})
        ASSERT_NE(Find(label), nullptr) << label;
    EXPECT_EQ(Find("PanelCanvas/LoseUI/Title")->GetComponent<UIText>()->text, "Level failed");
    // The boss's bar starts full and empties with each hit.
    GameController& gc = *GameController::action;
    UIImage* fill = gc.healthSlider->fill.get();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    // Takes off a quarter. The expected figure uses the same quotient, so a division that rounds
    // does so on both sides: a health of 10 would lose 2 and leave the bar at 0.8. It also relies
    // on bossHealth staying at the full amount after the hit.
    gc.ReduceHealth(gc.bossHealth / 4);
    EXPECT_NEAR(fill->fillAmount, 1.0f - static_cast<float>(gc.bossHealth / 4) / gc.bossHealth, 1e-5);

    EnterMap();
    CameraMovement* cam = CameraMovement::mcamera;
    ASSERT_NE(cam, nullptr);
    struct Case {
        int level;
        const char* goal;
    } cases[] = {{3, "Defeat the boss before the clock runs out"},
                 {4, "Clear every layered cell, then bring the star down"}};
    for (const Case& c : cases) {
        // The pop-up is the same object for each level, so the second case also shows that the
        // goal text is replaced. UnfreezeMap follows each one before the next is opened.
        cam->PopUpShow(DataLoader::MyData[static_cast<size_t>(c.level - 1)]);
        EXPECT_EQ(cam->PopUp->Find("Goal")->GetComponent<UIText>()->text, c.goal);
        cam->UnfreezeMap();
    }
    // A locked level still shows which one it is.
    GameObject* two = Find("MapParent/2");
    ASSERT_NE(two, nullptr);
    // The number on a locked level is a child of its own, found by index, so both its being active
    // and its text are checked.
    GameObject* number = two->Child(Map::LOCKED_NUMBER_CHILD);
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->activeSelf());
    EXPECT_EQ(number->GetComponent<TextMesh>()->text, "2");
}

TEST_F(Layout, TheDumpAndTheResizeCommandShowTheFit) {
    Enter("HomeScene");
    std::ostringstream out;
    ScriptRunner runner(TheEngine(), *backend_, out);
    EXPECT_EQ(runner.RunLine("resize 1280 720"), "");
    // A frame is stepped before the dump so that the dump describes the new size.
    runner.StepFrame();
    const json::Value dump = json::Value::parse(runner.Dump());
    EXPECT_EQ(dump["screen"]["width"], 1280);
    EXPECT_EQ(dump["screen"]["height"], 720);
    EXPECT_NEAR(dump["screen"]["scale"].get<double>(), 0.9, 1e-6);
    // The viewport lists x, y, width and height: 480 and 800 at 0.9 are 432 and 720, and (1280 -
    // 432) / 2 leaves 424 on the left.
    EXPECT_EQ(dump["screen"]["viewport"], json::Value::parse("[424,0,432,720]"));
    // Covers no numbers, a window too small, a missing height, words for numbers and a width too
    // large. All are tried before the width is checked, so none of them may have taken effect even
    // in part.
    for (const char* bad : {"resize", "resize 10 10", "resize 1280", "resize a b", "resize 99999 720"})
        EXPECT_NE(runner.RunLine(bad), "") << bad;
    EXPECT_EQ(Screen::width, 1280) << "a refused resize changes nothing";
}

}  // namespace
