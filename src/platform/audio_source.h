#pragma once
// An audio source: plays one clip (music, looping or not) and one-shot clips over it, with a
// mute flag. Muted sources keep their clip running silently, so unmuting resumes it.
#include <memory>

#include "platform/audio_clip.h"
#include "platform/game_object.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    int channel = 0;  // the music channel used by Play
    [[nodiscard]] bool mute() const { return mute_; }
    void SetMute(bool muted);
    // Starts `clip` from its beginning.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float scale = 1);
    // The audio backend lets go of a clip this source no longer plays (its samples may go).
    static void Forget(const std::shared_ptr<const AudioClip>& old);
    ~AudioSource() override;

  private:
    bool mute_ = false;
    bool playing_ = false;
};

}  // namespace engine
