#pragma once
// The play scene's music switch, on the pause panel: it flips the stored music setting and
// mutes or unmutes the music at once, and its icon shows the setting each time the panel
// opens and after the M key.
#include "platform/game_object.h"
#include "platform/ui.h"

class MusicSwitch : public engine::Script<MusicSwitch> {
  public:
    static inline MusicSwitch* live = nullptr;
    engine::Ref<engine::UIImage> icon;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    // The button.
    void Music();
    // The icon for the stored setting (music on or off).
    void ShowState();
};
