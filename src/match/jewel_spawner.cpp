/*
 * Creates jewels from templates and records them in two parallel grids, one of objects and one of
 * their scripts, which other match code reaches through the shared spawn pointer. The creating
 * methods here go through NewJewel, which fills both grids in one step, and then adjust kind,
 * power, place or look. A jewel's recorded position and its slot in both grids must change
 * together, whoever moves or removes it. JewelsAtRest compares that state with where the objects
 * stand, while CheckGridInvariant compares the grids with each other and with the jewels' own
 * records.
 */
#include "match/jewel_spawner.h"

#include <cmath>

#include "match/game_controller/game_controller.h"
#include "match/spawn_controller.h"
#include "match/supporter.h"
#include "platform/random.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"

using namespace engine;

void JewelSpawner::Awake() {
    spawn = this;
}

void JewelSpawner::OnDestroy() {
    // Cleared only while it still names this spawner, so that one which has registered since is
    // not wiped out.
    if (spawn == this) spawn = nullptr;
}

int JewelSpawner::KindCount() {
    return PLayerInfo::MODE == PLayerInfo::MODE_ARCADE ? JewelKinds::ARCADE_COUNT
                                                       : JewelKinds::ORDINARY_COUNT;
}

int JewelSpawner::HighestLock(int x) {
    GribManager* gm = GribManager::cell;
    if (!gm) return -1;
    for (int y = kBoardHeight - 1; y >= 0; --y)
        if (CellObj* c = gm->GribCellObj[x][y].get(); c && c->cell.CellEffect == CellEffects::LOCK) return y;
    return -1;
}

SpritePtr JewelSpawner::SpriteOf(int type) const {
    int index = type;
    // The special kinds are not list indexes and are mapped to the places after the ordinary ones:
    // 8 becomes 7 and 99 becomes 8. A kind beyond the list gives no picture.
    if (type == JewelKinds::COLOUR) index = JewelKinds::ORDINARY_COUNT;
    if (type == JewelKinds::STAR) index = JewelKinds::ORDINARY_COUNT + 1;
    if (index < 0 || index >= static_cast<int>(JewelSprite.size())) return nullptr;
    return JewelSprite[index];
}

// The slot is overwritten without a look at what it held, so a caller must first deal with a jewel
// already there, and x and y must be on the board. The template's own offset is added to the
// place; callers that want the exact cell set the position again.
GameObject* JewelSpawner::NewJewel(GameObject* tmpl, int x, int y, int type) {
    if (!tmpl || !JewelParent) return nullptr;
    GameObject* o = Instantiate(*tmpl, JewelParent.get());
    o->localPosition = Vector3(static_cast<float>(x) + tmpl->localPosition.x,
                               static_cast<float>(y) + tmpl->localPosition.y, 0);
    JewelObj* j = o->GetComponent<JewelObj>();
    j->jewel.JewelType = type;
    j->jewel.JewelPosition = Vector2(static_cast<float>(x), static_cast<float>(y));
    if (j->render) j->render->sprite = SpriteOf(type);
    JewelGrib[x][y] = o;
    JewelGribScript[x][y] = j;
    ObjTmp = o;
    JewelScript = j;
    return o;
}

GameObject* JewelSpawner::RJewelInstantiate(int x, int y) {
    GameObject* o = NewJewel(JewelObject, x, y, 0);
    if (!o) return nullptr;
    o->localPosition = Vector3(static_cast<float>(x), static_cast<float>(y), 0);
    // Invisible until its appearing clip.
    if (GameObject* picture = o->Child(0)) picture->localScale = Vector3(0, 0, 1);
    JewelObj* j = o->GetComponent<JewelObj>();
    // The jewel already sits in the grids as kind 0 while its real kind is drawn. That does not
    // disturb the draw, which looks only at slots to the left and below.
    const int kind = randomjewel(x, y);
    j->jewel.JewelType = kind;
    if (j->render) j->render->sprite = SpriteOf(kind);
    return o;
}

// Draws a kind that does not complete three in a row with the two slots to the left or the two
// below: with 4, 4 on the left, a 4 is drawn again. Slots to the right and above are not looked
// at, so a fill stays free of lines only if it runs towards rising x and y.
int JewelSpawner::randomjewel(int x, int y) {
    auto kindAt = [this](int i, int j) {
        JewelObj* o = JewelGribScript[i][j].get();
        // An empty slot gives -1, which no drawn kind equals.
        return o ? o->jewel.JewelType : -1;
    };
    // At most two kinds are ruled out, one by the row and one by the column, so even Arcade's six
    // leave four and the bound is hardly ever reached. The 0 returned after it is not checked for
    // lines.
    for (int draw = 0; draw < 101; ++draw) {
        const int k = Random::Range(0, KindCount());
        if (x >= 2 && kindAt(x - 1, y) == k && kindAt(x - 2, y) == k) continue;
        if (y >= 2 && kindAt(x, y - 1) == k && kindAt(x, y - 2) == k) continue;
        return k;
    }
    return 0;
}

