/*
 * Builds the object trees that house adverts are drawn with, and poses the ones that move. Each
 * builder makes a root with its own canvas in the persistent scene, hangs pictures, texts and
 * buttons below it, and returns the root, which the caller destroys to remove the whole view.
 * SetCloseShown and UpdateClip later find the parts by their paths, such as "Backdrop/AdClose", so
 * the names given here must stay in step with those lookups. No advert state is kept here: touches
 * go out through the callbacks passed in.
 */
#include "services/house_ad_views.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"

using engine::GameObject;
using engine::Vector2;

namespace ads {
namespace {

// The sorting orders put a native advert above a banner, and a full-screen view or an opened page
// above both.
constexpr int kBannerOrder = 60;
constexpr int kNativeOrder = 70;
constexpr int kFullScreenOrder = 90;
// Used for building the jewels and for spacing them around the circle, so both follow from this
// one number; it needs sprites jewel/0 to jewel/5.
constexpr int kClipJewels = 6;

GameObject* Root(const std::string& name, int order) {
    // The persistent scene keeps the view through a scene change, so it stays until its root is
    // destroyed.
    GameObject* root = engine::TheEngine().persistent().CreateRoot(name);
    root->AddComponent<engine::Canvas>()->sortingOrder = order;
    return root;
}

GameObject* Rect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

engine::UIImage* Image(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                       Vector2 size, engine::Color color = engine::Color::White()) {
    auto* img = Rect(parent, name, pos, size)->AddComponent<engine::UIImage>();
    // An empty name leaves the image without a sprite, which is how the plain coloured plates are
    // made.
    if (!sprite.empty()) img->sprite = engine::Sprites::Get(sprite);
    img->color = color;
    return img;
}

engine::UIText* Text(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                     Vector2 size, int fontSize, engine::Color color = engine::Color::White()) {
    auto* t = Rect(parent, name, pos, size)->AddComponent<engine::UIText>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // Texts let touches through, so a press on a label reaches the button image behind it.
    t->raycastTarget = false;
    return t;
}

void ButtonOn(engine::UIImage* image, std::function<void()> onClick) {
    image->gameObject()->AddComponent<engine::Button>()->onClick = std::move(onClick);
}

// A banner at the top or bottom edge takes only the bar the window leaves beside the layout:
// where that bar is lower than the banner (a window of the layout's own shape, or a wider one)
// the banner is not shown, since it would cover the board's last row or the top of the screen.
// It is checked every frame, so a resized window shows or hides it.
class KeepToBar : public engine::Script<KeepToBar> {
  public:
    engine::Ref<GameObject> banner;
    bool top = false;
    float height = 0;

