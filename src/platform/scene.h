#pragma once
// A scene: the root objects of the scene graph and the templates it owns. Templates are
// whole objects kept outside the graph, so they are never updated or drawn; Instantiate
// copies them into the graph.
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }

    // A new root object of this scene.
    GameObject* CreateRoot(const std::string& objectName);
    void AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // Finds an object by path from the roots ("Canvas/PauseUI").
    [[nodiscard]] GameObject* Find(const std::string& path) const;

    // A template object, owned by the scene and kept out of the graph.
    GameObject* CreateTemplate(const std::string& objectName);

  private:
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
};

}  // namespace engine
