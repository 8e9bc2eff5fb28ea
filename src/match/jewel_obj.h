#pragma once
// The behaviour of one jewel on the board: the line scans through a slot, the jewel's own
// match check, its removal sequence, its fall and its clips.
#include <string>
#include <vector>

#include "match/jewel.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/renderers.h"

class JewelObj;
// An ordered list of jewels through one cell, nearest first within each half.
using MatchList = std::vector<engine::Ref<JewelObj>>;

class JewelObj : public engine::Script<JewelObj> {
  public:
    Jewel jewel;
    engine::Ref<engine::SpriteRenderer> render;
    bool Checked = false;
    bool isMove = false;
    // Set once the jewel has left the grids for good; a removed jewel never checks or goes
    // again (it may still be landing or sliding while its removal plays).
    bool isRemoved = false;
    // Set when the removal sequence has played to its end (peel, power, crash, score).
    bool removalPlayed = false;

    void Awake() override;

    // Scans away from Pos (truncated) over jewels of `type` that continue a line.
    [[nodiscard]] MatchList GetLeft(engine::Vector2 Pos, int type) const;
    [[nodiscard]] MatchList GetRight(engine::Vector2 Pos, int type) const;
    [[nodiscard]] MatchList GetTop(engine::Vector2 Pos, int type) const;
    [[nodiscard]] MatchList GetBot(engine::Vector2 Pos, int type) const;
    // The row (left to right) or column (top to bottom) that Pos would complete, or empty.
    [[nodiscard]] MatchList GetRow(engine::Vector2 Pos, int type, JewelObj* bonus) const;
    [[nodiscard]] MatchList GetCollumn(engine::Vector2 Pos, int type, JewelObj* bonus) const;

    void RuleChecker();
    void listProcess(const MatchList& list);
    [[nodiscard]] MatchList getList();
    [[nodiscard]] int getListcount();

    // Removal.
    void Destroy();
    void RemoveFromList(int x, int y);
    // The jewel has left the grids for good: it never checks or goes again, and a selection
    // of it is dropped at once.
    void MarkRemoved();
    void JewelCrash();
    void ReGroup(engine::Vector2 pos);
    void PowerProcess(int power);

    // Falling.
    void getNewPosition();
    // True when the jewel sits still in its own cell: not falling, not sliding, not removed.
    // Only such a jewel takes part in a swap.
    [[nodiscard]] bool RestsInCell() const;
    void Bounce();

    // Clips on the picture child.
    void SetBackAnimation(engine::GameObject* other);
    void JewelSuggesttion();
    void JewelStopSuggesttion();
    void JewelDisable();
    void JewelEnable();
    // Shows the power's mark (bomb, row, column, clock) on the picture.
    void ShowPowerLook();
    [[nodiscard]] engine::GameObject* PowerMark() const;

    // True while both grids name this jewel at its own position: it has not been removed or
    // replaced, so it may take part in a swap.
    [[nodiscard]] bool HoldsItsSlot() const;

    [[nodiscard]] int X() const { return static_cast<int>(jewel.JewelPosition.x); }
    [[nodiscard]] int Y() const { return static_cast<int>(jewel.JewelPosition.y); }

  private:
    engine::Task RemovalSequence();
    engine::Task ReGroupSequence(engine::Vector2 pos);
    [[nodiscard]] bool Continues(int x, int y, int type) const;
    void PlayOnPicture(const std::string& clip);
};
