#pragma once
// The level map's controller: the progress list that lives for the whole run, the storage
// steps of the map's start, and the building of the 720 level buttons.
#include <array>
#include <string>
#include <vector>

#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "progress/player.h"
#include "progress/progress_session.h"
#include "progress/setting_keys.h"

class DataLoader : public engine::Script<DataLoader> {
  public:
    static constexpr const char* KEY_DATA = ::KEY_DATA;
    static constexpr const char* KEY_FRISTTIME = ::KEY_FRISTTIME;
    static constexpr float STARMOVE_TIME = 1.0f;  // seconds
    static constexpr float LOAD_WAIT = 0.3f;      // seconds the bar shows each loading step
    static constexpr int COLUMNS = 5;
    static constexpr float ROW_HEIGHT = 1.5f;
    static constexpr float TOP_ROW_Y = 3.0f;

    // One record per Arcade level, entry index = Level - 1; empty until the map is first built,
    // then replaced by a freshly loaded list every time the map is built. Survives scene changes.
    static inline PlayerList& MyData = progressSession.data.MyData;
    // The current map controller, or null.
    static inline DataLoader*& Data = progressSession.data.Data;
    // Level taps are accepted only while this is true.
    static inline bool& enableclick = progressSession.data.enableclick;

    // Scene settings.
    engine::GameObject* map = nullptr;  // the level-button template
    engine::Ref<engine::GameObject> mapParent;
    engine::Ref<engine::UIImage> processbar;  // its parent is the loading panel
    engine::Ref<engine::CanvasGroup> fade;    // blocks touches while a pop-up is open
    // [0] locked, [1] open without stars, [2] with stars, [3] earned star, [4] empty star slot.
    std::vector<engine::SpritePtr> MapSprite;

    // Kept by the code.
    engine::Ref<engine::GameObject> tmp;
    std::vector<engine::Ref<engine::GameObject>> listmap;
    std::array<engine::Vector2, LEVEL_COUNT> mappos{};

    // The default progress text (7,921 characters).
    [[nodiscard]] static const std::string& datadefaut();

    DataLoader();
    DataLoader(const DataLoader& other);
    ~DataLoader() override;
    DataLoader& operator=(const DataLoader&) = delete;

    void Awake() override;
    void Start() override;

    // The map's first-run step: while "one" is 0, stores the default progress under "DATA" and
    // 1 under "one", in one transaction. A "DATA" that is already stored is kept (only "one" is
    // written), so a lost flag never wipes progress.
    static void FirstRun();
    // The map build's loading step: MyData = a fresh PlayerUtils().Load().
    static void LoadMyData();
    // The button positions: 5 columns from x = -2, rows 1.5 apart downwards from y = 3.0.
    static void MapPosD(std::array<engine::Vector2, LEVEL_COUNT>& out);

    void insmap(engine::Vector3 position, int index);
    void StarPointMove();
    // Switches on the buttons of the rows within `halfHeight` (plus a row) of `cameraY` and
    // off the others, so the frame only draws and hit-tests what can be seen.
    void ShowRowsNear(float cameraY, float halfHeight);
    // True once the buttons are made.
    [[nodiscard]] bool Built() const { return built_; }

  private:
    engine::Task MapButtonDrawer();
    engine::Task stopanimation();
    engine::Task MoveStarPoint(engine::Vector3 target, float seconds);
    void SetFade(bool blocks);
    void SetRowActive(int row, bool on);

    bool built_ = false;
    int shownFirst_ = 0, shownLast_ = -1;  // rows now switched on
};
