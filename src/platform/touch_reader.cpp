/*
 * Turns touches into pointer and wheel events pushed to `Input`. The first finger drives the
 * pointer, a second is tracked just for scrolling, and further fingers are ignored while both are
 * held.
 */
#include "platform/touch_reader.h"

namespace engine {

void TouchReader::PushPointer(InputEvent::Type type, Vector2 at) {
    // Flips y to count from the bottom: 100 on a screen 720 high becomes 620.
    Input::Push({type, {at.x, static_cast<float>(Screen::height) - at.y}});
}

float TouchReader::PairY() const {
    return (playing_->at.y + second_->at.y) / 2;
}

void TouchReader::Down(int64_t finger, Vector2 at) {
    if (!playing_) {
        playing_ = Finger{finger, at};
        PushPointer(InputEvent::Type::PointerDown, at);
    } else if (!second_ && finger != playing_->id) {
        second_ = Finger{finger, at};
    }
}

void TouchReader::Move(int64_t finger, Vector2 at) {
    const bool pair = playing_ && second_;
    // Taken before the finger's position is overwritten. One finger moving 80 pixels down shifts
    // the midpoint by 40, which is one wheel line.
    const float before = pair ? PairY() : 0;
    if (playing_ && finger == playing_->id) {
        playing_->at = at;
        PushPointer(InputEvent::Type::PointerMove, at);
    } else if (second_ && finger == second_->id) {
        second_->at = at;
    } else {
        return;
    }
    // Fingers moving down the screen pull the content down, like the wheel turned up.
    if (pair)
        if (const float lines = (PairY() - before) / kPixelsPerLine; lines != 0)
            Input::Push({InputEvent::Type::Wheel, {}, lines});
}

void TouchReader::Up(int64_t finger, Vector2 at) {
    if (playing_ && finger == playing_->id) {
        PushPointer(InputEvent::Type::PointerUp, at);
        // A second finger still held is not promoted; the next `Down` starts the new press.
        playing_.reset();
    } else if (second_ && finger == second_->id) {
        second_.reset();
    }
}

void TouchReader::Cancel() {
    if (playing_) PushPointer(InputEvent::Type::PointerUp, playing_->at);
    playing_.reset();
    second_.reset();
}

}  // namespace engine
