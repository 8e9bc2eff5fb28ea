// The play scene's HUD and panels, wired to the clock, the effects and the play controller.
#include "shell/scenes/play_scene_ui.h"

#include <cmath>
#include <string>

#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "rules/cracked_glass.h"
#include "rules/play_info_object.h"
#include "rules/star_move.h"
#include "rules/timer.h"
#include "rules/win_ui.h"
#include "services/ad_controller.h"
#include "services/game_controller_example.h"
#include "services/house_ads.h"
#include "shell/music_switch.h"
#include "shell/scenes/play_scene_effects.h"
#include "shell/scenes/ui_builder.h"

using namespace engine;
using scenes::MakeButton;
using scenes::MakeImage;
using scenes::MakeModal;
using scenes::MakeText;

namespace {

// Canvas sorting orders. BuildBossBar puts its cracks at kPanelOrder - 1, which is 19, so they
// fall between the HUD at 10 and the panels at 20. Keep a gap between the two values, or the
// cracks lose their place.
constexpr int kHudOrder = 10;
constexpr int kPanelOrder = 20;

// Switches the object off and hands it back, so that a builder can store a finished panel in its
// controller's field in one expression. The pointer is used unchecked and must not be null.
GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

// A small caption over a number, so that every number on screen says what it is.
UIText* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos) {
    UIText* t = MakeText(parent, name, text, pos, {140, 20}, 15);
    t->color = {1, 0.9f, 0.6f, 1};
    return t;
}

// The numbers at the top: level, best, score and the clock, each with its label or icon,
// and the pause and "+5s" buttons.
void BuildHud(GameObject* hud, Timer& timer, EffectSpawner& fx, int levelNumber) {
    // The spawner and the timer receive pointers to the very texts made here. A text left out of
    // this function would leave its field unset.
    fx.level = MakeText(hud, "level", "Level " + std::to_string(levelNumber), {-150, 360}, {160, 40}, 24);
    Label(hud, "BestLabel", "Best", {0, 378});
    fx.best = MakeText(hud, "best", "0", {0, 354}, {140, 32}, 22);
    Label(hud, "ScoreLabel", "Score", {0, 334});
    fx.Score = MakeText(hud, "Score", "0", {0, 310}, {200, 36}, 30);
    MakeImage(hud, "Clock", "ui/clock", {110, 360}, {40, 40});
    timer.timerText = MakeText(hud, "timerText", Timer::ClockText(Timer::GameTime), {165, 360}, {80, 40}, 26);
    // The callback looks up Timer::timer at the moment of the press and does nothing when it is
    // null, instead of capturing the reference given to this function. The other timer buttons
    // below do the same.
    MakeButton(
        hud, "Pause", "", {200, 300}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->Pause();
        },
        "ui/icon_pause");
    // The offer of five more seconds: the white video icon and its caption stacked on
    // a coloured button, so the caption never lies on the white icon.
    Button* more = MakeButton(
        hud, "ShowWatchVid", "", {-200, 300}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->ShowWatchVid();
        },
        "ui/button_small");
    UIImage* icon = MakeImage(more->gameObject(), "Icon", "ui/icon_video", {0, 9}, {36, 36});
    // The icon lies on top of the button, so it is taken out of touch handling and a press on it
    // reaches the button beneath.
    icon->raycastTarget = false;
    MakeText(more->gameObject(), "Text", "+5s", {0, -18}, {64, 24}, 18);
}

