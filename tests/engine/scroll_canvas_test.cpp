// A view that scrolls (the level map): its tall background is drawn straight from kept texel
// rows, and a scroll by whole pixels moves the rows that stay instead of drawing them again.
// Either way the screen must show the very picture a whole redraw of the list gives, and that
// is the picture of the background's whole forms (no seam where rows drawn at different times
// meet).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine_doubles.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/painter.h"
#include "platform/screen_canvas.h"
#include "platform/sprite.h"

using namespace engine;
using enginetest::RectItem;

namespace {

constexpr int kW = 200, kH = 300;

// A picture with detail in every row and column, so that any sampling or placing error shows.
Image Pattern(int w, int h, bool withHoles) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto v = static_cast<unsigned>(x * 37 + y * 11 + (x * y) % 23);
            const bool hole = withHoles && (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) > w * h / 4;
            img.At(x, y) = {static_cast<uint8_t>(v * 7), static_cast<uint8_t>(v * 3 + y),
                            static_cast<uint8_t>(255 - x * 5), static_cast<uint8_t>(hole ? 0 : 255)};
        }
    return img;
}

SpritePtr PictureSprite(const std::string& name, const Image& img) {
    SpriteImage picture;
    picture.image = img;
    return Sprites::Make(name, picture);
}

DrawItem Sprite(const SpritePtr& s, float x, float y, float w, float h) {
    DrawItem it;
    it.sprite = s;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    return it;
}

// The map's layers: two tall background tiles one above the other (wider than the screen, a
// seam between them), buttons with clear corners that scroll with them, a marker that bobs on
// its own, and interface items that stay put over the scrolling world. `offset` is the
// camera's height in whole pixels; `scrolls` marks the view as one drawn at whole pixels.
DrawList MapFrame(float offset, int step, bool scrolls = true) {
    static const SpritePtr tile = PictureSprite("tile", Pattern(47, 151, false));
    static const SpritePtr button = PictureSprite("button", Pattern(13, 13, true));
    static const SpritePtr icon = PictureSprite("icon", Pattern(9, 9, true));
    DrawList list;
    list.clear = {0.1f, 0.05f, 0.2f, 1};
    list.view = {scrolls, offset, 0.5f, 37.5f, 37.5f};
    const float tileH = 903.37f;
    for (int t = 0; t < 2; ++t)
        list.items.push_back(
            Sprite(tile, -23.25f, -650.4f + tileH * static_cast<float>(t) + offset, 247.5f, tileH));
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 3; ++col)
            list.items.push_back(Sprite(button, 20.3f + 61.7f * static_cast<float>(col),
                                        -420.6f + 93.1f * static_cast<float>(row) + offset, 37.4f, 37.4f));
    list.items.push_back(RectItem(60.2f, -100.5f + offset, 80, 30.5f, {0.9f, 0.8f, 0.2f, 0.6f}));
    // Level numbers: world texts anchored at a point, placed at whole and half pixels.
    for (int row = 0; row < 14; ++row) {
        DrawItem number;
        number.kind = DrawItem::Kind::Text;
        number.text = std::to_string(row * 3 + 1);
        number.textPixels = 13 + row % 2;
        number.x = 39.0f;
        number.y = static_cast<float>(-401 + 93 * row) + offset;
        number.color = {0.2f, 0.2f, 0.25f, 1};
        list.items.push_back(number);
    }
    list.items.push_back(
        Sprite(button, 84.1f, 120.7f + offset + static_cast<float>(step % 5) * 1.3f, 25, 30));
    list.items.push_back(RectItem(30, 10, 140, 24.5f, {0.95f, 0.95f, 1.0f, 0.96f}));
    list.items.push_back(Sprite(icon, 8.5f, 9.5f, 21.3f, 21.3f));
    return list;
}

int WrongPixels(const Canvas32& a, const Canvas32& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int wrong = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        wrong += (a.pixels[i] & 0xFFFFFFu) != (b.pixels[i] & 0xFFFFFFu);
    return wrong;
}

