#pragma once
// The tall-screen check the scene controllers run when they are made.
namespace engine {
// Screen height / width rounded to two places; 2.0 and above is a tall screen.
[[nodiscard]] float ScreenRatio(int width, int height);
// Logs the screen's ratio and whether it counts as tall. Our cameras always follow the window's
// own aspect, so a tall screen is only reported.
void FitTallScreen();
}  // namespace engine
