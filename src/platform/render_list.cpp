#include "platform/render_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/renderers.h"
#include "platform/ui.h"

namespace engine {
namespace {

// World items are gathered in tree order and then put in sorting order; the sort moves only
// these small keys, never the items themselves.
struct WorldItems {
    std::vector<DrawItem> items;
    std::vector<std::pair<int, uint32_t>> keys;  // sorting order, index into items
    void Add(int order, DrawItem&& it) {
        keys.emplace_back(order, static_cast<uint32_t>(items.size()));
        items.push_back(std::move(it));
    }
};

void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}
uint64_t Bits(float f) {
    // Positions that differ by less than a hundredth of a pixel draw the same. Rounded by
    // hand: this runs for every item of every frame, and a library call shows in profiles.
    const float v = f * 100.0f;
    if (!(std::fabs(v) < 9.0e18f)) return 0x7FF0000000000001ull;  // NaN or out of range
    return static_cast<uint64_t>(static_cast<int64_t>(v + (v >= 0 ? 0.5f : -0.5f)));
}

// World items wholly off screen are left out of the list. The test is generous: a circle
// around the item that holds it at any rotation (for text, its whole line in every direction).
bool OffScreen(float cx, float cy, float radius) {
    return cx + radius < 0 || cy + radius < 0 || cx - radius > static_cast<float>(Screen::width) ||
           cy - radius > static_cast<float>(Screen::height);
}

// The camera's mapping from world to screen, worked out once per frame rather than per item.
struct View {
    float camX = 0, camY = 0, ppu = 1, ppuX = 1;
    bool wholePixels = false;
    float offsetY = 0;  // with whole pixels: the camera's height in whole screen pixels
    explicit View(const Camera& cam)
        : ppu(cam.PixelsPerUnit()), ppuX(cam.PixelsPerUnitX()), wholePixels(cam.wholePixels) {
        const Vector3 p = cam.gameObject()->WorldPosition();
        camX = p.x;
        camY = p.y;
        if (wholePixels) offsetY = std::round(camY * ppu);
    }
    [[nodiscard]] Vector3 ToScreen(float x, float y) const {
        return {(x - camX) * ppuX + Screen::width / 2.0f, (y - camY) * ppu + Screen::height / 2.0f, 0};
    }
    // The screen height (top-left origin) of the top of something `halfHeight` pixels high
    // around world height `y`. With whole pixels the part that depends on the object alone is
    // worked out first and the camera's whole pixels added last: that sum is exact, so the
    // object lies exactly as many pixels lower as the camera rose.
    [[nodiscard]] float TopY(float y, float halfHeight) const {
        if (wholePixels) return (Screen::height / 2.0f - y * ppu - halfHeight) + offsetY;
        const float sy = (y - camY) * ppu + Screen::height / 2.0f;
        return Screen::height - sy - halfHeight;
    }
    [[nodiscard]] WorldView Described() const { return {wholePixels, offsetY, camX, ppu, ppuX}; }
};

// A drawing walks every object of the scene, and at rest a tenth of a second after the last
// walk they are no longer in the cache: each object, its list of children and its sprite were
// a wait for memory, one after the other (most of the walk's time). Asking for all the
// children of an object as soon as the object is reached lets those waits overlap.
void Prefetch(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(c + off);
}
void PrefetchChildren(const GameObject& o) {
    for (const auto& ch : o.Children()) Prefetch(ch.get(), sizeof(GameObject));
}
// What the walk reads next of an object already asked for: its drawing parts and children.
void PrefetchParts(const GameObject& o) {
    const GameObject::Parts& parts = o.parts();
    if (parts.sprite) Prefetch(parts.sprite, sizeof(SpriteRenderer));
    if (parts.rect) Prefetch(parts.rect, sizeof(RectTransform));
    if (parts.image) Prefetch(parts.image, sizeof(UIImage));
    if (!o.Children().empty()) __builtin_prefetch(o.Children().data());
}

void CollectWorld(GameObject* o, const Affine& parentWorld, const View& cam, WorldItems& out) {
    if (!o->activeSelf() || o->parts().canvas) return;
    PrefetchChildren(*o);
    const Affine m = parentWorld * o->LocalMatrix();
    const float ppu = cam.ppu, ppuX = cam.ppuX;
    const GameObject::Parts& parts = o->parts();
    do {
        SpriteRenderer* sr = parts.sprite;
        if (!sr || !sr->enabled || !sr->sprite || sr->color.a <= 0) break;
        const Sprite& s = *sr->sprite;
        DrawItem it;
        it.sprite = sr->sprite;
        const float w = s.WidthUnits() * m.ScaleX() * ppuX, h = s.HeightUnits() * m.ScaleY() * ppu;
        // Pivot to world, then to screen.
        const Vector2 pivotLocal{(0.5f - s.picture.pivotX) * s.WidthUnits(),
                                 (0.5f - s.picture.pivotY) * s.HeightUnits()};
        const Vector2 centre = m.Apply(pivotLocal);
        const Vector3 sc = cam.ToScreen(centre.x, centre.y);
        it.x = sc.x - w / 2;
        it.y = cam.TopY(centre.y, h / 2);
        it.w = w;
        it.h = h;
        it.angle = -m.RotationDegrees();
        it.flipX = sr->flipX;
        it.color = sr->color;
        if (sr->clipAboveY != SpriteRenderer::kNoClip) {
            const float half = std::fabs(s.HeightUnits() * m.ScaleY()) / 2;
            const float top = centre.y + half, bottom = centre.y - half;
            if (bottom >= sr->clipAboveY) break;  // wholly above: nothing shows
            if (top > sr->clipAboveY) {
                // The picture's rows run from the top: the cut part is its first rows.
                const float cut = (top - sr->clipAboveY) / (top - bottom);
                it.v0 = cut;
                it.y += h * cut;
                it.h = h * (1 - cut);
            }
        }
        if (OffScreen(it.x + w / 2, it.y + h / 2, std::fabs(w) + std::fabs(h))) break;
        out.Add(sr->sortingOrder, std::move(it));
    } while (false);
    do {
        TextMesh* tm = parts.textMesh;
        if (!tm || !tm->enabled || tm->text.empty() || tm->color.a <= 0) break;
        DrawItem it;
        it.kind = DrawItem::Kind::Text;
        it.text = tm->text;
        it.textPixels = std::max(4, static_cast<int>(tm->characterSize * m.ScaleY() * ppu));
        it.align = static_cast<int>(tm->anchor);
        const Vector3 sc = cam.ToScreen(m.tx, m.ty);
        it.x = sc.x;
        it.y = cam.TopY(m.ty, 0);
        it.color = tm->color;
        if (OffScreen(it.x, it.y, static_cast<float>(it.textPixels) * (1.0f + it.text.size()))) break;
        out.Add(tm->sortingOrder, std::move(it));
    } while (false);
    const auto& children = o->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (i + 1 < children.size()) PrefetchParts(*children[i + 1]);
        CollectWorld(children[i].get(), m, cam, out);
    }
}

