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

TEST(FrameStats, LongFramesAreKeptWithWhatTheyDid) {
    FrameStats::Reset();
    FrameStats::Enable(true);
    using Work = FrameStats::Work;
    // A quick frame that made two forms: its counts go with it, not with the next frame.
    FrameStats::Count(Work::Forms, 2);
    FrameStats::Note("jewel/0");
    FrameStats::Add(3000, 2000, true, "PlayScene");
    // A long frame that painted a picture and drew the whole of a 1000 x 2000 canvas.
    FrameStats::Count(Work::Pictures);
    FrameStats::Count(Work::PicturePixels, 40000);
    FrameStats::Count(Work::CanvasPixels, 2000000);
    FrameStats::Note("fx/crash");
    FrameStats::Add(40000, 39000, true, "PlayScene");
    // Exactly at the bound is not long.
    FrameStats::Count(Work::Forms, 5);
    FrameStats::Add(FrameStats::kLongMillis * 1000, 0, false, "Result");
    // A long frame that drew nothing.
    FrameStats::Add(20000, 0, false, "Result");
    FrameStats::Enable(false);
    FrameStats::Count(Work::Forms, 7);  // switched off: not counted

    const auto& longFrames = FrameStats::LongFrames();
    ASSERT_EQ(longFrames.size(), 2u);
    const auto& painted = longFrames[0];
    EXPECT_EQ(painted.frame, 2u);
    EXPECT_EQ(painted.scene, "PlayScene");
    EXPECT_DOUBLE_EQ(painted.work, 40.0);
    EXPECT_DOUBLE_EQ(painted.drawing, 39.0);
    EXPECT_EQ(painted.counts[static_cast<int>(Work::Forms)], 0u);
    EXPECT_EQ(painted.counts[static_cast<int>(Work::Pictures)], 1u);
    EXPECT_EQ(painted.counts[static_cast<int>(Work::PicturePixels)], 40000u);
    EXPECT_EQ(painted.counts[static_cast<int>(Work::CanvasPixels)], 2000000u);
    EXPECT_EQ(painted.notes, "fx/crash");
    const auto& still = longFrames[1];
    EXPECT_EQ(still.frame, 4u);
    EXPECT_EQ(still.scene, "Result");
    EXPECT_DOUBLE_EQ(still.drawing, 0.0);
    EXPECT_EQ(still.counts[static_cast<int>(Work::Forms)], 0u);  // the frame before kept its own
    EXPECT_TRUE(still.notes.empty());
    const std::string report = FrameStats::Report();
    EXPECT_NE(report.find("long frame 2 (PlayScene): work 40.0 ms, drawing 39.0 ms; 0 forms (0.00 Mpx), "
                          "1 pictures painted (0.04 Mpx), 2.00 Mpx drawn; fx/crash\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("long frame 4 (Result)"), std::string::npos) << report;
    FrameStats::Reset();
    EXPECT_TRUE(FrameStats::LongFrames().empty());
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
