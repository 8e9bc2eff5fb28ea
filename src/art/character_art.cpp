// The characters above the board, drawn as separate parts so that the skeleton's pose
// callback can move them: a body (torso and legs), a head and one arm per character.
// Screen scale (80 px per unit): "char/<who>/body" 96x96 with its pivot at the feet,
// "char/<who>/head" 96x96 pivot at the chin, "char/<who>/arm" 32x64 pivot at the shoulder
// (who: player1, player2, boss1..boss3), "char/bubble/body" 112x112 pivot near the bottom,
// "char/stage/<normal1|normal2|boss1..boss3>" 464x200 small backgrounds, pivot centre.
#include <string>

#include "art/painters.h"
#include "art/raster.h"
#include "art/shared_paint.h"

namespace art {

namespace {

constexpr float kPixelsPerUnit = 80.0f;
constexpr int kBodySize = 96, kHeadSize = 96, kArmWidth = 32, kArmHeight = 64, kBubbleSize = 112;
constexpr int kStageWidth = 464, kStageHeight = 200;

enum class Hat { kHelmet, kWizard, kNone, kHorns, kCrown, kHood };

// The colours and proportions that the part painters read. The table below fills it by position,
// so a new field must go in at the matching place in every row; width and height are left to their
// defaults.
struct Look {
    const char* name;
    Color skin;   // head and hands
    Color cloth;  // torso
    Color trim;   // belt, hat, boots
    Color eye;
    Hat hat;
    // Chooses the face in Eyes: brows, glowing pupils and teeth when set, a smile otherwise.
    bool angry;
    // Every character is drawn at the same size; the scene scales the bosses up.
    float width = 60;   // body width in pixels
    float height = 80;  // body height in pixels
};

const Look kLooks[] = {
    {"player1", Hex(0xf2c79a), Hex(0xd6423a), Hex(0x7a2a1c), Hex(0x2a1a10), Hat::kHelmet, false},
    {"player2", Hex(0xe8b98c), Hex(0x3f6fd8), Hex(0xf2c040), Hex(0x1a1a30), Hat::kWizard, false},
    {"boss1", Hex(0x8fae5a), Hex(0x5b6d3a), Hex(0x3a2a1c), Hex(0xff3020), Hat::kHorns, true},
    {"boss2", Hex(0x9ab8e0), Hex(0x4a5ab0), Hex(0xe0e8ff), Hex(0xffe040), Hat::kCrown, true},
    {"boss3", Hex(0xb08ad0), Hex(0x3a2456), Hex(0x1a1028), Hex(0x60ff90), Hat::kHood, true},
};

// Light from the upper left: a shape is filled darker toward its lower right.
template <class Sdf>
void Shaded(Canvas& c, Box box, Sdf&& sdf, Color base, Vec2 lightAt, float span) {
    // Subtracting 2 grows the shape by two pixels all round, so the box has to leave that much
    // margin or the outline is cut. It is painted first, and the shaded fill then covers all but
    // the border.
    FillSolid(
        c, box, [&](Vec2 p) { return sdf(p) - 2.0f; }, Hex(0x140c18, 0.85f));  // outline
    Fill(c, box, sdf, [&](Vec2 p, float) {
        // t is 0 at lightAt and reaches 1 at span pixels away. It is flipped below because Ramp
        // runs from dark to light; at half the span the colour is exactly base.
        const float t = Clamp01(Length(p - lightAt) / span);
        return Ramp(Mix(base, Hex(0x000000), 0.45f), base, Mix(base, Hex(0xffffff), 0.35f), 1 - t);
    });
}

engine::SpriteImage Body(const Look& k) {
    const int w = kBodySize, h = kBodySize;
    Canvas c(w, h);
    const float cx = w / 2.0f;
    // The soles rest at y = 92, and the body's other heights are measured up from here. The 4
    // pixels left below are the same 4 used for the pivot at the end, so the two must change
    // together.
    const float feet = h - 4.0f;
    // Legs and boots.
    for (float side : {-1.0f, 1.0f}) {
        // With the default size the hips are at y = 58.4 and the torso reaches down to 69.6, so
        // the torso, painted later, hides the tops of the legs.
        const Vec2 hip{cx + side * k.width * 0.22f, feet - k.height * 0.42f};
        const Vec2 foot{cx + side * k.width * 0.26f, feet - 8};
        // The dark line is 4 wider than the coloured one painted over it, which leaves an outline
        // like the one Shaded makes.
        Line(c, hip, foot, k.width * 0.24f + 4, Hex(0x140c18, 0.85f));
        Line(c, hip, foot, k.width * 0.24f, Mix(k.trim, k.cloth, 0.3f));
        Shaded(
            c, BoxAround(foot, k.width * 0.25f, 10),
            [&](Vec2 p) {
                return SdEllipse(p, foot + Vec2{0, 2}, {k.width * 0.19f, 6});
            },
            k.trim, foot - Vec2{6, 6}, 20);
    }
    // Torso.
    const Vec2 chest{cx, feet - k.height * 0.62f};
    // Half sizes: 27.6 by 27.2 at the default width and height. The corner radius is 0.6 of the
    // half width, which makes the torso nearly barrel shaped.
    const Vec2 half{k.width * 0.46f, k.height * 0.34f};
    Shaded(
        c, BoxAround(chest, half.x + 3, half.y + 3),
        [&](Vec2 p) { return SdRoundBox(p, chest, half, half.x * 0.6f); }, k.cloth,
        chest - Vec2{half.x * 0.6f, half.y * 0.7f}, half.x * 2.4f);
    // Belt with a buckle.
    const Vec2 belt{cx, chest.y + half.y * 0.45f};
    FillSolid(
        c, BoxAround(belt, half.x, 6),
        [&](Vec2 p) {
            return SdRoundBox(p, belt, {half.x - 1, 4}, 2);
        },
        k.trim);
    FillSolid(
        c, BoxAround(belt, 8),
        [&](Vec2 p) {
            return SdRoundBox(p, belt, {5, 5}, 1.5f);
        },
        Hex(0xffd860));
    // A gem on the chest: these are jewel folk.
    const Vec2 gem{cx, chest.y - half.y * 0.25f};
    // One hexagon, of radius 6 at the default width, serves both the solid gem and the glow laid
    // over it, so they stay aligned.
    Polygon g = Polygon::Regular(gem, k.width * 0.1f, 6, kPi / 2);
    FillSolid(
        c, BoxAround(gem, k.width * 0.12f), [&](Vec2 p) { return g.Sdf(p); },
        Mix(k.eye, Hex(0xffffff), 0.2f));
    Glow(
        c, BoxAround(gem, k.width * 0.2f), [&](Vec2 p) { return g.Sdf(p); }, WithAlpha(k.eye, 0.5f), 6, 0.3f);
    // The pivot is a fraction of the height counted from the bottom: 4 / 96, level with the soles.
    return c.ToSprite(kPixelsPerUnit, 0.5f, 4.0f / h);
}

// Face features are offsets from the centre m in multiples of r, so the same code fits heads of
// radius 28 and the bubble's face at 30. Of the look it reads just eye and angry.
void Eyes(Canvas& c, const Look& k, Vec2 m, float r) {
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 e{m.x + side * r * 0.38f, m.y - r * 0.05f};
        FillSolid(
            c, BoxAround(e, r * 0.25f),
            [&](Vec2 p) {
                return SdEllipse(p, e, {r * 0.17f, r * 0.21f});
            },
            Hex(0xffffff));
        // Pupils sit slightly outward and down from the middle of the white; side mirrors the
        // offset, so the gaze stays symmetrical.
        const Vec2 pupil = e + Vec2{side * r * 0.03f, r * 0.03f};
        FillSolid(
            c, BoxAround(pupil, r * 0.15f), [&](Vec2 p) { return SdCircle(p, pupil, r * 0.1f); }, k.eye);
        if (k.angry) {
            // Brows slanting down toward the nose.
            Line(c, {e.x - side * r * 0.22f, e.y - r * 0.34f}, {e.x + side * r * 0.2f, e.y - r * 0.2f},
                 r * 0.09f, Hex(0x140c18));
            Glow(
                c, BoxAround(pupil, r * 0.3f), [&](Vec2 p) { return SdCircle(p, pupil, r * 0.08f); },
                WithAlpha(k.eye, 0.8f), r * 0.2f, 0.6f);
        }
    }
    // Mouth: a smile for the players, teeth for the bosses.
    const Vec2 mouth{m.x, m.y + r * 0.42f};
    if (k.angry) {
        FillSolid(
            c, BoxAround(mouth, r * 0.4f, r * 0.15f),
            [&](Vec2 p) {
                return SdRoundBox(p, mouth, {r * 0.34f, r * 0.1f}, r * 0.05f);
            },
            Hex(0x2a0a0a));
        // Five teeth, 0.13 r apart: for r = 28 their centres run from -7.3 to 7.3 pixels, inside a
        // mouth that reaches 9.5 each way. They are painted after the dark opening so that they
        // show against it.
        for (int i = -2; i <= 2; ++i) {
            const Vec2 t{mouth.x + i * r * 0.13f, mouth.y - r * 0.06f};
            Polygon tooth = Polygon::Regular(t, r * 0.06f, 3, kPi / 2);
            FillSolid(
                c, BoxAround(t, r * 0.08f), [&](Vec2 p) { return tooth.Sdf(p); }, Hex(0xf8f0e0));
        }
    } else {
        FillSolid(
            c, BoxAround(mouth, r * 0.3f),
            [&](Vec2 p) {
                // The first term is a thin ring centred a little above the mouth. The second is
                // negative only below a line just under that centre, so the larger of the two
                // leaves the lower arc, a smile.
                return std::max(std::fabs(SdCircle(p, mouth - Vec2{0, r * 0.12f}, r * 0.2f)) - r * 0.035f,
                                mouth.y - r * 0.06f - p.y);
            },
            Hex(0x5a1a10));
    }
}

// Hats are placed round the head circle (m, r), which must be the one Head paints, or they will
// float or sink.
void Headwear(Canvas& c, const Look& k, Vec2 m, float r) {
    switch (k.hat) {
        case Hat::kHelmet: {
            Shaded(
                c, BoxAround(m, r + 4),
                [&](Vec2 p) { return std::max(SdCircle(p, m, r * 1.02f), p.y - (m.y - r * 0.3f)); },
                Hex(0xb8c0cc), m - Vec2{r * 0.5f, r}, r * 2);
            Line(c, {m.x, m.y - r * 1.0f}, {m.x, m.y - r * 1.4f}, r * 0.16f, Hex(0xd6423a));
            break;
        }
        case Hat::kWizard: {
            // The tip leans right by 0.35 r and stands 1.55 r above the centre: y = 12.6 for the
            // head at y = 56, which leaves room for the outline.
            Polygon cone({{m.x - r * 1.05f, m.y - r * 0.35f},
                          {m.x + r * 1.05f, m.y - r * 0.35f},
                          {m.x + r * 0.35f, m.y - r * 1.55f}});
            Shaded(
                c, BoxAround(m, r * 1.6f), [&](Vec2 p) { return cone.Sdf(p); }, k.cloth,
                m - Vec2{r * 0.6f, r * 1.2f}, r * 2);
            // The star comes after the cone, which would otherwise cover it.
            PaintStar(c, {m.x + r * 0.05f, m.y - r * 0.8f}, r * 0.22f, true);
            break;
        }
        case Hat::kHorns:
            for (float side : {-1.0f, 1.0f}) {
                // Multiplying x by side mirrors the horn, which also reverses the order its
                // corners run in, so the polygon distance has to work for both directions.
                Polygon horn({{m.x + side * r * 0.45f, m.y - r * 0.7f},
                              {m.x + side * r * 0.85f, m.y - r * 0.45f},
                              {m.x + side * r * 1.15f, m.y - r * 1.35f}});
                Shaded(
                    c, BoxAround(m, r * 1.5f), [&](Vec2 p) { return horn.Sdf(p); }, Hex(0xe8dcc0),
                    m - Vec2{0, r}, r * 1.5f);
            }
            break;
        case Hat::kCrown: {
            // The base corners, 0.7 r out and 0.7 r up, lie almost on the head's outline, so the
            // crown sits on the head without a gap. The middle point is the tallest at 1.45 r,
            // with the dips at 0.95 r.
            Polygon crown({{m.x - r * 0.7f, m.y - r * 0.7f},
                           {m.x - r * 0.8f, m.y - r * 1.3f},
                           {m.x - r * 0.35f, m.y - r * 0.95f},
                           {m.x, m.y - r * 1.45f},
                           {m.x + r * 0.35f, m.y - r * 0.95f},
                           {m.x + r * 0.8f, m.y - r * 1.3f},
                           {m.x + r * 0.7f, m.y - r * 0.7f}});
            Shaded(
                c, BoxAround(m, r * 1.5f), [&](Vec2 p) { return crown.Sdf(p); }, Hex(0xf2c040),
                m - Vec2{r * 0.5f, r * 1.3f}, r * 1.6f);
            break;
        }
        case Hat::kHood:
            Shaded(
                c, BoxAround(m, r * 1.4f),
                [&](Vec2 p) {
                    // Taking the larger of one circle and the negative of another subtracts the
                    // second, which opens a hole for the face. The hole is 0.3 r lower than the
                    // outer circle, so the cloth is thickest on top.
                    return std::max(SdCircle(p, m - Vec2{0, r * 0.1f}, r * 1.22f),
                                    -SdCircle(p, m + Vec2{0, r * 0.2f}, r * 0.95f));
                },
                k.cloth, m - Vec2{r * 0.6f, r}, r * 2.4f);
            break;
        case Hat::kNone:
            break;
    }
}

engine::SpriteImage Head(const Look& k) {
    const float r = 28;
    const int size = kHeadSize;
    Canvas c(size, size);
    // The centre is below the middle of the picture to leave 28 pixels above the skull for hats.
    const Vec2 m{size / 2.0f, 56};
    // The hood goes behind the head, whose larger circle then covers the edge of the opening. The
    // other hats are painted last, so that they lie over the forehead.
    if (k.hat == Hat::kHood) Headwear(c, k, m, r);
    Shaded(
        c, BoxAround(m, r + 4), [&](Vec2 p) { return SdCircle(p, m, r); }, k.skin,
        m - Vec2{r * 0.5f, r * 0.6f}, r * 2.2f);
    // Cheeks.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 ch{m.x + side * r * 0.6f, m.y + r * 0.3f};
        // Normal blending tints the skin toward pink instead of adding light to it, which would
        // brighten pale skin toward white.
        Glow(
            c, BoxAround(ch, r * 0.3f), [&](Vec2 p) { return SdCircle(p, ch, r * 0.08f); },
            Hex(0xff6060, 0.35f), r * 0.18f, 0.5f, Blend::kNormal);
    }
    Eyes(c, k, m, r);
    if (k.hat != Hat::kHood) Headwear(c, k, m, r);
    // The chin is taken at 0.85 r below the centre, y = 79.8, which gives a pivot of about 0.169.
    // The last 4.2 pixels of the head hang below it and overlap the body.
    return c.ToSprite(kPixelsPerUnit, 0.5f, 1.0f - (m.y + r * 0.85f) / size);
}

