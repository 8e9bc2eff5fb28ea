#pragma once
// Helpers that make user-interface objects the way the scenes need them.
#include <functional>
#include <string>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace scenes {

// A canvas root in the 480 x 800 reference resolution.
engine::GameObject* MakeCanvas(engine::Scene& s, const std::string& name, int sortingOrder);
// A widget at `pos` (centre, canvas units from the parent's centre) of the given size.
engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                             engine::Vector2 size);
engine::UIImage* MakeImage(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                           engine::Vector2 pos, engine::Vector2 size);
engine::UIText* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text,
                         engine::Vector2 pos, engine::Vector2 size, int fontSize);
// A button named after the operation it calls, with a picture and a caption.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vector2 pos, engine::Vector2 size, std::function<void()> onClick,
                           const std::string& sprite = "ui/button");
// A 480 x 800 background picture grown evenly to cover the whole window, bars included.
engine::UIImage* MakeBackground(engine::GameObject* canvas, const std::string& name,
                                const std::string& sprite);
// A full-screen dimmer that takes every touch, for modal panels.
engine::GameObject* MakeModal(engine::GameObject* canvas, const std::string& name);

// The panel that tells the player a level could not be opened, shown by the play scene.
void BuildLevelErrorPanel(engine::Scene& s);

}  // namespace scenes
