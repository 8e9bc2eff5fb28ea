// The play scene's presentation objects: the background, the effect templates, the red glass,
// the scenery above the board and the characters posed from their parts.
#include "shell/scenes/play_scene_effects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/animation.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "presentation/effect_spawner.h"
#include "presentation/glass.h"
#include "shell/scenes/board_layout.h"
#include "shell/screen_fitting.h"

using namespace engine;

namespace scenes {
namespace {

constexpr int kOrderBackground = -20;
// The scenery stands in front of the jewels so that new jewels drop in from behind it.
constexpr int kOrderStage = 4;
constexpr int kOrderCharacter = 4;  // parts take this and the two above it
constexpr int kOrderJewelMark = 5;  // over the jewel picture and its power mark
constexpr int kOrderEffect = 8;
constexpr int kOrderGlass = 9;
constexpr float kCell = layout::kBoardScale;  // one board cell in world units
constexpr float kTwoPi = 6.2831853f;

ClipPtr NewClip(const std::string& name, WrapMode wrap = WrapMode::Once) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->wrapMode = wrap;
    return c;
}

SpriteRenderer* AddSprite(GameObject* o, const std::string& sprite, int order) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprites::Get(sprite);
    r->sortingOrder = order;
    return r;
}

// The clip plays by itself as soon as an object is made from the template.
void AutoPlay(GameObject* t, const ClipPtr& clip) {
    auto* anim = t->AddComponent<Animation>();
    anim->AddClip(clip, clip->name);
    anim->defaultClip = clip->name;
    anim->playAutomatically = true;
}

void ScaleCurve(AnimationClip& c, const std::string& path, std::vector<Keyframe> keys) {
    c.Curve(path, "m_LocalScale.x", keys);
    c.Curve(path, "m_LocalScale.y", std::move(keys));
}

// 0: the crash flash of a board position, restarted by every removal there.
GameObject* CrashTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("JewelCrash");
    AddSprite(t, "fx/crash", kOrderEffect)->enabled = false;
    ClipPtr flash = NewClip("JewelCrash");
    flash->Curve("", "m_Enabled", {{0, 1}, {0.29f, 1}, {0.3f, 0}});
    ScaleCurve(*flash, "", {{0, 0.6f}, {0.3f, 1.3f}});
    flash->Curve("", "m_Color.a", {{0, 1}, {0.3f, 0.2f}});
    t->AddComponent<Animation>()->AddClip(flash, "JewelCrash");
    return t;
}

// 1: the bomb's blast, three cells wide, swelling and turning as it fades.
GameObject* BlastTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("Boom");
    AddSprite(t, "fx/blast", kOrderEffect);
    ClipPtr c = NewClip("Boom");
    const float full = 3 * kCell / 2.0f;  // the picture is two units wide
    ScaleCurve(*c, "", {{0, 0.25f * full}, {0.2f, 1.05f * full}, {0.5f, 1.2f * full}});
    c->Curve("", "localEulerAngles.z", {{0, 0}, {0.5f, 40}});
    c->Curve("", "m_Color.a", {{0, 1}, {0.25f, 0.9f}, {0.5f, 0}});
    AutoPlay(t, c);
    return t;
}

// 2: a glow that turns and pulses: riding on a bomb jewel, and as the hit flying at the boss.
GameObject* GlowTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("Enchant");
    AddSprite(t, "fx/spark", kOrderJewelMark);
    ClipPtr c = NewClip("Enchant", WrapMode::Loop);
    ScaleCurve(*c, "", {{0, 1.8f}, {0.45f, 2.6f}, {0.9f, 1.8f}});
    c->Curve("", "localEulerAngles.z", {{0, 0}, {0.9f, 180}});
    c->Curve("", "m_Color.a", {{0, 0.9f}, {0.45f, 0.55f}, {0.9f, 0.9f}});
    AutoPlay(t, c);
    return t;
}

// 3: a twinkle (kept in the list; no board event uses it).
GameObject* TwinkleTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("Twinkle");
    AddSprite(t, "fx/spark", kOrderEffect);
    ClipPtr c = NewClip("Twinkle");
    ScaleCurve(*c, "", {{0, 0}, {0.15f, 1.5f}, {0.4f, 0}});
    AutoPlay(t, c);
    return t;
}

