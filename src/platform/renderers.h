#pragma once
// World-space drawing components, the camera and 2D colliders.
#include <limits>
#include <string>

#include "platform/game_object.h"
#include "platform/sprite.h"

namespace engine {

// Anything that draws. `enabled` switches the drawing alone; `color` tints it.
class Renderer : public Component {
  public:
    bool enabled = true;
    Color color;
    int sortingOrder = 0;
};

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
  public:
    static constexpr float kNoClip = std::numeric_limits<float>::infinity();
    SpritePtr sprite;
    bool flipX = false;
    // The part of the picture above this world height is not drawn (a jewel coming in from
    // behind the board's frame). Meant for upright sprites.
    float clipAboveY = kNoClip;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Text drawn in the world; `characterSize` is the height of a line in world units.
class TextMesh : public Cloneable<TextMesh, Renderer> {
  public:
    std::string text;
    float characterSize = 0.4f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
};

// An orthographic camera. It keeps its view whole in any window: a 3 : 5 view
// `orthographicSize` * 2 units tall (the 480 x 800 layout), as large as the window allows and
// centred; the window's extra width or height shows more of the world around it. Pixels are
// square at every size.
class Camera : public Cloneable<Camera> {
  public:
    float orthographicSize = 5;  // half the height of the view kept whole, in world units
    Color backgroundColor{0.05f, 0.05f, 0.1f, 1};
    // Set by the tall-screen fix: on a screen twice as tall as wide (or more) the camera
    // keeps an 18 : 37 view whole, a little taller than 3 : 5.
    bool fitTallScreens = false;
    // A view that scrolls (the level map) draws the world at whole screen pixels, so that a
    // scroll moves everything under it by whole pixels and the screen can copy what stays.
    bool wholePixels = false;
    // The first camera of the current scene.
    [[nodiscard]] static Camera* main();
    // Width over height of the projection: the screen's, unless set or fitted to a tall screen.
    [[nodiscard]] float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }
    // The world rectangle the camera always shows whole, in world units.
    [[nodiscard]] float ViewWidth() const;
    [[nodiscard]] float ViewHeight() const;
    // Half the world height and width the window shows (at least the view's halves).
    [[nodiscard]] float VisibleHalfHeight() const;
    [[nodiscard]] float VisibleHalfWidth() const;
    // Screen pixels (bottom-left origin) to world, and back.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    // Screen pixels per world unit, across and up (the same: pixels are square).
    [[nodiscard]] float PixelsPerUnit() const;
    [[nodiscard]] float PixelsPerUnitX() const;

  private:
    // The shape the view is kept in: 3 : 5 unless the aspect is set or fitted.
    [[nodiscard]] float ViewAspect() const;
    float aspectOverride_ = 0;
    // Counts cameras made (copies too) and deleted: a change of it may change which camera
    // is main().
    static inline uint64_t made_ = 0;
    struct Census {
        Census() { ++made_; }
        Census(const Census&) { ++made_; }
        Census& operator=(const Census&) = default;
        ~Census() { ++made_; }
    };
    Census census_;
};

class Collider2D : public Component {
  public:
    bool enabled = true;
    Vector2 offset;
    // Among overlapping colliders, the highest priority wins the point query; overlays that
    // must block the board stand above the jewels.
    int priority = 0;
    [[nodiscard]] virtual bool ContainsLocal(Vector2 local) const = 0;
    [[nodiscard]] bool OverlapPoint(Vector2 world) const;
};

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
  public:
    Vector2 size{1, 1};
    [[nodiscard]] bool ContainsLocal(Vector2 p) const override {
        const Vector2 d = p - offset;
        return d.x >= -size.x / 2 && d.x <= size.x / 2 && d.y >= -size.y / 2 && d.y <= size.y / 2;
    }
};

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
  public:
    float radius = 0.5f;
    [[nodiscard]] bool ContainsLocal(Vector2 p) const override { return (p - offset).Magnitude() <= radius; }
};

class Physics2D {
  public:
    // The one collider at the world point, or null: the highest priority wins, then the
    // collider made last.
    [[nodiscard]] static Collider2D* OverlapPoint(Vector2 world);
};

}  // namespace engine
