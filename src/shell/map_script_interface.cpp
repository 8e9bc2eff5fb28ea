/*
 * Lets a script read the level map and press its buttons. The field functions turn the live map
 * objects into JSON when asked, and give null when those objects are absent. The tap-level command
 * plays a press through the input queue, stepping frames itself, instead of calling the button's
 * code.
 */
#include "shell/map_script_interface.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/renderers.h"
#include "platform/script.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "progress/map.h"

using namespace engine;
namespace js = engine::json;

namespace {

// Null until the loader has built its buttons and the map camera exists, so callers can use both
// without checking again.
DataLoader* BuiltMap() {
    DataLoader* d = DataLoader::Data;
    return d && d->Built() && CameraMovement::mcamera ? d : nullptr;
}

js::Value MapField() {
    CameraMovement* cm = CameraMovement::mcamera;
    if (!cm) return js::Null();
    const Vector3 point = cm->StarPoint ? cm->StarPoint->localPosition : Vector3();
    const bool open = cm->isPopup && cm->map;
    return js::Object({{"cameraY", js::Number(static_cast<double>(cm->gameObject()->localPosition.y))},
                       {"starPoint", js::Array({js::Number(static_cast<double>(point.x)),
                                                js::Number(static_cast<double>(point.y))})},
                       {"popup", open ? js::Number(cm->map->Level) : js::Null()},
                       {"enableclick", js::Bool(DataLoader::enableclick)}});
}

js::Value ButtonsField() {
    DataLoader* d = BuiltMap();
    if (!d) return js::Null();
    std::vector<js::Value> out;
    out.reserve(d->listmap.size());
    for (auto& ref : d->listmap) {
        GameObject* b = ref.get();
        Map* m = b ? b->GetComponent<Map>() : nullptr;
        // Entries without a button or level data are left out, so a position in the output need
        // not be the level number less one.
        if (!m || !m->map) continue;
        out.push_back(
            js::Array({js::Number(m->map->Level), js::Bool(m->map->Locked), js::Number(m->map->Stars)}));
    }
    return js::Array(out);
}

}  // namespace

void AddMapScriptInterface(ScriptRunner& r) {
    r.AddField("map", MapField);
    r.AddField("buttons", ButtonsField);
    r.AddCommand("tap-level", [&r](const std::vector<std::string>& a) {
        long long level;
        if (a.size() != 1 || !ParseInt(a[0], level)) return std::string("tap-level needs a level number");
        if (level < 1 || level > LEVEL_COUNT) return std::string("levels are 1 to 720");
        DataLoader* d = BuiltMap();
        if (!d) return std::string("the level map is not shown (or still loading)");
        CameraMovement* cm = CameraMovement::mcamera;
        // Levels count from 1 and the list from 0, so level 1 is entry 0; the range check above
        // keeps the index from going below zero.
        GameObject* button = d->listmap[static_cast<size_t>(level - 1)].get();
        if (!button) return std::string("no button for that level");
        // Bring the button's row to the middle of the view first, as a player would.
        if (ScrollView* s = cm->scroll.get()) s->SetContentY(cm->ContainerYFor(button->WorldPosition().y));
        // Runs a frame so that the scroll reaches the camera; the screen point below depends on
        // where the camera then stands.
        r.StepFrame();
        Camera* cam = cm->gameObject()->GetComponent<Camera>();
        if (!cam || !button->activeInHierarchy())
            return std::string("the button could not be brought into view");
        const Vector2 p = cam->WorldToScreenPoint(button->WorldPosition()).xy();
        Input::Push({InputEvent::Type::PointerDown, p});
        // A frame passes between the press and the release, so the game sees them as two separate
        // events.
        r.StepFrame();
        Input::Push({InputEvent::Type::PointerUp, p});
        // The button reads held for a frame, then released.
        r.StepFrame();
        r.StepFrame();
        return std::string();
    });
}
