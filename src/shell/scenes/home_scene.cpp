// The home screen: Classic, Arcade, the sound and music switches, more games and rating,
// the rating prompt and the quit dialog.
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "services/ad_controller.h"
#include "services/game_controller_example.h"
#include "services/menu_services.h"
#include "services/native_share.h"
#include "shell/button_action_controller.h"
#include "shell/home.h"
#include "shell/scenes/scenes.h"
#include "shell/scenes/ui_builder.h"
#include "shell/sound_music_button_controll.h"
#include "shell/window_memory.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace scenes {
namespace {
// Wraps a call on a component as a button callback. The callback holds a Ref and resolves it at
// the moment of the press, so a press after the target has gone does nothing instead of using a
// dead pointer.
template <class T, class F>
std::function<void()> On(Ref<T> target, F call) {
    return [target, call] {
        if (T* t = target.get()) call(*t);
    };
}
// Asked for at each press rather than captured while building, so a button uses whichever
// controller is registered at that moment.
ButtonActionController* Actions() {
    return ButtonActionController::Click;
}

// Keeps the fullscreen button's caption saying what a press does, whichever way the window
// was switched (the button, F11 or Alt+Enter).
class FullscreenCaption : public Script<FullscreenCaption> {
  public:
    void Update() override {
        Backend* b = TheEngine().backend();
        UIText* t = gameObject()->GetComponentInChildren<UIText>();
        if (!b || !t) return;
        const char* caption = b->Fullscreen() ? "Window" : "Full screen";
        // The label is written only when its words differ, so frames without a switch leave it
        // untouched.
        if (t->text != caption) t->text = caption;
    }
};
}  // namespace

// Builds the scene's scripts before its canvas, because the button callbacks and the dialog texts
// below refer to them. References in the other direction, from the scripts to their pictures and
// dialogs, are filled in as those are made.
void BuildHomeScene(Scene& s) {
    s.CreateRoot("Main Camera")->AddComponent<Camera>();
    AddAudioPlayers(s);
    AddButtonActionController(s);
    AddAdController(s);
    AddOutsideServices(s);
    Home* home = s.CreateRoot("Home")->AddComponent<Home>();
    s.CreateRoot("MenuFBInterstitial")->AddComponent<MenuFBInterstitial>()->LoadOnStart = true;
    auto* switches = s.CreateRoot("SoundMusicButtonControll")->AddComponent<SoundMusicButtonControll>();
    switches->MoreGamesUrl = menu_services::MoreGamesUrl();
    Ref<Home> homeRef = home;
    Ref<SoundMusicButtonControll> sw = switches;

    GameObject* canvas = MakeCanvas(s, "Canvas", 0);
    MakeBackground(canvas, "Background", "bg/home");
    MakeImage(canvas, "Logo", "ui/logo", {0, 220}, {200, 200});
    MakeText(canvas, "Title", "Tormalin", {0, 80}, {400, 70}, 56);
    MakeButton(canvas, "Classic", "Classic", {0, -40}, {220, 70}, [] {
        if (auto* a = Actions()) a->ClassicScene(1);
    });
    MakeButton(canvas, "Arcade", "Arcade", {0, -130}, {220, 70}, [] {
        if (auto* a = Actions()) a->SelectMap(1);
    });
    Button* sound = MakeButton(canvas, "BSound", "", {-150, -330}, {64, 64},
                               On(sw, [](SoundMusicButtonControll& c) { c.BSound(); }), "ui/icon_sound_on");
    Button* music = MakeButton(canvas, "BMusic", "", {-60, -330}, {64, 64},
                               On(sw, [](SoundMusicButtonControll& c) { c.BMusic(); }), "ui/icon_music_on");
    // The switch script needs the pictures of these two buttons, which exist only now, so its
    // references stay unset until this point.
    switches->Sound = sound->gameObject()->GetComponent<UIImage>();
    switches->Music = music->gameObject()->GetComponent<UIImage>();
    NativeShare* share = s.CreateRoot("NativeShare")->AddComponent<NativeShare>();
    Ref<NativeShare> shareRef = share;
    MakeButton(canvas, "Share", "Share", {0, -220}, {180, 56},
               On(shareRef, [](NativeShare& n) { n.onShareTouched(); }));
    MakeButton(canvas, "BMore", "More", {60, -330}, {90, 64},
               On(sw, [](SoundMusicButtonControll& c) { c.BMore(); }), "ui/button_small");
    MakeButton(canvas, "BRatee", "Rate", {160, -330}, {90, 64},
               On(sw, [](SoundMusicButtonControll& c) { c.BRatee(); }), "ui/button_small");

    // Fullscreen, where the machine has a window to switch (F11 and Alt+Enter do the same);
    // between the share button and the bottom row.
    if (Backend* b = TheEngine().backend(); b && b->CanSwitchFullscreen()) {
        // The share button ends at -220 - 28 = -248 and the bottom row starts at -330 + 32 = -298.
        // This button spans -253 to -293, which leaves 5 units on either side; a taller one would
        // soon overlap its neighbours.
        Button* full = MakeButton(canvas, "BFullscreen", b->Fullscreen() ? "Window" : "Full screen",
                                  {0, -273}, {160, 40}, [] {
                                      if (Backend* k = TheEngine().backend()) shell::ToggleFullscreen(*k);
                                  });
        // The caption script sits on the button's own object because it looks for the label among
        // its children.
        full->gameObject()->AddComponent<FullscreenCaption>();
    }

    // The rating prompt, shown by its rule two seconds after arrival.
    GameObject* rate = MakeModal(canvas, "RateUsMenu");
    MakeImage(rate, "Panel", "ui/panel", {0, 0}, {400, 300});
    MakeText(rate, "Message", "Enjoying Tormalin?\nRate it in the store!", {0, 50}, {360, 120}, 26);
    MakeButton(rate, "BRatee", "Rate", {-90, -80}, {160, 64},
               On(sw, [](SoundMusicButtonControll& c) { c.BRatee(); }));
    MakeButton(rate, "HideRateUsMenu", "Later", {90, -80}, {160, 64},
               On(sw, [](SoundMusicButtonControll& c) { c.HideRateUsMenu(); }));
    // Hidden once its contents are in place; the switch script gets the reference so that it can
    // show the prompt later.
    rate->SetActive(false);
    switches->RateUsMenu = rate;

    // The quit dialog of the back key.
    GameObject* alert = MakeModal(canvas, "PopupAlert");
    MakeImage(alert, "Panel", "ui/panel", {0, 0}, {400, 300});
    // Both texts begin with the defaults from Home; Home::Start writes them again, with the
    // product name as the title.
    home->Titletext = MakeText(alert, "Title", home->DialogTitle, {0, 90}, {360, 50}, 34);
    home->MessageText = MakeText(alert, "Message", home->DialogMsg, {0, 20}, {360, 80}, 24);
    MakeButton(alert, "ExitOK", "Quit", {-90, -80}, {160, 64}, On(homeRef, [](Home& h) { h.ExitOK(); }));
    MakeButton(alert, "ClosePopup", "Stay", {90, -80}, {160, 64},
               On(homeRef, [](Home& h) { h.ClosePopup(); }));
    // The dialog has to start inactive: Home::Update opens it only while PopupShowing is false, so
    // one left active would cover the menu from the start and Escape would have no effect.
    alert->SetActive(false);
    home->PopupAlert = alert;
}

}  // namespace scenes
