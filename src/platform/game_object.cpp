/*
 * Keeps the tree of scene objects: ownership, transforms, activation, and the waking of
 * behaviours. A parent owns its children and the scene owns the roots, so reparenting hands a
 * unique_ptr from one owner to the other. An object counts as active only if it and its ancestors
 * are switched on and it has a scene. Attach and NotifyActivation wake behaviours on that basis,
 * and Instantiate builds a silent copy first and wakes it once it is in place. Coroutines, delayed
 * calls, starts and deletions are handed to the engine.
 */
#include "platform/game_object.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace engine {

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
    // gameObject() is null until the component is attached, so an unattached behaviour reports
    // false.
    return enabled && gameObject() && gameObject()->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Task task) {
    // The behaviour is passed as the owner, which is what StopAllCoroutines later names to end its
    // sequences.
    return TheEngine().Start(this, std::move(task));
}
void Behaviour::StopCoroutine(Coroutine handle) {
    TheEngine().Stop(handle);
}
void Behaviour::StopAllCoroutines() {
    TheEngine().StopAll(this);
}
void Behaviour::Invoke(std::function<void()> fn, float delay) {
    TheEngine().Invoke(this, std::move(fn), delay);
}
void Behaviour::CancelInvoke() {
    TheEngine().CancelInvokes(this);
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    token_.End();
    // Children go first so that a child's OnDestroy can still see its parent.
    children_.clear();
    // The tokens end before any component is freed, since the components themselves are only
    // destroyed after this body.
    for (auto& c : components_) c->Token().End();
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index].get();
}

// Goes down one name at a time. If several children share the first name, each is tried in order:
// for "a/b", a first "a" without a "b" does not hide a second "a" that has one. Inactive objects
// are found, those being destroyed are not.
GameObject* GameObject::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (auto& ch : children_) {
        if (ch->name != head || ch->destroying_) continue;
        if (slash == std::string::npos) return ch.get();
        if (auto* found = ch->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::CreateChild(const std::string& childName) {
    auto child = std::make_unique<GameObject>(childName);
    GameObject* raw = child.get();
    raw->parent_ = this;
    raw->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
    return raw;
}

void GameObject::SetSceneRecursive(Scene* s) {
    // Raised once for each object in the subtree; only the fact that it changed matters, not by
    // how much.
    ++activationChanges_;
    scene_ = s;
    for (auto& ch : children_) ch->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Must be read before the parent changes, as WorldMatrix follows parent_.
    const Affine world = WorldMatrix();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == this) {
                // Ownership is taken before the erase, which would otherwise delete this object in
                // the middle of its own method.
                self = std::move(*it);
                siblings.erase(it);
                break;
            }
        }
    } else if (scene_) {
        self = scene_->ReleaseRoot(this);
    }
    // An object with neither a parent nor a scene to release it has no owner here to take it from,
    // so it is left unchanged.
    if (!self) {
        Log::Write("SetParent: object '" + name + "' is not in a scene");
        return;
    }
    parent_ = newParent;
    ++activationChanges_;
    if (newParent) {
        SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        Scene* s = scene_ ? scene_ : &TheEngine().scene();
        s->AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        const Affine parentWorld = newParent ? newParent->WorldMatrix() : Affine{};
        // Undoes the new parent's transform: under a parent at x 10 with scale 2, an object at
        // world x 14 gets local x 2, and world scale 1 becomes 0.5. Depth and z scale keep their
        // local values.
        const Affine local = parentWorld.Inverse() * world;
        localPosition = Vector3(local.tx, local.ty, localPosition.z);
        localRotation = local.RotationDegrees();
        localScale = Vector3(local.ScaleX(), local.ScaleY(), localScale.z);
    }
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    // Templates have no scene, so they are inactive even when switched on, and their hooks stay
    // quiet.
    return scene_ != nullptr;
}

void GameObject::SetActive(bool value) {
    if (active_ == value) return;
    const bool before = activeInHierarchy();
    active_ = value;
    ++activationChanges_;
    const bool after = activeInHierarchy();
    // Under an inactive parent the flag changes but the effective state does not, so no hooks run
    // until the parent is switched on.
    if (before != after) NotifyActivation(after);
}

// Tells this object's behaviours and then its children's that their effective state changed.
// Callers use it only after the new state is in place, so hooks see the final one.
void GameObject::NotifyActivation(bool nowActive) {
    for (auto& c : components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        if (nowActive) {
            // Awake runs once, on the first activation, while OnEnable runs on each activation if
            // the behaviour is enabled. Awake does not depend on enabled.
            if (!b->awoken_) {
                b->awoken_ = true;
                TheEngine().Register(b);
                b->Awake();
            }
            if (b->enabled) b->OnEnable();
            if (!b->started_) TheEngine().QueueStart(b);
        } else {
            // Switching an object off ends its sequences, as on every engine of this kind.
            TheEngine().StopAll(b);
            if (b->awoken_ && b->enabled) b->OnDisable();
        }
    }
    TheEngine().RequestRedraw();
    for (auto& ch : children_)
        if (ch->active_) ch->NotifyActivation(nowActive);
}

