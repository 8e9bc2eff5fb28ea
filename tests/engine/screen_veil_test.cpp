// A translucent picture over the whole screen that fades in and out (the red flash of a match)
// changes every pixel it covers in every frame. The screen canvas keeps what lies under it on
// a canvas of its own while it fades; each frame must still be the very picture a whole redraw
// gives, on canvases of one and of several pixels to the screen unit, and the window must be
// sent the whole screen whenever the veil changed or went.
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas_checks.h"
#include "engine_doubles.h"
#include "platform/input.h"
#include "platform/screen_canvas.h"
#include "platform/sprite.h"

using namespace engine;
using enginetest::PixelsUnlikeAWholeRedraw;
using enginetest::RectItem;

namespace {

constexpr int kWidth = 412, kHeight = 915;

// Dark red at the edges, clear in the middle, as the flash is drawn.
SpritePtr VeilSprite() {
    SpriteImage picture;
    picture.image = Image(48, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 48; ++x) {
            const int edge = std::min({x, 47 - x, y, 79 - y});
            const int a = edge >= 12 ? 0 : 190 - edge * 15;
            picture.image.pixels[static_cast<size_t>(y) * 48 + x] = {176, 0, 16, static_cast<uint8_t>(a)};
        }
    return Sprites::Make("veil", picture);
}

// A still scene, a box moving across it, the veil (over the whole screen, or hanging over its
// sides as a picture grown to cover a screen of another shape does) at `alpha`, and a score
// over the veil.
DrawList Frame(int step, const SpritePtr& veil, float alpha, bool overhang) {
    DrawList list;
    list.clear = {0.1f, 0.1f, 0.2f, 1};
    list.items.push_back(RectItem(0, 0, kWidth, kHeight, {0.3f, 0.2f, 0.5f, 1}));
    for (int i = 0; i < 12; ++i)
        list.items.push_back(RectItem(20.0f + 30 * i, 100.0f + 55 * i, 25, 25, {0.9f, 0.6f, 0.1f, 0.7f}));
    list.items.push_back(
        RectItem(13.3f + step * 23.7f, 401.6f + step * 11.1f, 47.5f, 33.3f, {0.2f, 0.9f, 0.4f, 1}));
    if (alpha > 0) {
        DrawItem it;
        it.sprite = veil;
        it.x = overhang ? -60.0f : 0.0f;
        it.w = overhang ? kWidth + 120.0f : static_cast<float>(kWidth);
        it.h = kHeight;
        it.color = {1, 1, 1, alpha};
        list.items.push_back(it);
    }
    list.items.push_back(RectItem(150, 60 + step * 4.0f, 90, 20, {1, 1, 0.6f, 0.9f}));
    return list;
}

long long AreaOf(const std::vector<PixelRect>& rs) {
    long long a = 0;
    for (const PixelRect& r : rs) a += r.Area();
    return a;
}

// What a window shows: the rectangles each update sends, copied from the canvas.
struct Window {
    Canvas32 shown;
    void Take(const ScreenCanvas& from, const std::vector<PixelRect>& sent) {
        const Canvas32& c = from.canvas();
        if (shown.width != c.width || shown.height != c.height) shown.Resize(c.width, c.height);
        for (const PixelRect& r : sent)
            for (int y = std::max(0, r.y); y < std::min(c.height, r.y + r.h); ++y)
                for (int x = std::max(0, r.x); x < std::min(c.width, r.x + r.w); ++x)
                    shown.pixels[static_cast<size_t>(y) * c.width + x] = c.At(x, y);
    }
    // Pixels unlike `list` drawn whole.
    [[nodiscard]] int Unlike(const DrawList& list) const {
        ScreenCanvas whole;
        whole.Resize(shown.width, shown.height);
        whole.PaintWhole(list);
        int wrong = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                wrong += whole.canvas().At(x, y) !=
                         (shown.pixels[static_cast<size_t>(y) * shown.width + x] & 0xFFFFFFu);
        return wrong;
    }
};

struct VeilCase {
    float ratio;
    bool overhang;
};

class ScreenVeil : public testing::TestWithParam<VeilCase> {
  protected:
    void SetUp() override {
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        Screen::width = kWidth;
        Screen::height = kHeight;
    }
    void TearDown() override {
        Screen::width = savedW_;
        Screen::height = savedH_;
    }
    int savedW_ = 0, savedH_ = 0;
};

// Still frames make a backdrop, then the veil comes up and goes down over 24 frames while the
// box moves under it and the score over it, and then it is gone; twice, as matches follow
// one another.
TEST_P(ScreenVeil, FadingVeilFramesMatchAWholeRedraw) {
    const auto [ratio, overhang] = GetParam();
    const SpritePtr veil = VeilSprite();
    const int w = static_cast<int>(kWidth * ratio + 0.5f), h = static_cast<int>(kHeight * ratio + 0.5f);
    ScreenCanvas partial;
    partial.Resize(w, h);
    Window window;
    int step = 0;
    for (; step < 14; ++step) window.Take(partial, partial.Update(Frame(step, veil, 0, overhang)));
    ASSERT_GT(partial.BackdropItems(), 0u);
    for (int flash = 0; flash < 2; ++flash) {
        for (int f = 0; f < 24; ++f, ++step) {
            const float alpha =
                f < 4 ? 0.075f * static_cast<float>(f + 1) : 0.3f - 0.0125f * static_cast<float>(f - 3);
            const DrawList list = Frame(step, veil, alpha, overhang);
            const std::vector<PixelRect> sent = partial.Update(DrawList(list));
            window.Take(partial, sent);
            ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, list), 0)
                << "flash " << flash << " frame " << f << " at " << ratio << " pixels per unit";
            ASSERT_EQ(window.Unlike(list), 0) << "sent, flash " << flash << " frame " << f;
            EXPECT_EQ(AreaOf(sent), static_cast<long long>(w) * h) << "the veil changed every pixel under it";
            EXPECT_TRUE(partial.KeepsUnderVeil()) << "frame " << f;
        }
        // Gone: the screen as it is under the veil, sent whole.
        const DrawList after = Frame(step, veil, 0, overhang);
        const std::vector<PixelRect> sent = partial.Update(DrawList(after));
        window.Take(partial, sent);
        ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, after), 0) << "the veil went, flash " << flash;
        ASSERT_EQ(window.Unlike(after), 0) << "the veil went, flash " << flash;
        EXPECT_EQ(AreaOf(sent), static_cast<long long>(w) * h);
        EXPECT_FALSE(partial.KeepsUnderVeil());
        ++step;
        for (int f = 0; f < 5; ++f, ++step) {
            const DrawList list = Frame(step, veil, 0, overhang);
            const std::vector<PixelRect> moved = partial.Update(DrawList(list));
            window.Take(partial, moved);
            ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, list), 0)
                << "after flash " << flash << ", frame " << f;
            ASSERT_EQ(window.Unlike(list), 0) << "after flash " << flash << ", frame " << f;
            EXPECT_LT(AreaOf(moved), static_cast<long long>(w) * h / 4) << "only the moving boxes again";
        }
    }
}

