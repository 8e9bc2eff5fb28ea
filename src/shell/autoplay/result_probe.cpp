/*
 * Reads the result off the loaded scene: the end panels are found by path and count only while
 * active in the hierarchy, while the clock comes straight from the timer's static value.
 */
#include "shell/autoplay/result_probe.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "rules/timer.h"
#include "rules/win_ui.h"

namespace autoplay {

// A missing or inactive win panel gives 0.
int ProbeStars() {
    engine::GameObject* o = engine::TheEngine().scene().Find("PanelCanvas/WinUI");
    WinUI* ui = o && o->activeInHierarchy() ? o->GetComponent<WinUI>() : nullptr;
    return ui ? ui->star : 0;
}

double ProbeTimeLeft() {
    return Timer::GameTime;
}

bool EndScreenShown() {
    engine::Scene& s = engine::TheEngine().scene();
    engine::GameObject* win = s.Find("PanelCanvas/WinUI");
    engine::GameObject* lose = s.Find("PanelCanvas/LoseUI");
    return (win && win->activeInHierarchy()) || (lose && lose->activeInHierarchy());
}

}  // namespace autoplay
