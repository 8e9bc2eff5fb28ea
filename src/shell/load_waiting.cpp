/*
 * Start launches the Loading coroutine, which counts frames rather than reading the bar, so the
 * home scene opens even when no bar is set.
 */
#include "shell/load_waiting.h"

#include "platform/engine.h"
#include "platform/screen_fit.h"
#include "progress/scene_names.h"

using namespace engine;

void LoadWaiting::Awake() {
    engine::FitTallScreen();
}

void LoadWaiting::Start() {
    StartCoroutine(Loading());
}

Task LoadWaiting::Loading() {
    for (int i = 0; i < kFrames; ++i) {
        if (UIImage* bar = loadbar.get()) bar->fillAmount += kStep;
        co_await WaitForEndOfFrame();
    }
    TheEngine().LoadScene(SceneNames::kHome);
}
