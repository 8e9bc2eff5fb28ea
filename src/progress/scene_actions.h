#pragma once
// The screen changes that the map and the end of a level ask for. The shell's button
// controller carries them out; the layers below the shell know only this interface.
#include <memory>

#include "progress/player.h"
#include "progress/progress_session.h"

namespace engine {
class Scene;
}

class SceneActions {
  public:
    virtual ~SceneActions() = default;
    // Classic from `level`; Arcade on the map's record of a level; 1 opens the map, anything
    // else goes home; home.
    virtual void ClassicScene(int level) = 0;
    virtual void ArcadeScene(const std::shared_ptr<Player>& player) = 0;
    virtual void SelectMap(int mode) = 0;
    virtual void HomeScene() = 0;

    // The live controller, or null.
    static inline SceneActions*& live = progressSession.sceneActions.live;
    // Makes a controller in `scene`; set by the shell, which owns the real one.
    static inline void (*makeIn)(engine::Scene& scene) = nullptr;
};

// The live controller, made in the current scene when there is none yet. Null only when no
// maker is set (a program without the shell).
SceneActions* LiveSceneActions();
