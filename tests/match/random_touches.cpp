#include "random_touches.h"

#include <cstdio>
#include <vector>

#include "board_watch.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/board_screen.h"

using namespace engine;
using Type = InputEvent::Type;

namespace boardwatch {
namespace {

// The play screen's controls that keep the player in the level: those that open a panel or
// watch the video, and those that close a panel.
constexpr const char* kOpeners[] = {"Pause", "ShowWatchVid", "ShowRewardAd"};
constexpr const char* kClosers[] = {"Resume", "HideWatchVid", "closeInstruction", "HideFirstLevelPopup"};

const char* TypeName(Type t) {
    switch (t) {
        case Type::PointerDown:
            return "press";
        case Type::PointerMove:
            return "move";
        case Type::PointerUp:
            return "release";
        case Type::KeyDown:
            return "back";
        default:
            return "other";
    }
}

Vector2 WorldToScreen(Vector3 world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(world).xy() : Vector2();
}

}  // namespace

Vector2 RandomTouches::CellPoint(int x, int y) {
    Vector2 p;
    if (!shell::CellToScreen(x, y, p)) return {};
    return p;
}

void RandomTouches::Add(long long at, Type type, Vector2 p, const std::string& what) {
    // Kept in frame order; events of one frame keep the order they were planned in.
    auto it = planned_.begin();
    while (it != planned_.end() && it->frame <= at) ++it;
    planned_.insert(it, Planned{at, InputEvent{type, p}, what});
}

// A tap at `at` frames from now: press and release in the same frame, or held a few frames.
void RandomTouches::Tap(Vector2 p, const std::string& what, long long at) {
    const bool quick = Chance(0.5);
    Add(frame_ + at, Type::PointerDown, p, what + (quick ? " (quick tap)" : " (tap)"));
    Add(frame_ + at + (quick ? 0 : 1 + Roll(8)), Type::PointerUp, p, what);
}

void RandomTouches::Drag(Vector2 from, Vector2 to, const std::string& what) {
    const long long down = frame_, move = down + 1 + Roll(5), up = move + Roll(6);
    Add(down, Type::PointerDown, from, what + " (drag)");
    Add(move, Type::PointerMove, to, what);
    Add(up, Type::PointerUp, to, what);
}

// A swap the board accepts, made by a drag or by two taps, so that lines, powers and cascades
// happen often.
bool RandomTouches::PlanMove() {
    const auto moves = AcceptedSwaps();
    if (moves.empty()) return false;
    const auto& [a, b] = moves[static_cast<size_t>(Roll(static_cast<int>(moves.size())))];
    const bool flip = Chance(0.5);
    const JewelObj* first = flip ? b : a;
    const JewelObj* second = flip ? a : b;
    const Vector2 p1 = CellPoint(first->X(), first->Y()), p2 = CellPoint(second->X(), second->Y());
    char what[64];
    std::snprintf(what, sizeof what, "move (%d, %d)-(%d, %d)", first->X(), first->Y(), second->X(),
                  second->Y());
    if (Chance(0.5)) {
        Drag(p1, p2, what);
    } else {
        Tap(p1, what, 0);
        Tap(p2, what, 2 + Roll(12));
    }
    return true;
}

// A tap where a jewel is falling, then often one on the cell beside it.
bool RandomTouches::PlanFallingTap() {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return false;
    std::vector<JewelObj*> falling;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* j = sp->JewelGribScript[x][y].get(); j && !Resting(j)) falling.push_back(j);
    if (falling.empty()) return false;
    JewelObj* j = falling[static_cast<size_t>(Roll(static_cast<int>(falling.size())))];
    Tap(WorldToScreen(j->gameObject()->WorldPosition()),
        "falling jewel of (" + std::to_string(j->X()) + ", " + std::to_string(j->Y()) + ")", 0);
    if (Chance(0.6)) {
        const int x = j->X() + (Chance(0.5) ? 1 : -1);
        if (x >= 0 && x < kBoardWidth) Tap(CellPoint(x, j->Y()), "beside the falling jewel", 1 + Roll(6));
    }
    return true;
}

