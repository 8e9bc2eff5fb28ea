#pragma once
// One level button on the map: shows its record and opens the level's pop-up on a tap.
// Children: 0 the face, 1 the level number, 2..4 the three stars.
#include <memory>

#include "platform/game_object.h"
#include "progress/player.h"

class Map : public engine::Script<Map> {
  public:
    static constexpr engine::Vector3 FACE_SCALE{0.8f, 0.8f, 1};
    // A locked button's number, small under its padlock, so the player sees which level it is.
    static constexpr int LOCKED_NUMBER_CHILD = 5;
    static constexpr engine::Vector3 FACE_PRESSED{0.8f, 0.75f, 1};
    std::shared_ptr<Player> map;  // the very entry of DataLoader::MyData

    void SetMapInfo();
    void OnMouseDown() override;
    void OnMouseUp() override;
    // What a tap on the button does: the star point goes there and the pop-up opens.
    void Open();
    // A button switched off under the finger gives the press up.
    void OnDisable() override;

  private:
    bool pressed_ = false;
};