// The bar under the numbers: the energy bar of ordinary levels, or Classic's progress to
// its target score.
void BuildBar(GameObject* hud, Timer& timer, EffectSpawner& fx, bool arcade) {
    // The bar's frame is the parent of the bar, shown with the ordinary levels' scenery.
    GameObject* barFrame = hud->CreateChild("EnergyFrame");
    // The frame carries only a position. The back, the fill and the label sit at the centre inside
    // it, so that moving or hiding the frame acts on all of them together.
    barFrame->AddComponent<RectTransform>()->anchoredPosition = {0, 280};
    MakeImage(barFrame, "BarBack", "ui/bar_bg", {0, 0}, {300, 24});
    // The name follows the mode because the owner differs: the spawner receives the bar as Energy
    // in Arcade, the timer as Timebar otherwise. Only one of the two fields is set here; the other
    // is left as it was.
    UIImage* bar = MakeImage(barFrame, arcade ? "Energy" : "Timebar", "ui/bar_fill", {0, 0}, {300, 24});
    bar->fillMethod = UIImage::FillMethod::Horizontal;
    bar->fillAmount = 0;
    if (arcade) {
        // Arcade keeps the bar hidden until the level's scenery is set: ordinary levels show
        // it, boss levels put the boss's health bar in its place.
        fx.Energy = bar;
        barFrame->SetActive(false);
    } else {
        MakeText(barFrame, "TargetLabel", "Target", {0, 0}, {120, 22}, 15);
        timer.Timebar = bar;
    }
}

// The boss's health in the bar's place, emptying as the boss is hit, and the cracks of its
// attack over the screen.
void BuildBossBar(Scene& s, GameObject* hud, EffectSpawner& fx, GameController& gc) {
    // Sits at height 280, the same as the energy bar's frame. That frame starts hidden in Arcade,
    // so the two share the place only as long as one of them is off.
    GameObject* hp = hud->CreateChild("healthSlider");
    hp->AddComponent<RectTransform>()->anchoredPosition = {0, 280};
    // A little shorter than the energy bar, to leave its label room between the buttons.
    MakeImage(hp, "Back", "ui/bar_bg", {10, 0}, {250, 24});
    UIImage* fill = MakeImage(hp, "Fill", "ui/bar_fill_boss", {10, 0}, {250, 24});
    fill->fillMethod = UIImage::FillMethod::Horizontal;
    auto* slider = hp->AddComponent<Slider>();
    // The slider gets its fill, its direction and its maximum before SetValue(0), so the first
    // value meets a slider that is fully set up. Since the value is damage, 0 means a full bar:
    // with a health of 20, a value of 5 leaves three quarters of it filled.
    slider->fill = fill;
    slider->fillShowsRest = true;  // the value counts the damage done
    slider->maxValue = static_cast<float>(gc.bossHealth);
    slider->SetValue(0);
    gc.healthSlider = slider;
    // The label spans x from -160 to -120. That leaves 5 units to the bar, whose left edge is at
    // -115, and 8 units to the "+5s" button, which ends at -168. A longer caption or a wider bar
    // would collide.
    MakeText(hp, "BossLabel", "Boss", {-140, 0}, {40, 24}, 14)->color = {1, 0.9f, 0.6f, 1};
    gc.healthBarText = MakeText(hp, "healthBarText", std::to_string(gc.bossHealth), {10, 0}, {120, 24}, 18);
    fx.sliderObject = hp;
    // The crack overlays share one parent, shown with any of them.
    GameObject* cracks = scenes::MakeCanvas(s, "CrackCanvas", kPanelOrder - 1);
    GameObject* crackParent = cracks->CreateChild("Cracks");
    crackParent->AddComponent<RectTransform>()->Stretch();
    // One overlay for each boss, hidden on its own: n = 1 fills fx.boss1Cracked, n = 2
    // boss2Cracked and n = 3 boss3Cracked. The nested conditional yields the field itself, which
    // works as an assignment target because the three have the same type.
    for (int n = 1; n <= 3; ++n) {
        UIImage* img = MakeImage(crackParent, "boss" + std::to_string(n) + "Cracked", "fx/crackedglass",
                                 {0, 0}, {480, 800});
        // The picture covers the whole 480 x 800 canvas, so without this it would take the touches
        // meant for what lies below.
        img->raycastTarget = false;
        auto* glass = img->gameObject()->AddComponent<CrackedGlass>();
        for (int k = 0; k < 3; ++k) glass->CrackedGlasses.push_back(Sprites::Get("fx/crackedglass"));
        (n == 1 ? fx.boss1Cracked : n == 2 ? fx.boss2Cracked : fx.boss3Cracked) = Hidden(img->gameObject());
    }
    // The parent is hidden as well as each overlay, so showing a crack takes two steps: switch on
    // the parent and the overlay of the boss in question.
    Hidden(crackParent);
}

