#pragma once
namespace engine {
class Engine;
// Sends this frame's press and release to the UI button and the collider under the pointer.
void DispatchPointerEvents(Engine& engine);
}  // namespace engine
