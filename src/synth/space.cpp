#include "synth/space.h"

#include <algorithm>
#include <array>
#include <vector>

#include "synth/oscillator.h"

namespace synth {
namespace {

// Calls f(i) for i in [0, n). Groups of eight have a fixed trip count, which lets the
// compiler turn them into vector instructions even at moderate optimisation levels.
template <typename F>
inline void ForEachInGroups(int n, F&& f) {
    constexpr int kGroup = 8;
    int i = 0;
    for (; i + kGroup <= n; i += kGroup) {
        for (int k = 0; k < kGroup; ++k) f(i + k);
    }
    for (; i < n; ++i) f(i);
}

// A delay line processed in whole chunks. Every delay here is longer than a block, so the
// samples read in a chunk were written at least one block earlier and the inner loops
// carry no dependency from sample to sample (the compiler can vectorise them).
class Line {
  public:
    explicit Line(int length) : buf_(std::max(length, 1), 0.0f) {}
    // Calls f(delayed, n) on consecutive runs that do not cross the buffer's end; f reads
    // delayed[i] and must overwrite it with the value to store.
    template <typename F>
    void Run(int n, F&& f) {
        int done = 0;
        const int len = static_cast<int>(buf_.size());
        while (done < n) {
            const int m = std::min(n - done, len - pos_);
            f(buf_.data() + pos_, done, m);
            done += m;
            pos_ += m;
            if (pos_ == len) pos_ = 0;
        }
    }

    // Steps back n samples, to overwrite what a previous Run just read.
    void Rewind(int n) {
        const int len = static_cast<int>(buf_.size());
        pos_ = ((pos_ - n) % len + len) % len;
    }

  private:
    std::vector<float> buf_;
    int pos_ = 0;
};

// Feedback comb, adding its output to `out`.
class Comb {
  public:
    Comb(int length, float feedback) : line_(length), feedback_(feedback) {}
    void AddTo(const float* in, float* out, int n) {
        const float fb = feedback_;
        line_.Run(n, [&](float* __restrict d, int at, int m) {
            const float* __restrict x = in + at;
            float* __restrict y = out + at;
            ForEachInGroups(m, [&](int i) {
                const float v = d[i];
                y[i] += v;
                d[i] = x[i] + v * fb;
            });
        });
    }

  private:
    Line line_;
    float feedback_;
};

class AllPass {
  public:
    explicit AllPass(int length) : line_(length) {}
    void Process(float* io, int n) {
        line_.Run(n, [&](float* __restrict d, int at, int m) {
            float* __restrict x = io + at;
            ForEachInGroups(m, [&](int i) {
                const float v = d[i];
                d[i] = x[i] + 0.5f * v;
                x[i] = v - 0.5f * x[i];
            });
        });
    }

