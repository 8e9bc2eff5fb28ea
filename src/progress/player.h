#pragma once
// One Arcade level's progress record, and the list of all of them.
#include <memory>
#include <string>
#include <vector>

// Number of Arcade levels; the progress list always holds one record for each.
inline constexpr int LEVEL_COUNT = 720;

class Player {
  public:
    int Level = 0;     // 1..720; not stored: a record's place in the stored text gives it
    std::string Name;  // Level in decimal ("1".."720"); not stored; names the level file
    bool Locked = false;
    int Stars = 0;       // 0..3
    int HightScore = 0;  // best score; for the Classic record the Classic best
    int Background = 0;  // index of the play scene's background picture, 0..3

    // The four stored fields, each followed by a comma: "False,3,950,2,".
    [[nodiscard]] std::string ToSaveString() const;
};

// Records are shared so that the map's buttons, the level pop-up and the level being played
// (PLayerInfo::MapPlayer) all refer to the very entry of the list, not to copies, and an
// entry stays valid for whoever holds it after the list is rebuilt.
using PlayerList = std::vector<std::shared_ptr<Player>>;
