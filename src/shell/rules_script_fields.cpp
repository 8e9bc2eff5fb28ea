/*
 * Gives scripts a view of the level in play as named dump fields, plus one command that sets the
 * clock. The fields look up singletons, scene objects or the settings store at the moment they are
 * asked, and keep nothing between dumps. A value whose source object is absent comes out as null,
 * so a dump also works outside the play scene.
 */
#include "shell/rules_script_fields.h"

#include <variant>

#include "match/game_controller/game_controller.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene.h"
#include "platform/script.h"
#include "platform/settings_store.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "rules/timer.h"
#include "rules/win_ui.h"

using namespace engine;
namespace js = engine::json;

namespace {

// Panels live on the panel canvas; others (the dead-board notice) may be scene roots.
js::Value Panels() {
    std::vector<js::Value> shown;
    for (const char* name : {"PauseUI", "watchAdUI", "WinAnimationUI", "LoseAnimationUI", "WinUI", "LoseUI",
                             "Instruction", "FirstLevelPopup", "Nomove"}) {
        GameObject* o = TheEngine().scene().Find(std::string("PanelCanvas/") + name);
        if (!o) o = TheEngine().scene().Find(name);
        // A panel that is switched on but sits under an inactive parent is not listed.
        if (o && o->activeInHierarchy()) shown.push_back(js::Quote(name));
    }
    return js::Array(shown);
}

// Numbers stay numbers in the dump. Whatever is neither integer nor double is taken to be a
// string, so a further alternative in SettingValue would make the last std::get throw.
js::Value SettingText(const SettingValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return js::Number(*i);
    if (auto* d = std::get_if<double>(&v)) return js::Number(*d);
    return js::Quote(std::get<std::string>(v));
}

}  // namespace

void AddRulesScriptFields(ScriptRunner& r) {
    r.AddField("best", [] {
        return PLayerInfo::MapPlayer ? js::Number(PLayerInfo::MapPlayer->HightScore) : js::Null();
    });
    r.AddField("stars", [] {
        GameObject* o = TheEngine().scene().Find("PanelCanvas/WinUI");
        // The count is given only while the win panel is visible; a hidden panel yields null,
        // which a script can tell from zero stars.
        WinUI* ui = o && o->activeInHierarchy() ? o->GetComponent<WinUI>() : nullptr;
        return ui ? js::Number(ui->star) : js::Null();
    });
    r.AddField("isStar",
               [] { return GameController::action ? js::Bool(GameController::action->isStar) : js::Null(); });
    r.AddField("star", [] {
        GameController* gc = GameController::action;
        if (!gc || !gc->JewelStar) return js::Null();
        const Vector2 p = gc->JewelStar->jewel.JewelPosition;
        return js::Array({js::Number(static_cast<int>(p.x)), js::Number(static_cast<int>(p.y))});
    });
    r.AddField("boss", [] {
        GameController* gc = GameController::action;
        if (!gc || !gc->isBossLevel) return js::Null();
        // A missing slider reads as 0 and the other boss values are still reported; only a level
        // without a boss makes the whole field null.
        const float value = gc->healthSlider ? gc->healthSlider->value : 0.0f;
        return js::Object({{"number", js::Number(gc->bossNumber)},
                           {"health", js::Number(gc->bossHealth)},
                           {"left", js::Number(gc->healthOnText)},
                           {"value", js::Number(static_cast<double>(value))}});
    });
    r.AddField("energy", [] {
        EffectSpawner* fx = EffectSpawner::effect;
        return fx && fx->Energy ? js::Number(static_cast<double>(fx->Energy->fillAmount)) : js::Null();
    });
    r.AddField("timebar", [] {
        Timer* t = Timer::timer;
        return t && t->Timebar ? js::Number(static_cast<double>(t->Timebar->fillAmount)) : js::Null();
    });
    r.AddField("timerText", [] {
        Timer* t = Timer::timer;
        return t && t->timerText ? js::Quote(t->timerText->text) : js::Null();
    });
    r.AddField("panels", Panels);
    r.AddField("settings", [] {
        std::vector<std::pair<std::string, js::Value>> fields;
        for (const auto& [key, value] : Settings().All()) fields.emplace_back(key, SettingText(value));
        return js::Object(fields);
    });
    r.AddCommand("set-time", [](const std::vector<std::string>& a) {
        long long s;
        if (a.size() != 1 || !ParseInt(a[0], s)) return std::string("set-time needs S (whole seconds)");
        // GameTime is static, so the time is set even when no Timer exists; the clock is redrawn
        // only when there is one to draw.
        Timer::GameTime = static_cast<int>(s);
        if (Timer::timer) Timer::timer->ShowClock();
        return std::string();
    });
}
