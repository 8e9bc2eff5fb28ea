// The screen's partial redraw: whatever the canvas's pixels per screen unit (1 on the desktop,
// 2 or more in a phone's browser), redrawing only what changed gives the very picture a
// whole redraw gives.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/screen_canvas.h"

using namespace engine;

namespace {

DrawItem Box(float x, float y, float w, float h, Color c) {
    DrawItem it;
    it.kind = DrawItem::Kind::Rect;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.color = c;
    return it;
}

// A still scene with one box moving across it, frame by frame.
DrawList Frame(int step) {
    DrawList list;
    list.clear = {0.1f, 0.1f, 0.2f, 1};
    list.items.push_back(Box(0, 0, 412, 915, {0.3f, 0.2f, 0.5f, 1}));
    for (int i = 0; i < 12; ++i)
        list.items.push_back(Box(20.0f + 30 * i, 100.0f + 55 * i, 25, 25, {0.9f, 0.6f, 0.1f, 0.7f}));
    list.items.push_back(
        Box(13.3f + step * 23.7f, 401.6f + step * 11.1f, 47.5f, 33.3f, {0.2f, 0.9f, 0.4f, 1}));
    return list;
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
        ScreenCanvas whole;
        whole.Resize(w, h);
        whole.PaintWhole(Frame(step));
        int wrong = 0;
        for (size_t i = 0; i < whole.canvas().pixels.size(); ++i)
            wrong += (whole.canvas().pixels[i] & 0xFFFFFFu) != (partial.canvas().pixels[i] & 0xFFFFFFu);
        ASSERT_EQ(wrong, 0) << "step " << step << " at " << ratio << " pixels per unit";
    }
    EXPECT_TRUE(partial.Update(Frame(13)).empty()) << "an unchanged frame draws nothing";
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
        ScreenCanvas whole;
        whole.Resize(w, h);
        whole.PaintWhole(frame(step));
        int wrong = 0;
        for (size_t i = 0; i < whole.canvas().pixels.size(); ++i)
            wrong += (whole.canvas().pixels[i] & 0xFFFFFFu) != (partial.canvas().pixels[i] & 0xFFFFFFu);
        ASSERT_EQ(wrong, 0) << "step " << step << " at " << ratio << " pixels per unit";
    }
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, ScreenCanvasScales, testing::Values(1.0f, 2.0f, 2.625f));

}  // namespace
