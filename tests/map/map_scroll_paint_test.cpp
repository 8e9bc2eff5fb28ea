// The level map as the window paints it while it scrolls (rows that stay are moved, the strip's
// background kept in bands): at both ends of the map, after a jump and after a resize in the
// middle of a glide, the screen shows the very picture a whole redraw gives.
#include <gtest/gtest.h>

#include "../support/game_scenes.h"
#include "platform/render_list.h"
#include "platform/screen_canvas.h"
#include "platform/scroll_view.h"

using namespace engine;
using Type = engine::InputEvent::Type;

namespace {

class MapScrollPaint : public testsupport::GameScenes {
  protected:
    // One frame, painted as the window paints it; false when it differs from a whole redraw.
    bool Frame(bool check) {
        Frames(1);
        DrawList list = BuildDrawList(TheEngine(), *backend_);
        if (!check) {
            (void)screen_.Update(std::move(list));
            return true;
        }
        ScreenCanvas whole;
        whole.Resize(screen_.canvas().width, screen_.canvas().height);
        whole.PaintWhole(list);
        (void)screen_.Update(std::move(list));
        int wrong = 0;
        for (size_t i = 0; i < whole.canvas().pixels.size(); ++i)
            wrong += (whole.canvas().pixels[i] & 0xFFFFFFu) != (screen_.canvas().pixels[i] & 0xFFFFFFu);
        EXPECT_EQ(wrong, 0) << "camera at " << CameraY();
        return wrong == 0;
    }
    // Frames of a glide, every fourth one checked.
    void Glide(int frames) {
        for (int f = 0; f < frames; ++f)
            if (!Frame(f % 4 == 3)) return;
    }
    static void Wheel(float lines) {
        InputEvent push{Type::Wheel, {240, 400}};
        push.wheel = lines;
        Input::Push(push);
    }
    static float CameraY() { return CameraMovement::mcamera->gameObject()->localPosition.y; }
    ScreenCanvas screen_;
};

TEST_F(MapScrollPaint, ScrolledMapMatchesAWholeRedrawAtTheEndsAndAfterAResize) {
    EnterMap();
    screen_.Resize(480, 800);
    ASSERT_TRUE(Frame(true));
    const float top = CameraY();
    // Down the map and back up into the top limit, which holds the view.
    Wheel(-6);
    Glide(40);
    EXPECT_LT(CameraY(), top - 1);
    Wheel(8);
    Glide(90);
    EXPECT_NEAR(CameraY(), top, 1e-3);
    ASSERT_TRUE(Frame(true));
    // A jump to the far end, then a push against the bottom limit.
    CameraMovement::mcamera->scroll->SetContentY(1e9f);
    ASSERT_TRUE(Frame(true));
    const float bottom = CameraY();
    Wheel(3);
    Glide(30);
    Wheel(-6);
    Glide(90);
    EXPECT_NEAR(CameraY(), bottom, 1e-3);
    ASSERT_TRUE(Frame(true));
    // A new window size in the middle of a glide; the glide goes on at the new size.
    Wheel(5);
    Glide(10);
    Input::Push({Type::Resize, {540, 960}});
    screen_.Resize(540, 960);
    Glide(40);
    ASSERT_TRUE(Frame(true));
}

}  // namespace