// A flash ends with its glass still on the screen, fully clear, until the next match: the next
// flash starts from the screen as it is, drawing under the glass only what changed, as the first
// did, not everything under it again.
TEST_P(ScreenVeil, AFlashAfterAClearGlassStartsFromTheScreenAsItIs) {
    const auto [ratio, overhang] = GetParam();
    const SpritePtr veil = VeilSprite();
    const int w = static_cast<int>(kWidth * ratio + 0.5f), h = static_cast<int>(kHeight * ratio + 0.5f);
    ScreenCanvas partial;
    partial.Resize(w, h);
    Window window;
    int step = 0;
    // Before the first flash there is no glass; after it, the glass stays clear in the list
    // (as the scene keeps it between flashes).
    auto frame = [&](float alpha, int flash) {
        if (flash == 0 && alpha == 0) return Frame(step, veil, 0, overhang);
        DrawList list = Frame(step, veil, 0.5f, overhang);
        list.items[list.items.size() - 2].color.a = alpha;
        return list;
    };
    uint64_t startItems[2] = {0, 0};
    for (int flash = 0; flash < 2; ++flash) {
        // Long enough for the clear glass to count as still, and for the backdrop to be made.
        for (int f = 0; f < 40; ++f, ++step) {
            const DrawList list = frame(0, flash);
            window.Take(partial, partial.Update(DrawList(list)));
            ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, list), 0) << "clear glass, frame " << f;
        }
        EXPECT_FALSE(partial.KeepsUnderVeil());
        for (int f = 0; f < 8; ++f, ++step) {
            const DrawList list = frame(0.3f - 0.03f * static_cast<float>(f), flash);
            const uint64_t drawn = partial.painter().ItemsDrawn();
            window.Take(partial, partial.Update(DrawList(list)));
            if (f == 0) startItems[flash] = partial.painter().ItemsDrawn() - drawn;
            ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, list), 0) << "flash " << flash << " frame " << f;
            ASSERT_EQ(window.Unlike(list), 0) << "sent, flash " << flash << " frame " << f;
            EXPECT_TRUE(partial.KeepsUnderVeil());
        }
    }
    // A whole redraw under the glass draws every item under it at least once.
    const uint64_t under = Frame(0, veil, 0.5f, overhang).items.size() - 2;
    EXPECT_LT(startItems[0], under / 2);
    EXPECT_LT(startItems[1], under / 2) << "the second flash drew everything under its glass again";
}

