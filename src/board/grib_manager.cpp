/*
 * Turns a level name into a board in timed stages. GribMapCreate drives the order: MapReader
 * parses the file and sets up the boss or the clock, GribCreate makes the cells, then come the
 * frame, the crash effects and finally the jewels. A refused file leaves its reason in LoadError,
 * which ends the sequence before any cell is made. The grids filled here and the CellNotEmpty
 * count started here are what the cells work against during play.
 */
#include "board/grib_manager.h"

#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "presentation/effect_spawner.h"
#include "rules/timer.h"

using engine::GameObject;
using engine::Log;

void GribManager::Awake() {
    cell = this;
}

// The pointer is cleared only while it still names this object, so a board that has registered
// itself since keeps its place.
void GribManager::OnDestroy() {
    if (cell == this) cell = nullptr;
}

// The name is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first wait.
engine::Task GribManager::GribMapCreate(std::string MapName) {
    GribCell = {};
    Map = MapReader(MapName);
    if (!LoadError.empty()) co_return;
    co_await engine::WaitForEndOfFrame();
    GribCreate(Map);
    co_await engine::WaitForEndOfFrame();
    BorderCreate(Map);
    co_await engine::WaitForEndOfFrame();
    EffectCrash(Map);
    co_await engine::WaitForSeconds(1.0f);
    if (JewelSpawner::spawn) JewelSpawner::spawn->JewelMapCreate(Map);
    co_await engine::WaitForEndOfFrame();
    // The spawner is looked up again because the coroutine was suspended in between and the
    // pointer may have changed. The jewels must have been created before they are enabled.
    if (JewelSpawner::spawn) JewelSpawner::spawn->EnableAllJewel();
}

CodeGrid GribManager::MapReader(const std::string& mapName) {
    const std::string path = mapName == "classic" ? "classic" : "Maps/" + mapName;
    LoadError.clear();
    const std::string shown = engine::Resources::ShownName(path);
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        LoadError = "Level file " + shown + " is missing or cannot be read";
        Log::Write(LoadError);
        return {};
    }
    // A type needs its base picture (entry type-1) and an effect its overlay (entry effect).
    const int pictures = static_cast<int>(CellSprite.size());
    // With 8 pictures the highest type is 8 and the highest effect is 7, and both land on entry 7.
    LevelReadResult r = ParseLevel(*text, mapName, pictures, pictures - 1, shown);
    for (const std::string& w : r.warnings) Log::Write(w);
    if (!r.level) {
        LoadError = r.error;
        Log::Write(LoadError);
        return {};
    }
    const LevelData& level = *r.level;
    if (level.levelNumber) Log::Write("Level number - " + std::to_string(*level.levelNumber));
    GameController* gc = GameController::action;
    if (level.isBossLevel) {
        Log::Write("Boss Level");
        Log::Write("P - " + std::to_string(level.bossHealth) + " ---- Time - " +
                   std::to_string(level.timeLimit));
        if (gc) {
            gc->isBossLevel = true;
            gc->SetLevelParams(level.bossNumber, level.bossHealth, level.timeLimit);
        }
    } else {
        Log::Write("Boy Player Level");
        if (gc) gc->isBossLevel = false;
        // An ordinary level gets the full clock here; a boss level hands its own limit to
        // SetLevelParams instead.
        Timer::GameTime = Timer::MAX_TIME;
    }
    return level.map;
}

void GribManager::GribCreate(const CodeGrid& map) {
    // The count lives in the session, so a rest from an earlier board would keep it from reaching
    // zero if it were not reset before the loop.
    GameController::CellNotEmpty = 0;
    GribCellObj = {};
    EffectSpawner* fx = EffectSpawner::effect;
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            // Only cells that really have layers count: a plain cell with an overlay (code 14,
            // say) has nothing to peel, and counting it would keep the star away for ever.
            int type = 0, effect = 0;
            DecodeCellCode(map[x][y], type, effect);
            // Code 35 decodes to type 3 with effect 5 and adds one, not two, because
            // CelltypeProcess takes one off when the last layer goes.
            if (CellTypes::IsLayered(type)) GameController::CellNotEmpty += 1;
            if (map[x][y] >= 1) CellInstantiate(x, y, map[x][y]);
            if (fx)
                fx->JewelCrashArray[x][y] =
                    fx->JewelCash(engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0));
        }
    }
}

void GribManager::EffectCrash(const CodeGrid& map) {
    EffectSpawner* fx = EffectSpawner::effect;
    if (!fx) return;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (map[x][y] >= 1)
                fx->JewelCrashArray[x][y] =
                    fx->JewelCash(engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0));
}

void GribManager::CellInstantiate(int x, int y, int type) {
    // Without a template or a parent no cell is made, and its entries in both grids stay empty.
    if (!CellTemplate || !GribParent) return;
    GameObject* obj = engine::Instantiate(*CellTemplate, GribParent.get());
    obj->localPosition = engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0);
    ObjTmp = obj;
    CellObj* script = obj->GetComponent<CellObj>();
    cellscript = script;
    script->CellCode = type;
    script->cell = SetCell(type, x, y);
    // This must follow the assignment of the record, since SetSprite also reads the effect from it
    // to show the overlay.
    script->SetSprite(script->cell.CellType - 1);
    GribCell[x][y] = obj;
    GribCellObj[x][y] = script;
}

Cell GribManager::SetCell(int type, int x, int y) {
    Cell c;
    DecodeCellCode(type, c.CellType, c.CellEffect);
    // RemoveEffect turns this position back into grid indexes to find the jewel on the cell, so it
    // must stay the cell's own x and y.
    c.CellPosition = engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    return c;
}