// The star's instruction panel, its template and its fly-in effect.
void BuildStar(Scene& s, GameObject* panels) {
    // The instruction is a panel on the canvas, while the flying star below is a world object at
    // the scene's root. That is why this builder needs both the scene and the panel canvas.
    GameObject* instruction = MakeModal(panels, "Instruction");
    MakeImage(instruction, "Panel", "ui/panel", {0, 0}, {400, 300});
    MakeText(instruction, "Text", "Bring the star down to the bottom of its column!", {0, 40}, {360, 120},
             22);
    // The close operation is a static function, so the button needs no StarMove object and works
    // whichever one opened the panel.
    MakeButton(instruction, "closeInstruction", "OK", {0, -90}, {180, 64},
               [] { StarMove::CloseInstructionPanel(); });
    Hidden(instruction);

    GameObject* effect = s.CreateRoot("StarEffect");
    effect->localPosition = {0, 5, 0};
    auto* er = effect->AddComponent<SpriteRenderer>();
    er->sprite = Sprites::Get("jewel/99");
    er->sortingOrder = 9;
    auto* move = effect->AddComponent<StarMove>();
    // StarMove is given its panel before the object is hidden and handed to the spawner, so
    // whoever takes StarEffect from there finds it complete.
    move->Instruction = instruction;
    if (JewelSpawner::spawn) JewelSpawner::spawn->StarEffect = Hidden(effect);
}

// The pop-up is built whatever the level number and left hidden. This function does not decide
// whether it appears; that is up to the code that uses gc.FirstLevelPopup.
void BuildFirstLevelPopup(GameObject* panels, GameController& gc) {
    GameObject* first = MakeModal(panels, "FirstLevelPopup");
    MakeImage(first, "Panel", "ui/panel", {0, 0}, {400, 300});
    MakeText(first, "Text", "Swap two jewels to line up three of a kind.", {0, 40}, {360, 120}, 22);
    MakeButton(first, "HideFirstLevelPopup", "OK", {0, -90}, {180, 64}, [] {
        if (GameController::action) GameController::action->HideFirstLevelPopup();
    });
    gc.FirstLevelPopup = Hidden(first);
}

// The objects named Restart and Home also exist in the win and lose panels, so a search by name
// must start from the panel that is meant.
void BuildPausePanel(GameObject* panels, Timer& timer) {
    GameObject* pause = MakeModal(panels, "PauseUI");
    MakeImage(pause, "Panel", "ui/panel", {0, 0}, {400, 300});
    MakeText(pause, "Title", "Paused", {0, 100}, {300, 50}, 32);
    MakeButton(pause, "Resume", "Resume", {0, 20}, {180, 64}, [] {
        if (Timer::timer) Timer::timer->Resume();
    });
    MakeButton(
        pause, "Restart", "", {-90, -70}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->Restart();
        },
        "ui/icon_restart");
    MakeButton(
        pause, "Home", "", {90, -70}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->Home();
        },
        "ui/icon_home");
    // The music switch between them: the stored setting, muted or not at once.
    auto* music = pause->AddComponent<MusicSwitch>();
    // The callback holds a Ref and asks it for the component at each press, so it does nothing
    // once the Ref gives null. A raw pointer could not tell that the component is gone.
    Ref<MusicSwitch> musicRef = music;
    Button* musicButton = MakeButton(
        pause, "Music", "", {0, -70}, {64, 64},
        [musicRef] {
            if (MusicSwitch* m = musicRef.get()) m->Music();
        },
        "ui/icon_music_on");
    // MakeButton puts the Button on its picture's own object, so the image found here is the
    // button's face. The switch and the button need each other: the callback needs the switch
    // first, and the icon can only be set once the button exists.
    music->icon = musicButton->gameObject()->GetComponent<UIImage>();
    timer.PauseUI = Hidden(pause);
}

