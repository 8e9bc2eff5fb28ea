/*
 * Shows one message at a time on its own persistent canvas, with its view, text and touch action
 * in one static state. ShowToast() replaces the message that is up; a touch, HideToast() or a
 * timer on the service clock takes it away. Such a timer cannot be called back, so each toast gets
 * a number for it to compare.
 */
#include "services/toast.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "services/service_clock.h"

namespace services {
namespace {
constexpr int kToastOrder = 95;

struct ToastState {
    engine::Ref<engine::GameObject> view;
    std::string text;
    std::function<void()> onTouch;
    int shown = 0;  // which toast is up, so an old timer does not close a newer one
};
ToastState& T() {
    static ToastState t;
    return t;
}
}  // namespace

void ShowToast(const std::string& text, std::function<void()> onTouch) {
    HideToast();
    ToastState& t = T();
    t.text = text;
    t.onTouch = std::move(onTouch);
    // With toast 1 shown at 0 s and toast 2 at 3 s, the first timer finds 2 at 4 s and does
    // nothing; the second closes toast 2 at 7 s.
    const int id = ++t.shown;
    engine::GameObject* root = engine::TheEngine().persistent().CreateRoot("Toast");
    root->AddComponent<engine::Canvas>()->sortingOrder = kToastOrder;
    engine::GameObject* box = root->CreateChild("ToastBox");
    auto* rt = box->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = {0, 300};
    rt->sizeDelta = {440, 90};
    box->AddComponent<engine::UIImage>()->color = {0.1f, 0.08f, 0.2f, 0.95f};
    box->AddComponent<engine::Button>()->onClick = [] { TouchToast(); };
    engine::GameObject* label = box->CreateChild("Text");
    auto* lrt = label->AddComponent<engine::RectTransform>();
    lrt->sizeDelta = {420, 80};
    auto* txt = label->AddComponent<engine::UIText>();
    txt->text = text;
    txt->fontSize = 20;
    txt->raycastTarget = false;
    t.view = root;
    AfterRealSeconds(kToastSeconds, [id] {
        if (T().shown == id) HideToast();
    });
}

std::optional<std::string> ToastText() {
    // The view decides, because HideToast() leaves the old text in place.
    if (!T().view) return std::nullopt;
    return T().text;
}

bool TouchToast() {
    if (!T().view) return false;
    // Taken out first because HideToast() clears it, and run last so that a toast the action shows
    // is not closed here.
    std::function<void()> action = std::move(T().onTouch);
    HideToast();
    if (action) action();
    return true;
}

void HideToast() {
    ToastState& t = T();
    if (engine::GameObject* v = t.view.get()) engine::Destroy(v);
    t.view = nullptr;
    t.onTouch = nullptr;
}

}  // namespace services