engine::SpriteImage Arm(const Look& k) {
    // len is the y of the hand in the picture, not the arm's length: with the shoulder at y = 9
    // the arm spans 37 pixels.
    const float len = 46, thick = 12;
    const int w = kArmWidth, h = kArmHeight;
    Canvas c(w, h);
    const Vec2 shoulder{w / 2.0f, 9};
    const Vec2 hand{w / 2.0f, len};
    Line(c, shoulder, hand, thick + 4, Hex(0x140c18, 0.85f));
    Line(c, shoulder, hand, thick, Mix(k.cloth, Hex(0x000000), 0.15f));
    Shaded(
        c, BoxAround(hand, thick), [&](Vec2 p) { return SdCircle(p, hand, thick * 0.62f); }, k.skin,
        hand - Vec2{3, 3}, thick * 1.4f);
    // The pivot is counted from the bottom while y runs down, hence the subtraction: 1 - 9 / 64,
    // about 0.86. Rotation then turns the arm about the shoulder.
    return c.ToSprite(kPixelsPerUnit, 0.5f, 1.0f - shoulder.y / h);
}

// The bubble: a round, see-through friend who shoots the lightning of the energy bar.
engine::SpriteImage BubbleBody() {
    Canvas c(kBubbleSize, kBubbleSize);
    const Vec2 m{56, 58};
    Fill(
        c, BoxAround(m, 52), [&](Vec2 p) { return SdCircle(p, m, 46); },
        [&](Vec2 p, float d) {
            // The rim value rises from 0 at 14 pixels inside the edge to 1 at the edge, so the
            // middle stays see-through: 7 pixels in gives 0.5, an alpha of about 0.63 before the
            // blue is mixed in.
            const float rim = Clamp01(1 + d / 14);  // brighter toward the edge
            const Color inside = Mix(Hex(0x60d0ff, 0.35f), Hex(0xa0f0ff, 0.9f), rim);
            return Mix(inside, Hex(0x3080ff, 0.6f), Clamp01((p.y - 20) / 140));
        });
    // The absolute distance turns the disc into a 3-pixel ring along its edge, so this brightens
    // the rim and not the middle.
    Glow(
        c, BoxAround(m, 56), [&](Vec2 p) { return std::fabs(SdCircle(p, m, 46)) - 1.5f; },
        Hex(0xe0ffff, 0.8f), 6, 1.0f);
    FillSolid(
        c, BoxAround({38, 36}, 14),
        [&](Vec2 p) {
            return SdEllipse(p, {38, 36}, {12, 7});
        },
        Hex(0xffffff, 0.8f));
    // Just the eye colour and the calm expression matter here; the whites and the absent hat
    // merely fill the fields Eyes does not read.
    const Look face{"bubble", Hex(0xffffff), Hex(0xffffff), Hex(0xffffff), Hex(0x103060), Hat::kNone, false};
    Eyes(c, face, {56, 62}, 30);
    // A tenth of the height is 11.2 pixels, so the pivot is at y = 100.8, about 3 pixels above the
    // lowest point of the bubble.
    return c.ToSprite(kPixelsPerUnit, 0.5f, 0.1f);
}

