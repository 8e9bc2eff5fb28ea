#pragma once
// The shell's part of the game session (see platform/session.h): the scene-action controller,
// the home screen's sound and music switches, the pause panel's music switch, and where the
// autoplay bot's touches go.
#include <functional>

#include "platform/input.h"

class ButtonActionController;
class SoundMusicButtonControll;
class MusicSwitch;

struct ShellSession {
    ButtonActionController* Click = nullptr;
    SoundMusicButtonControll* soundMusicButtons = nullptr;
    MusicSwitch* pauseMusicSwitch = nullptr;
    std::function<void(const engine::InputEvent&)> touchSink;
};

extern ShellSession shellSession;
