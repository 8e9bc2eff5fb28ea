// The screen's partial redraw: whatever the canvas's pixels per screen unit (1 on the desktop,
// 2 or more in a phone's browser), redrawing only what changed gives the very picture a
// whole redraw gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas_checks.h"
#include "engine_doubles.h"
#include "platform/dirty_regions.h"
#include "platform/input.h"
#include "platform/painter.h"
#include "platform/screen_canvas.h"
#include "platform/sprite.h"

using namespace engine;
using enginetest::PixelsUnlikeAWholeRedraw;
using enginetest::RectItem;

namespace {

// A still scene with one box moving across it, frame by frame.
DrawList Frame(int step) {
    DrawList list;
    list.clear = {0.1f, 0.1f, 0.2f, 1};
    list.items.push_back(RectItem(0, 0, 412, 915, {0.3f, 0.2f, 0.5f, 1}));
    for (int i = 0; i < 12; ++i)
        list.items.push_back(RectItem(20.0f + 30 * i, 100.0f + 55 * i, 25, 25, {0.9f, 0.6f, 0.1f, 0.7f}));
    list.items.push_back(
        RectItem(13.3f + step * 23.7f, 401.6f + step * 11.1f, 47.5f, 33.3f, {0.2f, 0.9f, 0.4f, 1}));
    return list;
}

// A turned sprite's changed area is the box it is drawn in, turned: it holds every pixel the
// painter draws for it, on canvases of one and of several pixels to the screen unit, and is
// hardly larger (a circle around the box would be a fifth larger each way for a small turn).
TEST(TurnedSpriteBounds, HoldTheirPixelsAndLittleMore) {
    const int savedW = Screen::width, savedH = Screen::height;
    Screen::width = 100;
    Screen::height = 100;
    SpriteImage picture;
    picture.image = Image(4, 4);
    for (Rgba& p : picture.image.pixels) p = {250, 200, 40, 255};
    const SpritePtr arm = Sprites::Make("arm", picture);
    const struct {
        float angle, w, h, ratio;
    } cases[] = {{8.5f, 20, 40, 1},           {-8.4f, 20, 40, 1},   {0.4f, 30, 30, 1}, {45, 25, 10, 1},
                 {89.6f, 12.3f, 31.7f, 1},    {135, 30, 18, 1},     {180, 21, 13, 1},  {269.5f, 17, 9, 1},
                 {-30, 33.3f, 14.2f, 2.625f}, {14, 22.5f, 41.5f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.angle << " degrees, " << c.w << " x " << c.h << " at " << c.ratio);
        DrawList list;
        list.clear = {0, 0, 0, 1};
        DrawItem it;
        it.sprite = arm;
        it.x = 37.3f;
        it.y = 29.6f;
        it.w = c.w;
        it.h = c.h;
        it.angle = c.angle;
        list.items = {it};
        Canvas32 canvas;
        const int size = static_cast<int>(100 * c.ratio);
        canvas.Resize(size, size);
        Painter painter;
        painter.Paint(list, canvas);
        int x0 = size, y0 = size, x1 = -1, y1 = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (canvas.At(x, y) != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, x0) << "nothing drawn";
        const PixelRect b = ScaleToCanvas(ItemBounds(it, 100, 100), c.ratio, c.ratio, size, size);
        EXPECT_LE(b.x, x0);
        EXPECT_LE(b.y, y0);
        EXPECT_GE(b.x + b.w, x1 + 1);
        EXPECT_GE(b.y + b.h, y1 + 1);
        const int slack = static_cast<int>(std::ceil(6 * c.ratio)) + 2;
        EXPECT_LE(b.w, x1 + 1 - x0 + slack);
        EXPECT_LE(b.h, y1 + 1 - y0 + slack);
    }
    Screen::width = savedW;
    Screen::height = savedH;
}

class ScreenCanvasScales : public testing::TestWithParam<float> {
  protected:
    void SetUp() override {
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        Screen::width = 412;
        Screen::height = 915;
    }
    void TearDown() override {
        Screen::width = savedW_;
        Screen::height = savedH_;
    }
    int savedW_ = 0, savedH_ = 0;
};

TEST_P(ScreenCanvasScales, PartialRedrawsMatchAWholeRedraw) {
    const float ratio = GetParam();
    const int w = static_cast<int>(412 * ratio + 0.5f), h = static_cast<int>(915 * ratio + 0.5f);
    ScreenCanvas partial;
    partial.Resize(w, h);
    // Enough frames for the steady first items to become a backdrop.
    for (int step = 0; step < 14; ++step) {
        const std::vector<PixelRect> regions = partial.Update(Frame(step));
        ASSERT_FALSE(regions.empty());
        if (step > 0) {
            long long area = 0;
            for (const PixelRect& r : regions) area += r.Area();
            EXPECT_LT(area, static_cast<long long>(w) * h / 4) << "only the moving box is redrawn";
        }
        ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, Frame(step)), 0)
            << "step " << step << " at " << ratio << " pixels per unit";
    }
    EXPECT_TRUE(partial.Update(Frame(13)).empty()) << "an unchanged frame draws nothing";
    // The backdrop holds the squares the box went over, not a copy of the whole screen.
    const size_t screenBytes = static_cast<size_t>(w) * h * sizeof(uint32_t);
    EXPECT_GT(partial.BackdropBytes(), 0u);
    EXPECT_LT(partial.BackdropBytes(), screenBytes / 4);
}

