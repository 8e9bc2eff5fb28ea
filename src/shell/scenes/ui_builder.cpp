/*
 * Builds interface objects in layers: a canvas root, a placed rectangle, then an image or text on
 * that rectangle, and a button on top of an image. Each helper returns the part its caller is
 * likely to adjust, and the objects belong to the scene or parent they were created under. Modal
 * panels and backgrounds set up their own rectangles because they follow the window instead of a
 * fixed size.
 */
#include "shell/scenes/ui_builder.h"

#include "platform/engine.h"
#include "platform/screen_fit.h"
#include "platform/sprite.h"
#include "progress/scene_names.h"

using namespace engine;

namespace scenes {

GameObject* MakeCanvas(Scene& s, const std::string& name, int sortingOrder) {
    GameObject* c = s.CreateRoot(name);
    c->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return c;
}

GameObject* MakeRect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

UIImage* MakeImage(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                   Vector2 size) {
    GameObject* o = MakeRect(parent, name, pos, size);
    auto* img = o->AddComponent<UIImage>();
    // An empty name leaves the image without a sprite, and no lookup is made.
    if (!sprite.empty()) img->sprite = Sprites::Get(sprite);
    return img;
}

UIText* MakeText(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                 Vector2 size, int fontSize) {
    GameObject* o = MakeRect(parent, name, pos, size);
    auto* t = o->AddComponent<UIText>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 pos,
                   Vector2 size, std::function<void()> onClick, const std::string& sprite) {
    UIImage* img = MakeImage(parent, name, sprite, pos, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick = std::move(onClick);
    if (!caption.empty()) {
        // The font is 42% of the button's height, cut to a whole number: 64 gives 26 and 40 gives
        // 16.
        UIText* t =
            MakeText(img->gameObject(), "Text", caption, {0, 0}, size, static_cast<int>(size.y * 0.42f));
        // The caption covers the whole button, so it must let touches through.
        t->raycastTarget = false;
    }
    return b;
}

GameObject* MakeModal(GameObject* canvas, const std::string& name) {
    GameObject* o = canvas->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->Stretch();
    // The dimmer darkens the bars of a wide or tall window as well.
    rt->frame = RectTransform::Frame::Window;
    auto* dim = o->AddComponent<UIImage>();
    dim->color = {0, 0, 0, 0.55f};
    return o;
}

UIImage* MakeBackground(GameObject* canvas, const std::string& name, const std::string& sprite) {
    GameObject* o = canvas->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = {kDesignWidth, kDesignHeight};
    rt->frame = RectTransform::Frame::CoverWindow;
    auto* img = o->AddComponent<UIImage>();
    img->sprite = Sprites::Get(sprite);
    img->raycastTarget = false;
    return img;
}

void BuildLevelErrorPanel(Scene& s) {
    // Order 50 puts the error above the play scene's panels, which use 20.
    GameObject* canvas = MakeCanvas(s, "ErrorCanvas", 50);
    GameObject* panel = MakeModal(canvas, "LevelError");
    MakeImage(panel, "Panel", "ui/panel", {0, 0}, {420, 300});
    // The message starts empty, so whoever shows the panel must set it first.
    UIText* msg = MakeText(panel, "Message", "", {0, 40}, {380, 160}, 20);
    msg->color = {1, 0.95f, 0.85f, 1};
    MakeButton(panel, "LevelErrorOK", "OK", {0, -90}, {180, 64},
               [] { TheEngine().LoadScene(SceneNames::kHome); });
    panel->SetActive(false);
}

}  // namespace scenes
