#pragma once
// Makes the jewels and keeps the two jewel grids (objects and their behaviours), which always
// name the same jewel for a slot or are both empty.
#include <array>
#include <string>
#include <vector>

#include "board/grib_manager.h"
#include "board/play_session.h"
#include "match/jewel_obj.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"

class JewelSpawner : public engine::Script<JewelSpawner> {
  public:
    static inline JewelSpawner*& spawn = playSession.spawner;
    static constexpr float BaseDistance = 1.0f;

    engine::GameObject* JewelObject = nullptr;   // the jewel template
    engine::GameObject* JewelColor = nullptr;    // the colour jewel template
    engine::GameObject* Star = nullptr;          // the star template
    engine::Ref<engine::GameObject> StarEffect;  // the star's fly-in, shown when it is placed
    engine::Ref<engine::GameObject> JewelParent;
    std::vector<engine::SpritePtr> JewelSprite;  // by kind: 0-6 ordinary, 7 colour, 8 star
    BoardGrid<engine::Ref<engine::GameObject>> JewelGrib{};
    BoardGrid<engine::Ref<JewelObj>> JewelGribScript{};
    engine::Ref<engine::GameObject> ObjTmp;
    engine::Ref<JewelObj> JewelScript;
    std::array<std::vector<engine::Ref<engine::GameObject>>, kBoardWidth> prespawnlist{};

    void Awake() override;
    void OnDestroy() override;

    // The starting fill: no ready lines, re-dealt until a move exists. False when no deal
    // within the bound gave a move (the board is then unplayable).
    bool JewelMapCreate(const CodeGrid& map);
    void EnableAllJewel();
    engine::GameObject* RJewelInstantiate(int x, int y);
    int randomjewel(int x, int y);
    // A refill jewel of any ordinary kind.
    engine::GameObject* JewelInstantiate(int x, int y);
    engine::GameObject* SpawnJewelPower(int type, int power, engine::Vector3 pos);
    // Puts the star in the cell in place of its jewel and starts the fly-in.
    void SpawnStar(engine::Vector2 pos);
    void RemakeGrib();
    engine::Task Respawn();

    // Makes one visible, touchable jewel of `type` in the slot and registers it in both grids.
    JewelObj* MakeJewel(int x, int y, int type, int power);
    // Takes every jewel, the star too, off the board at once (the script's board setter).
    void ClearAll();
    [[nodiscard]] engine::SpritePtr SpriteOf(int type) const;
    // The number of ordinary kinds in the current mode.
    [[nodiscard]] static int KindCount();
    // The highest locked row of column x, or -1.
    [[nodiscard]] static int HighestLock(int x);
    // True when every jewel in the grids rests in its own cell (nothing falling, landing or
    // sliding) and no removal is still playing: the board seen is the board the grids hold.
    [[nodiscard]] bool JewelsAtRest() const;
    // "" when both grids agree everywhere, else what is wrong.
    [[nodiscard]] std::string CheckGridInvariant() const;

  private:
    engine::GameObject* NewJewel(engine::GameObject* tmpl, int x, int y, int type);
    void DealOnce(const CodeGrid& map);
    // Tells the player there is no move and leaves the level (Arcade) or loses it (Classic).
    void BoardUnplayable();
};