    // The script sits on the root and switches only the banner below it, so it can go on checking
    // while the banner is off.
    void LateUpdate() override {
        GameObject* b = banner.get();
        if (b == nullptr) return;
        const engine::Canvas* canvas = engine::CanvasOf(b);
        if (canvas == nullptr) return;
        const engine::Rect window = canvas->ScreenRect(), layout = canvas->CanvasRect();
        // Heights grow upwards. With a window from -40 to 840 and a layout from 0 to 800, the bar
        // is 40 at either end: (−40 + 880) − 800 at the top and 0 − (−40) at the bottom. A banner
        // 50 high stays off there.
        const float bar = top ? (window.y + window.h) - (layout.y + layout.h) : layout.y - window.y;
        // For a height of 50, a bar of 49.5 still passes and one of 49.4 does not.
        const bool fits = bar + 0.5f >= height;  // half a unit of rounding in the window's size
        if (b->activeSelf() != fits) b->SetActive(fits);
    }
};

// The little "Ad" mark every placement carries, so the player always knows what it is.
void AdMark(GameObject* parent, Vector2 pos) {
    Image(parent, "AdMark", "", pos, {34, 20}, {0.95f, 0.8f, 0.2f, 1});
    Text(parent, "AdMarkText", "Ad", pos, {34, 20}, 14, {0.1f, 0.1f, 0.1f, 1});
}

// Shared by the interstitial and the page. The close control starts visible; a caller that wants
// it delayed must switch it off.
GameObject* FullScreen(const std::string& name, const HouseCopy& copy, std::function<void()> onClose) {
    GameObject* root = Root(name, kFullScreenOrder);
    GameObject* dim = root->CreateChild("Backdrop");
    // The backdrop stretches over the whole canvas, and the parts are placed from its centre.
    dim->AddComponent<engine::RectTransform>()->Stretch();
    dim->AddComponent<engine::UIImage>()->color = {0.05f, 0.04f, 0.12f, 0.94f};
    Image(dim, "Panel", "ui/panel", {0, 20}, {420, 520});
    AdMark(dim, {-180, 255});
    Image(dim, "Picture", copy.sprite, {0, 140}, {150, 150});
    Text(dim, "Title", copy.title, {0, 20}, {380, 50}, 32);
    Text(dim, "Body", copy.body, {0, -60}, {360, 110}, 22, {1, 0.95f, 0.85f, 1});
    Text(dim, "From", "A Tormalin house advert", {0, -180}, {360, 30}, 16, {0.8f, 0.8f, 0.9f, 1});
    engine::UIImage* close = Image(dim, "AdClose", "ui/button_small", {190, 330}, {60, 60});
    Text(close->gameObject(), "Text", "X", {0, 0}, {60, 60}, 28);
    ButtonOn(close, std::move(onClose));
    return root;
}

}  // namespace

engine::Ref<GameObject> BuildPlacard(const HouseCopy& copy, AdPosition position, Vector2 size, bool native,
                                     std::function<void()> onTouch, std::function<void()> onClose) {
    GameObject* root = Root(native ? "AdvertNative" : "AdvertBanner", native ? kNativeOrder : kBannerOrder);
    engine::UIImage* back = Image(root, "AdBanner", "", {0, 0}, size, {0.12f, 0.1f, 0.28f, 0.96f});
    // A placement at the top or the bottom sits on the window's own edge, as a banner of an
    // advert network does: on a screen taller than the layout it fills the bar there, and where
    // there is no such bar it is not shown rather than cover the board's last row.
    if (position != AdPosition::Centre) {
        auto* rt = back->gameObject()->GetComponent<engine::RectTransform>();
        rt->frame = engine::RectTransform::Frame::Window;
        // Every position other than Top and Centre, Offset included, goes to the bottom edge.
        const float edge = position == AdPosition::Top ? 1.0f : 0.0f;
        rt->anchorMin = rt->anchorMax = {0.5f, edge};
        // With the pivot on the same edge as the anchor, position zero puts the banner flush
        // inside the window: it hangs down from the top or stands on the bottom.
        rt->pivot = {0.5f, edge};
        auto* keep = root->AddComponent<KeepToBar>();
        keep->banner = back->gameObject();
        keep->top = position == AdPosition::Top;
        keep->height = size.y;
        // The first check is made at once, after the fields are set, so a banner that does not fit
        // is not drawn before the script's first turn.
        keep->LateUpdate();
    }
    ButtonOn(back, std::move(onTouch));
    GameObject* b = back->gameObject();
    if (native) {
        // Offsets run from the advert's centre: at 300 by 250 the mark lies at (-128, 111), just
        // inside the upper left corner.
        AdMark(b, {-size.x / 2 + 22, size.y / 2 - 14});
        Image(b, "Picture", copy.sprite, {0, 60}, {120, 120});
        Text(b, "Title", copy.title, {0, -30}, {size.x - 20, 40}, 26);
        Text(b, "Body", copy.body, {0, -90}, {size.x - 30, 70}, 18, {1, 0.95f, 0.85f, 1});
        engine::UIImage* close =
            Image(b, "AdClose", "ui/button_small", {size.x / 2 - 4, size.y / 2 - 4}, {44, 44});
        Text(close->gameObject(), "Text", "X", {0, 0}, {44, 44}, 22);
        ButtonOn(close, std::move(onClose));
    } else {
        // At 320 by 50 the mark is centred at -140, the 42-unit picture at -98 and ends at -77,
        // and the 210-unit title runs from -75 to 135, so the three do not overlap.
        AdMark(b, {-size.x / 2 + 20, 0});
        Image(b, "Picture", copy.sprite, {-size.x / 2 + 62, 0}, {size.y - 8, size.y - 8});
        Text(b, "Title", copy.title, {30, 0}, {size.x - 110, size.y}, 20);
    }
    return root;
}

engine::Ref<GameObject> BuildInterstitial(const HouseCopy& copy, std::function<void()> onClose) {
    GameObject* root = FullScreen("AdvertInterstitial", copy, std::move(onClose));
    // The player cannot close it yet; the advert's tick turns the control on after its delay.
    SetCloseShown(root, false);
    return root;
}

engine::Ref<GameObject> BuildPage(const HouseCopy& copy, std::function<void()> onClose) {
    return FullScreen("AdvertPage", copy, std::move(onClose));
}

void SetCloseShown(GameObject* view, bool shown) {
    if (!view) return;
    // A view without that path, such as a banner's, is left alone, and an unchanged state causes
    // no call.
    if (GameObject* c = view->Find("Backdrop/AdClose"); c && c->activeSelf() != shown) c->SetActive(shown);
}

engine::Ref<GameObject> BuildRewardClip(std::function<void()> onClose) {
    GameObject* root = Root("AdvertRewardClip", kFullScreenOrder);
    GameObject* dim = root->CreateChild("Backdrop");
    dim->AddComponent<engine::RectTransform>()->Stretch();
    dim->AddComponent<engine::UIImage>()->color = {0.03f, 0.02f, 0.08f, 1};
    AdMark(dim, {-200, 370});
    Text(dim, "Title", "The Tormalin jewel dance", {0, 300}, {440, 50}, 30);
    GameObject* stage = Rect(dim, "Stage", {0, 40}, {400, 400});
    // All the jewels start stacked at the centre; they take their places at the first UpdateClip.
    for (int i = 0; i < kClipJewels; ++i)
        Image(stage, "Jewel" + std::to_string(i), "jewel/" + std::to_string(i), {0, 0}, {80, 80});
    Image(dim, "BarBack", "ui/bar_bg", {0, -230}, {320, 24});
    engine::UIImage* bar = Image(dim, "Bar", "ui/bar_fill", {0, -230}, {320, 24});
    bar->fillMethod = engine::UIImage::FillMethod::Horizontal;
    bar->fillAmount = 0;
    Text(dim, "Countdown", "", {0, -280}, {440, 44}, 26);
    Text(dim, "Note", "Watch to the end for 5 more seconds", {0, -330}, {440, 30}, 18, {0.8f, 0.8f, 0.9f, 1});
    engine::UIImage* close = Image(dim, "AdClose", "ui/button_small", {190, 330}, {60, 60});
    Text(close->gameObject(), "Text", "X", {0, 0}, {60, 60}, 28);
    ButtonOn(close, std::move(onClose));
    return root;
}

// The pose depends only on the arguments, so any moment can be drawn directly, without having
// drawn the ones before it.
void UpdateClip(GameObject* view, float t, float length, bool finished) {
    if (!view) return;
    GameObject* stage = view->Find("Backdrop/Stage");
    for (int i = 0; stage && i < stage->ChildCount(); ++i) {
        // The jewels circle the centre, breathing in and out.
        const float a = t * 1.7f + static_cast<float>(i) * 6.2831853f / kClipJewels;
        // The radius swings between 80 and 160. A jewel is 80 wide, so on the axes it reaches 200,
        // exactly the edge of the 400-unit stage. Adding i makes each one breathe at its own
        // moment.
        const float r = 120 + 40 * std::sin(t * 2.3f + static_cast<float>(i));
        if (auto* rt = stage->Child(i)->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = {r * std::cos(a), r * std::sin(a)};
    }
    // Clamped at zero, since the clip stays open after its end until the player closes it.
    const float left = std::max(0.0f, length - t);
    // A length of zero gives a full bar instead of a division by zero.
    if (GameObject* b = view->Find("Backdrop/Bar"))
        if (auto* img = b->GetComponent<engine::UIImage>())
            img->fillAmount = length > 0 ? std::min(1.0f, t / length) : 1;
    // Seconds are rounded up: with 2.3 left the text says 3, and it says 1 until the very end. The
    // reward text follows `finished`, not the time.
    if (GameObject* c = view->Find("Backdrop/Countdown"))
        if (auto* txt = c->GetComponent<engine::UIText>())
            txt->text = finished ? std::string("Reward earned: +5 s. Close to play on")
                                 : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
}

}  // namespace ads
