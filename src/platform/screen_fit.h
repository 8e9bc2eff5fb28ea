#pragma once
// How the portrait layout fits the window: one place works out the scale and the viewport
// that the cameras, the canvases, the input and the dumps all use, so what is drawn and what
// a press hits always agree. The layout is made for a 480 x 800 screen; any window shows all
// of it, as large as it fits, centred. What lies outside the viewport (the bars of a wide or
// tall window) shows the scenes' backgrounds, which reach past the layout on every side.
namespace engine {

inline constexpr float kDesignWidth = 480.0f;
inline constexpr float kDesignHeight = 800.0f;
// The window sizes the game accepts (from the command line, the settings store or a script).
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 8192;
// Width over height of the view a camera keeps whole on very tall screens (18 : 37).
inline constexpr float kTallScreenAspect = 0.4864865f;

// The fit of the layout in one window size. Pixels have the origin at the bottom left.
struct ScreenFit {
    int width = 0, height = 0;         // the window
    float scale = 1;                   // window pixels per layout unit
    float x = 0, y = 0, w = 0, h = 0;  // the viewport: where the 480 x 800 layout lies
};

// The fit of the 480 x 800 layout (or a `designW` x `designH` one) in a w x h window.
[[nodiscard]] ScreenFit FitScreen(int w, int h, float designW = kDesignWidth, float designH = kDesignHeight);
// The fit for the window as it is now.
[[nodiscard]] ScreenFit CurrentScreenFit();

// Screen height / width rounded to two places (ties to even); 2.0 and above is a tall screen.
[[nodiscard]] float ScreenRatio(int width, int height);
[[nodiscard]] bool IsTallScreen(int width, int height);

// The tall-screen fix, run by each scene's controller when it is made: logs the screen's
// ratio and, on a tall screen, has the main camera keep an 18 : 37 view whole (a taller view
// than 3 : 5, so the scenery above and below the layout fills the screen). The camera follows
// later resizes by itself: the fix holds whenever the window is tall.
void FitTallScreen();

}  // namespace engine
