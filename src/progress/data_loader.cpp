/*
 * Prepares the stored progress, builds the map's level buttons and keeps just the rows near the
 * camera active. Start makes sure progress exists and launches MapButtonDrawer, which computes the
 * positions, loads the records, creates the buttons and then either lets the star point rest or
 * sends it to a level and opens that level's pop-up. MyData, mappos and listmap share one index,
 * the level number minus 1. ShowRowsNear does nothing until the buttons are built; after that
 * CameraMovement calls it as the view moves or changes size.
 */
#include "progress/data_loader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/time.h"
#include "progress/camera_movement.h"
#include "progress/map.h"
#include "progress/player_utils.h"

using namespace engine;

namespace {
// Rounds up so that a partly filled last row counts: 12 levels in 5 columns would give (12 + 4) /
// 5 = 3 rows.
constexpr int kRows = (LEVEL_COUNT + DataLoader::COLUMNS - 1) / DataLoader::COLUMNS;

// A stream drops trailing zeros, so 3.5 is logged as "3.5", where std::to_string would give
// "3.500000".
std::string Decimal(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

const std::string& DataLoader::datadefaut() {
    return DefaultProgress();
}

DataLoader::DataLoader() {
    Data = this;
}

// Copies the scene settings only; the records, the buttons and the built state are not carried
// over. The copy becomes the current loader at once, even before its Awake.
DataLoader::DataLoader(const DataLoader& o)
    : Script(o),
      map(o.map),
      mapParent(o.mapParent),
      processbar(o.processbar),
      fade(o.fade),
      MapSprite(o.MapSprite) {
    Data = this;
}

// Clears the pointer only if it still names this object, since a later loader may have taken it
// over.
DataLoader::~DataLoader() {
    if (Data == this) Data = nullptr;
}

// Default progress is written only when the flag is unset and no progress is stored, so a lost
// flag can't wipe a player's results. It has to run before LoadMyData reads the store.
void DataLoader::FirstRun() {
    if (Read(SETTING_FRISTTIME) != 0) return;
    auto& store = engine::Settings();
    if (!store.GetString(KEY_DATA).empty()) {
        engine::Log::Write(
            "progress: the first-run flag \"one\" was missing but progress is stored; keeping it");
        Write(SETTING_FRISTTIME, 1);
        return;
    }
    store.SetMany({{KEY_DATA, datadefaut()}, {KEY_FRISTTIME, engine::SettingValue{int64_t{1}}}});
}

void DataLoader::LoadMyData() {
    MyData = PlayerUtils().Load();
}

// Fills row by row from the left: index 0 stands at x = -2, index 1 at -1, and index COLUMNS is
// back at -2, one ROW_HEIGHT lower.
void DataLoader::MapPosD(std::array<Vector2, LEVEL_COUNT>& out) {
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        const int row = i / COLUMNS;
        out[static_cast<size_t>(i)] = {-2.0f + static_cast<float>(i % COLUMNS),
                                       TOP_ROW_Y - ROW_HEIGHT * static_cast<float>(row)};
    }
}

void DataLoader::Awake() {
    Data = this;
}

void DataLoader::Start() {
    Time::timeScale = 1;
    // Null entries let listmap be indexed by level before the buttons exist, or when there is no
    // button template.
    listmap.assign(LEVEL_COUNT, nullptr);
    FirstRun();
    StartCoroutine(MapButtonDrawer());
}

void DataLoader::SetFade(bool blocks) {
    if (CanvasGroup* g = fade.get()) {
        g->blocksRaycasts = blocks;
        g->alpha = blocks ? 1.0f : 0.0f;
    }
}

Task DataLoader::MapButtonDrawer() {
    // Clicks stay off until the records and buttons exist.
    enableclick = false;
    MapPosD(mappos);
    if (UIImage* bar = processbar.get()) bar->fillAmount = 0.3f;
    co_await WaitForSeconds(LOAD_WAIT);

    // Must come before the loop below, because insmap gives each button its record from MyData.
    LoadMyData();
    if (UIImage* bar = processbar.get()) bar->fillAmount = 0.5f;
    co_await WaitForSeconds(LOAD_WAIT);

    for (int i = 0; i < LEVEL_COUNT; ++i) {
        const Vector2 p = mappos[static_cast<size_t>(i)];
        insmap(Vector3(p.x, p.y, 0), i);
    }
    // Set before CameraPosUpdate, which would otherwise reach ShowRowsNear and have no effect. The
    // shown range starts as the whole map because no row has been hidden yet; that call then
    // switches off the rows out of view.
    built_ = true;
    shownFirst_ = 0;
    shownLast_ = kRows - 1;
    if (CameraMovement* cm = CameraMovement::mcamera) cm->CameraPosUpdate();
    if (UIImage* bar = processbar.get())
        if (GameObject* panel = bar->gameObject()->parent()) panel->SetActive(false);
    enableclick = true;

    CameraMovement* cm = CameraMovement::mcamera;
    // Read once ahead of the waits, so the pop-up and the saved position use the same level even
    // if the shared index changes meanwhile.
    const int target = CameraMovement::StarPointMoveIndex;
    if (target < 0 || target >= LEVEL_COUNT) {
        // -1 and 720 mean "no travel"; other indices outside the map are never produced and
        // are treated the same rather than read past the list.
        SetFade(false);
        if (cm && cm->StarPoint)
            if (GameObject* pic = cm->StarPoint->Child(0))
                if (auto* anim = pic->GetComponent<Animation>()) anim->Play("StarPoint");
        co_await WaitForFrame();
        co_return;
    }
    StarPointMove();
    co_await WaitForSeconds(STARMOVE_TIME);

    // StarPointMove left clicks off, and they come back when UnfreezeMap closes this pop-up.
    if (cm) cm->PopUpShow(MyData[static_cast<size_t>(target)]);
    if (GameObject* b = listmap[static_cast<size_t>(target)].get()) {
        const Vector3 w = b->WorldPosition();
        Log::Write("lp " + Decimal(w.y + 0.5f));
        // The 0.5 matches the height above the button that StarPointMove aims for. The y value is
        // passed first, then x.
        WriteLastPosition(w.y + 0.5f, w.x);
    }
    co_await WaitForFrame();
}

void DataLoader::insmap(Vector3 position, int index) {
    if (!map) return;
    GameObject* b = Instantiate(*map, nullptr);
    tmp = b;
    b->localPosition = position;
    // With false the local position set above is kept under the new parent, so the positions from
    // MapPosD are in the parent's units.
    b->SetParent(mapParent.get(), false);
    listmap[static_cast<size_t>(index)] = b;
    const std::string number = std::to_string(index + 1);
    for (int child : {1, Map::LOCKED_NUMBER_CHILD})
        if (GameObject* label = b->Child(child))
            if (auto* t = label->GetComponent<TextMesh>()) t->text = number;
    b->name = number;
    if (auto* m = b->GetComponent<Map>()) {
        m->map = MyData[static_cast<size_t>(index)];
        m->SetMapInfo();
    }
}

// StarPointMoveIndex must already be within the map; MapButtonDrawer checks it before calling.
// Both coroutines last STARMOVE_TIME, the time the caller then waits.
void DataLoader::StarPointMove() {
    enableclick = false;
    CameraMovement* cm = CameraMovement::mcamera;
    GameObject* b = listmap[static_cast<size_t>(CameraMovement::StarPointMoveIndex)].get();
    if (!cm || !cm->StarPoint || !b) return;
    const Vector3 target = b->localPosition + Vector3(0, 0.5f, -0.3f);
    StartCoroutine(MoveStarPoint(target, STARMOVE_TIME));
    StartCoroutine(stopanimation());
}

Task DataLoader::MoveStarPoint(Vector3 target, float seconds) {
    // A straight line at constant speed; the last step lands exactly on the target.
    Ref<GameObject> point = CameraMovement::mcamera ? CameraMovement::mcamera->StarPoint : nullptr;
    if (!point) co_return;
    // Each step is computed from this fixed start, so rounding does not build up over the frames.
    // A duration of 0 or less skips the loop and leaves the point where it is.
    const Vector3 from = point->localPosition;
    for (float t = 0; t < seconds;) {
        co_await WaitForFrame();
        if (!point) co_return;
        t += Time::deltaTime;
        const float k = std::min(1.0f, t / seconds);
        point->localPosition = from + (target - from) * k;
    }
}

Task DataLoader::stopanimation() {
    Ref<GameObject> point = CameraMovement::mcamera ? CameraMovement::mcamera->StarPoint : nullptr;
    GameObject* pic = point ? point->Child(0) : nullptr;
    if (!pic) co_return;
    // The picture is held as a Ref across the wait, because it may be destroyed before the travel
    // ends.
    Ref<GameObject> picture = pic;
    pic->localPosition = Vector3(0, 0.619f, 0);
    co_await WaitForSeconds(STARMOVE_TIME);
    if (GameObject* p = picture.get())
        if (auto* anim = p->GetComponent<Animation>()) anim->Play("StarPoint");
}

// The size test covers a last row with fewer than COLUMNS buttons, and slots without a button are
// skipped.
void DataLoader::SetRowActive(int row, bool on) {
    for (int c = 0; c < COLUMNS; ++c) {
        const size_t i = static_cast<size_t>(row) * COLUMNS + static_cast<size_t>(c);
        if (i < listmap.size())
            if (GameObject* b = listmap[i].get()) b->SetActive(on);
    }
}

void DataLoader::ShowRowsNear(float cameraY, float halfHeight) {
    if (!built_) return;
    // One extra row on each side is active before it scrolls into view. With TOP_ROW_Y 3,
    // ROW_HEIGHT 1, a half height of 5 and the camera at -10, reach is 6, first is 3 + 4 = 7 and
    // last is 3 + 16 = 19.
    const float reach = halfHeight + ROW_HEIGHT;
    // Row r stands at TOP_ROW_Y - r * ROW_HEIGHT.
    const int first =
        std::clamp(static_cast<int>(std::floor((TOP_ROW_Y - (cameraY + reach)) / ROW_HEIGHT)), 0, kRows - 1);
    const int last =
        std::clamp(static_cast<int>(std::ceil((TOP_ROW_Y - (cameraY - reach)) / ROW_HEIGHT)), 0, kRows - 1);
    if (first == shownFirst_ && last == shownLast_) return;
    // Only rows that enter or leave the range are switched. Going from rows 0-9 to 7-19 hides 0-6,
    // shows 10-19 and leaves 7-9 untouched.
    for (int r = shownFirst_; r <= shownLast_; ++r)
        if (r < first || r > last) SetRowActive(r, false);
    for (int r = first; r <= last; ++r)
        if (r < shownFirst_ || r > shownLast_) SetRowActive(r, true);
    shownFirst_ = first;
    shownLast_ = last;
}
