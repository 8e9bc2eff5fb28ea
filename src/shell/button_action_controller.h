#pragma once
// The scene actions every screen's buttons call: Classic, Arcade, the map, home, and the
// stored music and sound switches. One instance lives for the whole run; later copies remove
// themselves.
#include <memory>
#include <string>
#include <vector>

#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "progress/player.h"
#include "progress/scene_actions.h"
#include "shell/shell_session.h"

class ButtonActionController : public engine::Script<ButtonActionController>, public SceneActions {
  public:
    static inline ButtonActionController*& Click = shellSession.Click;
    // [0] music on, [1] music off, [2] sound on, [3] sound off.
    std::vector<engine::SpritePtr> ButtonSprite;

    void Awake() override;
    void OnDestroy() override;
    // M and S switch the music and the sound on every screen.
    void Update() override;

    // Classic from its first level: the stored Classic best travels with it.
    void ClassicScene(int level) override;
    // Plays `player`, the map's very record of the level.
    void ArcadeScene(const std::shared_ptr<Player>& player) override;
    // Changes to `screen` on the next frame.
    engine::Task GotoScreen(std::string screen);
    // 1 opens the map, anything else goes home; the map's star point stays where it is.
    void SelectMap(int mode) override;
    void HomeScene() override;
    // Flip the stored switches; only the sound switch changes an icon, neither mutes.
    void BMusic(engine::GameObject* button = nullptr);
    void BSound(engine::UIImage* image);
    // The keys' switches: flip the stored value and mute or unmute at once (on the home
    // screen through its own switches, so that their icons follow).
    void SwitchMusicNow();
    void SwitchSoundNow();
};

namespace scenes {
// Makes the scene's "ButtonActionController" object (a copy removes itself when one lives).
void AddButtonActionController(engine::Scene& scene);
}  // namespace scenes