// 4: the score pop-up; the text on the first child rises and fades.
GameObject* ScoreTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("ScoreEff");
    GameObject* label = t->CreateChild("Text");
    auto* text = label->AddComponent<TextMesh>();
    text->characterSize = 0.32f;
    text->color = Color{1.0f, 0.93f, 0.45f, 1};
    text->sortingOrder = kOrderGlass;
    ClipPtr c = NewClip("ScoreEff");
    c->Curve("Text", "localPosition.y", {{0, 0}, {0.5f, 0.55f}});
    ScaleCurve(*c, "Text", {{0, 0.7f}, {0.12f, 1.15f}, {0.25f, 1}});
    c->Curve("Text", "m_Color.a", {{0, 1}, {0.3f, 1}, {0.5f, 0}});
    AutoPlay(t, c);
    return t;
}

// 5: the shimmer of a row or column jewel: a double arrow breathing across the picture.
GameObject* ShimmerTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("ThunderRow");
    AddSprite(t, "fx/arrow_h", kOrderJewelMark);
    ClipPtr c = NewClip("ThunderRow", WrapMode::Loop);
    c->Curve("", "m_LocalScale.x", {{0, 0.8f}, {0.35f, 1.15f}, {0.7f, 0.8f}});
    c->Curve("", "m_Color.a", {{0, 1}, {0.35f, 0.45f}, {0.7f, 1}});
    AutoPlay(t, c);
    return t;
}

// 6: the fire arrows of a row power: two heads racing to both ends of the row over a streak.
// Turned by 90 degrees the same object serves a column.
GameObject* FireArrowTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("FireArrow");
    GameObject* trail = t->CreateChild("Trail");
    AddSprite(trail, "fx/arrow_h", kOrderEffect)->color = Color{1.0f, 0.7f, 0.3f, 1};
    GameObject* right = t->CreateChild("Right");
    AddSprite(right, "fx/arrow_h", kOrderEffect);
    GameObject* left = t->CreateChild("Left");
    AddSprite(left, "fx/arrow_h", kOrderEffect)->flipX = true;
    const float reach = 7 * kCell;  // far enough to leave the board from any cell
    ClipPtr c = NewClip("FireArrow");
    c->Curve("Right", "localPosition.x", {{0, 0}, {0.4f, reach}});
    c->Curve("Left", "localPosition.x", {{0, 0}, {0.4f, -reach}});
    c->Curve("Trail", "m_LocalScale.x", {{0, 0.2f}, {0.4f, 2 * reach}});
    c->Curve("Trail", "m_LocalScale.y", {{0, 1}, {0.4f, 0.4f}});
    c->Curve("Trail", "m_Color.a", {{0, 0.9f}, {0.4f, 0}});
    AutoPlay(t, c);
    return t;
}

// 7: the clock of a time jewel, ticking in the lower right of the picture.
GameObject* ClockTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("Clock");
    t->localPosition = {0.28f, -0.28f, 0};
    t->localScale = {0.55f, 0.55f, 1};
    AddSprite(t, "fx/timeplus", kOrderJewelMark);
    ClipPtr c = NewClip("Clock", WrapMode::Loop);
    c->Curve("", "localEulerAngles.z", {{0, 0}, {0.1f, 12}, {0.2f, 0}, {0.3f, -12}, {0.4f, 0}, {1.0f, 0}});
    AutoPlay(t, c);
    return t;
}

// 8: the star's win effect; its clip ("Startwin") is made when it is used.
GameObject* StarWinTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("StarWinEffect");
    t->localScale = {kCell, kCell, 1};
    t->AddComponent<Animation>();
    GameObject* picture = t->CreateChild("Picture");
    AddSprite(picture, "jewel/99", kOrderGlass);
    return t;
}

// 9, 10: an obstacle bursting off its cell.
GameObject* ObstacleTemplate(Scene& s, const std::string& name, const std::string& sprite) {
    GameObject* t = s.CreateTemplate(name);
    AddSprite(t, sprite, kOrderEffect);
    ClipPtr c = NewClip(name);
    ScaleCurve(*c, "", {{0, kCell}, {0.5f, 1.6f * kCell}});
    c->Curve("", "localEulerAngles.z", {{0, 0}, {0.5f, -25}});
    c->Curve("", "m_Color.a", {{0, 1}, {0.5f, 0}});
    AutoPlay(t, c);
    return t;
}

