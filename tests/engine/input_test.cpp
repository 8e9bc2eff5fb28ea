// How the queued pointer events of a frame become pressed / held / released: every press,
// however short, reads as down on its own frame, then held for at least one frame, then up.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/gamepad.h"
#include "platform/input.h"
#include "platform/renderers.h"
#include "platform/touch_reader.h"
#include "platform/ui.h"

using namespace engine;
using Type = InputEvent::Type;

namespace {

// One frame as the game reads it: D down, H held, U up, - nothing; with the pointer's x.
struct Read {
    char state;
    float x;
};

Read ReadFrame() {
    Input::BeginFrame();
    const bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0),
               up = Input::GetMouseButtonUp(0);
    char c = '-';
    if (down && held) c = 'D';
    if (!down && held) c = 'H';
    if (up && !held) c = 'U';
    if ((down && !held) || (up && held)) c = '?';
    return {c, Input::mousePosition().x};
}

InputEvent At(Type t, float x) {
    return {t, {x, 100}};
}

struct Case {
    const char* name;
    // Events pushed before each frame, frame by frame.
    std::vector<std::vector<InputEvent>> pushed;
    std::string reads;             // the state of each frame
    std::vector<float> positions;  // the pointer's x on each frame
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Folding : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_P(Folding, EveryPressReadsDownThenHeldThenUp) {
    const Case& c = GetParam();
    std::string reads;
    std::vector<float> xs;
    for (size_t f = 0; f < c.reads.size(); ++f) {
        if (f < c.pushed.size())
            for (const InputEvent& e : c.pushed[f]) Input::Push(e);
        const Read r = ReadFrame();
        reads += r.state;
        xs.push_back(r.x);
    }
    EXPECT_EQ(reads, c.reads);
    for (size_t f = 0; f < c.positions.size(); ++f) EXPECT_FLOAT_EQ(xs[f], c.positions[f]) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(
    Taps, Folding,
    ::testing::Values(
        // A touchpad tap-to-click: press and release a millisecond apart, in one frame.
        Case{"press_and_release_in_one_frame",
             {{At(Type::PointerDown, 10), At(Type::PointerUp, 10)}},
             "DHU-",
             {10, 10, 10, 10}},
        // The release came with the next frame: the button still reads held once.
        Case{"release_on_the_next_frame",
             {{At(Type::PointerDown, 10)}, {At(Type::PointerUp, 10)}},
             "DHU-",
             {10, 10, 10}},
        // A held button is released on the frame its release arrives.
        Case{"long_press", {{At(Type::PointerDown, 10)}, {}, {}, {At(Type::PointerUp, 10)}}, "DHHU-", {}},
        // A swipe inside one frame: the press frame reads where the press was, the held frame
        // where the finger went.
        Case{"swipe_in_one_frame",
             {{At(Type::PointerDown, 10), At(Type::PointerMove, 20), At(Type::PointerMove, 30),
               At(Type::PointerUp, 30)}},
             "DHU-",
             {10, 30, 30}},
        // Two quick taps in one frame are two taps, one after the other.
        Case{"two_taps_in_one_frame",
             {{At(Type::PointerDown, 10), At(Type::PointerUp, 10), At(Type::PointerDown, 20),
               At(Type::PointerUp, 20)}},
             "DHUDHU-",
             {10, 10, 10, 20, 20, 20}},
        // The window lost focus mid-press (Alt+Tab with the button down): the press ends
        // there, and the release that comes later for it is not a second one.
        Case{"focus_lost_mid_press",
             {{At(Type::PointerDown, 10)}, {}, {{Type::FocusLost, {}}}, {At(Type::PointerUp, 10)}},
             "DHU--",
             {}},
        // Focus lost on the very frame of the press: the press still reads held once.
        Case{"focus_lost_on_the_press_frame",
             {{At(Type::PointerDown, 10), {Type::FocusLost, {}}}},
             "DHU-",
             {}},
        // A finger on a touch screen: the backend sends the focus loss and the finger's
        // release together.
        Case{"focus_lost_with_the_finger_released",
             {{At(Type::PointerDown, 10)}, {}, {{Type::FocusLost, {}}, At(Type::PointerUp, 10)}},
             "DHU-",
             {}},
        // Moves while the button is up, then a tap.
        Case{"hover_then_tap",
             {{At(Type::PointerMove, 5), At(Type::PointerMove, 7), At(Type::PointerDown, 10),
               At(Type::PointerUp, 10)}},
             "DHU",
             {10, 10, 10}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(TapFolding, KeysAndWheelBehindAHeldBackReleaseArriveInOrder) {
    Input::Reset();
    Input::Push(At(Type::PointerDown, 10));
    Input::Push(At(Type::PointerUp, 10));
    Input::Push({Type::KeyDown, {}});
    EXPECT_EQ(ReadFrame().state, 'D');
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(ReadFrame().state, 'H');
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the key came after the release";
    EXPECT_EQ(ReadFrame().state, 'U');
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(ReadFrame().state, '-');
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Input::Reset();
}

// A scene with one 100 x 50 button in the middle of a 480 x 800 screen, counting its clicks.
class ButtonScene : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        Input::Reset();
        TheEngine().RegisterScene("A", [](Scene&) {});
        TheEngine().LoadSceneNow("A");
        Screen::width = 480;
        Screen::height = 800;
        TheEngine().scene().CreateRoot("Main Camera")->AddComponent<Camera>();
        GameObject* canvas = TheEngine().scene().CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* b = canvas->CreateChild("Go");
        b->AddComponent<RectTransform>()->sizeDelta = {100, 50};
        b->AddComponent<UIImage>();
        b->AddComponent<Button>()->onClick = [this] { ++clicks; };
    }
    void TearDown() override {
        ResetEngine();
        Input::Reset();
    }
    int clicks = 0;
};

// A UI button clicks exactly once for a tap however short, and not for a tap elsewhere.
TEST_F(ButtonScene, ClicksOnceForATapInsideOneFrame) {
    auto tapInOneFrame = [](Vector2 p) {
        Input::Push({Type::PointerDown, p});
        Input::Push({Type::PointerUp, p});
        for (int i = 0; i < 4; ++i) TheEngine().Frame(1.0f / 60);
    };
    tapInOneFrame({240, 400});
    EXPECT_EQ(clicks, 1);
    tapInOneFrame({10, 10});
    EXPECT_EQ(clicks, 1);
    tapInOneFrame({240, 400});
    EXPECT_EQ(clicks, 2);
}

// A press on a button that ends because the window lost focus lets the button go without
// clicking it; the next tap clicks as usual.
TEST_F(ButtonScene, PressedWhenFocusGoesIsReleasedWithoutAClick) {
    const Vector2 centre{240, 400};
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) TheEngine().Frame(1.0f / 60);
    };
    Input::Push({Type::PointerDown, centre});
    frames(3);
    Input::Push({Type::FocusLost, {}});
    frames(2);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "nothing stays pressed once focus is gone";
    Input::Push({Type::FocusGained, {}});
    Input::Push({Type::PointerUp, centre});
    frames(3);
    EXPECT_EQ(clicks, 0);
    Input::Push({Type::PointerDown, centre});
    Input::Push({Type::PointerUp, centre});
    frames(4);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

// Keys: every name the script knows reads back as its own key, for one frame only; Alt+Enter
// is a different press from Enter (it switches full screen, it must not press a button).
TEST(Keys, EachNamedKeyReadsAsItselfForOneFrame) {
    for (int k = 0; k < kKeyCodes; ++k) {
        const auto key = static_cast<KeyCode>(k);
        SCOPED_TRACE(KeyName(key));
        ASSERT_EQ(KeyFromName(KeyName(key)), key);
        Input::Reset();
        InputEvent e{Type::KeyDown, {}};
        e.key = key;
        Input::Push(e);
        Input::BeginFrame();
        for (int other = 0; other < kKeyCodes; ++other)
            EXPECT_EQ(Input::GetKeyDown(static_cast<KeyCode>(other)), other == k)
                << KeyName(static_cast<KeyCode>(other));
        EXPECT_FALSE(Input::GetKeyDownWithAlt(key));
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetKeyDown(key));
    }
    EXPECT_EQ(KeyFromName("back"), KeyCode::Escape);
    EXPECT_FALSE(KeyFromName("q").has_value());
    EXPECT_FALSE(KeyFromName("").has_value());
    Input::Reset();
}

TEST(Keys, AltEnterIsNotEnterAndShiftTabIsStillTab) {
    Input::Reset();
    InputEvent altEnter{Type::KeyDown, {}};
    altEnter.key = KeyCode::Enter;
    altEnter.alt = true;
    InputEvent shiftTab{Type::KeyDown, {}};
    shiftTab.key = KeyCode::Tab;
    shiftTab.shift = true;
    Input::Push(altEnter);
    Input::Push(shiftTab);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Enter));
    EXPECT_TRUE(Input::GetKeyDownWithAlt(KeyCode::Enter));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Tab));
    EXPECT_TRUE(Input::GetKeyDownWithShift(KeyCode::Tab));
    Input::UseKey(KeyCode::Tab);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Tab)) << "a used key is not read again this frame";
    EXPECT_FALSE(Input::GetKeyDownWithShift(KeyCode::Tab));
    Input::Reset();
}

