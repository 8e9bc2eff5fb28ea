#pragma once
// The shell's part of the game session (see platform/session.h): the scene-action controller,
// the screen's sound and music switches, and where the autoplay bot's touches go.
#include <functional>

#include "platform/input.h"

class ButtonActionController;
class SoundMusicButtonControll;

struct ShellSession {
    ButtonActionController* Click = nullptr;
    SoundMusicButtonControll* soundMusicButtons = nullptr;
    std::function<void(const engine::InputEvent&)> touchSink;
};

extern ShellSession shellSession;