// No neighbours are checked, so a refill may complete a line by itself. The template's offset is
// kept in the position.
GameObject* JewelSpawner::JewelInstantiate(int x, int y) {
    return NewJewel(JewelObject, x, y, Random::Range(0, KindCount()));
}

GameObject* JewelSpawner::SpawnJewelPower(int type, int power, Vector3 pos) {
    // The place doubles as the slot, with fractions cut off: (3.7, 2.2) means slot (3, 2). Its z
    // is used only as the new jewel's depth.
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return nullptr;
    if (GameObject* old = JewelGrib[x][y].get()) {
        // The slot's jewel is replaced; it must not go on acting as if it were still there.
        if (JewelObj* j = old->GetComponent<JewelObj>()) j->MarkRemoved();
        engine::Destroy(old);
    }
    GameObject* tmpl = type == JewelKinds::COLOUR && JewelColor ? JewelColor : JewelObject;
    GameObject* o = NewJewel(tmpl, x, y, type);
    if (!o) return nullptr;
    o->localPosition = Vector3(static_cast<float>(x), static_cast<float>(y), pos.z);
    JewelObj* j = o->GetComponent<JewelObj>();
    if (j->render) j->render->enabled = true;
    // The power must be stored before ShowPowerLook, which reads it to choose the mark.
    j->jewel.JewelPower = power;
    j->ShowPowerLook();
    // The new jewel starts with its collider off, unlike one from MakeJewel, which keeps the
    // template's setting.
    if (auto* c = o->GetComponent<BoxCollider2D>()) c->enabled = false;
    if (power == GameController::Power::BOOM && EffectSpawner::effect)
        EffectSpawner::effect->Enchant(o->Child(0));
    return o;
}

JewelObj* JewelSpawner::MakeJewel(int x, int y, int type, int power) {
    GameObject* tmpl = type == JewelKinds::COLOUR && JewelColor ? JewelColor : JewelObject;
    GameObject* o = NewJewel(tmpl, x, y, type);
    if (!o) return nullptr;
    o->localPosition = Vector3(static_cast<float>(x), static_cast<float>(y), 0);
    JewelObj* j = o->GetComponent<JewelObj>();
    j->jewel.JewelPower = power;
    j->ShowPowerLook();
    return j;
}

void JewelSpawner::ClearAll() {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            // Jewels are marked and destroyed directly, not through JewelObj::Destroy, so no power
            // fires, no cell is peeled and nothing is scored.
            if (JewelObj* j = JewelGribScript[x][y].get()) j->MarkRemoved();
            if (GameObject* o = JewelGrib[x][y].get()) engine::Destroy(o);
            JewelGrib[x][y] = nullptr;
            JewelGribScript[x][y] = nullptr;
        }
    if (GameController::action) GameController::action->JewelStar = nullptr;
}

void JewelSpawner::EnableAllJewel() {
    GameController* gc = GameController::action;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* j = JewelGribScript[x][y].get(); j && !(gc && j == gc->JewelStar.get()))
                j->JewelEnable();
}

bool JewelSpawner::JewelsAtRest() const {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            const JewelObj* j = JewelGribScript[x][y].get();
            if (!j) continue;
            if (j->isMove) return false;
            const Vector3 p = j->gameObject()->localPosition;
            // Being off by up to 0.01 still counts as rest. A falling jewel fails here because
            // getNewPosition gives it its new slot before the object arrives.
            if (std::abs(p.x - static_cast<float>(x)) > 0.01f ||
                std::abs(p.y - static_cast<float>(y)) > 0.01f)
                return false;
        }
    // Jewels that have left the grids but are still peeling, firing or scoring; one switched
    // off has stopped its sequence and no longer counts.
    if (JewelParent)
        for (const auto& child : JewelParent->Children())
            if (const JewelObj* j = child->GetComponent<JewelObj>();
                j && j->isRemoved && !j->removalPlayed && child->activeInHierarchy())
                return false;
    return true;
}

std::string JewelSpawner::CheckGridInvariant() const {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            GameObject* o = JewelGrib[x][y].get();
            JewelObj* j = JewelGribScript[x][y].get();
            const std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (!o && !j) continue;
            if (!o || !j) return "only one jewel grid names a jewel" + at;
            if (j->gameObject() != o) return "the jewel grids name different jewels" + at;
            // This holds during a fall too, since the record and the grids change together before
            // the object moves. The search ends at the first fault, going up each column from the
            // left.
            if (j->X() != x || j->Y() != y) return "the jewel's own position differs from its slot" + at;
            if (j->isRemoved) return "a removed jewel is still in the grids" + at;
        }
    return "";
}