// The keyboard cursor shows from a key press until the mouse or a finger presses; the back
// key alone (a phone's) does not count as keyboard play.
TEST(Keys, KeysAreInUseFromAKeyUntilThePointerPresses) {
    Input::Reset();
    Input::Push({Type::KeyDown, {}});
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeysInUse()) << "the back key";
    InputEvent left{Type::KeyDown, {}};
    left.key = KeyCode::Left;
    Input::Push(left);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeysInUse());
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeysInUse()) << "still in use on a quiet frame";
    Input::Push(At(Type::PointerDown, 10));
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeysInUse());
    Input::Reset();
}

// What keeps the window lively is the player's doing: presses, releases, drags, keys and the
// wheel; the window's own events and the mouse passing over it without a button are not.
TEST(PlayerInput, PressesDragsKeysAndTheWheelAreThePlayersWindowEventsAndHoveringAreNot) {
    struct Case {
        const char* name;
        std::vector<InputEvent> before;  // read in the frame before
        std::vector<InputEvent> now;
        bool player;
    };
    InputEvent key{Type::KeyDown, {}};
    key.key = KeyCode::Space;
    InputEvent wheel{Type::Wheel, {}};
    wheel.wheel = 1;
    const Case cases[] = {
        {"nothing", {}, {}, false},
        {"a press", {}, {At(Type::PointerDown, 5)}, true},
        {"a release after a held frame", {At(Type::PointerDown, 5)}, {At(Type::PointerUp, 5)}, true},
        {"a drag", {At(Type::PointerDown, 5)}, {At(Type::PointerMove, 9)}, true},
        {"the mouse passing over", {}, {At(Type::PointerMove, 9)}, false},
        {"a key", {}, {key}, true},
        {"the wheel", {}, {wheel}, true},
        {"focus lost and found", {}, {{Type::FocusLost, {}}, {Type::FocusGained, {}}}, false},
        {"a new size", {}, {{Type::Resize, {480, 800}}}, false},
    };
    for (const Case& c : cases) {
        Input::Reset();
        for (const InputEvent& e : c.before) Input::Push(e);
        Input::BeginFrame();
        if (!c.before.empty()) Input::BeginFrame();  // the press reads held for a frame
        for (const InputEvent& e : c.now) Input::Push(e);
        Input::BeginFrame();
        EXPECT_EQ(Input::PlayerInputThisFrame(), c.player) << c.name;
        EXPECT_EQ(Input::AnyEventThisFrame(), !c.now.empty()) << c.name;
    }
    Input::Reset();
}

