// Start-up cost of synthesising the game's audio: each effect, each music loop, and the
// whole bank as the game builds it.
#include <benchmark/benchmark.h>

#include "platform/sample_pack.h"
#include "synth/sound_bank.h"

namespace {

void BM_Effect(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(synth::EffectNames()[index]);
    for (auto _ : state) benchmark::DoNotOptimize(synth::MakeEffect(index));
}
BENCHMARK(BM_Effect)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

void BM_Music(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(synth::MusicNames()[index]);
    for (auto _ : state) benchmark::DoNotOptimize(synth::MakeMusic(index));
}
BENCHMARK(BM_Music)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_AllMusic(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(synth::MakeMusic(i));
    }
}
BENCHMARK(BM_AllMusic)->Unit(benchmark::kMillisecond);

void BM_WholeBank(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < static_cast<int>(synth::EffectNames().size()); ++i) {
            benchmark::DoNotOptimize(synth::MakeEffect(i));
        }
        for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(synth::MakeMusic(i));
    }
}
BENCHMARK(BM_WholeBank)->Unit(benchmark::kMillisecond);

// Packing a music loop without loss, as the desktop's sound bank keeps it (thread CPU time).
void BM_PackMusic(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(synth::MusicNames()[index]);
    static const std::vector<int16_t> samples[3] = {synth::MakeMusic(0).samples, synth::MakeMusic(1).samples,
                                                    synth::MakeMusic(2).samples};
    for (auto _ : state) benchmark::DoNotOptimize(engine::PackSamples(samples[index]));
}
BENCHMARK(BM_PackMusic)->DenseRange(0, 2)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
