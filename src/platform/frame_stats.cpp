#include "platform/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

struct Samples {
    bool enabled = false;
    std::vector<float> frames, draws;  // microseconds
};

Samples& Data() {
    static Samples samples;
    return samples;
}

FrameStats::Summary Summarise(std::vector<float> values) {
    FrameStats::Summary s;
    s.count = values.size();
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    // Nearest-rank percentiles.
    const auto rank = [&](double p) {
        const size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
        return values[std::clamp<size_t>(k, 1, values.size()) - 1] / 1000.0;
    };
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.max = values.back() / 1000.0;
    return s;
}

std::string Line(const char* what, const FrameStats::Summary& s) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "frame-stats: %s of %zu frames: median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n",
                  what, s.count, s.median, s.p99, s.max);
    return text;
}

}  // namespace

void FrameStats::Enable(bool on) {
    Data().enabled = on;
}

bool FrameStats::Enabled() {
    return Data().enabled;
}

void FrameStats::Reset() {
    Data().frames.clear();
    Data().draws.clear();
}

void FrameStats::Add(double frameMicros, double drawMicros, bool drew) {
    Data().frames.push_back(static_cast<float>(frameMicros));
    if (drew) Data().draws.push_back(static_cast<float>(drawMicros));
}

FrameStats::Summary FrameStats::Frames() {
    return Summarise(Data().frames);
}

FrameStats::Summary FrameStats::Draws() {
    return Summarise(Data().draws);
}

std::string FrameStats::Report() {
    return Line("work", Frames()) + Line("drawing", Draws());
}

}  // namespace engine
