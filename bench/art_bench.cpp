// Start-up cost of drawing the whole art library.
#include <benchmark/benchmark.h>

#include "art/art_library.h"

static void BM_DrawAllArt(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : art::AllNames()) {
            engine::SpriteImage s = art::Draw(name);
            benchmark::DoNotOptimize(s.image.pixels.data());
        }
    }
}
BENCHMARK(BM_DrawAllArt)->Unit(benchmark::kMillisecond);
