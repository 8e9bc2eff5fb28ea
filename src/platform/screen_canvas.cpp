#include "platform/screen_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/input.h"
#include "platform/memory_report.h"

namespace engine {

namespace {
// Moves the whole picture `rows` down (up when below 0); the rows left behind keep stale pixels.
void ShiftRows(Canvas32& canvas, int rows) {
    const int keep = canvas.height - std::abs(rows);
    if (keep <= 0 || rows == 0) return;
    const size_t width = static_cast<size_t>(canvas.width);
    uint32_t* top = canvas.Data();
    const size_t by = width * static_cast<size_t>(std::abs(rows));
    if (rows > 0)
        std::memmove(top + by, top, width * static_cast<size_t>(keep) * sizeof(uint32_t));
    else
        std::memmove(top, top + by, width * static_cast<size_t>(keep) * sizeof(uint32_t));
}

// The pixels of `area` from one canvas to another of the same size.
void CopyArea(const Canvas32& from, Canvas32& to, const PixelRect& area) {
    const int x0 = std::max(0, area.x), x1 = std::min({area.x + area.w, to.width, from.width});
    if (x1 <= x0) return;
    for (int y = std::max(0, area.y); y < std::min({area.y + area.h, to.height, from.height}); ++y) {
        const uint32_t* src = from.Data() + static_cast<size_t>(y) * from.width + x0;
        std::copy(src, src + (x1 - x0), to.Data() + static_cast<size_t>(y) * to.width + x0);
    }
}

long long AreaOf(const std::vector<PixelRect>& rs) {
    long long a = 0;
    for (const PixelRect& r : rs) a += r.Area();
    return a;
}
}  // namespace

// Items are compared by the pixels they leave on this canvas.
std::vector<uint64_t> ScreenCanvas::Looks(const DrawList& list) const {
    return Painter::CanvasLooks(list, canvas_.width / static_cast<float>(Screen::width),
                                canvas_.height / static_cast<float>(Screen::height));
}

// The list is in screen units; a high-density canvas has several pixels to the unit.
std::vector<PixelRect> ScreenCanvas::CanvasRegions(std::vector<PixelRect> regions) const {
    const float sx = canvas_.width / static_cast<float>(Screen::width);
    const float sy = canvas_.height / static_cast<float>(Screen::height);
    for (PixelRect& r : regions) r = ScaleToCanvas(r, sx, sy, canvas_.width, canvas_.height);
    return regions;
}

namespace {
// A canvas of a new size whose every pixel is about to be painted: nothing is cleared first
// (at 4K that is 33 MB written for nothing at every step of a window's drag), and the memory of
// a much larger size is given back.
void Reshape(Canvas32& canvas, int width, int height) {
    if (canvas.Lent()) canvas.Lend(nullptr, 0, 0);
    canvas.width = std::max(0, width);
    canvas.height = std::max(0, height);
    const size_t n = static_cast<size_t>(canvas.width) * canvas.height;
    canvas.pixels.resize(n);
    if (n < canvas.pixels.capacity() / 2) canvas.pixels.shrink_to_fit();
}
}  // namespace

void ScreenCanvas::Resize(int width, int height) {
    Reshape(canvas_, width, height);
    Resized();
}

void ScreenCanvas::ResizeInto(uint32_t* memory, int width, int height) {
    canvas_.Lend(memory, width, height);
    Resized();
}

void ScreenCanvas::Resized() {
    DropVeil();
    underVeil_ = Canvas32();
    painter_->SetCacheLimit(Painter::CacheLimitFor(canvas_.Count()));
    full_ = true;
    haveLast_ = false;
    newSize_ = true;
    backdropHashes_.clear();
    backdropList_.items.clear();
    backdrop_.Free();
}

void ScreenCanvas::ChangedParts(const DrawList& before, const std::vector<uint64_t>& beforeHashes,
                                const DrawList& list, const std::vector<uint64_t>& hashes,
                                std::vector<PixelRect>& regions, std::vector<PixelRect>& painted) const {
    std::vector<PixelRect> changed;
    regions = CanvasRegions(
        DirtyRegions(before, beforeHashes, list, hashes, Screen::width, Screen::height, &changed));
    // The window is sent the few rectangles that hold every change. Where the changes are
    // scattered, only the squares the changed items touch are drawn again (the rest of those
    // rectangles is on the canvas already); where they are close together, the rectangles
    // themselves are less.
    painted = regions;
    if (!changed.empty()) {
        std::vector<PixelRect> squares =
            TileCover(CanvasRegions(std::move(changed)), canvas_.width, canvas_.height, kTile);
        if (AreaOf(squares) < AreaOf(regions)) painted = std::move(squares);
    }
}

std::vector<PixelRect> ScreenCanvas::Update(DrawList&& list) {
    const int w = canvas_.width, h = canvas_.height;
    std::vector<uint64_t> hashes = Looks(list);
    if (const int rows = ScrollRows(list)) {
        DropVeil();
        return Scroll(std::move(list), std::move(hashes), rows);
    }
    const size_t veil = VeilOf(list);
    const bool wholeRedraw = full_ || !haveLast_;
    bool veilWent = false;
    if (veiled_ && (wholeRedraw || veil == list.items.size())) {
        if (!wholeRedraw) {
            // The veil went: the screen under it is on its own canvas already, and only what
            // changed since has to be drawn over that.
            CopyArea(underVeil_, canvas_, {0, 0, w, h});
            last_ = std::move(underVeilList_);
            lastHashes_ = std::move(underVeilHashes_);
            veilWent = true;
        }
        DropVeil();
    }
    std::vector<PixelRect> regions, painted;
    if (wholeRedraw)
        regions = painted = {{0, 0, w, h}};
    else
        ChangedParts(last_, lastHashes_, list, hashes, regions, painted);
    // A whole redraw that is not a step of a window's drag (a new size at rest, new pictures),
    // and the first frame at the size a drag stopped at, start a backdrop at once.
    const bool whole = AreaOf(painted) * 10 >= static_cast<long long>(w) * h * 9;
    const bool resized = newSize_;
    newSize_ = false;
    const bool atRest = (whole && !(resized && resizedLast_)) || (resizedLast_ && !resized);
    resizedLast_ = resized;
    full_ = false;
    painter_->BeginFrame();
    painter_->SetOnScreen(&list);
    const size_t from = BackdropFor(list, hashes, atRest);
    CountSteady(hashes);
    // A veil that holds still for a while is drawn as any other picture (what changes under it
    // is drawn again with it), and its canvas goes.
    bool veilMoves = false;
    if (veil < hashes.size()) {
        if (hashes[veil] != veilHash_) {
            veilHash_ = hashes[veil];
            veilStill_ = 0;
        } else {
            ++veilStill_;
        }
        veilMoves = veilStill_ <= kVeilStillFrames;
    } else {
        veilHash_ = 0;
    }
    const bool useVeil = veilMoves && from <= veil && !wholeRedraw;
    if (!useVeil) DropVeil();
    // Veils come again and again while matches are made (each flashes the screen): the canvas
    // under them stays for a while after one went, then its memory goes.
    framesUnveiled_ = useVeil ? 0 : framesUnveiled_ + 1;
    if (framesUnveiled_ > kKeepUnderVeilFrames && !underVeil_.pixels.empty()) underVeil_ = Canvas32();
    const size_t lastVeil = VeilOf(last_);
    bool lastVeiled = lastVeil < last_.items.size();
    DrawList before;
    std::vector<uint64_t> beforeHashes;
    if (useVeil && !veiled_) {
        before = std::move(last_);
        beforeHashes = std::move(lastHashes_);
        // A flash that ended leaves its glass on the screen, fully clear, until the next one:
        // the canvas then shows what lies under it, and only what changed is drawn under the
        // new one, as after a frame without it.
        if (lastVeiled && Unseen(before.items[lastVeil])) {
            before.items.erase(before.items.begin() + static_cast<long>(lastVeil));
            beforeHashes.erase(beforeHashes.begin() + static_cast<long>(lastVeil));
            lastVeiled = false;
        }
    }
    last_ = std::move(list);
    painter_->SetOnScreen(&last_);
    lastHashes_ = std::move(hashes);
    haveLast_ = true;
    if (from > 0) {
        bounds_.clear();
        bounds_.reserve(last_.items.size());
        const float sx = w / static_cast<float>(Screen::width), sy = h / static_cast<float>(Screen::height);
        for (const DrawItem& it : last_.items)
            bounds_.push_back(ScaleToCanvas(ItemBounds(it, Screen::width, Screen::height), sx, sy, w, h));
        unsteady_.clear();
        for (size_t i = from; i < last_.items.size(); ++i)
            if (steadyRuns_[i] < kBackdropAfterFrames) unsteady_.push_back(i);
    }
    underDepth_ = 0;
    if (useVeil) {
        PaintVeiled(veil, from, painted, before, beforeHashes, lastVeiled);
    } else {
        PaintParts(last_, canvas_, painted, from, !whole);
    }
    underList_.items.clear();  // holds no picture past the frame
    // The canvas's pixels are its own or the window's.
    MemoryReport::Set("screen canvas and backdrop",
                      (canvas_.Lent() ? canvas_.Count() : canvas_.pixels.capacity()) * sizeof(uint32_t) +
                          backdrop_.Bytes() + underVeil_.pixels.capacity() * sizeof(uint32_t));
    if (veilWent) return {{0, 0, w, h}};
    return regions;
}

void ScreenCanvas::PaintParts(const DrawList& list, Canvas32& target, const std::vector<PixelRect>& painted,
                              size_t from, bool take) {
    for (const PixelRect& r : painted) {
        if (from == 0) {
            painter_->Paint(list, target, &r);
            continue;
        }
        // Whole squares, so that those not yet in the backdrop can be taken into it. The
        // painter puts the backdrop under the items only where none of them hides all of it.
        const std::vector<PixelRect> squares = TileCover({r}, target.width, target.height, kTile);
        if (squares.empty()) continue;
        // `list` is the last list or its first items (those under a veil).
        const size_t depth = std::min(DepthUnder(squares.front()), list.items.size());
        painter_->Paint(list, target, &squares.front(), depth,
                        [this, &target, take, depth, from](const PixelRect& area) {
                            FillUnder(target, area, take, depth, from);
                        });
    }
}

// A tint whose alpha the compositor takes as 0 draws nothing.
bool ScreenCanvas::Unseen(const DrawItem& item) {
    return std::clamp(item.color.a, 0.0f, 1.0f) * 255.0f + 0.5f < 1.0f;
}

size_t ScreenCanvas::VeilOf(const DrawList& list) {
    for (size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& it = list.items[i];
        if (it.kind != DrawItem::Kind::Sprite || !it.sprite || it.angle != 0) continue;
        if (it.x > 0 || it.y > 0 || it.x + it.w < static_cast<float>(Screen::width) ||
            it.y + it.h < static_cast<float>(Screen::height))
            continue;
        // The topmost picture over the whole screen: a veil when what lies under it shows.
        return it.color.a < 1 ? i : list.items.size();
    }
    return list.items.size();
}

// `before` (with its hashes) is what the canvas shows when no veil was kept until now: without a
// veil (`beforeVeiled` false) it is what lies under the new one but for what changed.
void ScreenCanvas::PaintVeiled(size_t veil, size_t from, const std::vector<PixelRect>& painted,
                               const DrawList& before, const std::vector<uint64_t>& beforeHashes,
                               bool beforeVeiled) {
    const int w = canvas_.width, h = canvas_.height;
    DrawList below;
    below.clear = last_.clear;
    below.view = last_.view;
    below.items.assign(last_.items.begin(), last_.items.begin() + static_cast<long>(veil));
    std::vector<uint64_t> belowHashes(lastHashes_.begin(), lastHashes_.begin() + static_cast<long>(veil));
    std::vector<PixelRect> underRegions, underPainted;
    if (!veiled_) {
        // The canvas of the last veil is used again while it is kept (every pixel of it is
        // painted or copied next).
        if (underVeil_.width != w || underVeil_.height != h) underVeil_.Resize(w, h);
        if (beforeVeiled) {
            underPainted = {{0, 0, w, h}};
        } else {
            CopyArea(canvas_, underVeil_, {0, 0, w, h});
            ChangedParts(before, beforeHashes, below, belowHashes, underRegions, underPainted);
        }
    } else {
        ChangedParts(underVeilList_, underVeilHashes_, below, belowHashes, underRegions, underPainted);
    }
    const bool whole = AreaOf(underPainted) * 10 >= static_cast<long long>(w) * h * 9;
    PaintParts(below, underVeil_, underPainted, from, !whole);
    underVeilList_ = std::move(below);
    underVeilHashes_ = std::move(belowHashes);
    veiled_ = true;
    // The veil and what is over it, on what lies under it.
    for (const PixelRect& r : painted) painter_->Paint(last_, canvas_, &r, veil, &underVeil_);
}

void ScreenCanvas::DropVeil() {
    veiled_ = false;
    underVeilList_.items.clear();
    underVeilHashes_.clear();
}

int ScreenCanvas::ScrollRows(const DrawList& list) const {
    if (full_ || !haveLast_ || !list.view.SameLens(last_.view) || !(list.clear == last_.clear)) return 0;
    // Only where a screen pixel is a whole number of canvas rows does a scroll by whole
    // pixels move the canvas by whole rows.
    const float rowsPerPixel = canvas_.height / static_cast<float>(Screen::height);
    if (rowsPerPixel != std::round(rowsPerPixel) || rowsPerPixel < 1) return 0;
    const float moved = (list.view.offsetY - last_.view.offsetY) * rowsPerPixel;
    if (std::fabs(moved) * 4 > static_cast<float>(canvas_.height) * 3) return 0;  // a jump: draw it all
    return static_cast<int>(moved);
}

std::vector<PixelRect> ScreenCanvas::Scroll(DrawList&& list, std::vector<uint64_t>&& hashes, int rows) {
    const int w = canvas_.width, h = canvas_.height;
    ShiftRows(canvas_, rows);
    // The canvas now shows the last list with every item moved by the scroll. The world's items
    // in the new list lie exactly there (whole pixels), so comparing the two finds only the
    // items that did not scroll (the interface over the map, a bobbing marker) and those that
    // came, went or changed.
    const float pixels = list.view.offsetY - last_.view.offsetY;
    DrawList moved;
    moved.clear = last_.clear;
    moved.items = std::move(last_.items);
    for (DrawItem& it : moved.items) it.y += pixels;
    std::vector<PixelRect> changed;
    std::vector<PixelRect> painted = CanvasRegions(
        DirtyRegions(moved, Looks(moved), list, hashes, Screen::width, Screen::height, &changed));
    if (!changed.empty()) {
        std::vector<PixelRect> squares = TileCover(CanvasRegions(std::move(changed)), w, h, kTile);
        if (AreaOf(squares) < AreaOf(painted)) painted = std::move(squares);
    }
    painted.push_back(rows > 0 ? PixelRect{0, 0, w, rows} : PixelRect{0, h + rows, w, -rows});
    // The backdrop no longer lies under the picture: it is made again once the view holds still.
    backdropHashes_.clear();
    backdropList_.items.clear();
    backdrop_.Free();
    steadyRuns_.clear();
    steadyLength_ = 0;
    steadyFrames_ = 0;
    painter_->BeginFrame();
    last_ = std::move(list);
    painter_->SetOnScreen(&last_);
    lastHashes_ = std::move(hashes);
    for (const PixelRect& r : painted) painter_->Paint(last_, canvas_, &r);
    return {{0, 0, w, h}};
}

void ScreenCanvas::PaintWhole(const DrawList& list) {
    painter_->BeginFrame();
    painter_->SetOnScreen(&list);
    painter_->Paint(list, canvas_);
    last_ = list;
    painter_->SetOnScreen(&last_);
    lastHashes_ = Looks(list);
    haveLast_ = true;
    full_ = false;
}

// The backdrop is the first items of the list, drawn once and kept while they stay the
// same: scenery, board and whatever else sits under the few things that move. A redrawn
// rectangle then starts from a copy of it. It is made once the same first items have held
// for a few frames. When some of them change (a jewel goes, a cell peels) it is drawn again
// where they changed; only when that is most of the screen is it dropped, to be made again
// once the first items hold still. Returns how many items it holds for this frame (0: none).
//
// After a whole redraw (the screen at a new size, the pictures painted for it) or a window's
// drag, the backdrop's items go into a new backdrop at once, as many as the last backdrop held,
// rather than after frames of holding still (most of a second at the calm rate, and then
// another paint of the whole screen when the window has long come to rest). Should they not
// hold still, the backdrop is mended or dropped as any other.
size_t ScreenCanvas::BackdropFor(const DrawList& list, const std::vector<uint64_t>& hashes,
                                 bool wholeRedraw) {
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
        backdrop_.Free();
    }
    const size_t steady = sameClear ? common(lastHashes_) : 0;
    steadyFrames_ = steady > 0 && steady == steadyLength_ ? steadyFrames_ + 1 : 1;
    steadyLength_ = steady;
    if (wholeRedraw && backdropLength_ > 0 && backdropLength_ < hashes.size())
        return MakeBackdrop(list, hashes, backdropLength_);
    if (steadyFrames_ < kBackdropAfterFrames || steady == 0 || steady == hashes.size()) return 0;
    return MakeBackdrop(list, hashes, steady);
}