// Fingers: the first finger down is the pointer until it lifts; a second finger meanwhile
// presses nothing, and two fingers moving together turn the wheel.
TEST(Fingers, OneFingerPlaysASecondIsIgnoredAndTwoTogetherScroll) {
    Input::Reset();
    TouchReader touch;
    const float h = static_cast<float>(Screen::height);
    touch.Down(7, {10, 100});
    EXPECT_EQ(ReadFrame().state, 'D');
    EXPECT_FLOAT_EQ(Input::mousePosition().y, h - 100) << "screen rows count from the top";
    touch.Down(8, {200, 100});  // a second finger
    touch.Move(8, {220, 100});
    EXPECT_EQ(ReadFrame().state, 'H');
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10) << "the second finger moves nothing";
    touch.Move(7, {30, 100});
    EXPECT_EQ(ReadFrame().state, 'H');
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 30);
    // Both fingers 80 pixels down the screen: the pair's middle moves 80, two lines.
    touch.Move(7, {30, 180});
    touch.Move(8, {220, 180});
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 80 / TouchReader::kPixelsPerLine);
    touch.Up(8, {220, 180});
    EXPECT_EQ(ReadFrame().state, 'H') << "lifting the second finger releases nothing";
    touch.Up(7, {30, 180});
    EXPECT_EQ(ReadFrame().state, 'U');
    // A finger that comes down after the first lifted plays in its turn.
    touch.Down(9, {50, 50});
    EXPECT_EQ(ReadFrame().state, 'D');
    touch.Cancel();
    ReadFrame();
    EXPECT_EQ(ReadFrame().state, 'U') << "a cancelled touch lifts the playing finger";
    touch.Move(9, {60, 60});
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 50) << "nothing follows a finger after a cancel";
    Input::Reset();
}