// A veil that holds still (a dimmed screen behind a panel) is drawn as any other picture after
// a while: only what changes under it is drawn again, and the canvas kept under it goes.
TEST_P(ScreenVeil, AVeilThatHoldsStillIsNoLongerKeptUnder) {
    const auto [ratio, overhang] = GetParam();
    const SpritePtr veil = VeilSprite();
    const int w = static_cast<int>(kWidth * ratio + 0.5f), h = static_cast<int>(kHeight * ratio + 0.5f);
    ScreenCanvas partial;
    partial.Resize(w, h);
    int step = 0;
    for (; step < 14; ++step) (void)partial.Update(Frame(step, veil, 0, overhang));
    (void)partial.Update(Frame(step++, veil, 0.2f, overhang));
    EXPECT_TRUE(partial.KeepsUnderVeil());
    bool dropped = false;
    for (int f = 0; f < 60; ++f, ++step) {
        const DrawList list = Frame(step, veil, 0.4f, overhang);
        const std::vector<PixelRect> sent = partial.Update(DrawList(list));
        ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, list), 0) << "frame " << f << " at " << ratio;
        if (f > 0) {
            EXPECT_LT(AreaOf(sent), static_cast<long long>(w) * h / 4) << "frame " << f;
        }
        dropped = dropped || !partial.KeepsUnderVeil();
        if (dropped) {
            EXPECT_FALSE(partial.KeepsUnderVeil()) << "kept again at frame " << f;
        }
    }
    EXPECT_TRUE(dropped);
    // Fading again after that starts from a whole picture of what lies under it.
    for (int f = 0; f < 6; ++f, ++step) {
        const DrawList list = Frame(step, veil, 0.4f - 0.05f * static_cast<float>(f + 1), overhang);
        (void)partial.Update(DrawList(list));
        ASSERT_EQ(PixelsUnlikeAWholeRedraw(partial, list), 0) << "fading again, frame " << f;
        EXPECT_TRUE(partial.KeepsUnderVeil());
    }
}

// A picture over the whole screen is a veil only when what lies under it shows, and only the
// topmost counts.
TEST(ScreenVeilOf, IsTheTopmostTranslucentPictureOverTheWholeScreen) {
    const int savedW = Screen::width, savedH = Screen::height;
    Screen::width = kWidth;
    Screen::height = kHeight;
    const SpritePtr veil = VeilSprite();
    DrawList list = Frame(0, veil, 0.3f, false);
    EXPECT_EQ(ScreenCanvas::VeilOf(list), list.items.size() - 2);
    list.items[list.items.size() - 2].color.a = 1;
    EXPECT_EQ(ScreenCanvas::VeilOf(list), list.items.size()) << "an opaque picture hides what is under it";
    list = Frame(0, veil, 0.3f, false);
    list.items[list.items.size() - 2].w -= 2;
    EXPECT_EQ(ScreenCanvas::VeilOf(list), list.items.size()) << "short of the right edge";
    list = Frame(0, veil, 0.3f, false);
    list.items[list.items.size() - 2].angle = 3;
    EXPECT_EQ(ScreenCanvas::VeilOf(list), list.items.size()) << "turned";
    list = Frame(0, veil, 0, false);
    EXPECT_EQ(ScreenCanvas::VeilOf(list), list.items.size()) << "no sprite over the screen";
    Screen::width = savedW;
    Screen::height = savedH;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenVeil,
                         testing::Values(VeilCase{1.0f, false}, VeilCase{2.625f, false}, VeilCase{1.0f, true},
                                         VeilCase{2.0f, true}));

}  // namespace