void CollectUi(GameObject* o, const Canvas& canvas, float alpha, std::vector<DrawItem>& out) {
    if (!o->activeSelf()) return;
    PrefetchChildren(*o);
    const GameObject::Parts& parts = o->parts();
    if (auto* g = parts.group) alpha *= g->alpha;
    if (alpha <= 0) return;
    const float s = canvas.ScaleFactor();
    if (auto* rt = parts.rect) {
        const Rect r = rt->WorldRect();
        const float sx = r.x * s, sy = Screen::height - (r.y + r.h) * s, sw = r.w * s, sh = r.h * s;
        if (auto* img = parts.image; img && img->enabled) {
            SpritePtr sp = img->activeSprite();
            DrawItem it;
            it.kind = sp ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
            it.sprite = sp;
            it.x = sx;
            it.y = sy;
            it.w = sw;
            it.h = sh;
            it.color = img->color;
            it.color.a *= alpha;
            const float f = Clamp01(img->fillAmount);
            if (img->fillMethod == UIImage::FillMethod::Horizontal) {
                it.u1 = f;
                it.w = sw * f;
            } else if (img->fillMethod == UIImage::FillMethod::Vertical) {
                it.v0 = 1 - f;
                it.y = sy + sh * (1 - f);
                it.h = sh * f;
            }
            if (it.color.a > 0 && it.w > 0 && it.h > 0) out.push_back(std::move(it));
        }
        if (auto* t = parts.text; t && t->enabled && !t->text.empty()) {
            DrawItem it;
            it.kind = DrawItem::Kind::Text;
            it.text = t->text;
            it.textPixels = std::max(4, static_cast<int>(t->fontSize * s * o->localScale.y));
            it.align = static_cast<int>(t->alignment);
            it.x = sx;
            it.y = sy;
            it.w = sw;
            it.h = sh;
            it.color = t->color;
            it.color.a *= alpha;
            if (it.color.a > 0) out.push_back(std::move(it));
        }
    }
    const auto& children = o->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (i + 1 < children.size()) PrefetchParts(*children[i + 1]);
        CollectUi(children[i].get(), canvas, alpha, out);
    }
}

}  // namespace

