// Home and map scenes reduced to what reaching a level needs: a title, Classic and Arcade,
// and a level list that starts any unlocked level.
#include <string>

#include "platform/engine.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "shell/scenes/scenes.h"
#include "shell/scenes/ui_builder.h"
#include "shell/sound_controller.h"

using namespace engine;

namespace scenes {

namespace {
// Starts the menu music when the home screen begins.
struct HomeStart : Script<HomeStart> {
    void Start() override {
        // Music is a shared pointer that may still be null; the home screen then starts without
        // asking for menu music.
        if (MusicController::Music) MusicController::Music->BG_menu();
    }
};
}  // namespace

void BuildHomeScene(Scene& s) {
    s.CreateRoot("Main Camera")->AddComponent<Camera>();
    AddAudioPlayers(s);
    s.CreateRoot("Home")->AddComponent<HomeStart>();
    GameObject* canvas = MakeCanvas(s, "Canvas", 0);
    GameObject* bg = canvas->CreateChild("Background");
    bg->AddComponent<RectTransform>()->Stretch();
    bg->AddComponent<UIImage>()->sprite = Sprites::Get("bg/home");
    MakeImage(canvas, "Logo", "ui/logo", {0, 200}, {200, 200});
    MakeText(canvas, "Title", "Tormalin", {0, 60}, {400, 70}, 56);
    MakeButton(canvas, "Classic", "Classic", {0, -80}, {220, 70}, [] {
        // The mode is set before the load is requested, so the choice is already in place when the
        // play scene is built.
        PLayerInfo::ChooseClassic(1);
        TheEngine().LoadScene("PlayScene");
    });
    // Nothing is chosen here; the level and its record are picked on the map.
    MakeButton(canvas, "Arcade", "Arcade", {0, -170}, {220, 70}, [] { TheEngine().LoadScene("MapScene"); });
}

void BuildMapScene(Scene& s) {
    s.CreateRoot("Main Camera")->AddComponent<Camera>();
    GameObject* canvas = MakeCanvas(s, "Canvas", 0);
    GameObject* bg = canvas->CreateChild("Background");
    bg->AddComponent<RectTransform>()->Stretch();
    bg->AddComponent<UIImage>()->sprite = Sprites::Get("bg/map");
    // Both calls must come before the loop, which indexes MyData directly and needs at least
    // twenty records in it.
    DataLoader::FirstRun();
    DataLoader::LoadMyData();
    // The first twenty levels, unlocked ones playable.
    for (int i = 0; i < 20; ++i) {
        auto record = DataLoader::MyData[static_cast<size_t>(i)];
        // Five columns 80 apart and rows 100 apart, using integer division for the row: i = 7
        // gives column 2, row 1, so x = 0 and y = 150.
        const float x = -160.0f + (i % 5) * 80.0f, y = 250.0f - (i / 5) * 100.0f;
        // The handler captures record by value because it runs long after this loop iteration's
        // variable is gone.
        Button* b = MakeButton(
            canvas, "Level" + std::to_string(i + 1), std::to_string(i + 1), {x, y}, {72, 72},
            [record] {
                PLayerInfo::ChooseArcade(record);
                TheEngine().LoadScene("PlayScene");
            },
            record->Locked ? "map/button_locked" : "map/button");
        // The click handler does not test Locked itself and relies on this flag. Lock state is
        // read once, while the scene is built.
        b->interactable = !record->Locked;
    }
    MakeButton(canvas, "Home", "Home", {0, -300}, {180, 64}, [] { TheEngine().LoadScene("HomeScene"); });
}

}  // namespace scenes
