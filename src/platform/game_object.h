#pragma once
// Scene objects and their components. A GameObject has a name, a parent and owned children,
// a local transform (position, rotation about z, scale) and can be switched on and off.
// Components hang off objects; Behaviours are the components with per-frame hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/coroutine.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace engine {

class GameObject;
class Scene;
class SpriteRenderer;
class TextMesh;
class UIImage;
class UIText;
class RectTransform;
class CanvasGroup;
class Canvas;

class Component {
  public:
    Component() = default;
    Component(const Component&) : gameObject_(nullptr) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] LifeToken& Token() { return token_; }
    // A copy of this component for a copy of its object; see Cloneable.
    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;

    template <class T>
    [[nodiscard]] T* GetComponent() const;

  private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    LifeToken token_;
};

// Components come in one kind or the other: CRTP gives each its copy for Instantiate.
template <class Derived, class Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled(o.enabled) {}
    ~Behaviour() override;

    // Per-frame hooks are only called for behaviours that are enabled on an active object.
    bool enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The pointer went down / up on this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    // An event of an animation clip playing on this object.
    virtual void OnAnimationEvent(const std::string& /*name*/) {}
    // The application went to the background (true) or came back to the front (false): the
    // window lost or regained the focus.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // True for behaviours with their own Update / LateUpdate (see WithHooks).
    [[nodiscard]] virtual bool WantsUpdate() const { return false; }
    [[nodiscard]] virtual bool WantsLateUpdate() const { return false; }

    [[nodiscard]] bool isActiveAndEnabled() const;

    Coroutine StartCoroutine(Task task);
    void StopCoroutine(Coroutine handle);
    void StopAllCoroutines();
    // Calls `fn` after `delay` seconds of scaled game time, unless this object is gone by then.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();

  private:
    friend class GameObject;
    friend class Engine;
    bool awoken_ = false;
    bool started_ = false;
};

// Behaviours derive from this so that only those that define Update or LateUpdate are
// called every frame: an idle behaviour costs nothing per frame.
template <class Derived, class Base = Behaviour>
class Script : public Cloneable<Derived, Base> {
  public:
    [[nodiscard]] bool WantsUpdate() const override {
        return !std::is_same_v<decltype(&Derived::Update), decltype(&Behaviour::Update)>;
    }
    [[nodiscard]] bool WantsLateUpdate() const override {
        return !std::is_same_v<decltype(&Derived::LateUpdate), decltype(&Behaviour::LateUpdate)>;
    }
};

class GameObject {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Vector3 localPosition;
    float localRotation = 0;  // degrees about z
    Vector3 localScale{1, 1, 1};

    [[nodiscard]] LifeToken& Token() { return token_; }
    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] GameObject* Child(int index) const;
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Finds a descendant by a path of names separated by '/'.
    [[nodiscard]] GameObject* Find(const std::string& path) const;

    // Makes a new empty child.
    GameObject* CreateChild(const std::string& childName);
    // Moves this object under `newParent` (null: the scene root). With worldPositionStays the
    // world transform is kept; otherwise the local one is.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);

    [[nodiscard]] bool activeSelf() const { return active_; }
    [[nodiscard]] bool activeInHierarchy() const;
    // Counts every change that can change any object's activeInHierarchy (switching on or
    // off, a new parent or scene): while it stands still, an object found inactive stays so.
    [[nodiscard]] static uint64_t ActivationChanges() { return activationChanges_; }
    void SetActive(bool value);
    [[nodiscard]] bool IsBeingDestroyed() const { return destroying_; }

    [[nodiscard]] Affine LocalMatrix() const;
    [[nodiscard]] Affine WorldMatrix() const;
    [[nodiscard]] Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 world);
    [[nodiscard]] Vector2 LossyScale() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren(out);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The scene the object lives in (null for templates kept outside the scene graph).
    [[nodiscard]] Scene* scene() const { return scene_; }

    // The parts the drawing, UI and animation passes look for, found once when a component
    // is attached, so that the per-frame passes never search the component list.
    struct Parts {
        SpriteRenderer* sprite = nullptr;
        TextMesh* textMesh = nullptr;
        UIImage* image = nullptr;
        UIText* text = nullptr;
        RectTransform* rect = nullptr;
        CanvasGroup* group = nullptr;
        Canvas* canvas = nullptr;
    };
    [[nodiscard]] const Parts& parts() const { return parts_; }

  private:
    friend class Scene;
    friend class Engine;
    friend GameObject* Instantiate(const GameObject&, GameObject*, bool);
    void Attach(std::unique_ptr<Component> c);
    std::unique_ptr<GameObject> CloneTree() const;
    void SetSceneRecursive(Scene* s);
    void NotifyActivation(bool nowActive);
    void Classify(Component* c);
    Parts parts_;

    LifeToken token_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroying_ = false;
    static inline uint64_t activationChanges_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Makes a copy of `original` (with its components and children) under `parent` (null: the
// scene root). Behaviours of the copy are woken at once and start before their first update.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                        bool worldPositionStays = false);
// Deletes the object and its children at the end of this frame, or after `delay` seconds
// of scaled game time.
void Destroy(GameObject* object, float delay = 0);

}  // namespace engine
