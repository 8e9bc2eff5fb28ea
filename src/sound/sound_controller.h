#pragma once
// Plays the game's sound effects as one-shots, so several can overlap. One instance lives
// across scenes: a later copy removes itself.
#include <memory>
#include <vector>

#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "sound/sound_session.h"

class SoundController : public engine::Script<SoundController> {
  public:
    static inline SoundController*& Sound = soundSession.Sound;
    std::vector<std::shared_ptr<const engine::AudioClip>> SoundClips;  // 11, in the order below
    engine::Ref<engine::AudioSource> audiosource;
    engine::Vector3 originalPosition;

    void Awake() override;
    void OnDestroy() override;

    void Click();
    void JewelCrash();
    void LockCrash();
    void IceCrash();
    void Win();
    void Lose();
    void StarIn();
    void Fire();
    void Gun();
    void Boom();
    void GlassBreak();
    void SoundON();
    void SoundOFF();
    void resetPosition();

  private:
    void PlayClip(int index);
};

// Plays one music track at a time; persistent like the sound controller.
class MusicController : public engine::Script<MusicController> {
  public:
    static inline MusicController*& Music = soundSession.Music;
    std::vector<std::shared_ptr<const engine::AudioClip>> MusicClips;  // menu, play, boss
    engine::Ref<engine::AudioSource> audiosource;
    engine::Vector3 originalPosition;

    void Awake() override;
    void OnDestroy() override;
    // Hands newly synthesised samples to their clips; a track that was started before its
    // samples were in starts again now that it can be heard.
    void Update() override;
    void BG_menu();
    // The boss track on a boss level, the play track on any other.
    void BG_play(bool bossLevel);
    void MusicON();
    void MusicOFF();
    void resetPosition();
    // The index of the clip now set, or -1.
    [[nodiscard]] int CurrentClip() const;

  private:
    void PlayTrack(int index);
};

namespace scenes {
// Makes the persistent "Sound" and "Music" objects (each removes itself when one exists).
void AddAudioPlayers(engine::Scene& scene);
}  // namespace scenes