Affine GameObject::LocalMatrix() const {
    return Affine::Trs(localPosition.xy(), localRotation, localScale.xy());
}

Affine GameObject::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each parent's matrix goes on the left, so a point passes through the object's own transform
    // first and the root's last.
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vector3 GameObject::WorldPosition() const {
    const Affine m = WorldMatrix();
    float z = localPosition.z;
    // Depth is a plain sum, untouched by the parents' rotation or scale.
    for (const GameObject* p = parent_; p; p = p->parent_) z += p->localPosition.z;
    return {m.tx, m.ty, z};
}

void GameObject::SetWorldPosition(Vector3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Depth adds up along the parents like WorldPosition reads it.
    const Vector2 local = parent_->WorldMatrix().Inverse().Apply(world.xy());
    float z = world.z;
    // With a world z of 5 and parents at 2 and 1, the local z becomes 2. Rotation and scale are
    // not adjusted.
    for (const GameObject* p = parent_; p; p = p->parent_) z -= p->localPosition.z;
    localPosition = Vector3(local.x, local.y, z);
}

Vector2 GameObject::LossyScale() const {
    const Affine m = WorldMatrix();
    return {m.ScaleX(), m.ScaleY()};
}

void GameObject::Classify(Component* c) {
    // The first of each kind is the one the passes use, as GetComponent would find it.
    auto first = [](auto*& slot, auto* found) {
        // A failed cast gives null and leaves the slot alone, so calling this for each component
        // in list order keeps the first match.
        if (!slot && found) slot = found;
    };
    first(parts_.sprite, dynamic_cast<SpriteRenderer*>(c));
    first(parts_.textMesh, dynamic_cast<TextMesh*>(c));
    first(parts_.image, dynamic_cast<UIImage*>(c));
    first(parts_.text, dynamic_cast<UIText*>(c));
    first(parts_.rect, dynamic_cast<RectTransform*>(c));
    first(parts_.group, dynamic_cast<CanvasGroup*>(c));
    first(parts_.canvas, dynamic_cast<Canvas*>(c));
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Done before Awake, so that the hook already finds its object and the cached parts.
    Classify(raw);
    // On an inactive object nothing is called yet; NotifyActivation does the waking when the
    // object first becomes active.
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && activeInHierarchy()) {
        b->awoken_ = true;
        TheEngine().Register(b);
        b->Awake();
        if (b->enabled) b->OnEnable();
        TheEngine().QueueStart(b);
    }
}

// Copies the subtree without a scene, so no hook runs while it is half built. The copied
// behaviours start with awoken_ and started_ false, as Behaviour's copy constructor does not carry
// them over, and are therefore woken afresh.
std::unique_ptr<GameObject> GameObject::CloneTree() const {
    auto copy = std::make_unique<GameObject>(name);
    copy->localPosition = localPosition;
    copy->localRotation = localRotation;
    copy->localScale = localScale;
    copy->active_ = active_;
    for (auto& c : components_) {
        auto cc = c->Clone();
        // Component's copy constructor clears the owner, so it has to be set again here.
        cc->gameObject_ = copy.get();
        copy->Classify(cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : children_) {
        auto cch = ch->CloneTree();
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    auto copy = original.CloneTree();
    GameObject* raw = copy.get();
    const Affine originalWorld = original.WorldMatrix();
    if (parent) {
        // Linked by hand because SetParent takes an object from its present owner, and the new
        // copy has none in the scene.
        raw->parent_ = parent;
        raw->SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(copy));
    } else {
        Scene& s = TheEngine().scene();
        raw->SetSceneRecursive(&s);
        s.AdoptRoot(std::move(copy));
    }
    // Only x and y are converted to keep the original's place; rotation, scale and depth keep the
    // copied local values.
    if (worldPositionStays && parent) {
        const Affine local = parent->WorldMatrix().Inverse() * originalWorld;
        raw->localPosition = Vector3(local.tx, local.ty, raw->localPosition.z);
    }
    TheEngine().RequestRedraw();
    // Wake the copy's behaviours now, as a freshly made object expects.
    if (raw->activeInHierarchy()) raw->NotifyActivation(true);
    return raw;
}

void Destroy(GameObject* object, float delay) {
    // Deletion is queued, so a behaviour can destroy its own object from inside a hook. Null is
    // ignored.
    if (object) TheEngine().QueueDestroy(object, delay);
}

}  // namespace engine
