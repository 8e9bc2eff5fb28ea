#pragma once
// The game in a browser page: drawing into a <canvas>, touch, mouse and keys from the page,
// sound through Web Audio, and a loop that the browser drives once per animation frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace engine {

class Engine;

// The most canvas pixels per CSS pixel. Phones report 2.5 to 3.5; above 2 the software
// compositor's cost grows with the square of the ratio for a picture few eyes can tell apart.
inline constexpr double kMaxPixelRatio = 2.0;

// The backend for the page's canvas `selector` (e.g. "#game").
std::unique_ptr<Backend> MakeWebBackend(const std::string& selector);

// Hands the frame over to the browser: from now on every animation frame steps the game in
// the same fixed 1/60 s steps as the desktop and draws once. Returns at once; the page keeps
// running. A hidden tab runs nothing.
void RunBrowserLoop(Engine& engine, Backend& backend);

// The page's state, for the loop: hidden, just shown again, and the milliseconds the last
// drawn frame's pixels took to reach the canvas (then cleared).
bool PageHidden(Backend& backend);
bool TakePageResumed(Backend& backend);
float TakeUploadMs(Backend& backend);

// Milliseconds spent per drawn frame, for the page's figures: the game's own work (steps and
// compositing) and the copy of the changed pixels onto the canvas.
struct WebFrameCosts {
    std::vector<float> work, upload;
};
WebFrameCosts& FrameCosts();

}  // namespace engine
