/*
 * Passes a source's state on to the backend's audio output, looked up afresh for each call; with
 * no backend only the flags change.
 */
#include "platform/audio_source.h"

#include "platform/backend.h"
#include "platform/engine.h"

namespace engine {
namespace {
AudioOut* Out() {
    Backend* b = TheEngine().backend();
    return b ? &b->Audio() : nullptr;
}
}  // namespace

void AudioSource::SetMute(bool muted) {
    mute_ = muted;
    if (AudioOut* out = Out(); out && playing_) out->SetMusicVolume(channel, mute_ ? 0 : volume);
}

void AudioSource::Play() {
    playing_ = clip != nullptr;
    if (AudioOut* out = Out(); out && clip) out->PlayMusic(channel, clip, mute_ ? 0 : volume);
}

void AudioSource::Stop() {
    // Channel 0 is the default for every source, so one that isn't playing must not stop another's
    // music there.
    if (AudioOut* out = Out(); out && playing_) out->StopMusic(channel);
    playing_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float scale) {
    if (mute_ || !oneShot) return;
    // The scale multiplies the source's own volume: 0.5 with a scale of 0.5 plays at 0.25.
    if (AudioOut* out = Out()) out->PlayOneShot(oneShot, volume * scale);
}

void AudioSource::Forget(const std::shared_ptr<const AudioClip>& old) {
    if (AudioOut* out = Out(); out && old) out->Forget(old.get());
}

AudioSource::~AudioSource() {
    if (playing_)
        if (AudioOut* out = Out()) out->StopMusic(channel);
}

}  // namespace engine