  private:
    Line line_;
};

// Delay lengths in samples (mutually prime-ish so the room does not ring on one pitch);
// the right channel is slightly longer for width.
// All are multiples of eight so blocks split into whole groups (see ForEachInGroups).
constexpr std::array<int, 4> kCombLengths = {1112, 1184, 1280, 1352};
constexpr std::array<int, 2> kAllPassLengths = {552, 440};
constexpr int kStereoSpread = 24;

int PrimeStart(int frames, float primeSeconds) {
    if (primeSeconds <= 0.0f) return frames;
    return std::max(0, frames - static_cast<int>(primeSeconds * kRate));
}

}  // namespace

void ApplyEcho(Stereo& bus, const EchoSettings& s, float primeSeconds) {
    const int frames = bus.Frames();
    if (frames == 0) return;
    // Both sides share one delay length, so they can walk their lines in step.
    constexpr int kBlock = 256;  // never longer than the delay, see Line
    const int length = std::max(kBlock, static_cast<int>(s.seconds * kRate));
    Line left(length), right(length);
    // The repeats lose treble through a smoothing kernel whose strength follows `tone`.
    const float dark = std::clamp(1.0f - s.tone / 8000.0f, 0.0f, 1.0f);
    std::array<float, kBlock + 1> el{}, er{};  // [0] holds the last sample of the previous block
    auto run = [&](int from, int to, bool write) {
        for (int b = from; b < to; b += kBlock) {
            const int n = std::min(kBlock, to - b);
            float* l = bus.left.data() + b;
            float* r = bus.right.data() + b;
            left.Run(n, [&](float* __restrict dl, int at, int m) {
                for (int i = 0; i < m; ++i) el[at + i + 1] = dl[i];
            });
            right.Run(n, [&](float* __restrict dr, int at, int m) {
                for (int i = 0; i < m; ++i) er[at + i + 1] = dr[i];
            });
            auto soft = [dark](const float* e, int i) {
                return e[i + 1] * (1.0f - dark) + 0.5f * (e[i + 1] + e[i]) * dark;
            };
            // The dry signal enters on the left; each side feeds the other (ping-pong).
            left.Rewind(n);
            right.Rewind(n);
            left.Run(n, [&](float* __restrict dl, int at, int m) {
                for (int i = 0; i < m; ++i)
                    dl[i] = 0.5f * (l[at + i] + r[at + i]) + soft(er.data(), at + i) * s.feedback;
            });
            right.Run(n, [&](float* __restrict dr, int at, int m) {
                for (int i = 0; i < m; ++i) dr[i] = soft(el.data(), at + i) * s.feedback;
            });
            if (write) {
                for (int i = 0; i < n; ++i) {
                    l[i] += el[i + 1] * s.wet;
                    r[i] += er[i + 1] * s.wet;
                }
            }
            el[0] = el[n];
            er[0] = er[n];
        }
    };
    run(PrimeStart(frames, primeSeconds), frames, false);
    run(0, frames, true);
}

void ApplyReverb(Stereo& bus, const ReverbSettings& s, float primeSeconds) {
    const int frames = bus.Frames();
    if (frames == 0) return;
    // One bank of combs builds the tail; each channel then diffuses it through its own
    // all-passes, which is enough to make the two sides differ.
    std::vector<Comb> combs;
    combs.reserve(kCombLengths.size());
    for (int len : kCombLengths) combs.emplace_back(len, s.size);
    std::array<std::vector<AllPass>, 2> passes;
    for (int c = 0; c < 2; ++c) {
        for (int len : kAllPassLengths) passes[c].emplace_back(len + c * kStereoSpread);
    }
    // Damping darkens what enters the room, so the tail is softer than the dry sound. A
    // short smoothing kernel does it without a per-sample feedback chain.
    const float d = std::clamp(s.damping, 0.0f, 1.0f);
    float prev1 = 0.0f, prev2 = 0.0f;
    constexpr int kBlock = 256;  // shorter than every delay line
    std::array<float, kBlock> in{}, tail{}, wet{};
    // Runs frames [from, to) through the room; with write set, adds the result to the bus.
    auto run = [&](int from, int to, bool write) {
        for (int b = from; b < to; b += kBlock) {
            const int n = std::min(kBlock, to - b);
            for (int i = 0; i < n; ++i) {
                const float x = 0.5f * (bus.left[b + i] + bus.right[b + i]);
                in[i] = x * (1.0f - d) + (0.25f * x + 0.5f * prev1 + 0.25f * prev2) * d;
                prev2 = prev1;
                prev1 = x;
            }
            std::fill(tail.begin(), tail.begin() + n, 0.0f);
            for (auto& comb : combs) comb.AddTo(in.data(), tail.data(), n);
            for (int c = 0; c < 2; ++c) {
                std::copy(tail.begin(), tail.begin() + n, wet.begin());
                for (auto& pass : passes[c]) pass.Process(wet.data(), n);
                if (!write) continue;
                float* out = (c == 0 ? bus.left.data() : bus.right.data()) + b;
                const float g = 0.25f * s.wet;
                for (int i = 0; i < n; ++i) out[i] += wet[i] * g;
            }
        }
    };
    run(PrimeStart(frames, primeSeconds), frames, false);
    run(0, frames, true);
}

}  // namespace synth
