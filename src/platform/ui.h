#pragma once
// User-interface widgets, laid out in a reference resolution (480 x 800 units by default)
// that the canvas scales to the screen. A widget's object carries a RectTransform; its
// position, anchors and size are in canvas units.
#include <functional>
#include <string>

#include "platform/game_object.h"
#include "platform/renderers.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
    [[nodiscard]] bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
};

// The root of a user-interface tree, drawn over the world.
class Canvas : public Cloneable<Canvas> {
  public:
    float referenceWidth = 480;
    float referenceHeight = 800;
    int sortingOrder = 0;
    // Screen pixels per canvas unit: the reference rectangle fits the window whole.
    [[nodiscard]] float ScaleFactor() const;
    // The canvas's own rectangle in canvas units: the reference size, centred in the window
    // (so its origin moves with the bars of a wide or tall window).
    [[nodiscard]] Rect CanvasRect() const;
    // The whole window in canvas units, for what must fill the bars too (dimmers, backgrounds).
    [[nodiscard]] Rect ScreenRect() const;
};

class RectTransform : public Cloneable<RectTransform> {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    // What a widget straight under the canvas is laid out in: the reference rectangle, or
    // the whole window (dimmers that must darken the bars too), or its own size grown evenly
    // until it covers the window (backgrounds: the picture keeps its shape).
    enum class Frame { Canvas, Window, CoverWindow };
    Frame frame = Frame::Canvas;
    // The rectangle in canvas units (bottom-left origin), the object's scale included.
    [[nodiscard]] Rect WorldRect() const;
    // Stretches to fill the parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

class Graphic : public Component {
  public:
    bool enabled = true;
    Color color;
    bool raycastTarget = true;
};

class UIImage : public Cloneable<UIImage, Graphic> {
  public:
    enum class FillMethod { None, Horizontal, Vertical };
    SpritePtr sprite;
    SpritePtr overrideSprite;  // shown instead of `sprite` while set
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool preserveAspect = false;
    [[nodiscard]] SpritePtr activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
};

class UIText : public Cloneable<UIText, Graphic> {
  public:
    UIText() { raycastTarget = false; }
    std::string text;
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

class Button : public Cloneable<Button> {
  public:
    bool interactable = true;
    std::function<void()> onClick;
    // Presses the button as a click would (the script interface uses it).
    void Click() {
        if (interactable && onClick) onClick();
    }
};

class Slider : public Cloneable<Slider> {
  public:
    float minValue = 0, maxValue = 1;
    float value = 0;
    // The image that shows the filled part; its fill amount follows the value.
    Ref<UIImage> fill;
    // The fill shows what is left: full at the minimum, empty at the maximum (a health bar
    // whose value counts the damage done).
    bool fillShowsRest = false;
    void SetValue(float v);
    [[nodiscard]] float normalizedValue() const;
};

// Fades a subtree and decides whether it takes touches.
class CanvasGroup : public Cloneable<CanvasGroup> {
  public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// Converts a screen position (pixels, bottom-left origin) into the canvas units of `canvas`.
[[nodiscard]] Vector2 ScreenToCanvas(const Canvas& canvas, Vector2 screen);
[[nodiscard]] const Canvas* CanvasOf(const GameObject* o);
// The topmost active button under the screen point, or null.
[[nodiscard]] Button* ButtonAt(Vector2 screen);
// Finds an active, interactable button by its object's name in the current scene.
[[nodiscard]] Button* FindButton(const std::string& name);

}  // namespace engine