class ScrollingView : public testing::TestWithParam<float> {
  protected:
    void SetUp() override {
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        Screen::width = kW;
        Screen::height = kH;
        backend_ = MakeSdlBackend(true, kW, kH, "test");  // fonts ready
    }
    void TearDown() override {
        backend_.reset();
        Screen::width = savedW_;
        Screen::height = savedH_;
    }
    std::unique_ptr<Backend> backend_;
    [[nodiscard]] int CanvasW() const { return static_cast<int>(kW * GetParam() + 0.5f); }
    [[nodiscard]] int CanvasH() const { return static_cast<int>(kH * GetParam() + 0.5f); }
    int savedW_ = 0, savedH_ = 0;
};

// Up and down by small and large steps, to both ends of the strip and past a tile's seam, with
// a jump of most of the screen among them: every frame is the picture a whole redraw gives,
// and that is the picture of the whole forms (rows drawn in different frames join without a
// seam).
TEST_P(ScrollingView, ScrolledFramesMatchAWholeRedrawAndTheWholeForms) {
    const float offsets[] = {0,  3, 17,  42,  43,  90,   260,  259, 231, 180, 120,
                             60, 1, -35, -80, -79, -150, -151, 70,  71,  72,  300};
    ScreenCanvas scrolled;
    scrolled.Resize(CanvasW(), CanvasH());
    int step = 0;
    for (const float offset : offsets) {
        (void)scrolled.Update(MapFrame(offset, step));
        ScreenCanvas whole, forms;
        whole.Resize(CanvasW(), CanvasH());
        whole.PaintWhole(MapFrame(offset, step));
        forms.Resize(CanvasW(), CanvasH());
        forms.PaintWhole(MapFrame(offset, step, false));
        ASSERT_EQ(WrongPixels(scrolled.canvas(), whole.canvas()), 0)
            << "offset " << offset << " at " << GetParam();
        ASSERT_EQ(WrongPixels(whole.canvas(), forms.canvas()), 0)
            << "offset " << offset << " at " << GetParam();
        ++step;
    }
}

// A new window size in the middle of a scroll redraws everything at the new size, and the
// scroll goes on from there.
TEST_P(ScrollingView, ResizeWhileScrollingKeepsMatchingAWholeRedraw) {
    ScreenCanvas scrolled;
    scrolled.Resize(CanvasW(), CanvasH());
    for (int step = 0; step < 24; ++step) {
        const float offset = static_cast<float>(step * 9);
        if (step == 10) {
            Screen::width = kW + 40;
            Screen::height = kH - 60;
            scrolled.Resize(static_cast<int>(Screen::width * GetParam() + 0.5f),
                            static_cast<int>(Screen::height * GetParam() + 0.5f));
        }
        (void)scrolled.Update(MapFrame(offset, step));
        ScreenCanvas whole;
        whole.Resize(scrolled.canvas().width, scrolled.canvas().height);
        whole.PaintWhole(MapFrame(offset, step));
        ASSERT_EQ(WrongPixels(scrolled.canvas(), whole.canvas()), 0)
            << "step " << step << " at " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, ScrollingView, testing::Values(1.0f, 2.0f, 2.625f));

// A scroll copies what stays: a mark on the canvas where nothing changes travels with the
// picture instead of being painted over, and only the uncovered rows are new.
TEST(ScrollingViewCopy, RowsThatStayAreMovedNotRedrawn) {
    const int savedW = Screen::width, savedH = Screen::height;
    Screen::width = kW;
    Screen::height = kH;
    ScreenCanvas screen;
    screen.Resize(kW, kH);
    (void)screen.Update(MapFrame(0, 0));
    const int x = 190, y = 200;  // right of the buttons, below the marker and the interface
    const uint32_t mark = 0x00123456u;
    screen.canvas().pixels[static_cast<size_t>(y) * kW + x] = mark;
    for (const int rows : {5, -12}) {
        const int at = y + (rows > 0 ? 5 : 5 - 12);
        (void)screen.Update(MapFrame(rows > 0 ? 5.0f : -7.0f, 0));
        EXPECT_EQ(screen.canvas().At(x, at), mark) << "scrolled " << rows;
    }
    Screen::width = savedW;
    Screen::height = savedH;
}

}  // namespace
