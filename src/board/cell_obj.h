#pragma once
// The behaviour of one board cell: its code, its record, its base picture on its own sprite
// renderer and its overlay on the first child's renderer.
#include <vector>

#include "board/cell.h"
#include "platform/game_object.h"
#include "platform/sprite.h"

class CellObj : public engine::Script<CellObj> {
  public:
    int CellCode = 0;
    Cell cell;

    // Shows CellSprite[index] and the overlay of the cell's effect.
    void SetSprite(int index);
    void setChilEffectSprite(int effect);
    // Fired from the layer-break animation so the new picture shows as the layer goes.
    void SetSpriteEvent();
    // Peels one layer off a layered cell.
    void CelltypeProcess();
    // Plays the layer-break animation.
    void runAnim();
    // Takes the overlay effect off (lock and ice break with their effect and sound).
    void RemoveEffect();

    void OnAnimationEvent(const std::string& name) override;
};
