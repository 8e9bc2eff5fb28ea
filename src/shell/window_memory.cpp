/*
 * Carries the window's size and fullscreen choice through the settings store. WindowMemory polls
 * the size, and once it has held still for kSettleSeconds, Flush stores it if it is usable and
 * differs from the stored one. The fullscreen choice is stored apart from that, at the moment of
 * the switch.
 */
#include "shell/window_memory.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen_fit.h"
#include "progress/setting_keys.h"

namespace shell {

namespace {
constexpr double kSettleSeconds = 1.0;

bool Usable(int w, int h) {
    return w >= engine::kMinWindowSide && h >= engine::kMinWindowSide && w <= engine::kMaxWindowSide &&
           h <= engine::kMaxWindowSide;
}
}  // namespace

// The arguments come in holding the fallback size and are replaced only as a pair. Two stored
// zeros mean that nothing was saved, so they pass without a log line.
void StoredWindowSize(int& width, int& height) {
    const int w = Read(SETTING_WINDOW_WIDTH), h = Read(SETTING_WINDOW_HEIGHT);
    if (w == 0 && h == 0) return;
    if (!Usable(w, h)) {
        engine::Log::Write("Window: the stored size " + std::to_string(w) + "x" + std::to_string(h) +
                           " is not usable; opening at " + std::to_string(width) + "x" +
                           std::to_string(height));
        return;
    }
    width = w;
    height = h;
}

void RestoreFullscreen(engine::Backend& backend) {
    if (Read(SETTING_FULLSCREEN) == 1) backend.SetFullscreen(true);
}

void ToggleFullscreen(engine::Backend& backend) {
    const bool on = !backend.Fullscreen();
    // The choice is stored only when the backend reports success, so a refused switch is not
    // remembered.
    if (backend.SetFullscreen(on)) Write(SETTING_FULLSCREEN, on ? 1 : 0);
}

void WindowKeys::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (!Input::GetKeyDown(KeyCode::F11) && !Input::GetKeyDownWithAlt(KeyCode::Enter)) return;
    if (engine::Backend* b = engine::TheEngine().backend()) ToggleFullscreen(*b);
}

WindowMemory::WindowMemory(engine::Backend& backend) : backend_(backend) {
    storedW_ = Read(SETTING_WINDOW_WIDTH);
    storedH_ = Read(SETTING_WINDOW_HEIGHT);
}

void WindowMemory::Update(double now) {
    int w = 0, h = 0;
    backend_.WindowedSize(w, h);
    // Each change restarts the wait: sizes that change at 5.0 and 5.4 seconds are flushed by the
    // first Update from 6.4 on.
    if (w != seenW_ || h != seenH_) {
        seenW_ = w;
        seenH_ = h;
        seenSince_ = now;
        return;
    }
    if (now - seenSince_ >= kSettleSeconds) Flush();
}

// A direct call skips the wait and takes the size last seen by Update. The stored copies keep
// later Updates from writing the same size again.
void WindowMemory::Flush() {
    if (!Usable(seenW_, seenH_) || (seenW_ == storedW_ && seenH_ == storedH_)) return;
    Write(SETTING_WINDOW_WIDTH, seenW_);
    Write(SETTING_WINDOW_HEIGHT, seenH_);
    storedW_ = seenW_;
    storedH_ = seenH_;
}

}  // namespace shell
