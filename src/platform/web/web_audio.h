#pragma once
// Sound through the page's Web Audio. Browsers let a page start sound only after the player
// has touched it: until then effects are skipped and the music that should be playing is
// remembered and starts on the first touch. A hidden tab's sound is paused.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"

namespace engine {

class WebAudio final : public AudioOut {
  public:
    WebAudio();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override;
    void PlayMusic(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) override;
    void StopMusic(int channel) override;
    void SetMusicVolume(int channel, float volume) override;
    void Forget(const AudioClip* clip) override;

  private:
    // The page refers to a clip by number; its samples stay where they are, kept alive here.
    int ClipId(const std::shared_ptr<const AudioClip>& clip);
    std::unordered_map<const AudioClip*, int> ids_;
    std::vector<std::shared_ptr<const AudioClip>> keep_;
    int nextId_ = 1;
};

// Called from a touch, click or key: the first one allows sound.
void AudioUnlocked();
void SetAudioPaused(bool paused);

}  // namespace engine
