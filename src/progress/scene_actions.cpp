/*
 * Returns the live controller, first letting the shell's maker create one, and logs when there is
 * still none.
 */
#include "progress/scene_actions.h"

#include "platform/engine.h"
#include "platform/log.h"

SceneActions* LiveSceneActions() {
    if (!SceneActions::live && SceneActions::makeIn) SceneActions::makeIn(engine::TheEngine().scene());
    if (!SceneActions::live) engine::Log::Write("No scene actions in this program; the screen stays");
    return SceneActions::live;
}
