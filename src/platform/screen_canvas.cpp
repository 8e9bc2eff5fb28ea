#include "platform/screen_canvas.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/memory_report.h"

namespace engine {

namespace {
void CopyRect(const Canvas32& from, Canvas32& to, const PixelRect& r) {
    for (int y = std::max(0, r.y); y < std::min(r.y + r.h, to.height); ++y) {
        const int x0 = std::max(0, r.x), x1 = std::min(r.x + r.w, to.width);
        if (x1 <= x0) continue;
        const size_t at = static_cast<size_t>(y) * to.width + x0;
        std::copy(from.pixels.begin() + static_cast<long>(at),
                  from.pixels.begin() + static_cast<long>(at) + (x1 - x0),
                  to.pixels.begin() + static_cast<long>(at));
    }
}
}  // namespace

// The list is in screen units; a high-density canvas has several pixels to the unit.
std::vector<PixelRect> ScreenCanvas::CanvasRegions(std::vector<PixelRect> regions) const {
    const float sx = canvas_.width / static_cast<float>(Screen::width);
    const float sy = canvas_.height / static_cast<float>(Screen::height);
    for (PixelRect& r : regions) r = ScaleToCanvas(r, sx, sy, canvas_.width, canvas_.height);
    return regions;
}

void ScreenCanvas::Resize(int width, int height) {
    canvas_.Resize(width, height);
    painter_->SetCacheLimit(Painter::CacheLimitFor(canvas_.pixels.size()));
    full_ = true;
    haveLast_ = false;
    backdropHashes_.clear();
    backdropList_.items.clear();
}

std::vector<PixelRect> ScreenCanvas::Update(DrawList&& list) {
    const int w = canvas_.width, h = canvas_.height;
    std::vector<uint64_t> hashes = ItemHashes(list);
    std::vector<PixelRect> regions, changed;
    if (full_ || !haveLast_)
        regions.push_back({0, 0, w, h});
    else
        regions = CanvasRegions(
            DirtyRegions(last_, lastHashes_, list, hashes, Screen::width, Screen::height, &changed));
    // The window is sent the few rectangles that hold every change. Where the changes are
    // scattered, only the squares the changed items touch are drawn again (the rest of those
    // rectangles is on the canvas already); where they are close together, the rectangles
    // themselves are less.
    std::vector<PixelRect> painted = regions;
    if (!changed.empty()) {
        std::vector<PixelRect> squares = TileCover(CanvasRegions(std::move(changed)), w, h, kTile);
        auto area = [](const std::vector<PixelRect>& rs) {
            long long a = 0;
            for (const PixelRect& r : rs) a += r.Area();
            return a;
        };
        if (area(squares) < area(regions)) painted = std::move(squares);
    }
    full_ = false;
    painter_->BeginFrame();
    painter_->SetOnScreen(&list);
    const size_t from = BackdropFor(list, hashes);
    last_ = std::move(list);
    painter_->SetOnScreen(&last_);
    lastHashes_ = std::move(hashes);
    haveLast_ = true;
    for (const PixelRect& r : painted) {
        if (from > 0) CopyRect(backdrop_, canvas_, r);
        painter_->Paint(last_, canvas_, &r, from);
    }
    MemoryReport::Set("screen canvas and backdrop",
                      (canvas_.pixels.capacity() + backdrop_.pixels.capacity()) * sizeof(uint32_t));
    return regions;
}

void ScreenCanvas::PaintWhole(const DrawList& list) {
    painter_->BeginFrame();
    painter_->SetOnScreen(&list);
    painter_->Paint(list, canvas_);
    last_ = list;
    painter_->SetOnScreen(&last_);
    lastHashes_ = ItemHashes(list);
    haveLast_ = true;
    full_ = false;
}

// The backdrop is the first items of the list, drawn once and kept while they stay the
// same: scenery, board and whatever else sits under the few things that move. A redrawn
// rectangle then starts from a copy of it. It is made once the same first items have held
// for a few frames. When some of them change (a jewel goes, a cell peels) it is drawn again
// where they changed; only when that is most of the screen is it dropped, to be made again
// once the first items hold still. Returns how many items it holds for this frame (0: none).
size_t ScreenCanvas::BackdropFor(const DrawList& list, const std::vector<uint64_t>& hashes) {
    auto common = [&](const std::vector<uint64_t>& other) {
        size_t n = 0;
        while (n < other.size() && n < hashes.size() && other[n] == hashes[n]) ++n;
        return n;
    };
    const bool sameClear = haveLast_ && list.clear == last_.clear;
    if (!backdropHashes_.empty()) {
        const size_t n = backdropHashes_.size();
        if (sameClear && common(backdropHashes_) == n) return n;
        if (sameClear && hashes.size() > n && MendBackdrop(list, hashes)) return n;
        backdropHashes_.clear();
        backdropList_.items.clear();
    }
    const size_t steady = sameClear ? common(lastHashes_) : 0;
    steadyFrames_ = steady > 0 && steady == steadyLength_ ? steadyFrames_ + 1 : 1;
    steadyLength_ = steady;
    if (steadyFrames_ < kBackdropAfterFrames || steady == 0 || steady == hashes.size()) return 0;
    backdrop_.Resize(canvas_.width, canvas_.height);
    DrawList under;
    under.clear = list.clear;
    under.items.assign(list.items.begin(), list.items.begin() + static_cast<long>(steady));
    painter_->Paint(under, backdrop_);
    backdropHashes_.assign(hashes.begin(), hashes.begin() + static_cast<long>(steady));
    backdropList_ = std::move(under);
    return steady;
}

// Brings the backdrop to the list's first items where they differ from those it was drawn
// with; false (nothing drawn) when that would be most of the screen.
bool ScreenCanvas::MendBackdrop(const DrawList& list, const std::vector<uint64_t>& hashes) {
    const size_t n = backdropHashes_.size();
    DrawList now;
    now.clear = list.clear;
    now.items.assign(list.items.begin(), list.items.begin() + static_cast<long>(n));
    std::vector<uint64_t> nowHashes(hashes.begin(), hashes.begin() + static_cast<long>(n));
    std::vector<PixelRect> changed;
    const std::vector<PixelRect> regions = CanvasRegions(DirtyRegions(
        backdropList_, backdropHashes_, now, nowHashes, Screen::width, Screen::height, &changed));
    if (changed.empty()) return false;  // the order or the background changed: all of it
    std::vector<PixelRect> squares =
        TileCover(CanvasRegions(std::move(changed)), canvas_.width, canvas_.height, kTile);
    auto area = [](const std::vector<PixelRect>& rs) {
        long long a = 0;
        for (const PixelRect& r : rs) a += r.Area();
        return a;
    };
    const std::vector<PixelRect>& mend = area(squares) < area(regions) ? squares : regions;
    if (area(mend) * 2 > static_cast<long long>(canvas_.width) * canvas_.height) return false;
    for (const PixelRect& r : mend) painter_->Paint(now, backdrop_, &r);
    backdropList_ = std::move(now);
    backdropHashes_ = std::move(nowHashes);
    return true;
}

}  // namespace engine
