#pragma once
// What one frame draws, in order, in screen pixels (top-left origin, as the backends draw).
// Building the list changes nothing in the game.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sprite.h"

namespace engine {

class Engine;
class Backend;

struct DrawItem {
    enum class Kind { Sprite, Text, Rect };
    Kind kind = Kind::Sprite;
    SpritePtr sprite;
    std::string text;
    int textPixels = 0;                    // line height for text
    int align = 4;                         // TextAnchor as int
    float x = 0, y = 0, w = 0, h = 0;      // destination rect (top-left origin)
    float angle = 0;                       // degrees, clockwise on screen
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // part of the picture shown (fills)
    bool flipX = false;
    Color color;
};

// Where the world camera looked when the list was made. With `wholePixels` the world's items
// lie `offsetY` screen pixels (a whole number) lower than with the camera at height 0, and
// their heights on screen are exact to the pixel fractions they had, so two lists of the same
// view differ by whole pixels where the camera alone moved.
struct WorldView {
    bool wholePixels = false;
    float offsetY = 0;
    float camX = 0, ppu = 0, ppuX = 0;
    [[nodiscard]] bool SameLens(const WorldView& o) const {
        return wholePixels && o.wholePixels && camX == o.camX && ppu == o.ppu && ppuX == o.ppuX;
    }
};

struct DrawList {
    Color clear{0, 0, 0, 1};
    WorldView view;
    std::vector<DrawItem> items;
    // ItemHash of every item, once Hash() has worked them out (empty before).
    std::vector<uint64_t> itemHashes;
    // The whole frame as one number; also fills itemHashes.
    [[nodiscard]] uint64_t Hash();
};

// What an item looks like on screen, as one number: equal items draw the same pixels.
[[nodiscard]] uint64_t ItemHash(const DrawItem& item);
[[nodiscard]] std::vector<uint64_t> ItemHashes(const DrawList& list);

DrawList BuildDrawList(Engine& engine, Backend& backend);

}  // namespace engine
