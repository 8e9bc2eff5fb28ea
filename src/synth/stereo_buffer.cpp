/*
 * Adds mono signals into a two-channel float bus and then finishes that bus in place. AddMono
 * accumulates, so voices may overlap in any order and the sum can pass 1 until a later step limits
 * it. The loudness steps work on both channels alike, which keeps the stereo balance of a scaled
 * signal. The length is read from the left channel, so both vectors must stay equally long. ToClip
 * comes last, as it leaves the bus unchanged and clamps what is still too loud.
 */
#include "synth/stereo_buffer.h"

#include <algorithm>
#include <cmath>

#include "synth/oscillator.h"

namespace synth {

void PanGains(float pan, float& left, float& right) {
    // Maps -1..1 to an angle of 0 to a quarter turn. Pan 0 gives an eighth turn and about 0.707 on
    // both sides, and the squares of the two gains add up to 1 at any pan.
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * (kTwoPi / 8.0f);
    left = std::cos(angle);
    right = std::sin(angle);
}

void Stereo::AddMono(const std::vector<float>& mono, int at, float gain, float pan, bool wrap) {
    float gl = 0, gr = 0;
    PanGains(pan, gl, gr);
    gl *= gain;
    gr *= gain;
    const int frames = Frames();
    if (frames == 0) return;
    const int n = static_cast<int>(mono.size());
    // The second modulo handles negative positions, since % keeps the sign: at -3 with 10 frames
    // gives -3, then 7.
    int pos = wrap ? ((at % frames) + frames) % frames : at;
    int i = 0;
    if (!wrap && pos < 0) {
        // Without wrap, the part before frame 0 is skipped: at -5 starts with sample 5 at frame 0.
        i = -pos;
        pos = 0;
    }
    // With wrap, a signal longer than the bus goes round again and adds onto itself.
    while (i < n) {
        if (pos >= frames) {
            if (!wrap) return;
            pos = 0;
        }
        // Copy the run up to the end of the buffer in one tight loop.
        int run = std::min(n - i, frames - pos);
        float* l = left.data() + pos;
        float* r = right.data() + pos;
        const float* m = mono.data() + i;
        // Fixed groups of eight let the compiler vectorise this, the busiest loop of a song.
        int k = 0;
        for (; k + 8 <= run; k += 8) {
            for (int j = k; j < k + 8; ++j) {
                l[j] += m[j] * gl;
                r[j] += m[j] * gr;
            }
        }
        for (; k < run; ++k) {
            l[k] += m[k] * gl;
            r[k] += m[k] * gr;
        }
        i += run;
        pos += run;
    }
}

void SoftClip(Stereo& bus, float drive) {
    // Rational tanh approximation: unity gain for quiet signals, smooth knee, never past 1.
    auto shape = [drive](float x) {
        // The curve reaches exactly 1 at x = 3 (3 * 36 / 108) and would climb past it beyond, so
        // the input is clamped there.
        x = std::clamp(x * drive, -3.0f, 3.0f);
        float x2 = x * x;
        return x * (27.0f + x2) / (27.0f + 9.0f * x2);
    };
    for (auto* ch : {&bus.left, &bus.right}) {
        for (float& v : *ch) v = shape(v);
    }
}

void Normalise(Stereo& bus, float peak) {
    float top = 0.0f;
    for (const auto* ch : {&bus.left, &bus.right}) {
        for (float v : *ch) top = std::max(top, std::fabs(v));
    }
    // Avoids dividing by a peak of zero or nearly zero.
    if (top < 1e-9f) return;
    float g = peak / top;
    for (auto* ch : {&bus.left, &bus.right}) {
        for (float& v : *ch) v *= g;
    }
}

void FadeEdges(Stereo& bus, float inSeconds, float outSeconds) {
    const int frames = bus.Frames();
    int in = std::min(frames, static_cast<int>(inSeconds * kRate));
    int out = std::min(frames, static_cast<int>(outSeconds * kRate));
    for (int i = 0; i < in; ++i) {
        // For in = 4 the gains are 0, 0.25, 0.5 and 0.75, with full level from frame 4. A fade of
        // no frames skips the loop, so it never divides by zero.
        float g = static_cast<float>(i) / static_cast<float>(in);
        bus.left[i] *= g;
        bus.right[i] *= g;
    }
    for (int i = 0; i < out; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(out);
        bus.left[frames - 1 - i] *= g;
        bus.right[frames - 1 - i] *= g;
    }
}

void TrimTail(Stereo& bus, float floor) {
    // A frame goes only if both channels are below the floor; a bus that is quiet throughout ends
    // up empty.
    int end = bus.Frames();
    while (end > 0 && std::fabs(bus.left[end - 1]) < floor && std::fabs(bus.right[end - 1]) < floor) --end;
    bus.left.resize(end);
    bus.right.resize(end);
}

engine::AudioClip ToClip(const Stereo& bus, std::string name, bool loop) {
    engine::AudioClip clip;
    clip.name = std::move(name);
    clip.loop = loop;
    const int frames = bus.Frames();
    clip.samples.resize(static_cast<size_t>(frames) * 2);
    auto to16 = [](float v) {
        // Scaling by 32767 keeps both signs symmetric: -1 becomes -32767.5 after the rounding
        // offset and truncates to -32767, within range.
        float s = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
        return static_cast<int16_t>(s < 0.0f ? s - 0.5f : s + 0.5f);  // round to nearest
    };
    for (int i = 0; i < frames; ++i) {
        const size_t at = static_cast<size_t>(i) * 2;
        clip.samples[at] = to16(bus.left[i]);
        clip.samples[at + 1] = to16(bus.right[i]);
    }
    return clip;
}

}  // namespace synth