// A box bobbing on one spot over a still scene (a marker on a map at rest) and, from one frame
// on, a panel shown over much of the screen: only the squares under the bobbing box are kept
// (the panel's were redrawn once); every frame matches a whole redraw.
TEST_P(ScreenCanvasScales, TheBackdropKeepsOnlyTheSquaresRedrawnAgainAndAgain) {
    const float ratio = GetParam();
    const int w = static_cast<int>(412 * ratio + 0.5f), h = static_cast<int>(915 * ratio + 0.5f);
    auto frame = [](int step) {
        DrawList list = Frame(0);
        list.items.back().y += static_cast<float>(step % 4);
        if (step >= 20) list.items.push_back(RectItem(30, 200, 350, 400, {0.8f, 0.8f, 0.9f, 0.9f}));
        return list;
    };
    ScreenCanvas partial;
    partial.Resize(w, h);
    for (int step = 0; step < 40; ++step) {
        (void)partial.Update(frame(step));
        ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, frame(step)), 0)
            << "step " << step << " at " << ratio << " pixels per unit";
    }
    ASSERT_GT(partial.BackdropItems(), 0u);
    // The box spans at most three squares by four at 2.625 canvas pixels a unit.
    constexpr size_t kSquareBytes = size_t{32} * 32 * sizeof(uint32_t);
    EXPECT_GT(partial.BackdropBytes(), 0u);
    EXPECT_LE(partial.BackdropBytes(), 5 * 6 * kSquareBytes) << "the panel's squares are not kept";
}

// Under the moving box, one of the still items changes now and then (a cell peeling while
// effects fly over the board): the kept backdrop is mended where it changed, and every frame
// still matches a whole redraw.
TEST_P(ScreenCanvasScales, ChangesUnderTheMovingItemsMatchAWholeRedraw) {
    const float ratio = GetParam();
    const int w = static_cast<int>(412 * ratio + 0.5f), h = static_cast<int>(915 * ratio + 0.5f);
    auto frame = [](int step) {
        DrawList list = Frame(step);
        // Every twelfth frame a box low in the list (under the moving one) changes colour, once
        // the backdrop holds it; from frame 30 on another one is gone.
        list.items[3].color = step / 12 % 2 ? Color{0.2f, 0.3f, 0.9f, 0.8f} : Color{0.9f, 0.6f, 0.1f, 0.7f};
        if (step >= 30) list.items.erase(list.items.begin() + 6);
        return list;
    };
    ScreenCanvas partial;
    partial.Resize(w, h);
    for (int step = 0; step < 50; ++step) {
        (void)partial.Update(frame(step));
        ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, frame(step)), 0)
            << "step " << step << " at " << ratio << " pixels per unit";
    }
}

