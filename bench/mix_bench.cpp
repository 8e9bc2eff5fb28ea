// What the sound device's thread spends on one buffer of 2048 frames: the menu loop kept
// packed, unpacked and mixed as the device asks for it (alone, muted, and under a few effects),
// and the unpacking alone. The thread's CPU time per buffer; `ns_per_frame` divides it by the
// frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/sample_pack.h"
#include "synth/sound_bank.h"

namespace {

constexpr int kBufferFrames = 2048;

std::shared_ptr<const engine::AudioClip> Packed(engine::AudioClip clip) {
    clip.packed = engine::PackSamples(clip.samples);
    std::vector<int16_t>().swap(clip.samples);
    return std::make_shared<const engine::AudioClip>(std::move(clip));
}

const std::shared_ptr<const engine::AudioClip>& MenuLoop() {
    static const auto clip = Packed(synth::MakeMusic(0));
    return clip;
}

// range(0): the music's volume in percent; range(1): effects started every buffer.
void BM_MixPackedMusic(benchmark::State& state) {
    engine::AudioMix mix;
    mix.Play(0, MenuLoop(), static_cast<float>(state.range(0)) / 100.0f, true);
    static const auto effect = Packed(synth::MakeEffect(0));
    std::vector<int16_t> out(kBufferFrames * 2);
    for (auto _ : state) {
        for (int i = 0; i < state.range(1); ++i) mix.PlayOnFree(effect, 0.8f);
        mix.Mix(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBufferFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixPackedMusic)
    ->Args({100, 0})
    ->Args({0, 0})
    ->Args({100, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_UnpackBlocks(benchmark::State& state) {
    const auto& clip = MenuLoop();
    engine::SampleUnpacker unpacker(&clip->packed);
    std::vector<int16_t> block(engine::PackedSamples::kBlockFrames * 2);
    size_t frames = 0;
    for (auto _ : state) {
        size_t n = unpacker.NextBlock(block.data());
        if (n == 0) {
            unpacker.Restart();
            n = unpacker.NextBlock(block.data());
        }
        frames += n;
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnpackBlocks)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
