// The software compositor's throughput: blending a sprite with soft edges, copying an opaque
// backdrop, and a tinted blend, in pixels per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "platform/compositor.h"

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

BENCHMARK(BM_BlendSoftSprite);
BENCHMARK(BM_CopyOpaqueSprite);
BENCHMARK(BM_BlendTintedSprite);

}  // namespace
