#include "platform/dirty_regions.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

PixelRect ItemBounds(const DrawItem& it, int width, int height) {
    PixelRect r;
    if (it.kind == DrawItem::Kind::Text && it.w <= 0) {
        // World text is anchored at a point: allow a whole line in every direction.
        const int reach = it.textPixels * static_cast<int>(it.text.size() + 1);
        r = {static_cast<int>(it.x) - reach, static_cast<int>(it.y) - it.textPixels * 2, 2 * reach,
             4 * it.textPixels};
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
    const PixelRect screen{0, 0, width, height};
    if (!(before.clear == after.clear)) return {screen};
    // Items found in both lists (by everything that decides their look) need no drawing;
    // the rest, gone or new, mark where the screen changed.
    std::unordered_map<uint64_t, int> unmatched;
    for (const auto& it : before.items) ++unmatched[ItemHash(it)];
    std::vector<PixelRect> changed;
    std::vector<uint64_t> afterSigs;
    afterSigs.reserve(after.items.size());
    for (const auto& it : after.items) {
        const uint64_t sig = ItemHash(it);
        afterSigs.push_back(sig);
        auto found = unmatched.find(sig);
        if (found != unmatched.end() && found->second > 0) {
            --found->second;
        } else {
            changed.push_back(ItemBounds(it, width, height));
        }
    }
    for (size_t i = 0; i < before.items.size(); ++i) {
        auto found = unmatched.find(ItemHash(before.items[i]));
        if (found != unmatched.end() && found->second > 0) {
            --found->second;
            changed.push_back(ItemBounds(before.items[i], width, height));
        }
    }
    // The same items in another order draw differently where they overlap.
    if (changed.empty()) {
        std::vector<uint64_t> beforeSigs;
        for (const auto& it : before.items) beforeSigs.push_back(ItemHash(it));
        if (beforeSigs != afterSigs) return {screen};
        return {};
    }
    // Merge into a few clusters.
    std::vector<PixelRect> clusters;
    for (const PixelRect& r : changed) {
        if (r.Empty()) continue;
        PixelRect merged = r;
        bool again = true;
        while (again) {
            again = false;
            for (size_t i = 0; i < clusters.size(); ++i) {
                if (Near(clusters[i], merged)) {
                    merged = Union(clusters[i], merged);
                    clusters.erase(clusters.begin() + static_cast<long>(i));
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

}  // namespace engine