uint64_t ItemHash(const DrawItem& it) {
    uint64_t h = 1469598103934665603ull;
    Mix(h, static_cast<uint64_t>(it.kind));
    Mix(h, it.sprite ? it.sprite->id : 0);
    if (!it.text.empty()) Mix(h, std::hash<std::string>{}(it.text));
    Mix(h, static_cast<uint64_t>(it.textPixels) << 8 | static_cast<uint64_t>(it.align));
    Mix(h, Bits(it.x));
    Mix(h, Bits(it.y));
    Mix(h, Bits(it.w));
    Mix(h, Bits(it.h));
    Mix(h, Bits(it.angle) ^ (it.flipX ? 1ull << 60 : 0));
    Mix(h, Bits(it.u0) ^ (Bits(it.u1) << 16) ^ (Bits(it.v0) << 32) ^ (Bits(it.v1) << 48));
    Mix(h, Bits(it.color.r) ^ (Bits(it.color.g) << 16) ^ (Bits(it.color.b) << 32) ^ (Bits(it.color.a) << 48));
    return h;
}

std::vector<uint64_t> ItemHashes(const DrawList& list) {
    if (list.itemHashes.size() == list.items.size()) return list.itemHashes;
    std::vector<uint64_t> out;
    out.reserve(list.items.size());
    for (const auto& it : list.items) out.push_back(ItemHash(it));
    return out;
}

uint64_t DrawList::Hash() {
    itemHashes = ItemHashes(*this);
    uint64_t h = 1469598103934665603ull;
    Mix(h, Bits(clear.r) ^ (Bits(clear.g) << 20) ^ (Bits(clear.b) << 40));
    Mix(h, static_cast<uint64_t>(Screen::width) << 32 | static_cast<uint64_t>(Screen::height));
    for (uint64_t ih : itemHashes) Mix(h, ih);
    return h;
}

DrawList BuildDrawList(Engine& engine, Backend&) {
    // Pictures repainted for a new screen size go on their sprites before the list (and so
    // its hash) is made: the frame then shows them.
    Sprites::TakeFinished();
    DrawList list;
    std::vector<GameObject*> roots = engine.AllRoots();
    if (Camera* cam = Camera::main()) {
        list.clear = cam->backgroundColor;
        WorldItems world;
        world.items.reserve(256);
        world.keys.reserve(256);
        const View view(*cam);
        list.view = view.Described();
        for (GameObject* r : roots) CollectWorld(r, Affine{}, view, world);
        // Equal orders keep tree order: the keys start in it and the sort is stable.
        auto byOrder = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(world.keys.begin(), world.keys.end(), byOrder))
            std::stable_sort(world.keys.begin(), world.keys.end(), byOrder);
        list.items.reserve(world.items.size() + 64);
        for (const auto& [order, index] : world.keys) list.items.push_back(std::move(world.items[index]));
    }
    std::vector<std::pair<int, GameObject*>> canvases;
    for (GameObject* r : roots)
        if (auto* c = r->parts().canvas; c && r->activeSelf()) canvases.push_back({c->sortingOrder, r});
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, r] : canvases) CollectUi(r, *r->parts().canvas, 1.0f, list.items);
    return list;
}

}  // namespace engine
