/*
 * Default backend behaviour: a resize becomes an input event, and the windowed size is the
 * screen's.
 */
#include "platform/backend.h"

#include "platform/input.h"

namespace engine {

std::vector<std::string> AudioOut::TakePlayed() {
    std::vector<std::string> out;
    // The swap leaves played_ empty for later clips.
    out.swap(played_);
    return out;
}

void Backend::Resize(int width, int height) {
    Input::Push({InputEvent::Type::Resize, {static_cast<float>(width), static_cast<float>(height)}});
}

void Backend::WindowedSize(int& width, int& height) const {
    width = Screen::width;
    height = Screen::height;
}

}  // namespace engine