// 11: a lightning bolt. The object is its head; the bolt trails behind it along -x, so that
// turning the object toward its target points the whole bolt there.
GameObject* BoltTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("Bolt");
    GameObject* bolt = t->CreateChild("Bolt");
    bolt->localRotation = 90;  // the picture runs up from its pivot; turned, it runs back
    AddSprite(bolt, "fx/bolt", kOrderEffect);
    GameObject* head = t->CreateChild("Head");
    head->localScale = {2.2f, 2.2f, 1};
    AddSprite(head, "fx/spark", kOrderEffect);
    ClipPtr c = NewClip("Bolt");
    // A flicker: the bolt's width jumps while it flies.
    c->Curve(
        "Bolt", "m_LocalScale.x",
        {{0, 1.3f}, {0.05f, 0.6f}, {0.1f, 1.4f}, {0.15f, 0.7f}, {0.2f, 1.2f}, {0.3f, 0.5f}, {0.4f, 0.9f}});
    c->Curve("Bolt", "m_LocalScale.y", {{0, 0.4f}, {0.1f, 1}, {0.4f, 1}});
    c->Curve("Head", "m_Color.a", {{0, 1}, {0.35f, 1}, {0.4f, 0.3f}});
    AutoPlay(t, c);
    return t;
}

// 12: the small star that flies from a scored jewel to the top corner.
GameObject* MiniStarTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("MiniStar");
    AddSprite(t, "jewel/99", kOrderEffect);
    ClipPtr c = NewClip("MiniStar");
    c->Curve("", "localEulerAngles.z", {{0, 0}, {1.2f, 540}});
    ScaleCurve(*c, "", {{0, 0.45f}, {0.3f, 0.35f}, {1.2f, 0.2f}});
    AutoPlay(t, c);
    return t;
}

// The red flash over the screen: up quickly, down slowly; the clip's last moment switches the
// animator off through the glass behaviour.
void RedGlass(Scene& s, EffectSpawner& fx) {
    GameObject* o = s.CreateRoot("redglass");
    AddSprite(o, "fx/redglass", kOrderGlass)->color.a = 0;
    o->AddComponent<CoverScreen>();
    auto* animator = o->AddComponent<Animator>();
    auto clip = NewClip("RedGlass");
    clip->Curve("", "m_Color.a", {{0, 0}, {0.08f, 0.3f}, {0.6f, 0}});
    clip->Event(0.6f, "DisableAnimator");
    animator->clip = clip;
    animator->enabled = false;
    o->AddComponent<glass>()->amin = animator;
    fx.redglass = animator;
}

void Background(Scene& s) {
    GameObject* o = s.CreateRoot("Background");
    AddSprite(o, "bg/play0", kOrderBackground);
    auto* bg = o->AddComponent<SetBackground>();
    for (int k = 0; k < 4; ++k) bg->Background.push_back(Sprites::Get("bg/play" + std::to_string(k)));
    o->AddComponent<CoverScreen>();
}

// ---- characters ---------------------------------------------------------------------------

// Where the scenery stands: between the HUD's bars and the board's top edge.
constexpr Vector3 kStageAt{0, 2.56f, 0};
constexpr Vector3 kStageScale{1.0f, 0.6f, 1};
constexpr float kFeetY = 1.95f;

struct Parts {
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    GameObject* armL = nullptr;
    GameObject* armR = nullptr;
};

Parts Find(GameObject& o) {
    Parts p;
    p.body = o.Find("Body");
    if (p.body) {
        p.head = p.body->Find("Head");
        p.armL = p.body->Find("ArmL");
        p.armR = p.body->Find("ArmR");
    }
    return p;
}

void Tint(GameObject* part, Color c) {
    if (!part) return;
    if (auto* r = part->GetComponent<SpriteRenderer>()) r->color = c;
}

void Rest(const Parts& p, float headY, float armX, float armY) {
    if (p.body) {
        p.body->localPosition = {0, 0, 0};
        p.body->localRotation = 0;
        p.body->localScale = {1, 1, 1};
    }
    if (p.head) {
        p.head->localPosition = {0, headY, 0};
        p.head->localRotation = 0;
    }
    if (p.armL) {
        p.armL->localPosition = {-armX, armY, 0};
        p.armL->localRotation = 0;
    }
    if (p.armR) {
        p.armR->localPosition = {armX, armY, 0};
        p.armR->localRotation = 0;
    }
    for (GameObject* part : {p.body, p.head, p.armL, p.armR}) Tint(part, Color{1, 1, 1, 1});
}

