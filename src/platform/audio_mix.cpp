#include "platform/audio_mix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

int AudioMix::VolumeOf(float volume) {
    // Volumes are kept in 129 steps, as sound mixers traditionally do, so the loudness a
    // setting gives is the one players already know from the game.
    return std::clamp(static_cast<int>(volume * kFullVolume), 0, kFullVolume);
}

void AudioMix::Start(Channel& c, const std::shared_ptr<const AudioClip>& clip, bool loop) {
    c.clip = clip;
    c.samples = clip->samples.data();
    c.count = clip->samples.size() & ~size_t{1};  // whole frames only
    c.at = 0;
    c.loop = loop;
}

void AudioMix::Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (channel < 0 || channel >= kChannels) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Channel& c = channels_[channel];
    c = Channel{};
    c.volume = VolumeOf(volume);
    if (clip && clip->samples.size() >= 2) Start(c, clip, loop);
}

int AudioMix::PlayOnFree(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip || clip->samples.size() < 2) return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    for (int ch = kMusicChannels; ch < kChannels; ++ch) {
        Channel& c = channels_[ch];
        if (c.samples) continue;
        Start(c, clip, false);
        c.volume = VolumeOf(volume);
        return ch;
    }
    return -1;
}

void AudioMix::Halt(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Channel& c = channels_[channel];
    const int volume = c.volume;
    c = Channel{};
    c.volume = volume;
}

void AudioMix::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= kChannels) return;
    std::lock_guard<std::mutex> lock(mutex_);
    channels_[channel].volume = VolumeOf(volume);
}

void AudioMix::Forget(const AudioClip* clip) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Channel& c : channels_) {
        if (c.clip.get() != clip) continue;
        const int volume = c.volume;
        c = Channel{};
        c.volume = volume;
    }
}

bool AudioMix::Playing(int channel) const {
    if (channel < 0 || channel >= kChannels) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return channels_[channel].samples != nullptr;
}

void AudioMix::Mix(int16_t* out, int frames) {
    const size_t total = static_cast<size_t>(std::max(frames, 0)) * 2;
    std::memset(out, 0, total * sizeof(int16_t));
    std::vector<std::shared_ptr<const AudioClip>> ended;  // let go of outside the loop
    std::lock_guard<std::mutex> lock(mutex_);
    for (Channel& c : channels_) {
        if (!c.samples) continue;
        size_t done = 0;
        while (done < total && c.samples) {
            const size_t run = std::min(total - done, c.count - c.at);
            const int16_t* from = c.samples + c.at;
            int16_t* to = out + done;
            const int v = c.volume;
            for (size_t i = 0; i < run; ++i) {
                // Scaled towards zero, then added and held within 16 bits, channel by channel.
                const int sum = to[i] + from[i] * v / kFullVolume;
                to[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
            }
            done += run;
            c.at += run;
            if (c.at < c.count) continue;
            if (c.loop) {
                c.at = 0;
            } else {
                ended.push_back(std::move(c.clip));
                const int volume = c.volume;
                c = Channel{};
                c.volume = volume;
            }
        }
    }
}

}  // namespace engine
