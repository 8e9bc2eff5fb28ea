#pragma once
// The game's own sound mixer: channels that each play one clip (16-bit stereo at the clip
// rate, as it is or unpacked a block at a time), added into the device's buffer with each
// channel's volume. The first channels are
// kept for music; one-shots take the first free channel after them. The device's thread
// calls Mix while the game's thread starts and stops channels, so every call takes a lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_clip.h"

namespace engine {

class AudioMix {
  public:
    static constexpr int kChannels = 24;
    static constexpr int kMusicChannels = 2;
    static constexpr int kFullVolume = 128;  // volumes run from 0 to this

    // Plays `clip` on `channel` from its start, replacing what played there; a clip without
    // samples only silences the channel. Out-of-range channels are ignored.
    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    // Plays `clip` once on the first free channel after the music ones; -1 when every one is
    // busy (the sound is left out) or the clip has no samples.
    int PlayOnFree(const std::shared_ptr<const AudioClip>& clip, float volume);
    void Halt(int channel);
    // Volume from 0 (silent) to 1 (the clip as made); kept for the next clip on the channel.
    void SetVolume(int channel, float volume);
    // Stops every channel that plays `clip` and lets go of it, so its samples can be freed.
    void Forget(const AudioClip* clip);
    [[nodiscard]] bool Playing(int channel) const;

    // Fills `frames` interleaved stereo frames: silence plus every playing channel at its
    // volume, each added in channel order and held within 16 bits. Channels whose clip ends
    // stop; looping ones start again at once, so a loop has no gap. A channel at volume 0
    // only moves on (a packed clip's blocks are passed over unread), so it is heard from the
    // right place when its volume comes back. True when a channel was heard in them.
    bool Mix(int16_t* out, int frames);

  private:
    struct Channel {
        std::shared_ptr<const AudioClip> clip;  // null: the channel is free
        const int16_t* samples = nullptr;       // the clip's own, the block unpacked last, or
                                                // null for a block passed over unread
        size_t count = 0;                       // samples there (two a frame)
        size_t at = 0;                          // next sample
        SampleUnpacker unpacker;                // for a packed clip
        SampleUnpacker blockStart;              // where the block in hand starts
        bool loop = false;
        int volume = kFullVolume;
    };
    static int VolumeOf(float volume);
    void Start(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop);
    // More samples for a channel whose samples in hand are used up: the next block, or the
    // start again for a loop; false at the end of a one-shot. A block nobody hears is only
    // passed over.
    bool Refill(int channel, bool heard);
    int16_t* BlockOf(int channel);
    void Free(Channel& c);

    mutable std::mutex mutex_;
    Channel channels_[kChannels];
    // Each channel's unpacked block, made once so the device's thread never allocates.
    std::vector<int16_t> blocks_ = std::vector<int16_t>(kChannels * PackedSamples::kBlockFrames * 2);
};

}  // namespace engine
