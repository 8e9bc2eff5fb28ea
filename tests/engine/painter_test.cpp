// The painter's cache of sprites made ready at their drawn size: however small its limit, the
// frame being painted keeps every form it draws.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/painter.h"
#include "platform/sprite.h"

using namespace engine;

namespace {

SpritePtr Solid(const std::string& name, Rgba colour) {
    SpriteImage picture;
    picture.image = Image(4, 4);
    for (Rgba& p : picture.image.pixels) p = colour;
    return Sprites::Make(name, picture);
}

DrawItem At(const SpritePtr& sprite, float x, float y, float size) {
    DrawItem it;
    it.sprite = sprite;
    it.x = x;
    it.y = y;
    it.w = size;
    it.h = size;
    return it;
}

class PainterCache : public ::testing::Test {
  protected:
    void SetUp() override {
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        Screen::width = 100;
        Screen::height = 100;
        canvas_.Resize(100, 100);
    }
    void TearDown() override {
        Screen::width = savedW_;
        Screen::height = savedH_;
    }
    Canvas32 canvas_;
    int savedW_ = 0, savedH_ = 0;
};

// One 20 x 20 form is 400 pixels: a limit of 500 is crossed on the first frame, and on every
// later frame the growing sprite (as a pulsing jewel) makes a new form that crosses it again.
TEST_F(PainterCache, LimitCrossedEveryFrameKeepsEveryFormOfThatFrame) {
    Painter painter(500);
    const SpritePtr red = Solid("red", {255, 0, 0, 255}), green = Solid("green", {0, 255, 0, 255}),
                    blue = Solid("blue", {0, 0, 255, 255});
    for (int frame = 0; frame < 6; ++frame) {
        DrawList list;
        list.items = {At(red, 0, 0, 20), At(green, 30, 0, 20), At(blue, 60, 0, 20),
                      At(red, 0, 40, 20.0f + frame)};
        painter.Paint(list, canvas_);
        EXPECT_EQ(canvas_.At(10, 10), 0xFF0000u) << "frame " << frame;
        EXPECT_EQ(canvas_.At(40, 10), 0x00FF00u) << "frame " << frame;
        EXPECT_EQ(canvas_.At(70, 10), 0x0000FFu) << "frame " << frame;
        EXPECT_EQ(canvas_.At(10, 50), 0xFF0000u) << "frame " << frame;
        EXPECT_EQ(canvas_.At(90, 90), 0x000000u) << "frame " << frame;
    }
}

TEST_F(PainterCache, FormsOfEarlierFramesMakeRoomAndAreRemadeWhenDrawnAgain) {
    Painter painter(500);
    const SpritePtr red = Solid("red", {255, 0, 0, 255}), blue = Solid("blue", {0, 0, 255, 255});
    DrawList first, second;
    first.items = {At(red, 0, 0, 20)};
    second.items = {At(blue, 0, 0, 20), At(blue, 30, 30, 20)};
    for (int round = 0; round < 3; ++round) {
        painter.Paint(first, canvas_);
        EXPECT_EQ(canvas_.At(10, 10), 0xFF0000u);
        painter.Paint(second, canvas_);
        EXPECT_EQ(canvas_.At(10, 10), 0x0000FFu);
        EXPECT_EQ(canvas_.At(40, 40), 0x0000FFu);
    }
}

}  // namespace
