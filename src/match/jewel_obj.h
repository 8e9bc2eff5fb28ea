#pragma once
// The behaviour of one jewel on the board.
#include "match/jewel.h"
#include "platform/game_object.h"
#include "platform/renderers.h"

class JewelObj : public engine::Script<JewelObj> {
public:
    Jewel jewel;
    engine::Ref<engine::SpriteRenderer> render;
    bool Checked = false;
    bool isMove = false;

    void Awake() override;
};