// A window's edge dragged (a new size every frame) and let go: while it moves no backdrop is
// made (each would be a second paint of the screen for one frame), at its first frame at rest
// the scenery goes into a backdrop at once instead of after frames of holding still (most of a
// second at the calm rate), and a whole redraw of new pictures does the same. Every frame still
// matches a whole redraw, smaller and larger.
TEST_P(ScreenCanvasScales, AResizedScreenKeepsItsBackdropAtOnceOnceItRests) {
    const float ratio = GetParam();
    ScreenCanvas partial;
    auto check = [&](int step, const DrawList& list, const char* what) {
        EXPECT_EQ(PixelsUnlikeAWholeRedraw(partial, list), 0)
            << what << " step " << step << " at " << ratio << " pixels per unit";
    };
    auto size = [&](float k) {
        partial.Resize(static_cast<int>(412 * ratio * k + 0.5f), static_cast<int>(915 * ratio * k + 0.5f));
    };
    size(1);
    for (int step = 0; step < 12; ++step) (void)partial.Update(Frame(step));
    const size_t held = partial.BackdropItems();
    ASSERT_GT(held, 0u) << "the still items became a backdrop";
    for (int step = 0; step < 4; ++step) {
        size(0.8f + 0.05f * static_cast<float>(step));
        (void)partial.Update(Frame(step));
        check(step, Frame(step), "dragged");
        if (step > 0) {
            EXPECT_EQ(partial.BackdropItems(), 0u) << "a backdrop made while the window moves";
        }
    }
    (void)partial.Update(Frame(5));
    check(5, Frame(5), "let go");
    EXPECT_EQ(partial.BackdropItems(), held) << "the backdrop waits for frames of holding still";
    // One new size at rest (the window maximised): its whole redraw starts the backdrop.
    size(1.3f);
    (void)partial.Update(Frame(6));
    check(6, Frame(6), "maximised");
    EXPECT_EQ(partial.BackdropItems(), held);
    // New pictures (every item changed colour) redraw it all; the backdrop follows at once.
    DrawList repainted = Frame(7);
    for (DrawItem& it : repainted.items) it.color.r *= 0.5f;
    (void)partial.Update(DrawList(repainted));
    check(7, repainted, "new pictures");
    EXPECT_EQ(partial.BackdropItems(), held);
}

// A figure moving over a stack of still panels that lie, in the list, above a box wobbling
// elsewhere (characters on their stage above a hint's jewels on the board): the panels go into
// the squares kept under the figure, so once they have held still a redraw draws the figure
// and what lies over it, not the panels again. Every frame matches a whole redraw, also when
// one panel changes for a while.
TEST_P(ScreenCanvasScales, StillPanelsAboveAChangeElsewhereAreKeptUnderTheFigure) {
    const float ratio = GetParam();
    const int w = static_cast<int>(412 * ratio + 0.5f), h = static_cast<int>(915 * ratio + 0.5f);
    constexpr int kPanels = 10;
    auto frame = [](int step) {
        DrawList list = Frame(0);
        list.items.pop_back();
        list.items.push_back(
            RectItem(40.0f + static_cast<float>(step % 3), 120, 30, 30, {0.9f, 0.9f, 0.2f, 0.9f}));
        for (int i = 0; i < kPanels; ++i) {
            const float shade = 0.1f * static_cast<float>(i);
            const bool lit = i == 4 && step >= 30 && step < 34;
            list.items.push_back(RectItem(200, 500, 150, 150, {shade, lit ? 1.0f : 0.5f, 1 - shade, 0.15f}));
        }
        list.items.push_back(
            RectItem(230.0f + static_cast<float>(step % 4), 540, 40, 60, {0.8f, 0.3f, 0.3f, 0.8f}));
        list.items.push_back(RectItem(240, 560, 20, 20, {1, 1, 1, 0.5f}));
        return list;
    };
    ScreenCanvas partial;
    partial.Resize(w, h);
    for (int step = 0; step < 40; ++step) {
        const uint64_t drawnBefore = partial.painter().ItemsDrawn();
        (void)partial.Update(frame(step));
        ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, frame(step)), 0)
            << "step " << step << " at " << ratio << " pixels per unit";
        const uint64_t drawn = partial.painter().ItemsDrawn() - drawnBefore;
        // Held still for a while (and again after the lit panel): the panels are not drawn.
        if ((step >= 24 && step < 30) || step >= 38) {
            EXPECT_LT(drawn, static_cast<uint64_t>(kPanels)) << "step " << step << " at " << ratio;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, ScreenCanvasScales, testing::Values(1.0f, 2.0f, 2.625f));

}  // namespace
