// The painter's cache of sprites made ready at their drawn size: however small its limit, the
// frame being painted keeps every form it draws, and a large picture held whole in a form is
// not kept twice.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/dirty_regions.h"
#include "platform/input.h"
#include "platform/painter.h"
#include "platform/sprite.h"
#include "platform/sprite_transform.h"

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

// A square of three units painted at `scale`: red grows to the right, green downwards, so a
// pixel out of place shows.
SpriteImage GradientSquare(float scale, uint8_t blue) {
    SpriteImage p;
    const int side = static_cast<int>(300 * scale);
    p.image = Image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            p.image.At(x, y) = Rgba{static_cast<uint8_t>(x), static_cast<uint8_t>(y), blue, 255};
    p.pixelsPerUnit = 100 * scale;
    p.scale = scale;
    return p;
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
    // A 300 x 300 screen, `shown_` and `expected_` of its size, and named pictures painted by
    // `paint` (the cache emptied first).
    void UseNamedPicturesOnAScreenOf300(const Sprites::Provider& paint) {
        Sprites::Clear();
        Sprites::SetProvider(paint);
        Screen::width = 300;
        Screen::height = 300;
        shown_.Resize(300, 300);
        expected_.Resize(300, 300);
    }
    Canvas32 canvas_;
    Canvas32 shown_, expected_;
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

// The window paints only the changed part of the screen, so a jewel that stays put is not
// drawn while a flickering effect elsewhere makes a new form every frame and crosses the
// limit each time: the effect's one-off forms must go, not those of what is on screen, or
// the next whole paint makes every still sprite again (a long frame at a large screen size).
TEST_F(PainterCache, OneOffFormsGoBeforeFormsStillOnScreenOutsideThePaintedPart) {
    Painter painter(1500);
    const SpritePtr red = Solid("red", {255, 0, 0, 255}), green = Solid("green", {0, 255, 0, 255}),
                    blue = Solid("blue", {0, 0, 255, 255}), spark = Solid("spark", {255, 255, 0, 255});
    auto frame = [&](int f) {
        DrawList list;
        list.items = {At(red, 0, 0, 20), At(green, 30, 0, 20), At(blue, 60, 0, 20),
                      At(spark, 40, 60, 20.0f + static_cast<float>(f))};
        return list;
    };
    for (int f = 0; f < 3; ++f) painter.Paint(frame(0), canvas_);
    const uint64_t made = painter.FormsMade();
    const PixelRect effectOnly{30, 50, 70, 50};
    // The effect makes a one-off form a frame, each crossing the limit, until the painter sees
    // that its forms never come back and draws it straight instead.
    uint64_t before = made;
    int oneOffs = 0;
    bool straight = false;
    for (int f = 1; f <= 8; ++f) {
        const DrawList list = frame(f);
        painter.SetOnScreen(&list);
        painter.Paint(list, canvas_, &effectOnly);
        const uint64_t now = painter.FormsMade();
        if (now == before) {
            straight = true;
        } else {
            EXPECT_FALSE(straight) << "frame " << f << ": a form again after being drawn straight";
            EXPECT_EQ(now, before + 1) << "frame " << f << ": one new form a frame";
            ++oneOffs;
        }
        before = now;
        EXPECT_EQ(canvas_.At(45, 65), 0xFFFF00u);
    }
    EXPECT_GE(oneOffs, 3) << "the limit was crossed by one-off forms a few times";
    EXPECT_TRUE(straight) << "a sprite new every frame ends up drawn straight";
    const DrawList last = frame(8);
    painter.SetOnScreen(&last);
    painter.Paint(last, canvas_);
    EXPECT_EQ(painter.FormsMade(), before + 1)
        << "the still sprites' forms were thrown out (only the effect, now steady, gets one)";
    EXPECT_EQ(canvas_.At(10, 10), 0xFF0000u);
    EXPECT_EQ(canvas_.At(70, 10), 0x0000FFu);
}

// A sprite that spins (or a bolt that flickers) asks for a new turned form every frame and
// never for the same one again: after a few such frames it is drawn straight onto the canvas
// and makes no more forms. A turned sprite whose turns come back (an arm that sways between
// two angles) keeps its forms, and so does one that stops turning.
TEST_F(PainterCache, SpinningSpritesStopMakingFormsAndSwayingOnesKeepThem) {
    Painter painter;
    const SpritePtr red = Solid("red", {255, 0, 0, 255}), blue = Solid("blue", {0, 0, 255, 255});
    DrawItem spinning = At(red, 10, 10, 30), swaying = At(blue, 60, 60, 20);
    auto frame = [&](int f, const PixelRect* clip = nullptr) {
        DrawList list;
        list.items = {spinning, swaying};
        painter.BeginFrame();
        painter.Paint(list, canvas_, clip);
        EXPECT_EQ(canvas_.At(25, 25), 0xFF0000u) << "frame " << f;
        EXPECT_EQ(canvas_.At(70, 70), 0x0000FFu) << "frame " << f;
        EXPECT_EQ(canvas_.At(2, 2), 0u) << "frame " << f;
    };
    uint64_t afterSix = 0;
    for (int f = 0; f < 20; ++f) {
        spinning.angle = 10.0f + 7.0f * static_cast<float>(f);
        swaying.angle = f % 2 ? 30.0f : 20.0f;
        frame(f);
        if (f == 5) afterSix = painter.FormsMade();
    }
    EXPECT_EQ(painter.FormsMade(), afterSix) << "the spinning sprite still makes forms";
    EXPECT_LE(afterSix, 2u + 5u) << "two for the swaying sprite, at most one a frame for the other";
    // Painted in two parts within one frame, a new turn is drawn straight in both.
    spinning.angle = 200;
    const PixelRect top{0, 0, 100, 25}, bottom{0, 25, 100, 75};
    painter.BeginFrame();
    DrawList list;
    list.items = {spinning, swaying};
    painter.Paint(list, canvas_, &top);
    painter.Paint(list, canvas_, &bottom);
    EXPECT_EQ(painter.FormsMade(), afterSix);
    EXPECT_EQ(canvas_.At(25, 20), 0xFF0000u);
    EXPECT_EQ(canvas_.At(25, 30), 0xFF0000u);
    // Once it stops turning it gets its form (one), and keeps it.
    for (int f = 0; f < 4; ++f) frame(100 + f);
    EXPECT_EQ(painter.FormsMade(), afterSix + 1);
}

// A turned form of an opaque picture has clear corners: they show what lies under them (they
// used to be copied over it, black, as if the form were opaque).
TEST_F(PainterCache, TurnedFormsOfOpaquePicturesShowWhatLiesUnderTheirCorners) {
    Painter painter;
    const SpritePtr green = Solid("green", {0, 255, 0, 255}), red = Solid("red", {255, 0, 0, 255});
    for (const float angle : {3.0f, 45.0f, 90.0f, 180.0f}) {
        DrawList list;
        list.items = {At(green, 0, 0, 100), At(red, 40, 40, 20)};
        list.items[1].angle = angle;
        painter.Paint(list, canvas_);
        EXPECT_EQ(canvas_.At(50, 50), 0xFF0000u) << angle;
        // Just outside the square's corner, inside its turned form's box where it is turned.
        EXPECT_EQ(canvas_.At(39, 39), 0x00FF00u) << angle;
        EXPECT_EQ(canvas_.At(44, 37), 0x00FF00u) << angle;
    }
    EXPECT_GT(painter.FormsMade(), 1u) << "drawn through forms";
}

// A picture grown far past the screen (a background covering a large window) has a form as
// large as the screen, new at every size while a window's edge is dragged: it is drawn straight
// onto the canvas instead, makes no form, hides what lies under it and looks the same painted
// whole or in parts.
TEST_F(PainterCache, PictureTooLargeForAFormIsDrawnStraightAndMakesNoForm) {
    Painter painter;
    SpriteImage halves;
    halves.image = Image(400, 400);  // ten canvas pixels to the texel
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            halves.image.At(x, y) = x < 200 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    const SpritePtr background = Sprites::Make("halves", halves), under = Solid("under", {0, 255, 0, 255});
    for (int frame = 0; frame < 4; ++frame) {
        // Each frame a little smaller, as a drag; the halves meet near the canvas's middle.
        const float size = 4000.0f - 10.0f * static_cast<float>(frame);
        DrawList list;
        list.items = {At(under, 0, 0, 100), At(background, 50 - size / 2, 50 - size / 2, size)};
        painter.BeginFrame();
        painter.Paint(list, canvas_);
        EXPECT_EQ(canvas_.At(10, 50), 0xFF0000u) << "frame " << frame;
        EXPECT_EQ(canvas_.At(90, 50), 0x0000FFu) << "frame " << frame;
        EXPECT_EQ(canvas_.At(0, 0), 0xFF0000u) << "frame " << frame;
        EXPECT_EQ(canvas_.At(99, 99), 0x0000FFu) << "frame " << frame;
        // The halves meet at the canvas's middle whatever the size (a picture cut to the canvas
        // in whole texels used to move by up to a texel, here ten pixels); the sampler's 16.16
        // steps leave a few hundredths of a texel over two thousand pixels.
        const uint32_t left = canvas_.At(49, 50), right = canvas_.At(50, 50);
        EXPECT_GT(left >> 16, left & 0xFF) << "frame " << frame;
        EXPECT_GT(right & 0xFF, right >> 16) << "frame " << frame;
        EXPECT_NEAR(static_cast<int>(left >> 16), static_cast<int>(right & 0xFF), 10) << "frame " << frame;
        Canvas32 parts;
        parts.Resize(100, 100);
        for (const PixelRect& quarter : {PixelRect{0, 0, 50, 50}, PixelRect{50, 0, 50, 50},
                                         PixelRect{0, 50, 50, 50}, PixelRect{50, 50, 50, 50}})
            painter.Paint(list, parts, &quarter);
        EXPECT_EQ(parts.pixels, canvas_.pixels) << "frame " << frame;
    }
    EXPECT_EQ(painter.FormsMade(), 0u) << "neither the covering picture nor the one it hides got a form";
}

// A large named picture drawn at its own size lives on in its form alone: the picture's
// pixels go, the same pixels keep being drawn, and a form of another size paints it again.
// Drawn straight (too large for a form) it lives on in its texels alone, of which a later form
// is made without painting it again.
TEST_F(PainterCache, APictureDrawnWholeAtItsOwnSizeIsKeptOnlyAsItsForm) {
    auto paint = [](const std::string&, float scale) { return GradientSquare(scale, 90); };
    UseNamedPicturesOnAScreenOf300(paint);
    Canvas32 &canvas = shown_, &expected = expected_;
    const SpritePtr named = Sprites::Get("bg/big");
    const SpritePtr plain = Sprites::Make("plain", paint("", 1.0f));  // keeps its pixels
    Painter painter, reference;
    // 5000 wide is too large for a form: drawn straight from the picture, which needs it back.
    for (float size : {300.0f, 300.0f, 150.0f, 300.0f, 5000.0f, 300.0f}) {
        DrawList list, same;
        list.items = {At(named, 0, 0, size)};
        same.items = {At(plain, 0, 0, size)};
        painter.Paint(list, canvas);
        reference.Paint(same, expected);
        EXPECT_EQ(canvas.pixels, expected.pixels) << "drawn " << size << " wide";
        EXPECT_EQ(named->picture.image.width, 300) << "its size stays";
        EXPECT_EQ(Sprites::PixelsDropped(*named), size == 300.0f || size == 5000.0f)
            << "drawn " << size << " wide: its own-size form or its texels hold it all; another form "
            << "paints it again";
    }
    EXPECT_FALSE(Sprites::PixelsDropped(*plain));
    // A small picture keeps its pixels: too little to be worth a repaint.
    const SpritePtr small = Sprites::Get("ui/small");
    Sprites::SetProvider([](const std::string&, float scale) {
        SpriteImage p;
        p.image = Image(static_cast<int>(40 * scale), static_cast<int>(40 * scale));
        p.pixelsPerUnit = 10 * scale;
        p.scale = scale;
        return p;
    });
    DrawList list;
    list.items = {At(small, 0, 0, 40)};
    painter.Paint(list, canvas);
    EXPECT_FALSE(Sprites::PixelsDropped(*small));
    Sprites::Clear();
    Sprites::SetProvider(nullptr);
}

// A large named picture drawn at one size only, not its own (a stage squeezed into its strip),
// lives on in its one form once that has been drawn in a few frames; the same pixels keep
// being drawn. Drawn at another size it is painted again, once, and keeps its pixels from then
// on. A picture that was drawn at several sizes (a panel that grew in) keeps its pixels.
TEST_F(PainterCache, APictureDrawnAtOneSizeOnlyIsKeptOnlyAsItsForm) {
    auto paint = [](const std::string&, float scale) { return GradientSquare(scale, 70); };
    UseNamedPicturesOnAScreenOf300(paint);
    Canvas32 &canvas = shown_, &expected = expected_;
    const SpritePtr stage = Sprites::Get("char/stage"), panel = Sprites::Get("ui/panel");
    const SpritePtr plain = Sprites::Make("plain", paint("", 1.0f));  // keeps its pixels
    Painter painter, reference;
    auto frame = [&](const SpritePtr& sprite, float size) {
        DrawList list, same;
        list.items = {At(sprite, 10, 20, size)};
        same.items = {At(plain, 10, 20, size)};
        painter.BeginFrame();
        painter.Paint(list, canvas);
        reference.BeginFrame();
        reference.Paint(same, expected);
        return canvas.pixels == expected.pixels;
    };
    for (int f = 1; f <= 5; ++f) {
        EXPECT_TRUE(frame(stage, 200)) << "frame " << f;
        EXPECT_EQ(Sprites::PixelsDropped(*stage), f >= 3) << "frame " << f;
        EXPECT_EQ(stage->picture.image.width, 300) << "its size stays";
    }
    const uint64_t dropped = stage->id;
    for (int f = 1; f <= 5; ++f) {
        EXPECT_TRUE(frame(stage, 150)) << "at another size, frame " << f;
        EXPECT_FALSE(Sprites::PixelsDropped(*stage)) << "frame " << f;
    }
    EXPECT_NE(stage->id, dropped) << "painted again";
    const uint64_t repainted = stage->id;
    EXPECT_TRUE(frame(stage, 200));
    EXPECT_EQ(stage->id, repainted) << "painted again once only";
    // Grown in through three sizes, then still.
    for (float size : {100.0f, 150.0f, 200.0f, 200.0f, 200.0f, 200.0f, 200.0f, 200.0f}) {
        EXPECT_TRUE(frame(panel, size)) << size;
        EXPECT_FALSE(Sprites::PixelsDropped(*panel)) << size;
    }
    Sprites::Clear();
    Sprites::SetProvider(nullptr);
}

// A picture with clear corners (a rounded panel): 40 x 40, opaque but for a 6-pixel square
// at each corner.
Image RoundedPanel() {
    Image img(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool corner = (x < 6 || x >= 34) && (y < 6 || y >= 34);
            img.pixels[static_cast<size_t>(y) * 40 + x] = corner ? Rgba{0, 0, 0, 0} : Rgba{200, 60, 30, 255};
        }
    return img;
}

// Such a picture hides what lies under its inside, but not under its corners or beyond it;
// painted over a backdrop, a part of the screen shows what a whole redraw shows either way.
TEST_F(PainterCache, APictureWithClearCornersHidesWhatIsUnderItsInsideOnly) {
    const ReadyImage form = MakeForm(FormSampler(RoundedPanel(), {0, 0, 40, 40}, 60, 60, 0, false));
    ASSERT_FALSE(form.opaque);
    SpriteImage picture;
    picture.image = RoundedPanel();
    const SpritePtr panel = Sprites::Make("panel", picture), dot = Solid("dot", {0, 255, 0, 255});
    DrawList list;
    DrawItem ground;
    ground.kind = DrawItem::Kind::Rect;
    ground.w = ground.h = 100;
    ground.color = {0.2f, 0.3f, 0.9f, 1};
    list.items = {ground, At(panel, 20, 20, 60), At(dot, 45, 45, 10)};
    Painter painter;
    Canvas32 whole, backdrop;
    whole.Resize(100, 100);
    backdrop.Resize(100, 100);
    painter.Paint(list, whole);
    DrawList under;
    under.items = {ground};
    painter.Paint(under, backdrop);
    const struct {
        PixelRect area;
        bool hidden;
    } cases[] = {
        {{30, 30, 20, 20}, true},   // inside
        {{26, 40, 48, 10}, true},   // the whole width of its straight sides
        {{20, 20, 8, 8}, false},    // a clear corner
        {{24, 22, 20, 4}, false},   // along the top, into a corner
        {{70, 30, 20, 20}, false},  // out past its right side
        {{0, 0, 100, 100}, false},  // the whole screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.x << "," << c.area.y << " " << c.area.w << "x" << c.area.h);
        EXPECT_EQ(form.Hides(20, 20, c.area), c.hidden);
        // A canvas of stale pixels: what the backdrop holds must show where nothing hides it.
        canvas_.pixels.assign(canvas_.pixels.size(), 0xFFFF00FFu);
        painter.Paint(list, canvas_, &c.area, 1, &backdrop);
        int wrong = 0;
        for (int y = c.area.y; y < c.area.y + c.area.h; ++y)
            for (int x = c.area.x; x < c.area.x + c.area.w; ++x) wrong += canvas_.At(x, y) != whole.At(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

// A picture with soft edges and every level of alpha, so that a form and straight drawing
// that differ anywhere show it.
SpritePtr Shaded(const std::string& name) {
    SpriteImage picture;
    picture.image = Image(23, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            picture.image.At(x, y) = {static_cast<uint8_t>(x * 11), static_cast<uint8_t>(y * 15),
                                      static_cast<uint8_t>((x * y) % 256),
                                      static_cast<uint8_t>((x * 37 + y * 23) % 256)};
    return Sprites::Make(name, picture);
}

// Jewels that shrink away and flashes that grow ask for a new upright size every frame. Drawn
// straight onto the canvas they must look exactly as their forms would (a painter that makes
// every form, fresh each frame, is the reference), and they stop making forms; items of one
// sprite at one size in the same frame (the jewels of a line going together) share one form.
TEST_F(PainterCache, ResizedSpritesDrawnStraightLookLikeTheirForms) {
    const SpritePtr gem = Shaded("gem"), flash = Shaded("flash");
    Painter painter;
    struct Step {
        int frames;
        bool line;                 // three of them at the same size
        float gemFrom, flashFrom;  // sizes of their own, so that no form of the step before serves
    };
    for (const Step& step : {Step{12, false, 40, 12}, Step{12, true, 38.75f, 33}}) {
        const uint64_t atStart = painter.FormsMade();
        uint64_t lastFrames = 0;
        for (int f = 0; f < step.frames; ++f) {
            DrawList list;
            DrawItem still = At(gem, 5, 70, 20);  // a jewel at rest: its form is kept
            DrawItem shrinking = At(gem, 10, 10, step.gemFrom - 2.5f * static_cast<float>(f));
            DrawItem growing = At(flash, 50, 20, step.flashFrom + 1.7f * static_cast<float>(f));
            growing.color = Color{1, 0.8f, 0.5f, 1 - 0.05f * static_cast<float>(f)};
            shrinking.flipX = true;
            list.items = {still, shrinking, growing};
            if (step.line) {
                for (float x : {30.0f, 60.0f}) {
                    DrawItem other = shrinking;
                    other.x = x;
                    other.y = 55;
                    list.items.push_back(other);
                }
            }
            const uint64_t before = painter.FormsMade();
            painter.BeginFrame();
            painter.Paint(list, canvas_);
            if (step.line) {
                EXPECT_LE(painter.FormsMade() - before, 1u) << "the line shares one form, frame " << f;
            }
            if (f >= step.frames - 4) lastFrames += painter.FormsMade() - before;
            Canvas32 reference;
            reference.Resize(100, 100);
            Painter fresh;
            fresh.Paint(list, reference);
            ASSERT_EQ(canvas_.pixels, reference.pixels)
                << (step.line ? "a line" : "alone") << ", frame " << f;
        }
        if (step.line) {
            EXPECT_EQ(lastFrames, 4u) << "the line's one form a frame, made and shared";
        } else {
            EXPECT_EQ(lastFrames, 0u) << "new sizes still make forms";
            EXPECT_LT(painter.FormsMade() - atStart, static_cast<uint64_t>(step.frames))
                << "only the first few new sizes make forms";
        }
    }
}

// A background grown past the canvas (a window taller than the layout) is drawn straight, and
// only its texels are kept, for as long as it is on screen: through hundreds of frames in which
// only a spinning sprite over it is redrawn (the rest comes from the backdrop) and pictures of
// other scenes are let go, it is never painted again and looks the same as a copy that keeps
// its picture. Off the screen long enough its texels go; shown again, it is painted again and
// still looks the same.
TEST_F(PainterCache, ACoveringPictureLivesInItsTexelsWhileOnScreen) {
    auto paint = [](const std::string&, float scale) { return GradientSquare(scale, 40); };
    Sprites::Clear();
    Sprites::SetProvider(paint);
    const SpritePtr cover = Sprites::Get("bg/cover");
    const SpritePtr copy = Sprites::Make("copy", paint("", 1.0f));  // unnamed: keeps its pixels
    const SpritePtr red = Solid("red", {255, 0, 0, 255});
    Painter painter, reference;
    Canvas32 expected;
    expected.Resize(100, 100);
    // 130 x 130 on a 100 x 100 canvas: more pixels than the canvas, hanging off every side.
    auto scene = [&](const SpritePtr& background, float angle) {
        DrawList list;
        list.items = {At(background, -15, -15, 130), At(red, 40, 40, 20)};
        list.items[1].angle = angle;
        return list;
    };
    auto paintBoth = [&](float angle) {
        const DrawList list = scene(cover, angle), same = scene(copy, angle);
        painter.BeginFrame();
        painter.SetOnScreen(&list);
        painter.Paint(list, canvas_);
        reference.BeginFrame();
        reference.Paint(same, expected);
        painter.SetOnScreen(nullptr);
        return canvas_.pixels == expected.pixels;
    };
    ASSERT_TRUE(paintBoth(0));
    ASSERT_TRUE(Sprites::PixelsDropped(*cover)) << "its texels hold all of it";
    EXPECT_EQ(Sprites::PictureBytesByKind()["bg"], 0u);
    EXPECT_EQ(painter.FormsMade(), 1u) << "a form for the red square only";
    const uint64_t id = cover->id;
    const PixelRect aroundRed{30, 30, 40, 40};
    for (int f = 1; f <= 400; ++f) {
        const DrawList list = scene(cover, 7.0f * static_cast<float>(f));
        painter.BeginFrame();
        painter.SetOnScreen(&list);
        painter.Paint(list, canvas_, &aroundRed, 1);  // the background is in the backdrop
        painter.SetOnScreen(nullptr);
        if (f % 100 == 0) {
            (void)Sprites::Get("bg/other");  // another scene's picture, let go at once
            (void)Sprites::ReleaseUnused();
        }
    }
    EXPECT_TRUE(paintBoth(3)) << "after 400 frames without drawing it";
    EXPECT_EQ(cover->id, id) << "it was painted again while on screen";
    // Off the screen for longer than texels are kept: they go, and it is painted again.
    for (int f = 0; f < 400; ++f) {
        DrawList list;
        list.items = {At(red, 40, 40, 20)};
        list.items[0].angle = 5.0f * static_cast<float>(f);
        painter.BeginFrame();
        painter.SetOnScreen(&list);
        painter.Paint(list, canvas_);
        painter.SetOnScreen(nullptr);
    }
    EXPECT_TRUE(paintBoth(9)) << "shown again";
    EXPECT_NE(cover->id, id);
    EXPECT_TRUE(Sprites::PixelsDropped(*cover));
    Sprites::Clear();
    Sprites::SetProvider(nullptr);
}

// Items that differ by less than the painter's rounding (a part breathing by a fraction of a
// pixel, turning by a fraction of a degree, a tint within one 8-bit step) look the same and
// leave the very same pixels; a whole pixel, degree or tint step apart they do not.
TEST_F(PainterCache, ItemsOfTheSameLookLeaveTheSamePixels) {
    SpriteImage picture;
    picture.image = Image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.image.At(x, y) = Rgba{static_cast<uint8_t>(30 * x), static_cast<uint8_t>(30 * y), 90,
                                          static_cast<uint8_t>(x == 0 ? 0 : 200 + 5 * y)};
    const SpritePtr arm = Sprites::Make("swaying-arm", picture);
    DrawItem base = At(arm, 30.3f, 40.2f, 20);
    base.angle = 10.1f;
    const struct {
        const char* what;
        float dx, dy, dw, dangle, alpha;
        bool same;
    } cases[] = {
        {"a tenth of a pixel across", 0.1f, 0, 0, 0, 1, true},
        {"a tenth of a pixel down", 0, 0.2f, 0, 0, 1, true},
        {"a fifth of a pixel wider", 0, 0, 0.2f, 0, 1, true},
        {"a third of a degree more", 0, 0, 0, 0.3f, 1, true},
        {"a tint within one step", 0, 0, 0, 0, 0.999f, true},
        {"a pixel across", 1, 0, 0, 0, 1, false},
        {"a pixel down", 0, 1, 0, 0, 1, false},
        {"a pixel wider", 0, 0, 1.2f, 0, 1, false},
        {"a degree more", 0, 0, 0, 1, 1, false},
        {"half as strong", 0, 0, 0, 0, 0.5f, false},
    };
    for (const float ratio : {1.0f, 2.25f}) {
        const int side = static_cast<int>(100 * ratio);
        auto paint = [&](const DrawItem& it) {
            DrawList list;
            list.clear = {0.2f, 0.1f, 0.3f, 1};
            list.items = {it};
            Canvas32 canvas;
            canvas.Resize(side, side);
            Painter painter;
            painter.Paint(list, canvas);
            return canvas.pixels;
        };
        const std::vector<uint32_t> before = paint(base);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << ratio << " pixels a unit");
            DrawItem moved = base;
            moved.x += c.dx;
            moved.y += c.dy;
            moved.w += c.dw;
            moved.angle += c.dangle;
            moved.color.a = c.alpha;
            const bool sameLook =
                Painter::CanvasLook(base, ratio, ratio) == Painter::CanvasLook(moved, ratio, ratio);
            if (ratio == 1.0f) {
                EXPECT_EQ(sameLook, c.same);
            }
            if (sameLook) {
                EXPECT_EQ(paint(moved), before);
            }
        }
    }
}

// Forms made ahead for a list are the ones its paint draws: the paint that follows makes none
// and gives the pixels a painter without them gives; a picture too large for a form gets none.
TEST_F(PainterCache, FormsMadeAheadAreTheOnesThePaintDraws) {
    const SpritePtr red = Solid("red", {255, 0, 0, 255}), green = Solid("green", {0, 255, 0, 200});
    SpriteImage big = GradientSquare(1, 9);
    const SpritePtr cover = Sprites::Make("cover", big);
    DrawList list;
    DrawItem backdrop = At(cover, 0, 0, 100);
    backdrop.w = 400;  // wider than the canvas: drawn straight, no form
    list.items = {backdrop, At(red, 10, 10, 20), At(green, 20, 20, 33), At(red, 60, 60, 7)};
    list.items[1].angle = 30;

    // A canvas of two pixels to the screen's unit, as on a high-density display.
    Canvas32 canvas, expected;
    canvas.Resize(200, 200);
    expected.Resize(200, 200);
    Painter ahead;
    EXPECT_EQ(ahead.PrepareForms(list, canvas.width, canvas.height), 3u);
    EXPECT_EQ(ahead.PrepareForms(list, canvas.width, canvas.height), 0u) << "made once";
    ahead.Paint(list, canvas);
    EXPECT_EQ(ahead.FormsMade(), 3u) << "the paint made no form of its own";

    Painter plain;
    plain.Paint(list, expected);
    EXPECT_EQ(plain.FormsMade(), 3u);
    EXPECT_EQ(canvas.pixels, expected.pixels);
}

TEST(PainterCacheLimit, GrowsWithTheScreenFromAFloor) {
    EXPECT_EQ(Painter::CacheLimitFor(0), Painter::kMinCachedPixels);
    EXPECT_EQ(Painter::CacheLimitFor(1080 * 2340), 1080u * 2340u * Painter::kScreensCached);
    EXPECT_LT(Painter::CacheLimitFor(480 * 800), Painter::kDefaultCachedPixels / 8);
}

// A panel's text (the star instruction: 360 x 120 units at size 22 on a 480 x 800 layout) stays
// inside its box on every screen shape: the font follows the screen's height, the box its
// width, so tall phones used to push the line out of the panel.
TEST(PainterText, PanelTextStaysInsideItsBoxOnEveryScreen) {
    const int savedW = Screen::width, savedH = Screen::height;
    Screen::width = 480;
    Screen::height = 800;
    std::unique_ptr<Backend> backend = MakeSdlBackend(true, 480, 800, "test");  // fonts ready
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.text = "Bring the star down to the bottom of its column!";
    text.textPixels = 22;
    text.x = 60;
    text.y = 300;
    text.w = 360;
    text.h = 120;
    DrawList list;
    list.items = {text};
    const std::pair<int, int> screens[] = {{480, 800}, {1080, 2340}, {720, 1600},
                                           {320, 480}, {1080, 1920}, {600, 1280}};
    for (auto [w, h] : screens) {
        Painter painter;
        Canvas32 canvas;
        canvas.Resize(w, h);
        painter.Paint(list, canvas);
        const float sx = w / 480.0f, sy = h / 800.0f;
        const int left = static_cast<int>(60 * sx) - 1, right = static_cast<int>(420 * sx) + 1;
        const int top = static_cast<int>(300 * sy) - 1, bottom = static_cast<int>(420 * sy) + 1;
        int lit = 0, outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (canvas.At(x, y) == 0) continue;
                ++lit;
                if (x < left || x > right || y < top || y > bottom) ++outside;
            }
        EXPECT_GT(lit, 100) << w << "x" << h << ": the text is drawn";
        EXPECT_EQ(outside, 0) << w << "x" << h;
    }
    Screen::width = savedW;
    Screen::height = savedH;
}

// A world text (a score pop-up) has no box, only a point and an anchor. Its redrawn area is
// worked out without the font; whatever the anchor, the number of lines and the length, every
// pixel the painter lights must lie inside that area, or a moving text leaves a trail behind.
TEST(PainterText, WorldTextStaysInsideTheAreaRedrawnForIt) {
    const int savedW = Screen::width, savedH = Screen::height;
    Screen::width = 600;
    Screen::height = 600;
    std::unique_ptr<Backend> backend = MakeSdlBackend(true, 600, 600, "test");  // fonts ready
    for (const std::string text : {"10", "WWWW", "+5s", "Wm\nMW\nwwww", "1"}) {
        for (int align = 0; align < 9; ++align) {
            DrawItem it;
            it.kind = DrawItem::Kind::Text;
            it.text = text;
            it.textPixels = 40;
            it.align = align;
            it.x = 300.4f;
            it.y = 297.7f;
            DrawList list;
            list.items = {it};
            Painter painter;
            Canvas32 canvas;
            canvas.Resize(600, 600);
            painter.Paint(list, canvas);
            const PixelRect r = ItemBounds(it, 600, 600);
            int lit = 0, outside = 0;
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 600; ++x) {
                    if (canvas.At(x, y) == 0) continue;
                    ++lit;
                    if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) ++outside;
                }
            EXPECT_GT(lit, 20) << text << " anchor " << align;
            EXPECT_EQ(outside, 0) << text << " anchor " << align;
            EXPECT_LT(r.Area(), 9 * 40 * 40 * static_cast<long long>(text.size() + 1))
                << text << " anchor " << align << ": far more than the text is redrawn";
        }
    }
    Screen::width = savedW;
    Screen::height = savedH;
}

}  // namespace
