#pragma once
// The move search: finds one swap the player can make, shows it as a hint after a quiet
// while, and tells the refill whether the board is dead.
#include <array>
#include <vector>

#include "board/play_session.h"
#include "match/jewel_obj.h"
#include "match/swap_rule.h"
#include "platform/game_object.h"

class Supporter : public engine::Script<Supporter> {
  public:
    static inline Supporter*& sp = playSession.supporter;

    bool isNomove = false;
    std::array<engine::Vector2, 2> AvaiableMove{};
    std::array<engine::Ref<JewelObj>, 2> AvaiableObj{};
    // Seconds of play before the first hint of a level, and between later hints.
    static constexpr float FIRST_HINT_DELAY = 3.0f;
    static constexpr float HINT_DELAY = 5.0f;
    float SP_DELAY = FIRST_HINT_DELAY;
    std::vector<engine::Vector2> vtmplist;
    engine::Ref<JewelObj> obj;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    [[nodiscard]] bool isNoMoreMove();
    // The partner of the jewel at (x, y) whose cell the jewel can move into, or none.
    JewelObj* MoveChecker(int x, int y, JewelObj* jewel);
    std::vector<engine::Vector2> getListPos(int x, int y);
    void RefreshTime() { SP_DELAY = HINT_DELAY; }
    void PlaySuggestionAnim();
    void StopSuggestionAnim();

  private:
    JewelObj* MoveChecker(const swap_rule::SwapBoard& board, int x, int y, JewelObj* jewel);
};
