// Keys on the map: the arrows and Tab move a frame between the open levels, the map scrolls
// so that the framed level stays in sight, and Enter or Space opens its pop-up as a tap does.
#include <cmath>

#include "platform/input.h"
#include "platform/key_focus.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "progress/map.h"

using namespace engine;

namespace {
bool Open(int index) {
    return index >= 0 && index < static_cast<int>(DataLoader::MyData.size()) &&
           DataLoader::MyData[static_cast<size_t>(index)] &&
           !DataLoader::MyData[static_cast<size_t>(index)]->Locked;
}
GameObject* ButtonOf(int index) {
    DataLoader* d = DataLoader::Data;
    if (!d || index < 0 || index >= static_cast<int>(d->listmap.size())) return nullptr;
    return d->listmap[static_cast<size_t>(index)].get();
}
// The last open level: where a player most likely goes on.
int LastOpen() {
    for (int i = static_cast<int>(DataLoader::MyData.size()) - 1; i >= 0; --i)
        if (Open(i)) return i;
    return -1;
}
// The open level nearest from `from` in the arrow's direction (across counts twice).
int Nearest(int from, Vector2 dir) {
    const DataLoader* d = DataLoader::Data;
    const Vector2 c = d->mappos[static_cast<size_t>(from)];
    int best = -1;
    float bestScore = 0;
    for (int i = 0; i < static_cast<int>(d->mappos.size()); ++i) {
        if (i == from || !Open(i)) continue;
        const Vector2 delta = d->mappos[static_cast<size_t>(i)] - c;
        const float along = delta.x * dir.x + delta.y * dir.y;
        const float across = std::fabs(delta.x * dir.y - delta.y * dir.x);
        if (along <= 0.01f || across > 2 * along) continue;
        const float score = along + 2 * across;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}
}  // namespace

void CameraMovement::MapKeys() {
    DataLoader* d = DataLoader::Data;
    // With the pop-up open its buttons have the keys (the menus' focus frame).
    const bool ready = d && d->Built() && DataLoader::enableclick && !isPopup && Input::KeysInUse();
    if (!ready) {
        ShowFocusFrame(false);
        return;
    }
    // The first key shows the frame on the last open level; it does not move it yet.
    const bool shown = FocusFrame && FocusFrame->activeSelf() && Open(focusLevel);
    if (!Open(focusLevel)) focusLevel = LastOpen();
    if (focusLevel < 0) return;
    int next = focusLevel;
    for (auto [key, dir] :
         {std::pair{KeyCode::Left, Vector2{-1, 0}}, std::pair{KeyCode::Right, Vector2{1, 0}},
          std::pair{KeyCode::Up, Vector2{0, 1}}, std::pair{KeyCode::Down, Vector2{0, -1}}}) {
        if (!Input::GetKeyDown(key)) continue;
        Input::UseKey(key);
        if (!shown) continue;
        if (const int n = Nearest(next, dir); n >= 0) next = n;
    }
    if (Input::GetKeyDown(KeyCode::Tab)) {
        const bool back = Input::GetKeyDownWithShift(KeyCode::Tab);
        Input::UseKey(KeyCode::Tab);
        const int count = static_cast<int>(DataLoader::MyData.size());
        for (int step = 1; shown && step <= count; ++step) {
            const int i = ((back ? next - step : next + step) % count + count) % count;
            if (Open(i)) {
                next = i;
                break;
            }
        }
    }
    if (next != focusLevel || !shown) {
        focusLevel = next;
        ScrollToLevel(focusLevel);
    }
    ShowFocusFrame(true);
    for (KeyCode k : {KeyCode::Enter, KeyCode::Space}) {
        if (!Input::GetKeyDown(k)) continue;
        Input::UseKey(k);
        if (!shown) continue;
        if (GameObject* b = ButtonOf(focusLevel))
            if (Map* m = b->GetComponent<Map>()) m->Open();
        if (isPopup) ShowFocusFrame(false);
        return;
    }
}

void CameraMovement::ScrollToLevel(int index) {
    GameObject* b = ButtonOf(index);
    ScrollView* s = scroll.get();
    if (!b || !s) return;
    s->SetContentY(ContainerYFor(b->WorldPosition().y));
    CameraPosUpdate();
}

void CameraMovement::ShowFocusFrame(bool show) {
    GameObject* f = FocusFrame.get();
    if (!f) return;
    GameObject* b = show ? ButtonOf(focusLevel) : nullptr;
    if (b) f->SetWorldPosition(b->WorldPosition() + Vector3(0, 0, -0.1f));
    if (f->activeSelf() != (b != nullptr)) f->SetActive(b != nullptr);
}
