#pragma once
// The play scene's controller: touch input, swaps, match resolution, powers, and the star
// and boss fields of the level.
#include <string>
#include <vector>

#include "board/play_session.h"
#include "match/board_block.h"
#include "match/game_state.h"
#include "match/jewel_obj.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"

class SpawnController;
class CellObj;

class GameController : public engine::Script<GameController> {
  public:
    static inline GameController*& action = playSession.gameController.action;

    struct Power {
        static constexpr int BOOM = 1;
        static constexpr int ROW_LIGHTING = 2;
        static constexpr int COLLUMN_LIGHTING = 3;
        static constexpr int TIME = 4;
        static constexpr int MAGIC = 8;
    };

    static inline float& DROP_SPEED = playSession.gameController.DROP_SPEED;
    static inline float& DROP_DELAY = playSession.gameController.DROP_DELAY;
    // Layered cells left; at 0 the star is brought in.
    static inline int& CellNotEmpty = playSession.gameController.CellNotEmpty;
    static inline bool& isShowStar = playSession.gameController.isShowStar;

    int GameState = GameStates::PLAYING;
    bool isBossLevel = false;
    bool isWin = false;
    int bossNumber = 0;
    int bossHealth = 100;
    int reduceHealth = 1;
    int bossPower = 0;
    // The star is on the board, and which jewel it is.
    bool isStar = false;
    engine::Ref<JewelObj> JewelStar;
    // A random row or column power is owed to the board.
    bool isAddPower = false;

    // Why the board takes no touch (start-up, panels, sweeps, re-deal, level end); it alone
    // shows and hides the scene's overlay "NoSelect".
    BoardBlock Block;
    engine::Ref<engine::GameObject> FirstLevelPopup;
    engine::Ref<engine::GameObject> Selector;
    SpawnController* drop = nullptr;

    // Touch state.
    engine::Ref<JewelObj> JewelScript;
    engine::Ref<engine::GameObject> Pointer;
    engine::Ref<engine::GameObject> Selected;
    bool ishold = false;

    // Keyboard (and gamepad) play: a cursor on a cell, shown while keys are in use. The
    // jewel it selects is the same `Pointer` a touch selects, and its swaps go through
    // RuleChecker like a drag, so every rule of a touch swap holds for keys too.
    engine::Ref<engine::GameObject> Cursor;
    int CursorX = 3, CursorY = 4;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void SetLevelParams(int bNumber, int bossPowerValue, int timer);

    // The play scene's start-up sequence.
    engine::Task PlaySceneStart();
    // The combo tick and the clock begin (their rules live with the score and the clock).
    void StartRules();
    void ShowLevelError(const std::string& message);

    // Sharing from the play scene: the invitation's fields, filled when the play starts, and
    // the share button (the win panel's).
    std::string Sharelink, shareText, gameLink, subject;
    void FillShareFields();
    void onShareTouched();

    // Input.
    void JewelSelecter();
    [[nodiscard]] engine::GameObject* JewelTouchChecker(engine::Vector3 screen) const;
    [[nodiscard]] bool DistanceChecker(engine::GameObject* a, engine::GameObject* b) const;
    void EnableSelector(engine::Vector3 world);
    // A jewel has left the board: when it is the selection, the selection ends with it.
    void ForgetSelection(engine::GameObject* jewel);
    void backpress();
    // Arrows move the cursor (or, with a jewel selected, swap it that way), Space or Enter
    // selects, P pauses and resumes.
    void KeyboardPlay();
    void MoveCursor(int dx, int dy);
    void CursorPress();
    // Shows the cursor on its cell while keys are in use and no panel is open.
    void PlaceCursor();
    [[nodiscard]] engine::GameObject* JewelAtCursor(int x, int y) const;

    // Swap and resolution.
    void RuleChecker(engine::GameObject* first, engine::GameObject* second);
    void SwapJewelPosition(engine::GameObject* jewel1, engine::GameObject* jewel2);
    void JewelProcess(const MatchList& list1, const MatchList& list2, engine::GameObject* obj1,
                      engine::GameObject* obj2);
    void JewelProcess(const MatchList& list1, engine::GameObject* obj1);
    void ListProcess(const MatchList& list, engine::GameObject* obj, engine::GameObject* obj1, int type);
    void DestroyJewel(const MatchList& list);
    void ReGroup(const MatchList& list, int type, int power, engine::Vector2 pos);
    engine::Task SpawnJewelPower(int type, int power, engine::Vector2 pos);
    void dropjewel();

    // Powers and obstacles.
    void PBoom(int x, int y);
    void PDestroyRow(int _x, int y);
    void PDestroyCollumn(int x, int _y);
    void PBonusTime();
    void CellRemoveEffect(int x, int y);
    engine::Task DestroyType(int type, engine::Vector3 pos);

    // Random help (Arcade).
    void DestroyRandom();
    [[nodiscard]] std::vector<CellObj*> getListCellEffect() const;
    [[nodiscard]] std::vector<CellObj*> getListNotEmpty() const;
    void destroynotempty();
    void AddBonusPower();

    // ---- star and boss (rules) ----
    engine::Ref<engine::Slider> healthSlider;  // damage done to the boss, 0..bossHealth
    int healthOnText = 100;                    // boss health left, as shown
    engine::Ref<engine::UIText> healthBarText;

    // The star comes into a random cell of the highest row that has cells.
    void ShowStar();
    // The star in the lowest cell of its own column wins the level.
    void WinChecker();
    // A jewel below the star in its column, or the star's own cell when there is none.
    [[nodiscard]] engine::Vector2 posUnderStar() const;
    void HideFirstLevelPopup();
    // The time power: up to TIME_POWER_SECONDS, one a frame, never above Timer::MAX_TIME.
    static constexpr int TIME_POWER_SECONDS = 22;
    engine::Task TimeInc();
    // What SetLevelParams does on a boss level: boss set, health bar and time limit.
    void ApplyBossParams(int bNumber, int bossPowerValue, int timer);
    void ReduceHealth(int health);

    // The play scene's board block, or none outside the play scene.
    [[nodiscard]] static BoardBlock* Blocker() { return action ? &action->Block : nullptr; }
    // Holds or lets go of a panel's reason on the play scene's board, when there is one.
    static void BlockBoard(BlockReason reason, bool on) {
        if (BoardBlock* b = Blocker()) b->Set(reason, on);
    }

  private:
    // Starts the sweep of the jewel's type from the other jewel's place.
    void Sweep(engine::GameObject* colour, engine::GameObject* other);
};