// Only the countdown text and the panel go to the timer. The text starts empty, so it has to be
// filled when the offer is shown.
void BuildWatchAdOffer(GameObject* panels, Timer& timer) {
    GameObject* offer = MakeModal(panels, "watchAdUI");
    MakeImage(offer, "Panel", "ui/panel", {0, 0}, {400, 300});
    MakeText(offer, "Text", "Watch a video for 5 more seconds", {0, 100}, {360, 50}, 22);
    timer.watchAdTimeText = MakeText(offer, "watchAdTimeText", "", {0, 40}, {200, 50}, 32);
    MakeButton(offer, "ShowRewardAd", "Watch", {-90, -80}, {160, 64}, [] {
        if (Timer::timer) Timer::timer->ShowRewardAd();
    });
    MakeButton(offer, "HideWatchVid", "Close", {90, -80}, {160, 64}, [] {
        if (Timer::timer) Timer::timer->HideWatchVid();
    });
    timer.watchAdUI = Hidden(offer);
}

// The short "Level complete!" and "Time is up!" moments before the end panels.
void BuildEndAnimations(GameObject* panels, Timer& timer) {
    GameObject* winAnim = MakeModal(panels, "WinAnimationUI");
    MakeText(winAnim, "Text", "Level complete!", {0, 0}, {400, 80}, 40);
    timer.WinAnimationUI = Hidden(winAnim);
    // The star is a child of the animation panel but is hidden separately. Showing the panel
    // brings up the text alone, and the star appears only when it is switched on too. The losing
    // side is built in the same way.
    timer.StarsUIWin =
        Hidden(MakeImage(winAnim, "StarsUIWin", "ui/star_gold", {0, 100}, {64, 64})->gameObject());
    GameObject* loseAnim = MakeModal(panels, "LoseAnimationUI");
    MakeText(loseAnim, "Text", "Time is up!", {0, 0}, {400, 80}, 40);
    timer.LoseAnimationUI = Hidden(loseAnim);
    timer.StarsUILose =
        Hidden(MakeImage(loseAnim, "StarsUILose", "ui/star_empty", {0, 100}, {64, 64})->gameObject());
}

// WinUI, the component, holds the stars and the number texts, while the timer's field of the same
// name holds the panel object that carries it. Both must be set for the panel to be shown and
// filled.
void BuildWinPanel(GameObject* panels, Timer& timer) {
    GameObject* win = MakeModal(panels, "WinUI");
    MakeImage(win, "Panel", "ui/panel", {0, 0}, {420, 420});
    auto* winUi = win->AddComponent<WinUI>();
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x = -80, 0 and 80 for i = 0, 1 and 2. The float literal makes the
        // whole sum a float, which the braces require, since they refuse to narrow an int
        // variable.
        MakeImage(win, "StarEmpty" + std::to_string(i), "ui/star_empty", {-80.0f + 80 * i, 130}, {64, 64});
        // Each gold star takes the exact place of an empty one and starts hidden. They are added
        // from left to right, so Stargold[0] is the leftmost and showing the first two earns a
        // two-star row.
        winUi->Stargold.push_back(Hidden(
            MakeImage(win, "Stargold" + std::to_string(i), "ui/star_gold", {-80.0f + 80 * i, 130}, {64, 64})
                ->gameObject()));
    }
    MakeText(win, "ScoreLabel", "Score", {-80, 60}, {140, 36}, 22);
    winUi->Score = MakeText(win, "Score", "0", {80, 60}, {160, 36}, 24);
    MakeText(win, "TimeBonusLabel", "Time bonus", {-80, 20}, {140, 36}, 22);
    winUi->TimeBonus = MakeText(win, "TimeBonus", "0", {80, 20}, {160, 36}, 24);
    MakeText(win, "BestLabel", "Best", {-80, -20}, {140, 36}, 22);
    winUi->Best = MakeText(win, "Best", "0", {80, -20}, {160, 36}, 24);
    MakeButton(
        win, "Restart", "", {-110, -130}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->Restart();
        },
        "ui/icon_restart");
    MakeButton(
        win, "Home", "", {0, -130}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->Home();
        },
        "ui/icon_home");
    MakeButton(
        win, "Next", "", {110, -130}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->Next();
        },
        "ui/icon_next");
    // Fits between the numbers and the icon row with little to spare: its lower edge is at -95 and
    // the icons begin at -98.
    MakeButton(
        win, "Share", "Share", {0, -75}, {120, 40},
        [] {
            if (GameController::action) GameController::action->onShareTouched();
        },
        "ui/button_small");
    timer.WinUI = Hidden(win);
}

