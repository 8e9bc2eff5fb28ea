/*
 * Moves a focus frame between reachable buttons and clicks the focused one, from the keys left
 * unused in the current frame. Dispatch drives it: it drops a stale focus, asks Candidates for the
 * reachable buttons, then handles Tab, an arrow or a press, in that order and at most one per
 * call. The focused button and its frame are shared state that Focus changes together, so Dispatch
 * must run after Input::BeginFrame and after the behaviours that claim keys.
 */
#include "platform/key_focus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine.h"
#include "platform/input.h"

namespace engine {
namespace {
constexpr const char* kFrameName = "KeyFocusFrame";

Ref<Button> g_focused;
Ref<GameObject> g_frame;

// Walks the tree parent first. An inactive object, or a group that does not block raycasts, drops
// its whole subtree, while a non-interactable group only passes blocked down, so no button below
// it is taken.
void Collect(GameObject* o, bool blocked, std::vector<Button*>& out) {
    if (!o->activeSelf() || o->IsBeingDestroyed()) return;
    if (auto* g = o->GetComponent<CanvasGroup>()) {
        if (!g->blocksRaycasts) return;
        if (!g->interactable) blocked = true;
    }
    if (auto* b = o->GetComponent<Button>();
        b && b->interactable && !blocked && o->GetComponent<RectTransform>())
        out.push_back(b);
    for (auto& ch : o->Children()) Collect(ch.get(), blocked, out);
}

void RemoveFrame() {
    if (GameObject* f = g_frame.get()) Destroy(f);
    g_frame = nullptr;
}

// Four thin edges around the button, drawn over it and its caption; they take no taps.
void MakeFrame(Button& b) {
    RemoveFrame();
    GameObject* frame = b.gameObject()->CreateChild(kFrameName);
    auto* rt = frame->AddComponent<RectTransform>();
    rt->Stretch();
    rt->sizeDelta = {2 * KeyFocus::kMargin, 2 * KeyFocus::kMargin};
    struct Edge {
        Vector2 min, max, size;
    };
    const float w = KeyFocus::kWidth;
    // Bottom, top, left, right: the anchors span one side, and the size gives the thickness across
    // it.
    for (const Edge& e : {Edge{{0, 0}, {1, 0}, {0, w}}, Edge{{0, 1}, {1, 1}, {0, w}},
                          Edge{{0, 0}, {0, 1}, {w, 0}}, Edge{{1, 0}, {1, 1}, {w, 0}}}) {
        GameObject* edge = frame->CreateChild("Edge");
        auto* ert = edge->AddComponent<RectTransform>();
        ert->anchorMin = e.min;
        ert->anchorMax = e.max;
        ert->sizeDelta = e.size;
        auto* img = edge->AddComponent<UIImage>();
        img->color = KeyFocus::kColour;
        img->raycastTarget = false;
    }
    g_frame = frame;
}

// The candidate nearest in the arrow's direction: along it counts once, across it twice, and
// only buttons clearly that way count.
Button* Nearest(const std::vector<Button*>& all, const Button& from, Vector2 dir) {
    const Vector2 c = KeyFocus::CentreOf(from);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : all) {
        if (b == &from) continue;
        const Vector2 d = KeyFocus::CentreOf(*b) - c;
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Drops buttons behind or level with this one, and those more than twice as far across as
        // along. For Right, an offset of (40, 100) fails since 100 > 80; (100, 50) scores 200 and
        // loses to (150, 0) with 150.
        if (along <= 1 || across > 2 * along) continue;
        const float score = along + 2 * across;
        // On equal scores the earlier candidate in reading order stays.
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}
}  // namespace

Vector2 KeyFocus::CentreOf(const Button& button) {
    const GameObject* o = button.gameObject();
    const auto* rt = o->GetComponent<RectTransform>();
    const Canvas* canvas = CanvasOf(o);
    if (!rt || !canvas) return {};
    const Rect r = rt->WorldRect();
    const float s = canvas->ScaleFactor();
    // The rect is in canvas units; the scale factor turns it into the pixels that Screen and
    // ButtonAt use.
    return {(r.x + r.w / 2) * s, (r.y + r.h / 2) * s};
}

std::vector<Button*> KeyFocus::Candidates() {
    std::vector<Button*> all;
    for (GameObject* r : TheEngine().AllRoots())
        if (r->GetComponent<Canvas>()) Collect(r, false, all);
    std::vector<Button*> out;
    for (Button* b : all) {
        const Vector2 c = CentreOf(*b);
        const bool onScreen = c.x >= 0 && c.y >= 0 && c.x <= static_cast<float>(Screen::width) &&
                              c.y <= static_cast<float>(Screen::height);
        // Covered by a panel (or its dimmed backdrop) the button is out of reach, as for a tap.
        if (onScreen && ButtonAt(c) == b) out.push_back(b);
    }
    // Rows first (a few pixels of slack), then left to right.
    std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
        const Vector2 ca = CentreOf(*a), cb = CentreOf(*b);
        // y grows upwards, so the larger y is the higher row.
        if (std::fabs(ca.y - cb.y) > 8) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
}

Button* KeyFocus::Focused() {
    // A button whose panel closed is no longer focused.
    Button* b = g_focused.get();
    // Only hides a stale focus; g_focused stays set until Dispatch clears it.
    return b && b->interactable && b->gameObject()->activeInHierarchy() ? b : nullptr;
}

void KeyFocus::Focus(Button* button) {
    // Focusing the same button again rebuilds the frame only if it is gone.
    if (button == g_focused.get() && g_frame) return;
    g_focused = button;
    if (button)
        MakeFrame(*button);
    else
        RemoveFrame();
}

void KeyFocus::Clear() {
    Focus(nullptr);
}

void KeyFocus::Dispatch() {
    // The mouse or a finger took over: the frame goes.
    if (!Input::KeysInUse()) {
        if (g_focused || g_frame) Clear();
        return;
    }
    if (g_focused && !Focused()) Clear();
    const bool tab = Input::GetKeyDown(KeyCode::Tab);
    std::optional<Vector2> arrow;
    // With several arrows down in one frame the last in this list wins: Left and Down together
    // move down.
    for (auto [key, dir] :
         {std::pair{KeyCode::Left, Vector2{-1, 0}}, std::pair{KeyCode::Right, Vector2{1, 0}},
          std::pair{KeyCode::Up, Vector2{0, 1}}, std::pair{KeyCode::Down, Vector2{0, -1}}})
        if (Input::GetKeyDown(key)) arrow = dir;
    const bool press = Input::GetKeyDown(KeyCode::Enter) || Input::GetKeyDown(KeyCode::Space);
    Button* focused = Focused();
    if (!tab && !arrow && !press && (!focused || g_frame)) return;

    const std::vector<Button*> all = Candidates();
    // A focused button that went out of reach (its panel closed, a panel came over it) lets go.
    if (focused && std::find(all.begin(), all.end(), focused) == all.end()) {
        // From here Tab or an arrow starts afresh, as if nothing had been focused.
        Clear();
        focused = nullptr;
    }
    if (all.empty()) return;
    if (tab) {
        const bool back = Input::GetKeyDownWithShift(KeyCode::Tab);
        Input::UseKey(KeyCode::Tab);
        auto at = std::find(all.begin(), all.end(), focused);
        // With no focus, -1 makes Tab land on the first button and 0 makes Shift+Tab land on the
        // last.
        long i = at == all.end() ? (back ? 0 : -1) : at - all.begin();
        const long n = static_cast<long>(all.size());
        // The added n is needed because % keeps the sign: with 5 buttons, back from 0 gives -1,
        // then 4; forward from 4 gives 0.
        i = ((back ? i - 1 : i + 1) % n + n) % n;
        Focus(all[static_cast<size_t>(i)]);
        return;
    }
    if (arrow) {
        // All four are used up even when no button lies that way, so a later reader does not act
        // on them.
        for (KeyCode k : {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down}) Input::UseKey(k);
        if (!focused) {
            Focus(all.front());
        } else if (Button* next = Nearest(all, *focused, *arrow)) {
            Focus(next);
        }
        return;
    }
    if (press && focused) {
        // Both keys are marked before Click, so code run by the click does not see the same press.
        // With nothing focused they stay unmarked for later readers.
        Input::UseKey(KeyCode::Enter);
        Input::UseKey(KeyCode::Space);
        focused->Click();
    }
}

}  // namespace engine
