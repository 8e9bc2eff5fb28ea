#pragma once
// 16-bit stereo samples packed without loss, for the long loops the sound bank keeps: each
// block of frames predicts every sample from the two before it on its own side and stores
// the differences as Rice codes with the block's own parameter, as lossless audio codecs do.
// Synthesised music packs to about two thirds of its size. Blocks stand alone, so a loop
// starts again anywhere on a block's edge; each block says how long each side's codes are,
// so the two sides unpack side by side (a few nanoseconds a frame, little enough for the
// sound device's thread) and a block can be passed over unread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PackedSamples {
    static constexpr size_t kBlockFrames = 1024;
    std::vector<uint8_t> bytes;
    size_t frames = 0;
    [[nodiscard]] bool Empty() const { return frames == 0; }
    [[nodiscard]] size_t Bytes() const { return bytes.capacity(); }
};

// Packs interleaved L, R samples (an odd last sample is left out).
PackedSamples PackSamples(const std::vector<int16_t>& interleaved);
// All of them back, interleaved.
std::vector<int16_t> UnpackSamples(const PackedSamples& packed);

// Reads packed samples block by block, from the start.
class SampleUnpacker {
  public:
    SampleUnpacker() = default;
    explicit SampleUnpacker(const PackedSamples* packed) : packed_(packed) {}
    // The next block's frames into `out` (room for kBlockFrames interleaved frames); how many
    // frames, 0 at the end.
    size_t NextBlock(int16_t* out);
    // Passes over the next block without unpacking it (for a channel nobody hears); its
    // frames, 0 at the end.
    size_t SkipBlock();
    void Restart() {
        bit_ = 0;
        frame_ = 0;
    }

  private:
    struct Block;  // where the next block's codes lie
    [[nodiscard]] bool Find(Block& block) const;
    // Damaged codes or the end: nothing more is read.
    size_t Stop();
    const PackedSamples* packed_ = nullptr;
    size_t bit_ = 0;    // read position in the bytes
    size_t frame_ = 0;  // frames read
};

}  // namespace engine