// The small background behind the characters: a rounded window onto a sky over a grassy
// (or, for the bosses, scorched) ledge where they stand.
struct Stage {
    const char* name;
    Color skyTop, skyLow, ground;
};
const Stage kStages[] = {
    {"normal1", Hex(0x6cc4ff), Hex(0xd8f4ff), Hex(0x5cae48)},
    {"normal2", Hex(0xff9a6a), Hex(0xffe2a8), Hex(0x6a9a40)},
    {"boss1", Hex(0x3a2a4a), Hex(0xa05040), Hex(0x4a3428)},
    {"boss2", Hex(0x1a2a5a), Hex(0x6a8ad0), Hex(0x3a4a6a)},
    {"boss3", Hex(0x1a0a2a), Hex(0x6a2a8a), Hex(0x2a1a3a)},
};

engine::SpriteImage StagePicture(const Stage& st) {
    Canvas c(kStageWidth, kStageHeight);
    const Vec2 m{kStageWidth / 2.0f, kStageHeight / 2.0f};
    // The inset of 6 leaves space for the frame, whose stroke reaches 2.5 pixels outside the
    // window before its glow.
    const Vec2 half{kStageWidth / 2.0f - 6, kStageHeight / 2.0f - 6};
    auto window = [&](Vec2 p) { return SdRoundBox(p, m, half, 22); };
    Fill(c, {0, 0, kStageWidth, kStageHeight}, window,
         [&](Vec2 p, float) { return Mix(st.skyTop, st.skyLow, Clamp01(p.y / kStageHeight)); });
    // Rolling ground: two layers of hills, the near one where the characters stand.
    auto hills = [&](float base, float amp, float freq, float phase) {
        // The value is negative below the curve, which is where the ground is. It measures height,
        // not true distance, which is close enough for slopes under 0.2. The returned function
        // copies its settings, because they end with this call.
        return [=](Vec2 p) { return base + amp * std::sin(p.x * freq + phase) - p.y; };
    };
    // The far ridge lies at y = 124, give or take 9, and the near one at 156, give or take 5.
    // Different frequencies and phases keep them from running parallel.
    const auto far = hills(kStageHeight * 0.62f, 9, 0.021f, 1.0f);
    const auto near = hills(kStageHeight * 0.78f, 5, 0.013f, 0.3f);
    // The larger distance clips the hills to the rounded window. Mixing in 45% of the low sky
    // makes the far ridge look hazy, and the near hill is painted over it.
    FillSolid(
        c, {0, 0, kStageWidth, kStageHeight}, [&](Vec2 p) { return std::max(window(p), far(p)); },
        Mix(st.ground, st.skyLow, 0.45f));
    Fill(
        c, {0, 0, kStageWidth, kStageHeight}, [&](Vec2 p) { return std::max(window(p), near(p)); },
        [&](Vec2 p, float) {
            // Darkening starts at y = 150 and reaches 0.55 at the window's lower edge, y = 194, so
            // the ground never turns fully black.
            return Mix(st.ground, Hex(0x000000), Clamp01((p.y - kStageHeight * 0.75f) / 80));
        });
    // A soft sun or moon.
    const Vec2 sun{kStageWidth * 0.82f, kStageHeight * 0.26f};
    // The glow's box ends at y = 96 and the far hills rise no higher than 115, so painting it
    // after the ground puts no light on them.
    Glow(
        c, BoxAround(sun, 44), [&](Vec2 p) { return std::max(window(p), SdCircle(p, sun, 14)); },
        Hex(0xfff8d0, 0.9f), 26, 1.0f);
    // The frame.
    Glow(
        c, {0, 0, kStageWidth, kStageHeight}, [&](Vec2 p) { return std::fabs(window(p)) - 2.5f; },
        Hex(0xffffff, 0.55f), 3, 1.0f, Blend::kNormal);
    return c.ToSprite(kPixelsPerUnit);
}

}  // namespace

void AddCharacterArt(ArtList& list) {
    // The painters below keep references and run later. That works because k refers to an element
    // of kLooks, which lasts for the whole program; a loop variable held by value would be gone.
    // The stages rely on the same rule.
    for (const Look& k : kLooks) {
        // Names are put together from the table, as in char/boss1/head, so renaming a row changes
        // the keys of all three of its parts.
        const std::string base = std::string("char/") + k.name + "/";
        list.push_back({base + "body", [&k] { return Body(k); }});
        list.push_back({base + "head", [&k] { return Head(k); }});
        list.push_back({base + "arm", [&k] { return Arm(k); }});
    }
    list.push_back({"char/bubble/body", BubbleBody});
    for (const Stage& st : kStages)
        list.push_back({std::string("char/stage/") + st.name, [&st] { return StagePicture(st); }});
}

}  // namespace art
