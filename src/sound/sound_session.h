#pragma once
// The sound layer's part of the game session (see platform/session.h): the persistent players.
class SoundController;
class MusicController;

struct SoundSession {
    SoundController* Sound = nullptr;
    MusicController* Music = nullptr;
};

extern SoundSession soundSession;