// A gamepad plays through the keys.
TEST(Gamepad, ButtonsAreKeysAndTheStickPressesOncePerTilt) {
    const std::pair<const char*, KeyCode> table[] = {
        {"up", KeyCode::Up},   {"down", KeyCode::Down}, {"left", KeyCode::Left}, {"right", KeyCode::Right},
        {"a", KeyCode::Enter}, {"b", KeyCode::Escape},  {"start", KeyCode::P},
    };
    for (const auto& [name, key] : table) {
        SCOPED_TRACE(name);
        Input::Reset();
        const std::optional<PadButton> b = PadButtonFromName(name);
        ASSERT_TRUE(b.has_value());
        PushPad(*b);
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyDown(key));
        EXPECT_EQ(Input::KeysInUse(), key != KeyCode::Escape) << "a pad press shows the cursor";
    }
    EXPECT_FALSE(PadButtonFromName("x").has_value());

    Input::Reset();
    StickReader stick;
    const auto arrows = [] {
        Input::BeginFrame();
        std::string s;
        for (auto [k, c] :
             {std::pair{KeyCode::Left, 'L'}, {KeyCode::Right, 'R'}, {KeyCode::Up, 'U'}, {KeyCode::Down, 'D'}})
            if (Input::GetKeyDown(k)) s += c;
        return s;
    };
    stick.Axis(0, 0.2f);
    EXPECT_EQ(arrows(), "") << "a small tilt is no press";
    stick.Axis(0, 0.7f);
    stick.Axis(0, 0.9f);
    stick.Axis(0, 0.4f);
    EXPECT_EQ(arrows(), "R") << "one press for one tilt, held or wobbling";
    stick.Axis(0, 0.1f);
    stick.Axis(0, 0.8f);
    EXPECT_EQ(arrows(), "R") << "again after the stick came back";
    stick.Axis(0, -0.9f);
    EXPECT_EQ(arrows(), "L") << "a swing to the other side";
    stick.Axis(1, -0.8f);
    stick.Axis(1, 0.0f);
    stick.Axis(1, 0.8f);
    EXPECT_EQ(arrows(), "UD") << "the stick up is up (pads count down as positive)";
    stick.Axis(2, 1.0f);
    EXPECT_EQ(arrows(), "") << "other axes are not read";
    Input::Reset();
}