// Follows the win panel without stars, time bonus, Next or Share. With only two buttons, these
// stand at -70 and 70 to stay centred.
void BuildLosePanel(GameObject* panels, Timer& timer) {
    GameObject* lose = MakeModal(panels, "LoseUI");
    MakeImage(lose, "Panel", "ui/panel", {0, 0}, {420, 360});
    auto* loseUi = lose->AddComponent<LoseUI>();
    MakeText(lose, "Title", "Level failed", {0, 130}, {360, 50}, 32);
    MakeText(lose, "ScoreLabel", "Score", {-80, 60}, {140, 36}, 22);
    loseUi->Score = MakeText(lose, "Score", "0", {80, 60}, {160, 36}, 24);
    MakeText(lose, "BestLabel", "Best", {-80, 20}, {140, 36}, 22);
    loseUi->Best = MakeText(lose, "Best", "0", {80, 20}, {160, 36}, 24);
    MakeButton(
        lose, "Restart", "", {-70, -110}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->Restart();
        },
        "ui/icon_restart");
    MakeButton(
        lose, "Home", "", {70, -110}, {64, 64},
        [] {
            if (Timer::timer) Timer::timer->Home();
        },
        "ui/icon_home");
    timer.LoseUI = Hidden(lose);
}

}  // namespace

// Builds from the back forward and passes each builder the controllers whose fields it fills.
// Every panel is left hidden, so the scene opens with the HUD alone.
void BuildPlaySceneUi(Scene& s) {
    Timer* timer = Timer::timer;
    EffectSpawner* fx = EffectSpawner::effect;
    GameController* gc = GameController::action;
    // All three controllers are dereferenced below, so if one is missing nothing is built at all,
    // not even the services.
    if (!timer || !fx || !gc) return;
    s.CreateRoot("PLayerInfo")->AddComponent<PlayInfoObject>();
    AddAdController(s);
    AddOutsideServices(s);
    s.CreateRoot("InGameFBAd")->AddComponent<InGameFBAd>();
    // A full-screen advert keeps the finger off the board while it covers it.
    ads::SetFullScreenListener(
        [](bool covering) { GameController::BlockBoard(BlockReason::Advert, covering); });

    const bool arcade = PLayerInfo::MODE == PLayerInfo::MODE_ARCADE;
    // Without a map record the HUD shows level 1, which is also not a boss level.
    const int levelNumber = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
    // In Arcade every third level has a boss: 3, 6 and 9 do, while 4 leaves a remainder of 1 and
    // does not. The other mode has none, whatever its number.
    const bool boss = arcade && levelNumber % 3 == 0;

    scenes::BuildPlaySceneCharacters(s, *fx);

    GameObject* hud = scenes::MakeCanvas(s, "HudCanvas", kHudOrder);
    BuildHud(hud, *timer, *fx, levelNumber);
    BuildBar(hud, *timer, *fx, arcade);
    if (boss) BuildBossBar(s, hud, *fx, *gc);

    // The panels share one canvas above the HUD, so a single sorting order covers them all.
    GameObject* panels = scenes::MakeCanvas(s, "PanelCanvas", kPanelOrder);
    BuildStar(s, panels);
    BuildFirstLevelPopup(panels, *gc);
    BuildPausePanel(panels, *timer);
    BuildWatchAdOffer(panels, *timer);
    BuildEndAnimations(panels, *timer);
    BuildWinPanel(panels, *timer);
    BuildLosePanel(panels, *timer);
}
