#include "platform/dirty_regions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

PixelRect Clip(PixelRect r, int width, int height) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Near(const PixelRect& a, const PixelRect& b) {
    constexpr int kGap = 24;  // rectangles this close are cheaper drawn as one
    const PixelRect grown{a.x - kGap, a.y - kGap, a.w + 2 * kGap, a.h + 2 * kGap};
    return grown.Intersects(b);
}

}  // namespace

PixelRect ScaleToCanvas(const PixelRect& r, float sx, float sy, int canvasWidth, int canvasHeight) {
    if (sx == 1.0f && sy == 1.0f) return Clip(r, canvasWidth, canvasHeight);
    const int x0 = static_cast<int>(std::floor(r.x * sx)), y0 = static_cast<int>(std::floor(r.y * sy));
    const int x1 = static_cast<int>(std::ceil((r.x + r.w) * sx)),
              y1 = static_cast<int>(std::ceil((r.y + r.h) * sy));
    return Clip({x0, y0, x1 - x0, y1 - y0}, canvasWidth, canvasHeight);
}

PixelRect ItemBounds(const DrawItem& it, int width, int height) {
    PixelRect r;
    if (it.kind == DrawItem::Kind::Text && it.w <= 0) {
        // World text is anchored at a point and keeps its own lines: allow a glyph of the full
        // size for every byte of its longest line, and a line and a half of height for each
        // line, on the side of the point its anchor puts it (as the painter places it).
        size_t longest = 0, lines = 1, run = 0;
        for (char ch : it.text) {
            if (ch == '\n') {
                ++lines;
                run = 0;
            } else {
                longest = std::max(longest, ++run);
            }
        }
        const int wide = it.textPixels * static_cast<int>(longest + 1);
        const int tall = it.textPixels * static_cast<int>(lines + 1) + it.textPixels / 2;
        const int col = it.align % 3, row = it.align / 3;  // TextAnchor order
        const int x = static_cast<int>(std::floor(it.x)), y = static_cast<int>(std::floor(it.y));
        r = {col == 0 ? x - 1 : (col == 1 ? x - wide / 2 - 1 : x - wide),
             row == 0 ? y - 1 : (row == 1 ? y - tall / 2 - 1 : y - tall), wide + 2, tall + 2};
    } else if (it.angle != 0 && std::isfinite(it.angle) && it.kind == DrawItem::Kind::Sprite) {
        // A turned sprite is drawn as its form turned to the whole degree and centred on its
        // box: its bounds are that turned box, with two pixels each way for the rounding of
        // the form's size and place (a circle around the box would hold a fifth more on every
        // side for a small turn).
        const double degrees = std::fmod(std::floor(static_cast<double>(it.angle) + 0.5), 360.0);
        const double rad = degrees * std::numbers::pi / 180.0;
        const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
        const double w = std::fabs(it.w), h = std::fabs(it.h);
        const double halfW = 0.5 * (w * c + h * s) + 2, halfH = 0.5 * (w * s + h * c) + 2;
        const double cx = it.x + it.w / 2.0, cy = it.y + it.h / 2.0;
        const int x0 = static_cast<int>(std::floor(cx - halfW)),
                  y0 = static_cast<int>(std::floor(cy - halfH));
        r = {x0, y0, static_cast<int>(std::ceil(cx + halfW)) - x0,
             static_cast<int>(std::ceil(cy + halfH)) - y0};
    } else if (it.angle != 0) {
        const float cx = it.x + it.w / 2, cy = it.y + it.h / 2;
        const float half = 0.5f * std::sqrt(it.w * it.w + it.h * it.h);
        r = {static_cast<int>(std::floor(cx - half)) - 1, static_cast<int>(std::floor(cy - half)) - 1,
             static_cast<int>(std::ceil(2 * half)) + 3, static_cast<int>(std::ceil(2 * half)) + 3};
    } else {
        // Text may overhang its box a little; sprites are exact up to rounding.
        const int pad = it.kind == DrawItem::Kind::Text ? it.textPixels : 1;
        r = {static_cast<int>(std::floor(it.x)) - pad, static_cast<int>(std::floor(it.y)) - pad,
             static_cast<int>(std::ceil(it.w)) + 2 * pad + 1,
             static_cast<int>(std::ceil(it.h)) + 2 * pad + 1};
    }
    return Clip(r, width, height);
}

std::vector<PixelRect> DirtyRegions(const DrawList& before, const DrawList& after, int width, int height) {
    return DirtyRegions(before, ItemHashes(before), after, ItemHashes(after), width, height);
}

