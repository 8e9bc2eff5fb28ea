#pragma once
// Lifetime tokens and weak references. Anything kept across frames (a selected jewel, a
// sequence's target, a panel) is held as a Ref, which reads as null once its object is gone.
#include <memory>

namespace engine {

class LifeToken {
  public:
    LifeToken() : alive_(std::make_shared<char>(0)) {}
    // A copy is a new object with a life of its own.
    LifeToken(const LifeToken&) : alive_(std::make_shared<char>(0)) {}
    // Assigning keeps this object's own life: nothing is taken over, so self-assignment is moot.
    LifeToken& operator=(const LifeToken&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    [[nodiscard]] std::weak_ptr<char> Watch() const { return alive_; }
    [[nodiscard]] bool Alive() const { return alive_ != nullptr; }
    void End() { alive_.reset(); }

  private:
    std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->Token().Watch();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    [[nodiscard]] T* get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { *this = Ref(); }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> alive_;
};

}  // namespace engine
