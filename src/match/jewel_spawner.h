#pragma once
// Makes the jewels and keeps the two jewel grids (objects and their behaviours), which always
// name the same jewel for a slot or are both empty.
#include <vector>

#include "board/grib_manager.h"
#include "match/jewel_obj.h"
#include "platform/game_object.h"

class JewelSpawner : public engine::Script<JewelSpawner> {
public:
    static inline JewelSpawner* spawn = nullptr;

    engine::GameObject* JewelObject = nullptr;  // the jewel template
    engine::Ref<engine::GameObject> JewelParent;
    std::vector<engine::SpritePtr> JewelSprite;  // by kind: 0-6 ordinary, 7 colour, 8 star
    BoardGrid<engine::Ref<engine::GameObject>> JewelGrib{};
    BoardGrid<engine::Ref<JewelObj>> JewelGribScript{};

    void Awake() override;
    void OnDestroy() override;

    void JewelMapCreate(const CodeGrid& map);
    void EnableAllJewel();
    // Makes one jewel of `type` in the slot (x, y) and registers it in both grids.
    JewelObj* JewelInstantiate(int x, int y, int type, int power);
    [[nodiscard]] engine::SpritePtr SpriteOf(int type) const;
};
