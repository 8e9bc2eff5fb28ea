#include "platform/audio_mix.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr int kFullVolume = AudioMix::kFullVolume;
static_assert(kFullVolume == 128, "the eight-at-a-time scaling divides by 128 with a shift");

// Adds `count` samples at `volume` (0..kFullVolume) onto `to`: each scaled towards zero, then
// added and held within 16 bits. Eight at a time where the processor can: the products are
// worked out in 32 bits, and the scaled sample always fits in 16, so a saturating add is
// the hold.
void AddScaled(int16_t* to, const int16_t* from, size_t count, int volume) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(static_cast<int16_t>(volume));
    for (; i + 8 <= count; i += 8) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i lo = _mm_mullo_epi16(f, v), hi = _mm_mulhi_epi16(f, v);
        __m128i a = _mm_unpacklo_epi16(lo, hi), b = _mm_unpackhi_epi16(lo, hi);
        // Towards zero: negative products take 127 before the shift.
        a = _mm_srai_epi32(_mm_add_epi32(a, _mm_srli_epi32(_mm_srai_epi32(a, 31), 25)), 7);
        b = _mm_srai_epi32(_mm_add_epi32(b, _mm_srli_epi32(_mm_srai_epi32(b, 31), 25)), 7);
        __m128i* out = reinterpret_cast<__m128i*>(to + i);
        _mm_storeu_si128(out, _mm_adds_epi16(_mm_loadu_si128(out), _mm_packs_epi32(a, b)));
    }
#endif
    for (; i < count; ++i) {
        const int sum = to[i] + from[i] * volume / kFullVolume;
        to[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    }
}

}  // namespace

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

int16_t* AudioMix::BlockOf(int channel) {
    return blocks_.data() + static_cast<size_t>(channel) * PackedSamples::kBlockFrames * 2;
}

bool AudioMix::Refill(int channel, bool heard) {
    Channel& c = channels_[channel];
    if (!c.clip->samples.empty()) {
        if (!c.loop) return false;
        c.at = 0;
        return c.count > 0;
    }
    int16_t* block = BlockOf(channel);
    auto next = [&] {
        c.blockStart = c.unpacker;
        return heard ? c.unpacker.NextBlock(block) : c.unpacker.SkipBlock();
    };
    size_t frames = next();
    if (frames == 0 && c.loop) {
        c.unpacker.Restart();
        frames = next();
    }
    c.samples = heard ? block : nullptr;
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

bool AudioMix::Mix(int16_t* out, int frames) {
    const size_t total = static_cast<size_t>(std::max(frames, 0)) * 2;
    std::memset(out, 0, total * sizeof(int16_t));
    std::lock_guard<std::mutex> lock(mutex_);
    bool anyHeard = false;
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[ch];
        const bool heard = c.volume > 0;
        size_t done = 0;
        while (done < total && c.clip) {
            if (c.at >= c.count && !Refill(ch, heard)) {
                Free(c);  // the bank keeps the clip itself
                break;
            }
            if (heard && !c.samples) {
                // Passed over while silent, heard from here on: unpack the block after all.
                SampleUnpacker again = c.blockStart;
                again.NextBlock(BlockOf(ch));
                c.samples = BlockOf(ch);
            }
            const size_t run = std::min(total - done, c.count - c.at);
            // Channel by channel, so each is held within 16 bits as it is added.
            if (heard) AddScaled(out + done, c.samples + c.at, run, c.volume);
            anyHeard = anyHeard || (heard && run > 0);
            done += run;
            c.at += run;
        }
    }
    return anyHeard;
}

}  // namespace engine