// The backdrop starts empty: its squares are taken as they are redrawn (FillUnder).
size_t ScreenCanvas::MakeBackdrop(const DrawList& list, const std::vector<uint64_t>& hashes, size_t length) {
    backdrop_.Reset(canvas_.width, canvas_.height);
    DrawList under;
    under.clear = list.clear;
    under.items.assign(list.items.begin(), list.items.begin() + static_cast<long>(length));
    backdropHashes_.assign(hashes.begin(), hashes.begin() + static_cast<long>(length));
    backdropList_ = std::move(under);
    backdropLength_ = length;
    return length;
}

// Brings the backdrop to the list's first items where they differ from those it was drawn
// with (the squares there are taken again when next redrawn); false when that is most of the
// screen.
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
    for (const PixelRect& r : mend) backdrop_.Forget(r);
    backdropList_ = std::move(now);
    backdropHashes_ = std::move(nowHashes);
    return true;
}

// Counts, by place in the list, for how many updates in a row the item there has looked the
// same (an item that stays put while others come and go before it starts again from 0).
void ScreenCanvas::CountSteady(const std::vector<uint64_t>& hashes) {
    const bool same = haveLast_;
    steadyRuns_.resize(hashes.size(), 0);
    for (size_t i = 0; i < hashes.size(); ++i)
        steadyRuns_[i] = same && i < lastHashes_.size() && lastHashes_[i] == hashes[i]
                             ? std::min(steadyRuns_[i] + 1, kBackdropAfterFrames)
                             : 0;
}

