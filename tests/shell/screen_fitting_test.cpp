// Fitting the layout to screens: the tall-screen camera fix and the two scaling components.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/screen_fit.h"
#include "shell/screen_fitting.h"

using namespace engine;

namespace {

class Fitting : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        TheEngine().RegisterScene("S", [](Scene& s) { s.CreateRoot("Main Camera")->AddComponent<Camera>(); });
        TheEngine().LoadSceneNow("S");
    }
    // The screen size is static and outlives the test, so it goes back to 480 by 800 for whatever
    // runs next.
    void TearDown() override {
        Screen::width = 480;
        Screen::height = 800;
        ResetEngine();
    }
};

TEST_F(Fitting, TallScreensGetThe18By37Projection) {
    // Height over width decides, taken to two decimals: 2159 / 1080 is 1.9991 and counts as 2.00,
    // so it is fitted, while 2140 / 1080 gives 1.98 and is left alone.
    struct Case {
        int w, h;
        bool fitted;
    } cases[] = {
        {1080, 2160, true}, {1080, 2159, true}, {1080, 2140, false}, {480, 800, false}, {1080, 2400, true}};
    for (auto c : cases) {
        // The camera is shared by all the cases, so without this the aspect fixed for 1080x2159
        // would still be there when 1080x2140 expects its own.
        Camera::main()->ResetAspect();
        Screen::width = c.w;
        Screen::height = c.h;
        (void)Log::TakeRecent();
        FitTallScreen();
        if (c.fitted) {
            // 18 / 37 is 0.4864865, slightly narrower than the 0.5 that 1080x2160 would have by
            // itself.
            EXPECT_FLOAT_EQ(Camera::main()->aspect(), 0.4864865f) << c.w << "x" << c.h;
            EXPECT_EQ(Log::TakeRecent().back(), "Xtra Large screen ");
        } else {
            EXPECT_FLOAT_EQ(Camera::main()->aspect(), static_cast<float>(c.w) / c.h) << c.w << "x" << c.h;
            EXPECT_EQ(Log::TakeRecent().back(), "Normal screen ");
        }
    }
    EXPECT_FLOAT_EQ(ScreenRatio(1080, 2140), 1.98f);
}

TEST_F(Fitting, ScalingComponentsFollowTheScreenWidthAgainstThreeToFive) {
    // The factor is the screen's width over height divided by 3 / 5. For 720x1280 that is 0.5625 /
    // 0.6 = 0.9375, and for 1200x1600 it is 0.75 / 0.6 = 1.25, which MultiResolution applies and
    // Resolution caps at 1.
    struct Case {
        int w, h;
        float multiX, resolution;  // expected x factors
    } cases[] = {{480, 800, 1.0f, 1.0f}, {720, 1280, 0.9375f, 0.9375f}, {1200, 1600, 1.25f, 1.0f}};
    for (auto c : cases) {
        Screen::width = c.w;
        Screen::height = c.h;
        GameObject* a = TheEngine().scene().CreateRoot("A");
        // Three different numbers, so each axis shows which factor it was given.
        a->localScale = {2, 3, 5};
        a->AddComponent<MultiResolution>();
        GameObject* b = TheEngine().scene().CreateRoot("B");
        b->localScale = {2, 3, 5};
        b->AddComponent<Resolution>();
        TheEngine().Frame(1.0f / 60);
        EXPECT_FLOAT_EQ(a->localScale.x, 2 * c.multiX) << c.w;
        EXPECT_FLOAT_EQ(a->localScale.y, 3);
        EXPECT_FLOAT_EQ(a->localScale.z, 1) << "depth is always forced to 1";
        EXPECT_FLOAT_EQ(b->localScale.x, 2 * c.resolution) << c.w;
        EXPECT_FLOAT_EQ(b->localScale.y, 3 * c.resolution);
        // Resolution forces the depth to 1 only when it shrinks the object; otherwise the 5 stays.
        EXPECT_FLOAT_EQ(b->localScale.z, c.resolution < 1 ? 1 : 5);
        // The objects are removed and a frame is run before the next case creates its own A and B.
        Destroy(a);
        Destroy(b);
        TheEngine().Frame(1.0f / 60);
    }
}

TEST_F(Fitting, AResizedWindowIsFollowed) {
    GameObject* a = TheEngine().scene().CreateRoot("A");
    a->AddComponent<MultiResolution>();
    TheEngine().Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(a->localScale.x, 1);
    // The object is not created again, so the new factor can only come from the component looking
    // at the screen size after its first frame.
    Input::Push({InputEvent::Type::Resize, {720, 1280}});
    TheEngine().Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(a->localScale.x, 0.9375f);
}

}  // namespace
