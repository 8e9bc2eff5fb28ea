// The loading screen: a picture and a bar that fills over 120 frames.
#include "platform/renderers.h"
#include "platform/scene.h"
#include "services/ad_controller.h"
#include "services/game_controller_example.h"
#include "shell/button_action_controller.h"
#include "shell/load_waiting.h"
#include "shell/scenes/menu_scenes.h"
#include "shell/scenes/ui_builder.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace scenes {

// Sets up the shared players, controllers and services first, then the pictures, and last the
// script that drives the bar and leaves for the home screen.
void BuildLoadingScene(Scene& s) {
    s.CreateRoot("Main Camera")->AddComponent<Camera>();
    AddAudioPlayers(s);
    AddButtonActionController(s);
    AddAdController(s);
    AddOutsideServices(s);
    GameObject* canvas = MakeCanvas(s, "Canvas", 0);
    MakeBackground(canvas, "Background", "bg/loading");
    MakeImage(canvas, "Logo", "ui/logo", {0, 120}, {200, 200});
    MakeText(canvas, "Title", "Tormalin", {0, -30}, {400, 70}, 56);
    MakeImage(canvas, "LoadBarBack", "ui/bar_bg", {0, -220}, {300, 24});
    // Has the same place and size as its backing, so a full bar covers it exactly.
    UIImage* bar = MakeImage(canvas, "LoadBar", "ui/bar_fill", {0, -220}, {300, 24});
    bar->fillMethod = UIImage::FillMethod::Horizontal;
    // LoadWaiting only adds to the fill, so it must begin at zero for 120 steps of 1/120 to end at
    // a full bar.
    bar->fillAmount = 0;
    s.CreateRoot("LoadWaiting")->AddComponent<LoadWaiting>()->loadbar = bar;
}

}  // namespace scenes