// A tap on a jewel that has left the board but is still on screen (its removal is playing).
bool RandomTouches::PlanRemovedTap() {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp || !sp->JewelParent) return false;
    std::vector<GameObject*> removed;
    for (const auto& child : sp->JewelParent->Children())
        if (auto* j = child->GetComponent<JewelObj>(); j && j->isRemoved && !child->IsBeingDestroyed())
            removed.push_back(child.get());
    if (removed.empty()) return false;
    GameObject* o = removed[static_cast<size_t>(Roll(static_cast<int>(removed.size())))];
    Tap(WorldToScreen(o->WorldPosition()), "removed jewel", 0);
    return true;
}

// One of the shown controls, pressed where it is on screen.
bool RandomTouches::PlanButton(bool closing) {
    std::vector<Button*> shown;
    for (const char* name : kClosers)
        if (Button* b = FindButton(name)) shown.push_back(b);
    if (!closing)
        for (const char* name : kOpeners)
            if (Button* b = FindButton(name)) shown.push_back(b);
    if (shown.empty()) return false;
    Button* b = shown[static_cast<size_t>(Roll(static_cast<int>(shown.size())))];
    auto* rt = b->gameObject()->GetComponent<RectTransform>();
    const Canvas* canvas = CanvasOf(b->gameObject());
    if (!rt || !canvas) return false;
    const Rect r = rt->WorldRect();
    const float s = canvas->ScaleFactor();
    Tap(Vector2((r.x + r.w / 2) * s, (r.y + r.h / 2) * s), "button " + b->gameObject()->name, 0);
    return true;
}

// A tap or a drag on random cells: onto a side neighbour, a diagonal one, or a cell far off.
void RandomTouches::PlanCellTouch() {
    const int x = Roll(kBoardWidth), y = Roll(kBoardHeight);
    const std::string at = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    if (Chance(0.5)) {
        Tap(CellPoint(x, y), at, 0);
        return;
    }
    static constexpr int kSteps[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const auto& step = kSteps[Roll(Chance(0.75) ? 4 : 8)];
    int x2 = x + step[0], y2 = y + step[1];
    if (Chance(0.1)) x2 = Roll(kBoardWidth), y2 = Roll(kBoardHeight);
    Drag(CellPoint(x, y), CellPoint(x2, y2),
         at + " to (" + std::to_string(x2) + ", " + std::to_string(y2) + ")");
}

void RandomTouches::Plan() {
    // A player mostly closes a panel soon, by its button or the back key.
    if (!OpenPanels().empty() && Chance(0.3)) {
        if (Chance(0.7) && PlanButton(true)) return;
        Add(frame_, Type::KeyDown, {}, "back key");
        return;
    }
    const int roll = Roll(100);
    if (roll < 35 && PlanMove()) return;
    if (roll < 45 && PlanFallingTap()) return;
    if (roll < 51 && PlanRemovedTap()) return;
    if (roll < 56 && PlanButton(false)) return;
    if (roll < 59) {
        Add(frame_, Type::KeyDown, {}, "back key");
        return;
    }
    if (roll < 62) {
        // Anywhere on the screen: the HUD, the frame, outside the board.
        Tap(Vector2(static_cast<float>(Roll(Screen::width)), static_cast<float>(Roll(Screen::height))),
            "screen point", 0);
        return;
    }
    PlanCellTouch();
}

void RandomTouches::BeforeFrame(long long frame) {
    frame_ = frame;
    // A new gesture may start while the last one's release is still to come, as two fingers
    // or a hurried player would do.
    if ((planned_.empty() && Chance(1.0 / 7)) || Chance(1.0 / 90)) Plan();
    while (!planned_.empty() && planned_.front().frame <= frame) {
        const Planned& p = planned_.front();
        Input::Push(p.event);
        char line[160];
        std::snprintf(line, sizeof line, "frame %lld: %s at (%.0f, %.0f) - %s", frame, TypeName(p.event.type),
                      p.event.position.x, p.event.position.y, p.what.c_str());
        recent_.emplace_back(line);
        if (recent_.size() > 24) recent_.pop_front();
        planned_.pop_front();
    }
}

std::string RandomTouches::Recent() const {
    std::string out;
    for (const std::string& line : recent_) out += "    " + line + "\n";
    return out;
}

}  // namespace boardwatch