// One pose per animation: idle breathes and sways, attack leaps with both arms up, get-hit
// recoils shaking and red, die topples over and fades.
void Pose(GameObject& o, const std::string& anim, float t) {
    constexpr float kHeadY = 0.93f, kArmX = 0.33f, kArmY = 0.84f;
    const Parts p = Find(o);
    if (!p.body) return;
    Rest(p, kHeadY, kArmX, kArmY);
    if (anim == "idle") {
        const float w = std::sin(t * kTwoPi / 1.6f);
        p.body->localPosition.y = 0.03f * w;
        p.body->localScale = {1 + 0.015f * w, 1 - 0.015f * w, 1};
        if (p.head) p.head->localRotation = 5 * std::sin(t * kTwoPi / 3.2f);
        if (p.armL) p.armL->localRotation = -6 - 6 * w;
        if (p.armR) p.armR->localRotation = 6 + 6 * w;
    } else if (anim == "attack") {
        const float k = std::sin(std::min(t / 0.8f, 1.0f) * kTwoPi / 2);
        p.body->localPosition.y = 0.35f * k;
        p.body->localScale = {1 - 0.08f * k, 1 + 0.08f * k, 1};
        if (p.armL) p.armL->localRotation = -150 * k;
        if (p.armR) p.armR->localRotation = 150 * k;
        if (p.head) p.head->localRotation = 8 * std::sin(t * 20);
    } else if (anim == "gethit") {
        const float k = 1 - std::min(t / 0.4f, 1.0f);
        p.body->localPosition.x = 0.07f * k * std::sin(t * 70);
        p.body->localRotation = -12 * k;
        if (p.head) p.head->localRotation = -15 * k;
        if (p.armL) p.armL->localRotation = -70 * k;
        if (p.armR) p.armR->localRotation = 70 * k;
        const Color hurt{1, 1 - 0.6f * k, 1 - 0.6f * k, 1};
        for (GameObject* part : {p.body, p.head, p.armL, p.armR}) Tint(part, hurt);
    } else if (anim == "die") {
        const float k = std::min(t / 0.9f, 1.0f);
        p.body->localRotation = -90 * k;
        p.body->localPosition = {0.35f * k, -0.1f * k, 0};
        if (p.armL) p.armL->localRotation = -120 * k;
        if (p.armR) p.armR->localRotation = 120 * k;
        const Color fading{1, 1 - 0.3f * k, 1 - 0.3f * k, 1 - 0.7f * k};
        for (GameObject* part : {p.body, p.head, p.armL, p.armR}) Tint(part, fading);
    }
}

// The bubble: a soft float when idle, a squash and a bright puff when it fires its bolt.
void BubblePose(GameObject& o, const std::string& anim, float t) {
    GameObject* body = o.Find("Body");
    if (!body) return;
    body->localPosition = {0, 0.06f * std::sin(t * kTwoPi / 2.0f), 0};
    body->localScale = {1, 1, 1};
    body->localRotation = 0;
    Tint(body, Color{1, 1, 1, 1});
    if (anim == "attack") {
        const float k = std::sin(std::min(t / 0.5f, 1.0f) * kTwoPi / 2);
        body->localScale = {1 + 0.25f * k, 1 - 0.2f * k, 1};
        body->localRotation = 10 * k;
        Tint(body, Color{1, 1, 0.7f + 0.3f * (1 - k), 1});
    } else if (anim == "gethit") {
        body->localPosition.x = 0.06f * std::sin(t * 60);
    } else if (anim == "die") {
        const float k = std::min(t, 1.0f);
        body->localScale = {1 + k, 1 + k, 1};
        Tint(body, Color{1, 1, 1, 1 - k});
    }
}

std::vector<SkeletonClip> CharacterClips() {
    return {{"idle", 1.6f, {}, true},
            {"attack", 0.8f, {{0.45f, "strike"}}},
            {"gethit", 0.4f, {}},
            {"die", 5.0f, {}}};
}

// A character on `root`, standing with its feet at `feet`.
SkeletonAnimation* Character(GameObject* root, const std::string& who, Vector3 feet, float scale,
                             bool facingLeft) {
    root->localPosition = feet;
    root->localScale = {facingLeft ? -scale : scale, scale, 1};
    const std::string base = "char/" + who + "/";
    GameObject* body = root->CreateChild("Body");
    AddSprite(body, base + "body", kOrderCharacter + 1);
    GameObject* armL = body->CreateChild("ArmL");
    AddSprite(armL, base + "arm", kOrderCharacter);
    GameObject* head = body->CreateChild("Head");
    AddSprite(head, base + "head", kOrderCharacter + 2);
    GameObject* armR = body->CreateChild("ArmR");
    AddSprite(armR, base + "arm", kOrderCharacter + 2);
    auto* skel = root->AddComponent<SkeletonAnimation>();
    skel->clips = CharacterClips();
    skel->pose = Pose;
    skel->SetAnimation(0, "idle", true);
    return skel;
}

