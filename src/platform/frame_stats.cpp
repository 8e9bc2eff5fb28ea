/*
 * Collects frame timings and work counters in one process-wide Samples object and turns them into
 * percentiles and a text report. During a frame, Count and Note gather what was done; Add then
 * closes the frame, stores its times, copies the gathered work into a LongFrame if it ran long,
 * and clears it for the next. Count and Note must therefore come before the Add of their frame.
 * Report reads the stored samples without changing them.
 */
#include "platform/frame_stats.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace engine {
namespace {

struct Samples {
    bool enabled = false;
    std::vector<float> frames, draws;  // microseconds
    // Of the frame in hand; atomic, since a painter may count from more than one thread.
    std::atomic<uint64_t> counts[static_cast<int>(FrameStats::Work::kCount)] = {};
    std::vector<FrameStats::LongFrame> longFrames;
    std::string notes;  // of the frame in hand
};

// The static is built on first use, so callers need no set-up and do not depend on the order of
// static initialisation.
Samples& Data() {
    static Samples samples;
    return samples;
}

// Takes its values by copy because sorting would otherwise lose the order in which frames were
// added. No values give a summary of zeros.
FrameStats::Summary Summarise(std::vector<float> values) {
    FrameStats::Summary s;
    s.count = values.size();
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    // Nearest-rank percentiles.
    const auto rank = [&](double p) {
        // With 10 values the median has k = 5 and reads index 4, while the 99th percentile has k =
        // ceil(9.9) = 10 and reads index 9. The clamp keeps k within the list, and the division
        // turns microseconds into milliseconds.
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

// Drops the samples and the unfinished frame's work but leaves the enabled switch as it is.
void FrameStats::Reset() {
    Samples& d = Data();
    d.frames.clear();
    d.draws.clear();
    d.longFrames.clear();
    d.notes.clear();
    for (auto& c : d.counts) c.store(0, std::memory_order_relaxed);
}

void FrameStats::Count(Work what, uint64_t amount) {
    Samples& d = Data();
    // Relaxed order is enough because the counters are independent totals and no other data is
    // published through them.
    if (d.enabled) d.counts[static_cast<int>(what)].fetch_add(amount, std::memory_order_relaxed);
}

void FrameStats::Add(double frameMicros, double drawMicros, bool drew, const std::string& scene) {
    Samples& d = Data();
    d.frames.push_back(static_cast<float>(frameMicros));
    if (drew) d.draws.push_back(static_cast<float>(drawMicros));
    // The limit itself is not long: 16000 microseconds passes, 16001 is kept.
    if (frameMicros > kLongMillis * 1000.0) {
        LongFrame f;
        // The frame was pushed above, so numbering starts at 1 and restarts after Reset.
        f.frame = d.frames.size();
        f.work = frameMicros / 1000.0;
        f.drawing = drew ? drawMicros / 1000.0 : 0;
        f.scene = scene;
        for (int i = 0; i < static_cast<int>(Work::kCount); ++i)
            f.counts[i] = d.counts[i].load(std::memory_order_relaxed);
        f.notes = d.notes;
        d.longFrames.push_back(std::move(f));
    }
    // Cleared after short frames too, or their work would be charged to the next long one.
    for (auto& c : d.counts) c.store(0, std::memory_order_relaxed);
    d.notes.clear();
}

void FrameStats::Note(const std::string& what) {
    Samples& d = Data();
    constexpr size_t kNotesKept = 160;
    // The length is tested before appending, so the last note accepted is kept whole and may carry
    // the text past 160 characters.
    if (!d.enabled || d.notes.size() > kNotesKept) return;
    if (!d.notes.empty()) d.notes += ", ";
    d.notes += what;
}

// The reference is to the live list, whose elements can move on the next Add and vanish on Reset.
const std::vector<FrameStats::LongFrame>& FrameStats::LongFrames() {
    return Data().longFrames;
}

FrameStats::Summary FrameStats::Frames() {
    return Summarise(Data().frames);
}

FrameStats::Summary FrameStats::Draws() {
    return Summarise(Data().draws);
}

std::string FrameStats::Report() {
    std::string report = Line("work", Frames()) + Line("drawing", Draws());
    for (const LongFrame& f : Data().longFrames) {
        // The cast matches %llu, since the type behind uint64_t differs between platforms.
        const auto n = [&](Work w) { return static_cast<unsigned long long>(f.counts[static_cast<int>(w)]); };
        const auto mega = [&](Work w) { return static_cast<double>(n(w)) / 1e6; };
        char text[640];
        std::snprintf(
            text, sizeof text,
            "frame-stats: long frame %llu (%s): work %.1f ms, drawing %.1f ms; %llu forms (%.2f Mpx), "
            "%llu pictures painted (%.2f Mpx), %.2f Mpx drawn%s%s\n",
            static_cast<unsigned long long>(f.frame), f.scene.empty() ? "-" : f.scene.c_str(), f.work,
            f.drawing, n(Work::Forms), mega(Work::FormPixels), n(Work::Pictures), mega(Work::PicturePixels),
            mega(Work::CanvasPixels), f.notes.empty() ? "" : "; ", f.notes.c_str());
        report += text;
    }
    return report;
}

}  // namespace engine