std::vector<PixelRect> DirtyRegions(const DrawList& before, const std::vector<uint64_t>& beforeHashes,
                                    const DrawList& after, const std::vector<uint64_t>& afterHashes,
                                    int width, int height, std::vector<PixelRect>* changedItems) {
    const PixelRect screen{0, 0, width, height};
    if (changedItems) changedItems->clear();
    if (!(before.clear == after.clear)) return {screen};
    // Items found in both lists (by everything that decides their look) need no drawing;
    // the rest, gone or new, mark where the screen changed. Most items of a drawing lie where
    // they lay in the last: those of the same look at the same place in both lists pair off at
    // once. The rest are sorted by look and walked together to pair equal items off; what is
    // left is what a pairing of the whole lists leaves (items of one look have one place).
    std::vector<std::pair<uint64_t, uint32_t>> sortedB, sortedA;
    const size_t common = std::min(beforeHashes.size(), afterHashes.size());
    for (size_t k = 0; k < common; ++k) {
        if (beforeHashes[k] == afterHashes[k]) continue;
        sortedB.emplace_back(beforeHashes[k], static_cast<uint32_t>(k));
        sortedA.emplace_back(afterHashes[k], static_cast<uint32_t>(k));
    }
    for (size_t k = common; k < beforeHashes.size(); ++k)
        sortedB.emplace_back(beforeHashes[k], static_cast<uint32_t>(k));
    for (size_t k = common; k < afterHashes.size(); ++k)
        sortedA.emplace_back(afterHashes[k], static_cast<uint32_t>(k));
    std::sort(sortedB.begin(), sortedB.end());
    std::sort(sortedA.begin(), sortedA.end());
    std::vector<PixelRect> changed;
    size_t i = 0, j = 0;
    while (i < sortedB.size() || j < sortedA.size()) {
        if (j == sortedA.size() || (i < sortedB.size() && sortedB[i].first < sortedA[j].first)) {
            changed.push_back(ItemBounds(before.items[sortedB[i++].second], width, height));
        } else if (i == sortedB.size() || sortedA[j].first < sortedB[i].first) {
            changed.push_back(ItemBounds(after.items[sortedA[j++].second], width, height));
        } else {
            ++i;
            ++j;
        }
    }
    // The same items in another order draw differently where they overlap.
    if (changed.empty()) {
        if (!sortedB.empty()) return {screen};
        return {};
    }
    if (changedItems) {
        for (const PixelRect& r : changed)
            if (!r.Empty()) changedItems->push_back(r);
    }
    // Merge into a few clusters.
    std::vector<PixelRect> clusters;
    for (const PixelRect& r : changed) {
        if (r.Empty()) continue;
        PixelRect merged = r;
        bool again = true;
        while (again) {
            again = false;
            for (size_t c = 0; c < clusters.size(); ++c) {
                if (Near(clusters[c], merged)) {
                    merged = Union(clusters[c], merged);
                    clusters.erase(clusters.begin() + static_cast<long>(c));
                    again = true;
                    break;
                }
            }
        }
        clusters.push_back(merged);
    }
    if (clusters.size() > 6) {
        PixelRect all = clusters.front();
        for (const auto& c : clusters) all = Union(all, c);
        clusters = {all};
    }
    long long area = 0;
    for (const auto& c : clusters) area += c.Area();
    if (area * 10 > screen.Area() * 6) return {screen};
    return clusters;
}

std::vector<PixelRect> TileCover(const std::vector<PixelRect>& rects, int width, int height, int tile) {
    std::vector<PixelRect> out;
    if (width <= 0 || height <= 0 || tile <= 0) return out;
    const int cols = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
    std::vector<uint8_t> marked(static_cast<size_t>(cols) * rows, 0);
    bool any = false;
    for (const PixelRect& r0 : rects) {
        const PixelRect r = Clip(r0, width, height);
        if (r.Empty()) continue;
        any = true;
        const int c0 = r.x / tile, c1 = (r.x + r.w - 1) / tile;
        const int r0i = r.y / tile, r1 = (r.y + r.h - 1) / tile;
        for (int row = r0i; row <= r1; ++row)
            std::fill_n(marked.begin() + static_cast<long>(row) * cols + c0, c1 - c0 + 1, uint8_t{1});
    }
    if (!any) return out;
    // Runs of marked squares row by row; a run with the same ends as one in the row above
    // that is still open grows that rectangle down instead.
    struct Open {
        int c0, c1;
        size_t index;
    };
    std::vector<Open> above, here;
    for (int row = 0; row < rows; ++row) {
        here.clear();
        const uint8_t* m = &marked[static_cast<size_t>(row) * cols];
        for (int c = 0; c < cols;) {
            if (!m[c]) {
                ++c;
                continue;
            }
            const int c0 = c;
            while (c < cols && m[c]) ++c;
            const int c1 = c - 1;
            const int y = row * tile, h = std::min(tile, height - y);
            auto same = std::find_if(above.begin(), above.end(),
                                     [&](const Open& o) { return o.c0 == c0 && o.c1 == c1; });
            if (same != above.end()) {
                out[same->index].h += h;
                here.push_back(*same);
            } else {
                const int x = c0 * tile;
                out.push_back({x, y, std::min(width, (c1 + 1) * tile) - x, h});
                here.push_back({c0, c1, out.size() - 1});
            }
        }
        std::swap(above, here);
    }
    return out;
}

}  // namespace engine
