// Interface icons: 48x48, near-white glyphs with a soft dark edge so they read on any button.
#include <functional>

#include "art/painters.h"
#include "art/raster.h"

namespace art {

namespace {

using Glyph = std::function<float(Vec2)>;

float Union(float a, float b) {
    return std::fmin(a, b);
}
float Cut(float a, float b) {
    return std::fmax(a, -b);
}

// Speaker body shared by the sound icons.
float Speaker(Vec2 p) {
    Polygon cone({{8, 18}, {15, 18}, {25, 9}, {25, 39}, {15, 30}, {8, 30}});
    return cone.Sdf(p) - 1.5f;
}

float Waves(Vec2 p) {
    float d = 1e3f;
    for (float r : {8.0f, 15.0f}) {
        float arc = std::fabs(SdCircle(p, {25, 24}, r)) - 1.8f;
        // Keep only the right-hand part of each ring.
        float wedge = std::fabs(p.y - 24) - (p.x - 25) * 1.1f;
        d = Union(d, std::fmax(arc, wedge));
    }
    return d;
}

float Note(Vec2 p) {
    float heads = Union(SdEllipse(p, {15, 35}, {6, 4.5f}), SdEllipse(p, {33, 31}, {6, 4.5f}));
    float stems = Union(SdRoundBox(p, {19.5f, 22}, {1.6f, 13}, 1), SdRoundBox(p, {37.5f, 18}, {1.6f, 13}, 1));
    Polygon beam({{18, 9}, {39, 5}, {39, 11}, {18, 15}});
    return Union(Union(heads, stems), beam.Sdf(p));
}

float Slash(Vec2 p) {
    return SdSegment(p, {8, 8}, {40, 40}) - 2.5f;
}

float Glyphs(int which, Vec2 p) {
    switch (which) {
        case 0:  // pause
            return Union(SdRoundBox(p, {17, 24}, {5, 15}, 2), SdRoundBox(p, {31, 24}, {5, 15}, 2));
        case 1:  // play
            return Polygon({{15, 8}, {39, 24}, {15, 40}}).Sdf(p) - 2;
        case 2: {  // home
            float roof = Polygon({{24, 6}, {42, 22}, {6, 22}}).Sdf(p) - 1.5f;
            float walls = SdRoundBox(p, {24, 31}, {12, 11}, 1.5f);
            float door = SdRoundBox(p, {24, 36}, {4, 6.5f}, 1);
            return Cut(Union(roof, walls), door);
        }
        case 3: {  // restart: open ring with an arrow head
            float ring = std::fabs(SdCircle(p, {24, 25}, 13)) - 3;
            float gap = Polygon({{24, 25}, {44, 4}, {44, 20}}).Sdf(p);
            float head = Polygon({{27, 4}, {39, 12}, {27, 19}}).Sdf(p) - 1;
            return Union(Cut(ring, gap), head);
        }
        case 4:  // next: two chevrons
            return Union(Polygon({{9, 10}, {23, 24}, {9, 38}, {9, 30}, {16, 24}, {9, 18}}).Sdf(p) - 1.2f,
                         Polygon({{23, 10}, {37, 24}, {23, 38}, {23, 30}, {30, 24}, {23, 18}}).Sdf(p) - 1.2f);
        case 5:  // sound on
            return Union(Speaker(p), Waves(p));
        case 6: {  // sound off: speaker and a cross
            float cross =
                Union(SdSegment(p, {30, 17}, {41, 31}) - 2.2f, SdSegment(p, {41, 17}, {30, 31}) - 2.2f);
            return Union(Speaker(p), cross);
        }
        case 7:  // music on
            return Note(p);
        case 8:  // music off: the note struck through, with a gap around the stroke
            return Union(Cut(Note(p), SdSegment(p, {8, 8}, {40, 40}) - 5), Slash(p));
        default: {  // video: camera body with a lens and a play mark
            float body = SdRoundBox(p, {20, 24}, {14, 10}, 3);
            float lens = Polygon({{34, 20}, {43, 14}, {43, 34}, {34, 28}}).Sdf(p) - 1;
            float play = Polygon({{16, 18}, {26, 24}, {16, 30}}).Sdf(p);
            return Cut(Union(body, lens), play);
        }
    }
}

engine::SpriteImage Icon(int which) {
    Canvas c(48, 48);
    auto g = [which](Vec2 p) { return Glyphs(which, p); };
    Fill(
        c, {0, 0, 48, 48},
        [&](Vec2 p) {
            return g(p - Vec2{0, 1.5f}) - 1;
        },
        [](Vec2, float) {
            return Color{0, 0, 0.1f, 0.45f};
        },
        3);
    Fill(c, {0, 0, 48, 48}, g,
         [](Vec2 p, float) { return Mix(Hex(0xffffff), Hex(0xdfe6f4), Clamp01(p.y / 48)); });
    return c.ToSprite(1);
}

}  // namespace

void AddIconArt(ArtList& list) {
    const char* names[] = {"pause",    "play",      "home",     "restart",   "next",
                           "sound_on", "sound_off", "music_on", "music_off", "video"};
    for (int i = 0; i < 10; ++i)
        list.push_back({std::string("ui/icon_") + names[i], [i] { return Icon(i); }});
}

}  // namespace art