GameObject* Stage(GameObject* parent, const std::string& name, const std::string& picture) {
    GameObject* o = parent ? parent->CreateChild(name) : nullptr;
    if (!o) return nullptr;
    AddSprite(o, "char/stage/" + picture, kOrderStage);
    return o;
}

}  // namespace

void BuildPlaySceneEffects(Scene& s, EffectSpawner& fx) {
    Background(s);
    GameObject* freeEffects = s.CreateRoot("EffectParent");
    fx.parent = freeEffects;
    fx.EffectTemplates = {CrashTemplate(s),
                          BlastTemplate(s),
                          GlowTemplate(s),
                          TwinkleTemplate(s),
                          ScoreTemplate(s),
                          ShimmerTemplate(s),
                          FireArrowTemplate(s),
                          ClockTemplate(s),
                          StarWinTemplate(s),
                          ObstacleTemplate(s, "IceCrash", "fx/icebreak"),
                          ObstacleTemplate(s, "LockCrash", "fx/lockbreak"),
                          BoltTemplate(s),
                          MiniStarTemplate(s)};
    RedGlass(s, fx);
}

void BuildPlaySceneCharacters(Scene& s, EffectSpawner& fx) {
    // Ordinary levels: two small backgrounds (the first shown until the level chooses), the
    // two players on the left and the bubble on the right, next to the energy bar.
    GameObject* normal = s.CreateRoot("NormalLevel");
    fx.NormalLevel = normal;
    GameObject* stages = normal->CreateChild("Stages");
    stages->localPosition = kStageAt;
    stages->localScale = kStageScale;
    fx.smallBgNormal1 = Stage(stages, "smallBgNormal1", "normal1");
    GameObject* second = Stage(stages, "smallBgNormal2", "normal2");
    second->SetActive(false);
    fx.smallBgNormal2 = second;
    fx.Player1 = Character(normal->CreateChild("Player1"), "player1", {-2.05f, kFeetY, 0}, 0.62f, false);
    fx.Player2 = Character(normal->CreateChild("Player2"), "player2", {-1.05f, kFeetY, 0}, 0.62f, false);
    fx.p1Idle = fx.p2Idle = "idle";
    fx.p1Movement = fx.p2Movement = "attack";
    GameObject* bubble = normal->CreateChild("BubblePlayer");
    bubble->localPosition = {1.95f, kFeetY, 0};
    bubble->localScale = {0.62f, 0.62f, 1};
    AddSprite(bubble->CreateChild("Body"), "char/bubble/body", kOrderCharacter + 1);
    auto* bubbleSkel = bubble->AddComponent<SkeletonAnimation>();
    bubbleSkel->clips = CharacterClips();
    bubbleSkel->pose = BubblePose;
    bubbleSkel->SetAnimation(0, "idle", true);
    fx.BubblePlayer = bubbleSkel;
    fx.BubbleIdle = "idle";
    fx.BubbleMovement = "attack";

    // Boss levels: each boss with its own small background, all hidden until the level's
    // boss number is known.
    GameObject* bossStages = s.CreateRoot("BossStages");
    bossStages->localPosition = kStageAt;
    bossStages->localScale = kStageScale;
    for (int n = 1; n <= 3; ++n) {
        const std::string k = std::to_string(n);
        GameObject* stage = Stage(bossStages, "SmallBg" + k, "boss" + k);
        stage->SetActive(false);
        (n == 1 ? fx.SmallBg1 : n == 2 ? fx.SmallBg2 : fx.SmallBg3) = stage;
        SkeletonAnimation* boss =
            Character(s.CreateRoot("Boss" + k), "boss" + k, {0.9f, kFeetY - 0.05f, 0}, 0.78f, true);
        (n == 1 ? fx.bossPlayer1 : n == 2 ? fx.bossPlayer2 : fx.bossPlayer3) = boss;
        GameObject* marker = boss->gameObject()->CreateChild("hitEffect");
        marker->localPosition = {0, 1.1f, 0};
        marker->localScale = {3, 3, 1};
        AddSprite(marker, "fx/spark", kOrderEffect);
        marker->SetActive(false);
        (n == 1 ? fx.hitEffect1 : n == 2 ? fx.hitEffect2 : fx.hitEffect3) = marker;
        boss->gameObject()->SetActive(false);
    }
    fx.HookBoss();
}

}  // namespace scenes
