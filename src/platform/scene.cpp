/*
 * Roots enter the graph through AdoptRoot, which ties their whole subtree to this scene, while
 * templates are only stored; callers get plain pointers, and ownership leaves only through
 * ReleaseRoot.
 */
#include "platform/scene.h"

namespace engine {

Scene::~Scene() {
    // Left to themselves, members would go in reverse order, templates first; this makes the roots
    // go while the templates still exist.
    roots_.clear();
    templates_.clear();
}

GameObject* Scene::CreateRoot(const std::string& objectName) {
    auto o = std::make_unique<GameObject>(objectName);
    GameObject* raw = o.get();
    AdoptRoot(std::move(o));
    return raw;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    object->parent_ = nullptr;
    object->SetSceneRecursive(this);
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == object) {
            // Moved out first, since erasing a slot that still owned the object would delete it.
            auto owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

GameObject* Scene::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != head || r->IsBeingDestroyed()) continue;
        if (slash == std::string::npos) return r.get();
        // "Canvas/PauseUI" looks for "PauseUI" under a root "Canvas"; on a miss, later roots of
        // the same name are tried.
        if (auto* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* Scene::CreateTemplate(const std::string& objectName) {
    // Templates have no scene, so they are never active in the graph: nothing on them wakes.
    templates_.push_back(std::make_unique<GameObject>(objectName));
    return templates_.back().get();
}

}  // namespace engine