// How deep the backdrop under `square` reaches: beyond the backdrop's own items, the items
// that touch the square and have looked the same for a while lie under whatever changes
// there, so they go into its squares too. A still panel above a wobbling jewel elsewhere on
// the screen is then copied with the scenery under the figures moving over it, instead of being
// blended again at every redraw.
size_t ScreenCanvas::DepthUnder(const PixelRect& square) const {
    for (const size_t i : unsteady_)
        if (bounds_[i].Intersects(square)) return i;
    return last_.items.size();
}

// Puts the backdrop under `square` (whole squares) on `target`: the last list's first `depth`
// items. The squares held of the same items are copied, the others painted from those items
// and, with `take`, kept from their second redraw on. A whole redraw takes none: only the
// squares redrawn again and again (where something moves) are held.
void ScreenCanvas::FillUnder(Canvas32& target, const PixelRect& square, bool take, size_t depth,
                             size_t from) {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!backdrop_.TilesOf(square, c0, r0, c1, r1)) return;
    // A square of the backdrop's own items (`from` of them) is kept right as they are mended
    // (sign 0); one that reaches deeper is known by the looks of the items under it that touch
    // it, in order, and the background's colour.
    std::vector<size_t> near;
    if (depth > from)
        for (size_t i = 0; i < depth && i < bounds_.size(); ++i)
            if (bounds_[i].Intersects(square)) near.push_back(i);
    auto signOf = [&](int col, int row) -> uint64_t {
        if (depth == from) return 0;
        const PixelRect tile{col * kTile, row * kTile, kTile, kTile};
        uint64_t sign = 0xCBF29CE484222325ull;
        auto mix = [&sign](uint64_t v) { sign = (sign ^ v) * 0x100000001B3ull; };
        mix(static_cast<uint64_t>(std::lround(last_.clear.r * 1000)) |
            static_cast<uint64_t>(std::lround(last_.clear.g * 1000)) << 20 |
            static_cast<uint64_t>(std::lround(last_.clear.b * 1000)) << 40);
        for (const size_t i : near)
            if (bounds_[i].Intersects(tile)) mix(lastHashes_[i]);
        return sign == 0 ? 1 : sign;
    };
    std::vector<PixelRect> missing;
    std::vector<uint64_t> signs;
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) {
            const uint64_t sign = signOf(col, row);
            if (backdrop_.Holds(col, row, sign)) {
                backdrop_.Put(target, col, row, square);
            } else {
                missing.push_back({col * kTile, row * kTile, kTile, kTile});
                signs.push_back(sign);
            }
        }
    if (missing.empty()) return;
    if (depth > from && underDepth_ != depth) {
        underList_.clear = last_.clear;
        underList_.items.assign(last_.items.begin(), last_.items.begin() + static_cast<long>(depth));
        underDepth_ = depth;
    }
    for (const PixelRect& r : TileCover(missing, target.width, target.height, kTile))
        painter_->Paint(depth > from ? underList_ : backdropList_, target, &r);
    if (!take) return;
    for (size_t k = 0; k < missing.size(); ++k) {
        const int col = missing[k].x / kTile, row = missing[k].y / kTile;
        // A square held of other items (the depth under it moved) is taken again at once.
        if (backdrop_.Has(col, row) || backdrop_.RedrawnBefore(col, row))
            backdrop_.Take(target, col, row, signs[k]);
    }
}

}  // namespace engine
