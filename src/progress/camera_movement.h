#pragma once
// The level map's camera. The play scene leaves here the index of the level entry that the
// map's pointer should travel to when the map opens (-1: stay on the last chosen level).
class CameraMovement {
  public:
    static inline int StarPointMoveIndex = -1;
};
