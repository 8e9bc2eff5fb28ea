/*
 * Finds pictures by name and paints them on request. The painters' Add functions fill one list on
 * first use, an index maps each name to its position in that list, and Draw runs the entry's
 * function while the requested paint scale is in force. Draw itself keeps no result, so callers
 * should hold on to what they get. Unknown names lead to a checked placeholder.
 */
#include "art/art_library.h"

#include <mutex>
#include <set>
#include <unordered_map>

#include "art/canvas.h"
#include "art/painters.h"
#include "platform/log.h"

namespace art {

namespace {

const ArtList& Entries() {
    static const ArtList list = [] {
        ArtList l;
        AddJewelArt(l);
        AddPowerArt(l);
        AddCellArt(l);
        AddFrameArt(l);
        AddEffectArt(l);
        AddInterfaceArt(l);
        AddIconArt(l);
        AddMapArt(l);
        AddBackgroundArt(l);
        AddCharacterArt(l);
        return l;
    }();
    return list;
}

// Positions stay valid because the list never changes once built. For a repeated name emplace
// keeps the first entry.
const std::unordered_map<std::string, size_t>& Index() {
    static const std::unordered_map<std::string, size_t> index = [] {
        std::unordered_map<std::string, size_t> m;
        const ArtList& l = Entries();
        for (size_t i = 0; i < l.size(); ++i) m.emplace(l[i].name, i);
        return m;
    }();
    return index;
}

// Magenta and black checks: impossible to miss on screen.
engine::SpriteImage Placeholder() {
    engine::SpriteImage s;
    // The size ignores the paint scale, and so does pixelsPerUnit, so the world size stays the
    // same.
    s.image = engine::Image(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            s.image.At(x, y) =
                ((x / 16 + y / 16) % 2 == 0) ? engine::Rgba{255, 0, 255, 255} : engine::Rgba{0, 0, 0, 255};
    s.pixelsPerUnit = kBoardPixelsPerUnit;
    return s;
}

}  // namespace

const std::vector<std::string>& AllNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const ArtEntry& e : Entries()) n.push_back(e.name);
        return n;
    }();
    return names;
}

engine::SpriteImage Draw(const std::string& name, float scale) {
    auto it = Index().find(name);
    if (it != Index().end()) {
        // Has to outlive the draw call on the next line, which paints under this scale.
        ScopedPaintScale painting(scale);
        return Entries()[it->second].draw();
    }
    static std::mutex mutex;
    static std::set<std::string> reported;
    // Guards only the set of reported names; known names have returned before this and never wait
    // here.
    std::lock_guard<std::mutex> lock(mutex);
    if (reported.insert(name).second) engine::Log::Write("Art: no picture named \"" + name + "\"");
    return Placeholder();
}

Offset FramePieceOffset(bool isCorner, int index) {
    constexpr float kOut = 0.5f + 1.0f / 12.0f;  // half a cell plus half a strip
    constexpr float kIn = 1.0f / 12.0f;          // half a strip
    if (!isCorner) {
        switch (index) {
            case 0:
                return {0, -kOut};
            case 1:
                return {0, kOut};
            case 2:
                return {-kOut, 0};
            case 3:
                return {kOut, 0};
            default:
                return {};
        }
    }
    switch (index) {
        case 0:
            return {-kOut, kOut};
        case 1:
            return {kOut, kOut};
        case 2:
            return {-kOut, -kOut};
        case 3:
            return {kOut, -kOut};
        case 4:
            // The shared corner is at (0.5, 0.5), so this piece's centre is about (0.583, 0.417).
            return {0.5f + kIn, 0.5f - kIn};
        case 5:
            return {0.5f - kIn, 0.5f - kIn};
        case 6:
            return {0.5f + kIn, 0.5f + kIn};
        case 7:
            return {0.5f - kIn, 0.5f + kIn};
        default:
            return {};
    }
}

}  // namespace art
