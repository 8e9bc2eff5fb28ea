#pragma once
// The play scene's music switch, on the pause panel: it flips the stored music setting and
// mutes or unmutes the music at once, and its icon shows the setting each time the panel
// opens and after the M key.
#include "platform/game_object.h"
#include "platform/ui.h"
#include "shell/shell_session.h"

class MusicSwitch : public engine::Script<MusicSwitch> {
  public:
    // The pause panel's switch, while it is up (the M key updates its icon).
    static inline MusicSwitch*& live = shellSession.pauseMusicSwitch;
    engine::Ref<engine::UIImage> icon;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    // The button.
    void Music();
    // The icon for the stored setting (music on or off).
    void ShowState();
};
