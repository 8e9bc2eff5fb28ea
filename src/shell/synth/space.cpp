/*
 * Adds echo and reverb to a stereo bus in place, one sample at a time, by running a mono mix
 * through delay lines and adding the wet result to the dry signal. The lines are local to each
 * call and start silent. Pass 0, which only fills them, runs for circular buses alone; pass 1
 * writes the output. An empty bus is left as it is.
 */
#include "shell/synth/space.h"

#include <array>
#include <vector>

#include "shell/synth/filter.h"
#include "shell/synth/oscillator.h"

namespace synth {
namespace {

// A ring buffer with one shared position: Read gives the value written `length` samples ago,
// provided that it comes before Write in each step. A length below 1 becomes 1, so there is always
// a slot to read.
class Delay {
public:
    explicit Delay(int length) : buf_(length > 0 ? length : 1, 0.0f) {}
    [[nodiscard]] float Read() const { return buf_[pos_]; }
    void Write(float v) {
        buf_[pos_] = v;
        if (++pos_ == static_cast<int>(buf_.size())) pos_ = 0;
    }

private:
    std::vector<float> buf_;
    int pos_ = 0;
};

// Returns the delayed sample and feeds a smoothed copy of it back into the line. At damping 0 the
// whole sample returns; at 1 store_ stays 0 and nothing repeats. Feedback must stay below 1 for
// the tail to die away.
class Comb {
public:
    Comb(int length, float feedback, float damping) : line_(length), feedback_(feedback), damping_(damping) {}
    float Process(float x) {
        float y = line_.Read();
        store_ = y * (1.0f - damping_) + store_ * damping_;
        line_.Write(x + store_ * feedback_);
        return y;
    }

private:
    Delay line_;
    float feedback_;
    float damping_;
    float store_ = 0.0f;
};

// Smears a sound in time: a single 1 comes out as -0.5 at once, then as 1, 0.5 and 0.25, each one
// line length apart.
class AllPass {
public:
    explicit AllPass(int length) : line_(length) {}
    float Process(float x) {
        float d = line_.Read();
        float y = d - 0.5f * x;
        line_.Write(x + 0.5f * d);
        return y;
    }

private:
    Delay line_;
};

// Delay lengths in samples (mutually prime-ish so the room does not ring on one pitch);
// the right channel is slightly longer for width.
constexpr std::array<int, 4> kCombLengths = {1116, 1188, 1277, 1356};
constexpr std::array<int, 2> kAllPassLengths = {556, 441};
constexpr int kStereoSpread = 23;

}  // namespace

void ApplyEcho(Stereo& bus, const EchoSettings& s, bool circular) {
    const int frames = bus.Frames();
    if (frames == 0) return;
    Delay dl(static_cast<int>(s.seconds * kRate));
    Delay dr(static_cast<int>(s.seconds * kRate));
    OnePole tl(s.tone), tr(s.tone);
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        // Pass 0 must not touch the bus, or pass 1 would take already wet samples as its dry
        // input.
        const bool write = pass == 1;
        for (int i = 0; i < frames; ++i) {
            float l = bus.left[i], r = bus.right[i];
            float el = dl.Read(), er = dr.Read();
            // Mono input enters on the left; each channel feeds the other.
            dl.Write(0.5f * (l + r) + tr.LowPass(er) * s.feedback);
            // With feedback 0.35 and the low-pass left aside, a 1 on both channels repeats on the
            // left as 1 after one delay, on the right as 0.35 after two, and on the left as about
            // 0.12 after three.
            dr.Write(tl.LowPass(el) * s.feedback);
            if (write) {
                bus.left[i] = l + el * s.wet;
                bus.right[i] = r + er * s.wet;
            }
        }
    }
}

void ApplyReverb(Stereo& bus, const ReverbSettings& s, bool circular) {
    const int frames = bus.Frames();
    if (frames == 0) return;
    struct Channel {
        std::vector<Comb> combs;
        std::vector<AllPass> passes;
        float Process(float x) {
            float sum = 0.0f;
            for (auto& c : combs) sum += c.Process(x);
            // Averages the four combs; this factor has to follow the size of kCombLengths.
            sum *= 0.25f;
            for (auto& a : passes) sum = a.Process(sum);
            return sum;
        }
    };
    std::array<Channel, 2> ch;
    for (int c = 0; c < 2; ++c) {
        // The first comb has 1116 samples on the left and 1116 + 23 = 1139 on the right.
        for (int len : kCombLengths) ch[c].combs.emplace_back(len + c * kStereoSpread, s.size, s.damping);
        for (int len : kAllPassLengths) ch[c].passes.emplace_back(len + c * kStereoSpread);
    }
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        const bool write = pass == 1;
        for (int i = 0; i < frames; ++i) {
            float in = 0.5f * (bus.left[i] + bus.right[i]);
            float wl = ch[0].Process(in);
            float wr = ch[1].Process(in);
            if (write) {
                bus.left[i] += wl * s.wet;
                bus.right[i] += wr * s.wet;
            }
        }
    }
}

}  // namespace synth
