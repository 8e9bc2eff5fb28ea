// The software compositor's throughput: blending a sprite with soft edges, copying an opaque
// backdrop, and a tinted blend, in pixels per second; and sampling a turned sprite's rows (an
// arm that sways, drawn straight at a new turn every frame), whole or in pieces of seven (the plain loop).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/compositor.h"
#include "platform/sprite_transform.h"

namespace {

using namespace engine;

ReadyImage Disc(int size, bool opaque) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - size / 2.0f, dy = y - size / 2.0f;
            // Solid inside, clear outside, a soft rim two pixels wide: like the game's pictures.
            const float edge = std::clamp(size / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 2.0f) / 2.0f;
            img.At(x, y) = {200, 80, 40, static_cast<uint8_t>(opaque ? 255 : edge * 255)};
        }
    return Premultiply(img);
}

void Blend(benchmark::State& state, bool opaque, Color tint) {
    Canvas32 canvas;
    canvas.Resize(600, 900);
    const ReadyImage sprite = Disc(256, opaque);
    const PixelRect all{0, 0, canvas.width, canvas.height};
    for (auto _ : state) {
        BlendImage(canvas, all, sprite, 100, 100, tint);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * sprite.width * sprite.height);
}

void BM_BlendSoftSprite(benchmark::State& state) {
    Blend(state, false, Color{1, 1, 1, 1});
}
void BM_CopyOpaqueSprite(benchmark::State& state) {
    Blend(state, true, Color{1, 1, 1, 1});
}
void BM_BlendTintedSprite(benchmark::State& state) {
    Blend(state, false, Color{1, 0.4f, 0.4f, 0.7f});
}

// A 96 x 96 picture drawn 140 x 120 turned 17 degrees: its form's rows, `piece` pixels at a time.
void SampleTurned(benchmark::State& state, int piece) {
    Image img(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            img.At(x, y) = {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 90, 255};
    const FormSampler sampler(img, {0, 0, 96, 96}, 140, 120, 17, false);
    std::vector<uint32_t> row(static_cast<size_t>(sampler.Width()));
    for (auto _ : state) {
        for (int y = 0; y < sampler.Height(); ++y)
            for (int x = 0; x < sampler.Width(); x += piece)
                sampler.Row(y, x, std::min(x + piece, sampler.Width()), row.data() + x);
        benchmark::DoNotOptimize(row.data());
    }
    state.SetItemsProcessed(state.iterations() * sampler.Width() * sampler.Height());
}
void BM_SampleTurnedRows(benchmark::State& state) {
    SampleTurned(state, 1 << 20);
}
void BM_SampleTurnedInSevens(benchmark::State& state) {
    SampleTurned(state, 7);
}

BENCHMARK(BM_SampleTurnedRows);
BENCHMARK(BM_SampleTurnedInSevens);
BENCHMARK(BM_BlendSoftSprite);
BENCHMARK(BM_CopyOpaqueSprite);
BENCHMARK(BM_BlendTintedSprite);

}  // namespace
