// The frame-time summary printed by --frame-stats: nearest-rank percentiles over the frames,
// drawing counted only for the frames that drew.
#include "platform/frame_stats.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

using engine::FrameStats;

TEST(FrameStats, MedianPercentileAndMaximumOfWorkAndOfDrawing) {
    FrameStats::Reset();
    // Frames of 1..100 ms; every other one drew, its drawing a tenth of the frame.
    for (int ms = 100; ms >= 1; --ms) FrameStats::Add(ms * 1000.0, ms * 100.0, ms % 2 == 0);
    const auto work = FrameStats::Frames();
    EXPECT_EQ(work.count, 100u);
    EXPECT_DOUBLE_EQ(work.median, 50.0);
    EXPECT_DOUBLE_EQ(work.p99, 99.0);
    EXPECT_DOUBLE_EQ(work.max, 100.0);
    const auto drawing = FrameStats::Draws();
    EXPECT_EQ(drawing.count, 50u);
    EXPECT_DOUBLE_EQ(drawing.median, 5.0);  // the 25th of 0.2, 0.4, ... 10 ms
    EXPECT_DOUBLE_EQ(drawing.max, 10.0);
    EXPECT_NE(FrameStats::Report().find("work of 100 frames: median 50.000 ms"), std::string::npos)
        << FrameStats::Report();
    FrameStats::Reset();
    EXPECT_EQ(FrameStats::Frames().count, 0u);
    EXPECT_NE(FrameStats::Report().find("drawing of 0 frames"), std::string::npos);
}

TEST(FrameStats, TheEngineRecordsFramesOnlyWhileSwitchedOn) {
    engine::ResetEngine();
    FrameStats::Reset();
    engine::TheEngine().Frame(1.0f / 60);
    EXPECT_EQ(FrameStats::Frames().count, 0u);
    FrameStats::Enable(true);
    for (int i = 0; i < 3; ++i) engine::TheEngine().Frame(1.0f / 60);
    FrameStats::Enable(false);
    engine::TheEngine().Frame(1.0f / 60);
    EXPECT_EQ(FrameStats::Frames().count, 3u);
    EXPECT_EQ(FrameStats::Draws().count, 0u);  // no backend, nothing drawn
    FrameStats::Reset();
    engine::ResetEngine();
}

}  // namespace
