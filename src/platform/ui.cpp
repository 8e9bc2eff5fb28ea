/*
 * Works out widget rectangles in canvas units and finds the button under a screen point or with a
 * given name. Rectangles are computed afresh on each call, through the parents' rectangles up to
 * the canvas, so a changed anchor or window size shows at once. Hit testing uses those same
 * rectangles and lets a later hit replace an earlier one.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/screen_fit.h"

namespace engine {

float Canvas::ScaleFactor() const {
    return FitScreen(Screen::width, Screen::height, referenceWidth, referenceHeight).scale;
}

Rect Canvas::CanvasRect() const {
    const ScreenFit f = FitScreen(Screen::width, Screen::height, referenceWidth, referenceHeight);
    return {f.x / f.scale, f.y / f.scale, referenceWidth, referenceHeight};
}

Rect Canvas::ScreenRect() const {
    const float s = ScaleFactor();
    return {0, 0, static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

const Canvas* CanvasOf(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->parts().canvas) return c;
    return nullptr;
}

Rect RectTransform::WorldRect() const {
    const GameObject* go = gameObject();
    Rect parent;
    const GameObject* p = go->parent();
    const RectTransform* prt = p ? p->parts().rect : nullptr;
    // A parent's rectangle wins over the canvas, so `frame` counts only when the parent has none.
    // With neither, the zero rectangle stays.
    if (prt) {
        parent = prt->WorldRect();
    } else if (const Canvas* c = CanvasOf(go)) {
        parent = frame == Frame::Canvas ? c->CanvasRect() : c->ScreenRect();
        if (frame == Frame::CoverWindow && sizeDelta.x > 0 && sizeDelta.y > 0) {
            // The larger ratio covers both ways: 400 x 400 in a 480 x 800 window gives 1.2 and 2,
            // so the picture becomes 800 x 800 with its left edge at -160. Anchors, pivot,
            // position and scale play no part.
            const float k = std::max(parent.w / sizeDelta.x, parent.h / sizeDelta.y);
            const float w = sizeDelta.x * k, h = sizeDelta.y * k;
            return {parent.x + (parent.w - w) / 2, parent.y + (parent.h - h) / 2, w, h};
        }
    }
    const float ax0 = parent.x + parent.w * anchorMin.x, ay0 = parent.y + parent.h * anchorMin.y;
    const float ax1 = parent.x + parent.w * anchorMax.x, ay1 = parent.y + parent.h * anchorMax.y;
    const float sx = go->localScale.x, sy = go->localScale.y;
    // sizeDelta adds to the span between the anchors: anchors 0 and 1 across a parent 480 wide
    // with -20 give 460, and equal anchors give sizeDelta itself.
    const float w = ((ax1 - ax0) + sizeDelta.x), h = ((ay1 - ay0) + sizeDelta.y);
    // The pivot sits at the anchors' reference point plus the anchored position; the object's
    // position adds to it so that animations of localPosition move widgets as well.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x + go->localPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y + go->localPosition.y;
    return {px - w * sx * pivot.x, py - h * sy * pivot.y, w * sx, h * sy};
}

void Slider::SetValue(float v) {
    value = std::clamp(v, minValue, maxValue);
    // Reads the value just clamped: 30 in 0..100 fills 0.3, or 0.7 with fillShowsRest.
    if (auto* f = fill.get()) f->fillAmount = fillShowsRest ? 1 - normalizedValue() : normalizedValue();
}

float Slider::normalizedValue() const {
    return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
}

Vector2 ScreenToCanvas(const Canvas& canvas, Vector2 screen) {
    const float s = canvas.ScaleFactor();
    return {screen.x / s, screen.y / s};
}

namespace {
// Walks the UI in drawing order; the last hit is the topmost.
void HitButtons(GameObject* o, Vector2 screen, bool blocked, Button*& top, bool& consumed) {
    if (!o->activeSelf() || o->IsBeingDestroyed()) return;
    if (auto* g = o->GetComponent<CanvasGroup>()) {
        if (!g->blocksRaycasts) return;
        if (!g->interactable) blocked = true;
    }
    if (auto* rt = o->GetComponent<RectTransform>()) {
        if (const Canvas* c = CanvasOf(o)) {
            const Vector2 p = ScreenToCanvas(*c, screen);
            if (rt->WorldRect().Contains(p)) {
                auto* g = o->GetComponent<Graphic>();
                auto* b = o->GetComponent<Button>();
                if ((g && g->raycastTarget && g->enabled) || b) {
                    consumed = true;
                    // A graphic without a usable button clears the earlier hit, so a panel hides
                    // the buttons under it. Labels do not, as UIText starts with raycastTarget
                    // off.
                    top = (b && b->interactable && !blocked) ? b : nullptr;
                }
            }
        }
    }
    for (auto& ch : o->Children()) HitButtons(ch.get(), screen, blocked, top, consumed);
}

Button* FindButtonIn(GameObject* o, const std::string& name) {
    if (!o->activeSelf() || o->IsBeingDestroyed()) return nullptr;
    // A matching name without an interactable button does not end the search; the children are
    // still tried.
    if (o->name == name)
        if (auto* b = o->GetComponent<Button>(); b && b->interactable) return b;
    for (auto& ch : o->Children())
        if (auto* b = FindButtonIn(ch.get(), name)) return b;
    return nullptr;
}
}  // namespace

Button* ButtonAt(Vector2 screen) {
    Button* top = nullptr;
    for (GameObject* r : TheEngine().AllRoots()) {
        if (!r->GetComponent<Canvas>()) continue;
        bool consumed = false;
        Button* hit = nullptr;
        HitButtons(r, screen, false, hit, consumed);
        // `consumed` tells a canvas that was missed, which keeps the earlier hit, from one whose
        // hit was no usable button, which clears it.
        if (consumed) top = hit;
    }
    return top;
}

Button* FindButton(const std::string& name) {
    for (GameObject* r : TheEngine().AllRoots())
        if (auto* b = FindButtonIn(r, name)) return b;
    return nullptr;
}

}  // namespace engine
