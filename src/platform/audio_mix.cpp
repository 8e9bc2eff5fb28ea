#include "platform/audio_mix.h"

#include <algorithm>
#include <cstring>

namespace engine {

int AudioMix::VolumeOf(float volume) {
    // Volumes are kept in 129 steps, as sound mixers traditionally do, so the loudness a
    // setting gives is the one players already know from the game.
    return std::clamp(static_cast<int>(volume * kFullVolume), 0, kFullVolume);
}

void AudioMix::Free(Channel& c) {
    const int volume = c.volume;
    c = Channel{};
    c.volume = volume;
}

void AudioMix::Start(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop) {
    Channel& c = channels_[channel];
    c.clip = clip;
    c.loop = loop;
    c.at = 0;
    if (clip->samples.empty()) {
        c.unpacker = SampleUnpacker(&clip->packed);
        c.samples = nullptr;
        c.count = 0;  // the first block is unpacked when mixed
    } else {
        c.samples = clip->samples.data();
        c.count = clip->samples.size() & ~size_t{1};  // whole frames only
    }
}

bool AudioMix::Refill(int channel) {
    Channel& c = channels_[channel];
    if (!c.clip->samples.empty()) {
        if (!c.loop) return false;
        c.at = 0;
        return c.count > 0;
    }
    int16_t* block = blocks_.data() + static_cast<size_t>(channel) * PackedSamples::kBlockFrames * 2;
    size_t frames = c.unpacker.NextBlock(block);
    if (frames == 0 && c.loop) {
        c.unpacker.Restart();
        frames = c.unpacker.NextBlock(block);
    }
    c.samples = block;
    c.count = frames * 2;
    c.at = 0;
    return frames > 0;
}

void AudioMix::Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (channel < 0 || channel >= kChannels) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Channel& c = channels_[channel];
    Free(c);
    c.volume = VolumeOf(volume);
    if (clip && clip->HasSound()) Start(channel, clip, loop);
}

int AudioMix::PlayOnFree(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip || !clip->HasSound()) return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    for (int ch = kMusicChannels; ch < kChannels; ++ch) {
        if (channels_[ch].clip) continue;
        Start(ch, clip, false);
        channels_[ch].volume = VolumeOf(volume);
        return ch;
    }
    return -1;
}

void AudioMix::Halt(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Free(channels_[channel]);
}

void AudioMix::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= kChannels) return;
    std::lock_guard<std::mutex> lock(mutex_);
    channels_[channel].volume = VolumeOf(volume);
}

void AudioMix::Forget(const AudioClip* clip) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Channel& c : channels_)
        if (c.clip.get() == clip) Free(c);
}

bool AudioMix::Playing(int channel) const {
    if (channel < 0 || channel >= kChannels) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return channels_[channel].clip != nullptr;
}

void AudioMix::Mix(int16_t* out, int frames) {
    const size_t total = static_cast<size_t>(std::max(frames, 0)) * 2;
    std::memset(out, 0, total * sizeof(int16_t));
    std::lock_guard<std::mutex> lock(mutex_);
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[ch];
        size_t done = 0;
        while (done < total && c.clip) {
            if (c.at >= c.count && !Refill(ch)) {
                Free(c);  // the bank keeps the clip itself
                break;
            }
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
        }
    }
}

}  // namespace engine
