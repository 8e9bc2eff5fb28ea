#pragma once
// The map camera: follows the scroll container, places the star point, opens and closes the
// level pop-up, and takes the back key.
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "progress/player.h"
#include "progress/progress_session.h"

class CameraMovement : public engine::Script<CameraMovement> {
  public:
    static constexpr float CONTAINER_OFFSET = 10365.0f;  // container y at camera height 0
    static constexpr float FIRST_VISIT_Y = 0.8839402f;
    static inline CameraMovement*& mcamera = progressSession.camera.mcamera;
    // Level index (level - 1) the star point travels to when the map opens; -1: no travel.
    static inline int& StarPointMoveIndex = progressSession.camera.StarPointMoveIndex;
    static inline bool& movement =
        progressSession.camera.movement;  // the map scrolled while a finger was on a button
    static inline bool& setstate = progressSession.camera.setstate;  // a finger is down on a level button

    // Scene settings.
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::ScrollView> scroll;
    // Children: 1..3 the star images, 4 the best score, 6 the level number.
    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> StarPoint;  // child 0 is the star picture
    std::vector<engine::SpritePtr> star;        // [0] earned, [1] not earned
    engine::Ref<engine::CanvasGroup> fade;
    engine::Ref<engine::GameObject> FocusFrame;  // the keys' frame around a level button
    float distance = 0.01046083f;                // world units of camera travel per container unit

    // Kept by the code.
    bool isPopup = false;
    engine::Ref<engine::GameObject> soundObject, MusicObject;
    std::shared_ptr<Player> map;  // the record of the open pop-up
    int focusLevel = -1;          // the level the keys' frame is on (index into MyData)

    CameraMovement() = default;
    CameraMovement(const CameraMovement& o);
    ~CameraMovement() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void setLastpos();
    void SetPoint();
    void CameraPosUpdate();
    void PopUpShow(const std::shared_ptr<Player>& record);
    void FreezeMap();
    void UnfreezeMap();
    void ArcadeScene();
    // Keys: the arrows and Tab move the frame between the open levels, Enter opens one.
    void MapKeys();
    void ScrollToLevel(int index);
    void ShowFocusFrame(bool show);

    // The container's anchored y that puts the camera at world height `cameraY`, and back.
    [[nodiscard]] float ContainerYFor(float cameraY) const { return -CONTAINER_OFFSET - cameraY / distance; }
    [[nodiscard]] float CameraYFor(float containerY) const {
        return -(containerY + CONTAINER_OFFSET) * distance;
    }
    // The "00" form of a level number: at least two digits.
    [[nodiscard]] static std::string LevelText(int level);
    // What a level asks of the player, as the pop-up says it (every third level is a boss).
    [[nodiscard]] static std::string GoalText(int level);

  private:
    float shownHalfHeight_ = 0;  // the view's half height when the rows shown were chosen
};
