#pragma once
// Scene actions reached from the play scene's end-of-level controls: start a level, go to the
// map or home. Each scene these lead to sets the time scale back to 1 itself; the actions do it
// too so that leaving from the pause panel never leaves the next scene frozen.
#include <memory>

#include "progress/player.h"

class ButtonActionController {
  public:
    // Plays the given Arcade entry (an entry of DataLoader::MyData).
    static void ArcadeScene(const std::shared_ptr<Player>& player);
    // Plays Classic at the given level.
    static void ClassicScene(int level);
    // Mode 1 opens the level map, any other the home screen; the map pointer stays put (-1).
    static void SelectMap(int mode);
};
