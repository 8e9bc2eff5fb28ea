#include "platform/painter.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "platform/font_face.h"
#include "platform/frame_stats.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/memory_report.h"
#include "platform/screen_fit.h"
#include "platform/sprite.h"
#include "platform/sprite_transform.h"

namespace engine {

namespace {
// A form as large as a 4K screen is kept; larger pictures are drawn straight.
constexpr size_t kMaxFormPixels = size_t{4096} * 2304;
// Long enough to outlast the slowest loops on screen (a hint pulses every five seconds).
constexpr uint64_t kUnusedPaints = 1500;
constexpr size_t kMaxLines = 256;

// Every painter's ready forms and text lines together, for the memory report.
size_t g_formBytes = 0;

// The pixels of `area` from one canvas to another of the same size.
void CopyPixels(const Canvas32& from, Canvas32& to, const PixelRect& area) {
    const int x0 = std::max(0, area.x), x1 = std::min({area.x + area.w, to.width, from.width});
    if (x1 <= x0) return;
    for (int y = std::max(0, area.y); y < std::min({area.y + area.h, to.height, from.height}); ++y) {
        const uint32_t* src = from.Data() + static_cast<size_t>(y) * from.width + x0;
        std::copy(src, src + (x1 - x0), to.Data() + static_cast<size_t>(y) * to.width + x0);
    }
}

// Halves round up, on either side of zero, so that a picture moved by whole pixels lands
// exactly that many pixels further (a scroll copies what stays; lround would send -8.5 and 41.5
// to -9 and 42, one pixel apart from 50 pixels' move).
int Round(float v) {
    return static_cast<int>(std::floor(static_cast<double>(v) + 0.5));
}

// A picture much larger than the screen (a background grown to cover a big window) would
// need a resampled form too large to keep, and one cut to the canvas would be new at every
// size and scroll position: an upright one is drawn straight onto the canvas, only where it is
// painted. Pictures of ordinary size keep their one whole form, which a scroll reuses.
// A picture taller than the canvas in a view that scrolls (the map's strip) is drawn straight
// too: its kept texel rows serve every scroll position, where whole forms of it would be several
// screens of pixels each, drawn a few rows at a time as the view moves.
bool ScrollsThrough(const DrawList& list, const DrawItem& it, float h, int canvasHeight) {
    return list.view.wholePixels && it.angle == 0 && !it.flipX && h > static_cast<float>(canvasHeight);
}

// So is a picture drawn larger than the whole canvas (a background grown to cover a window of
// another shape than the layout's, of which the screen shows a part): its form would hold more
// pixels than the screen, most of them drawn once, when the backdrop's squares are taken.
bool TooLargeForAForm(const DrawItem& it, float w, float h, const Canvas32& canvas) {
    const size_t limit =
        std::min(kMaxFormPixels, static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height));
    return static_cast<size_t>(std::max(0, Round(w))) * static_cast<size_t>(std::max(0, Round(h))) > limit &&
           it.angle == 0 && !it.flipX;
}

// The game's one font, read on first use and shared by every painter.
const FontFace& GameFont() {
    static const FontFace face(TORMALIN_FONT_PATH);
    static const bool checked = [] {
        if (!face.Ok())
            Log::Write(std::string("Font not found: ") + TORMALIN_FONT_PATH + "; texts are not drawn");
        return true;
    }();
    (void)checked;
    return face;
}
}  // namespace

Painter::~Painter() {
    formPixels_ = 0;
    lines_.clear();
    blocks_.clear();
    StateMemory();
}

void Painter::StateMemory() {
    size_t bytes = formPixels_ * sizeof(uint32_t);
    for (const auto& [key, block] : blocks_)
        bytes += (block.texels ? block.texels->Bytes() : 0) + (block.across ? block.across->Bytes() : 0);
    for (const TextLine& line : lines_) bytes += line.image.pixels.size() * sizeof(uint32_t);
    g_formBytes = g_formBytes - statedBytes_ + bytes;
    statedBytes_ = bytes;
    MemoryReport::Set("sprite forms and text lines", g_formBytes);
}

void Painter::Paint(const DrawList& list, Canvas32& canvas, const PixelRect* clip, size_t from,
                    const Canvas32* under) {
    if (!under) return Paint(list, canvas, clip, from, Underlay());
    PaintOver(
        list, canvas, clip, from, [&](const PixelRect& area) { CopyPixels(*under, canvas, area); }, under);
}

void Painter::Paint(const DrawList& list, Canvas32& canvas, const PixelRect* clip, size_t from,
                    const Underlay& under) {
    PaintOver(list, canvas, clip, from, under, nullptr);
}

void Painter::PaintOver(const DrawList& list, Canvas32& canvas, const PixelRect* clip, size_t from,
                        const Underlay& under, const Canvas32* underCanvas) {
    const PixelRect whole{0, 0, canvas.width, canvas.height};
    const PixelRect area = clip ? *clip : whole;
    const float sx = canvas.width / static_cast<float>(Screen::width),
                sy = canvas.height / static_cast<float>(Screen::height);
    lastScaleX_ = sx;
    lastScaleY_ = sy;
    if (!framed_) ++frame_;
    // Pictures are painted for the pixels a layout unit covers on this canvas.
    Sprites::UseScale(CurrentScreenFit().scale * sy);
    // Whatever lies under the topmost opaque picture that covers the whole area is hidden:
    // start there (usually the backdrop) instead of clearing and drawing every layer.
    size_t first = from;
    bool covered = from > 0, hidden = false;
    for (size_t i = list.items.size(); i-- > from;) {
        const DrawItem& it = list.items[i];
        if (it.kind != DrawItem::Kind::Sprite || !it.sprite || it.color.a < 1.0f) continue;
        const float x = it.x * sx, y = it.y * sy, w = it.w * sx, h = it.h * sy;
        if (x > area.x || y > area.y || x + w < area.x + area.w || y + h < area.y + area.h) continue;
        int atX = 0, atY = 0;
        Form direct;
        const bool tooLarge =
            TooLargeForAForm(it, w, h, canvas) || ScrollsThrough(list, it, h, canvas.height);
        const ReadyImage* form = SpriteForm(it, x, y, w, h, atX, atY, &direct, tooLarge);
        int formW = 0, formH = 0;
        bool opaque = false;
        if (form) {
            formW = form->width;
            formH = form->height;
            opaque = form->opaque;
        } else if (tooLarge && direct.iw > 0) {
            formW = direct.iw;
            formH = direct.ih;
            opaque = Sampler(it, direct).Opaque();
        }
        if (form ? form->Hides(atX, atY, area)
                 : opaque && atX <= area.x && atY <= area.y && atX + formW >= area.x + area.w &&
                       atY + formH >= area.y + area.h) {
            first = i;
            covered = hidden = true;
            break;
        }
    }
    FrameStats::Count(FrameStats::Work::CanvasPixels,
                      static_cast<uint64_t>(area.w) * static_cast<uint64_t>(area.h));
    if (!covered) FillOpaque(canvas, area, whole, list.clear);
    // What lies under the items is put on the canvas before the first of them is drawn; when
    // that is a picture over the whole area and the underlay is a canvas, the picture is
    // blended straight over the underlay's pixels instead, which saves a pass over the area
    // (a veil over the whole screen, on the kept picture of what lies under it).
    bool underlayDue = !hidden && from > 0 && under;
    auto putUnderlay = [&] {
        if (underlayDue) under(area);
        underlayDue = false;
    };
    auto over = [&](const DrawItem& it, int atX, int atY, int w, int h) -> const Canvas32* {
        const bool covers = underlayDue && underCanvas && it.color.a * 255.0f + 0.5f >= 1.0f &&
                            atX <= area.x && atY <= area.y && atX + w >= area.x + area.w &&
                            atY + h >= area.y + area.h && underCanvas->width == canvas.width &&
                            underCanvas->height == canvas.height;
        if (covers) {
            underlayDue = false;
            return underCanvas;
        }
        putUnderlay();
        return nullptr;
    };
    for (size_t i = first; i < list.items.size(); ++i) {
        const DrawItem& it = list.items[i];
        // Item bounds are in screen units; the clip is in canvas pixels (a high-density canvas
        // has several to the unit).
        if (clip &&
            !ScaleToCanvas(ItemBounds(it, Screen::width, Screen::height), sx, sy, canvas.width, canvas.height)
                 .Intersects(*clip))
            continue;
        ++itemsDrawn_;
        const float x = it.x * sx, y = it.y * sy, w = it.w * sx, h = it.h * sy;
        if (it.kind != DrawItem::Kind::Sprite || !it.sprite) putUnderlay();
        if (it.kind == DrawItem::Kind::Rect) {
            const int x0 = Round(x), y0 = Round(y);
            BlendRect(canvas, area, {x0, y0, Round(x + w) - x0, Round(y + h) - y0}, it.color);
        } else if (it.kind == DrawItem::Kind::Text) {
            DrawText(it, sx, sy, canvas, area);
        } else if (it.sprite) {
            int atX = 0, atY = 0;
            Form direct;
            const bool scrolls = ScrollsThrough(list, it, h, canvas.height);
            const bool tooLarge = TooLargeForAForm(it, w, h, canvas);
            if (const ReadyImage* form = SpriteForm(it, x, y, w, h, atX, atY, &direct, tooLarge || scrolls)) {
                const Canvas32* below = over(it, atX, atY, form->width, form->height);
                BlendImage(canvas, area, *form, atX, atY, it.color, below);
            } else if (direct.iw > 0) {
                // Filtered texel rows are kept where the view scrolls over the picture, and for
                // a translucent one (a veil over the screen, drawn again in every frame it fades
                // in or out) while it is drawn; a still opaque one is drawn again only where the
                // backdrop has none of it.
                const bool veil = tooLarge && !scrolls && it.color.a < 1;
                const FormSampler& sampler = Sampler(it, direct);
                const Canvas32* below = sampler.Upright()
                                            ? over(it, atX, atY, sampler.Width(), sampler.Height())
                                            : over(it, 0, 0, 0, 0);
                BlendTurned(canvas, area, sampler, atX, atY, it.color,
                            direct.degrees == 0 && (scrolls || veil)
                                ? KeptRows(it, direct, atX, canvas.width, /*whileDrawn=*/veil)
                                : nullptr,
                            below);
                if (tooLarge && !scrolls) KeepOnlyTexels(it, direct);
            } else {
                putUnderlay();
            }
        }
    }
    putUnderlay();
    // Pictures replaced (a new scale) or let go (a scene ended): forms made from them are
    // never drawn again, and only what this paint drew or the screen shows stays.
    if (Sprites::PicturesChanged() != picturesChanged_) {
        picturesChanged_ = Sprites::PicturesChanged();
        MakeRoom(0);
        const std::unordered_set<uint64_t> shown = SpritesOnScreen();
        for (auto b = blocks_.begin(); b != blocks_.end();) {
            if (b->second.frame != frame_ && !(b->second.holdsPicture && shown.count(b->second.spriteId)))
                b = blocks_.erase(b);
            else
                ++b;
        }
    }
    ++paintCount_;
    if (paintCount_ % 64 == 0) DropUnused();
    StateMemory();
}

size_t Painter::PrepareForms(const DrawList& list, int canvasWidth, int canvasHeight) {
    if (canvasWidth <= 0 || canvasHeight <= 0 || Screen::width <= 0 || Screen::height <= 0) return 0;
    Canvas32 size;  // only its size is read
    size.width = canvasWidth;
    size.height = canvasHeight;
    const float sx = canvasWidth / static_cast<float>(Screen::width),
                sy = canvasHeight / static_cast<float>(Screen::height);
    Sprites::UseScale(CurrentScreenFit().scale * sy);
    const uint64_t before = formsMade_;
    for (const DrawItem& it : list.items) {
        if (it.kind != DrawItem::Kind::Sprite || !it.sprite) continue;
        const float x = it.x * sx, y = it.y * sy, w = it.w * sx, h = it.h * sy;
        if (TooLargeForAForm(it, w, h, size) || ScrollsThrough(list, it, h, canvasHeight)) continue;
        int atX = 0, atY = 0;
        SpriteForm(it, x, y, w, h, atX, atY, nullptr);
    }
    return formsMade_ - before;
}

bool Painter::Form::Of(const DrawItem& it, float w, float h, bool anySize) {
    const Image& img = it.sprite->picture.image;
    iw = Round(w);
    ih = Round(h);
    if (img.Empty() || iw <= 0 || ih <= 0 || (!anySize && static_cast<size_t>(iw) * ih > kMaxFormPixels))
        return false;
    part = {static_cast<int>(it.u0 * img.width), static_cast<int>(it.v0 * img.height),
            std::max(1, static_cast<int>((it.u1 - it.u0) * img.width)),
            std::max(1, static_cast<int>((it.v1 - it.v0) * img.height))};
    degrees = Round(it.angle) % 360;
    if (degrees < 0) degrees += 360;
    key = it.sprite->id * 0x9E3779B97F4A7C15ull;
    for (int v : {part.x, part.y, part.w, part.h, iw, ih, degrees, it.flipX ? 1 : 0})
        key = (key ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return true;
}

namespace {
// A colour channel as the compositor takes it: 0..255.
uint64_t TintByte(float v) {
    return static_cast<uint64_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

uint64_t Painter::CanvasLook(const DrawItem& it, float sx, float sy) {
    if (it.kind != DrawItem::Kind::Sprite || !it.sprite) return ItemHash(it);
    const float x = it.x * sx, y = it.y * sy, w = it.w * sx, h = it.h * sy;
    Form f;
    // Nothing drawn (an empty picture, no size): the item's own numbers do.
    if (!f.Of(it, w, h, true)) return ItemHash(it);
    // Placed as SpriteForm places a form or a straight drawing: centred on the box.
    int outW = 0, outH = 0;
    TurnedSize(f.iw, f.ih, static_cast<float>(f.degrees), outW, outH);
    const int atX = Round(x + w * 0.5f - static_cast<float>(outW) * 0.5f),
              atY = Round(y + h * 0.5f - static_cast<float>(outH) * 0.5f);
    uint64_t key = f.key;
    // A picture too large for a form is drawn straight only when it is not turned at all.
    const uint64_t tint = TintByte(it.color.r) | TintByte(it.color.g) << 8 | TintByte(it.color.b) << 16 |
                          TintByte(it.color.a) << 24 | uint64_t{it.angle == 0} << 32;
    for (uint64_t v : {static_cast<uint64_t>(static_cast<uint32_t>(atX)),
                       static_cast<uint64_t>(static_cast<uint32_t>(atY)), tint})
        key = (key ^ v) * 0x100000001B3ull;
    return key;
}

std::vector<uint64_t> Painter::CanvasLooks(const DrawList& list, float sx, float sy) {
    std::vector<uint64_t> out;
    out.reserve(list.items.size());
    for (const DrawItem& it : list.items) out.push_back(CanvasLook(it, sx, sy));
    return out;
}

const ReadyImage* Painter::SpriteForm(const DrawItem& it, float x, float y, float w, float h, int& atX,
                                      int& atY, Form* direct, bool tooLarge) {
    Sprites::Refresh(*it.sprite);
    Form f;
    if (!f.Of(it, w, h, tooLarge && direct)) return nullptr;
    if (Sprites::PixelsDropped(*it.sprite) && ((tooLarge && direct) || !forms_.count(f.key)) &&
        !HeldTexels(it, f)) {
        // Its pixels went once its whole form was made; drawing it another way needs them back.
        Sprites::RepaintDropped(*it.sprite);
        repaintedAfterDrop_.insert(it.sprite->name);
        if (!f.Of(it, w, h, tooLarge && direct)) return nullptr;
    }
    if (tooLarge && direct) {
        atX = Round(x + w * 0.5f - static_cast<float>(f.iw) * 0.5f);
        atY = Round(y + h * 0.5f - static_cast<float>(f.ih) * 0.5f);
        *direct = f;
        return nullptr;
    }
    auto found = forms_.find(f.key);
    if (direct) {
        // A sprite whose forms are seldom drawn twice (a bolt that flickers, a star that
        // spins, a jewel or a flash that shrinks or grows away) is drawn straight onto the
        // canvas instead of making a form every frame that is never drawn again; one whose
        // forms come back (an arm that sways) keeps them. A form drawn straight and asked for
        // again in a later frame is steady, and one asked for at another place in the same
        // frame is shared by several items (the jewels of a line going together): either
        // gets its form.
        float& misses = formMisses_[it.sprite->id];
        auto seen = directSeen_.find(f.key);
        int outW = 0, outH = 0;
        TurnedSize(f.iw, f.ih, static_cast<float>(f.degrees), outW, outH);
        const int dx = Round(x + w * 0.5f - static_cast<float>(outW) * 0.5f),
                  dy = Round(y + h * 0.5f - static_cast<float>(outH) * 0.5f);
        if (found != forms_.end()) {
            // A new form drawn again in a later frame shows that this sprite's new forms come
            // back; old forms in steady use (still jewels of the same colour) say nothing.
            if (found->second.lastFrame != frame_ && found->second.paints <= 1) misses *= 1 - kMissWeight;
        } else if (seen != directSeen_.end() &&
                   (seen->second.frame != frame_ || seen->second.x != dx || seen->second.y != dy)) {
            if (seen->second.frame != frame_) misses *= 1 - kMissWeight;
            directSeen_.erase(seen);
        } else {
            if (seen == directSeen_.end()) misses = misses * (1 - kMissWeight) + kMissWeight;
            if (seen != directSeen_.end() || misses > kDirectAbove) {
                directSeen_[f.key] = {frame_, dx, dy};
                atX = dx;
                atY = dy;
                *direct = f;
                return nullptr;
            }
        }
    }
    if (found == forms_.end()) {
        // Stamped as used by this paint before anything is dropped, so a full cache never
        // throws out the form it has just made (nor any other this paint has drawn).
        const Image& img = it.sprite->picture.image;
        // A picture kept only as its texels is sampled from them (the same pixels).
        std::shared_ptr<const TexelBlock> texels =
            Sprites::PixelsDropped(*it.sprite) ? HeldTexels(it, f) : TexelsFor(it, f);
        Ready r{MakeForm(FormSampler(std::move(texels), f.iw, f.ih, static_cast<float>(f.degrees), it.flipX)),
                paintCount_, 1};
        formPixels_ += r.image.pixels.size();
        ++formsMade_;
        FrameStats::Count(FrameStats::Work::Forms);
        FrameStats::Count(FrameStats::Work::FormPixels, r.image.pixels.size());
        // A form of the whole picture at its own size holds everything it has (a background
        // drawn as painted): the picture need not be kept beside it.
        const bool whole = f.degrees == 0 && !it.flipX && f.part.x == 0 && f.part.y == 0 &&
                           f.part.w == img.width && f.part.h == img.height && f.iw == img.width &&
                           f.ih == img.height;
        found = forms_.emplace(f.key, std::move(r)).first;
        if (whole) Sprites::DropPixels(*it.sprite);
        if (formPixels_ > maxCachedPixels_) MakeRoom(maxCachedPixels_);
    }
    Ready& ready = found->second;
    if (ready.lastUsed != paintCount_) ++ready.paints;
    ready.lastUsed = paintCount_;
    if (ready.lastFrame != frame_) {
        ++ready.frames;
        if (ready.frames == kSteadyFrames && direct) DropPixelsOfOnlyForm(it, f);
    }
    ready.lastFrame = frame_;
    // A turned form is larger than the box; it stays centred on the box's centre.
    const ReadyImage& form = found->second.image;
    atX = Round(x + w * 0.5f - form.width * 0.5f);
    atY = Round(y + h * 0.5f - form.height * 0.5f);
    return &form;
}

// A large picture drawn at one size only, not at its own (the stage behind the characters,
// squeezed to the strip the layout gives it), whose one form of the whole picture has been
// drawn in a few frames: the form holds all that is shown of it, so its pixels go as they do
// for a form at its own size (1.8 MiB at 1080 x 2340). A picture that was drawn at other sizes
// too (a panel that grew in, and may shrink away) keeps them: each new size would paint it
// again. Drawn at another size later it is painted again, once, and keeps its pixels from then on.
void Painter::DropPixelsOfOnlyForm(const DrawItem& it, const Form& f) {
    const Image& img = it.sprite->picture.image;
    if (f.degrees != 0 || it.flipX || f.part.x != 0 || f.part.y != 0 || f.part.w != img.width ||
        f.part.h != img.height || Sprites::PixelsDropped(*it.sprite) ||
        repaintedAfterDrop_.count(it.sprite->name))
        return;
    const auto misses = formMisses_.find(it.sprite->id);
    if (misses == formMisses_.end() || misses->second > kMissWeight * 1.001f) return;
    Sprites::DropPixels(*it.sprite);
}

// A sprite drawn straight onto the canvas keeps its texels while it is in use, for any size
// and turn it is drawn at: a turned one is drawn so because its turns seldom come back (the
// hint's wobble draws its jewels at a new size and turn in every drawing), and a picture too
// large for a form is drawn straight again at every new size (a window's edge dragged) and
// wherever something over it changes. In several parts of one frame, the sampler is made once.
const FormSampler& Painter::Sampler(const DrawItem& it, const Form& f) {
    if (samplersFrame_ != frame_) {
        samplers_.clear();
        const std::unordered_set<uint64_t> shown = SpritesOnScreen();
        for (auto b = blocks_.begin(); b != blocks_.end();) {
            if (b->second.frame + kKeepBlockFrames < frame_ &&
                !(b->second.holdsPicture && shown.count(b->second.spriteId))) {
                b = blocks_.erase(b);
                continue;
            }
            if (b->second.acrossWhileDrawn && b->second.frame + kOneOffFrames < frame_) {
                b->second.across.reset();
                b->second.acrossKey = 0;
            }
            ++b;
        }
        samplersFrame_ = frame_;
    }
    auto found = samplers_.find(f.key);
    if (found != samplers_.end()) return found->second;
    Block& block = BlockOf(it, f);
    if (!block.texels) block.texels = PrepareTexels(it.sprite->picture.image, f.part);
    return samplers_
        .emplace(f.key, FormSampler(block.texels, f.iw, f.ih, static_cast<float>(f.degrees), it.flipX))
        .first->second;
}

// The texels a new form samples: kept with the sprite's block while it keeps making new forms
// (a jewel shrinking away samples the same texels at thirty sizes), prepared afresh otherwise.
std::shared_ptr<const TexelBlock> Painter::TexelsFor(const DrawItem& it, const Form& f) {
    const auto misses = formMisses_.find(it.sprite->id);
    if (misses == formMisses_.end() || misses->second <= kKeepTexelsAbove)
        return PrepareTexels(it.sprite->picture.image, f.part);
    Block& block = BlockOf(it, f);
    if (!block.texels) block.texels = PrepareTexels(it.sprite->picture.image, f.part);
    return block.texels;
}

namespace {
uint64_t BlockKey(const DrawItem& it, const SourceRect& part) {
    uint64_t key = it.sprite->id * 0x9E3779B97F4A7C15ull;
    for (int v : {part.x, part.y, part.w, part.h}) key = (key ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return key;
}
}  // namespace

Painter::Block& Painter::BlockOf(const DrawItem& it, const Form& f) {
    Block& block = blocks_[BlockKey(it, f.part)];
    block.frame = frame_;
    block.spriteId = it.sprite->id;
    return block;
}

std::shared_ptr<const TexelBlock> Painter::HeldTexels(const DrawItem& it, const Form& f) const {
    auto found = blocks_.find(BlockKey(it, f.part));
    return found == blocks_.end() ? nullptr : found->second.texels;
}

// A large picture drawn straight because it is too large for a form (a covering background) is
// sampled from its texels alone: the picture's own pixels go (its size and id stay, and forms
// of it are made from the texels too), and the texels stay for as long as it is on screen, so
// it is never painted again while shown.
void Painter::KeepOnlyTexels(const DrawItem& it, const Form& f) {
    const Image& img = it.sprite->picture.image;
    if (f.part.x != 0 || f.part.y != 0 || f.part.w != img.width || f.part.h != img.height) return;
    auto found = blocks_.find(BlockKey(it, f.part));
    if (found == blocks_.end() || !found->second.texels || found->second.holdsPicture) return;
    if (Sprites::DropPixels(*it.sprite) > 0) found->second.holdsPicture = true;
}

std::unordered_set<uint64_t> Painter::SpritesOnScreen() const {
    std::unordered_set<uint64_t> ids;
    if (onScreen_)
        for (const DrawItem& it : onScreen_->items)
            if (it.kind == DrawItem::Kind::Sprite && it.sprite) ids.insert(it.sprite->id);
    return ids;
}

// The filtered texel rows of a picture too large for a form, for the columns the canvas shows:
// while its size and place across stay (a cascade over it, a scroll up or down) they are
// worked out once, and redrawing a part of it is a blend of two kept rows.
AcrossRows* Painter::KeptRows(const DrawItem& it, const Form& f, int atX, int canvasWidth, bool whileDrawn) {
    const FormSampler& sampler = Sampler(it, f);
    Block& block = BlockOf(it, f);
    if (!block.texels) return nullptr;
    const int from = std::clamp(-atX, 0, f.iw), to = std::clamp(canvasWidth - atX, from, f.iw);
    uint64_t key = f.key;
    for (int v : {from, to}) key = (key ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    if (!block.across || block.acrossKey != key) {
        block.across = std::make_unique<AcrossRows>(sampler, from, to);
        block.acrossKey = key;
    }
    block.acrossWhileDrawn = whileDrawn;
    return block.across.get();
}

// Over the limit, forms go until it holds again: first those drawn in one paint only (a
// sprite whose size or angle changes every frame, as a flickering bolt's, makes forms that
// never come back), oldest first, then the others, least recently drawn first. A form that
// is still on screen outside the part being painted is drawn again and again, so it is among
// the last to go; forms of the current paint always stay (pointers to them are in use).
void Painter::MakeRoom(size_t limit) {
    const std::unordered_set<uint64_t> onScreen = FormsOnScreen();
    std::vector<std::tuple<bool, uint64_t, uint64_t>> order;  // reused, last drawn, key
    for (const auto& [key, r] : forms_)
        if (r.lastUsed != paintCount_ && !onScreen.count(key))
            order.emplace_back(r.paints > 1, r.lastUsed, key);
    std::sort(order.begin(), order.end());
    for (const auto& [reused, lastUsed, key] : order) {
        if (formPixels_ <= limit) break;
        auto it = forms_.find(key);
        formPixels_ -= it->second.image.pixels.size();
        forms_.erase(it);
    }
}

// The forms of everything on screen: the window paints only what changed, so a sprite that
// stays put is on screen without being drawn.
std::unordered_set<uint64_t> Painter::FormsOnScreen() const {
    std::unordered_set<uint64_t> onScreen;
    if (onScreen_) {
        for (const DrawItem& it : onScreen_->items) {
            Form f;
            if (it.kind == DrawItem::Kind::Sprite && it.sprite &&
                f.Of(it, it.w * lastScaleX_, it.h * lastScaleY_))
                onScreen.insert(f.key);
        }
    }
    return onScreen;
}

// Forms left unused for a long while go, and so does the memory of turned sprites drawn
// straight onto the canvas before the last frame. A form drawn in one frame only and off the
// screen goes sooner: a sprite that grows in (the jewels of a new deal) or out leaves one at
// every size it passed, which would otherwise stay for minutes of a level at rest.
void Painter::DropUnused() {
    const std::unordered_set<uint64_t> onScreen = FormsOnScreen();
    for (auto it = forms_.begin(); it != forms_.end();) {
        const Ready& r = it->second;
        if (r.frames <= 1 && r.lastFrame + kOneOffFrames < frame_ && !onScreen.count(it->first)) {
            formPixels_ -= r.image.pixels.size();
            it = forms_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = directSeen_.begin(); it != directSeen_.end();) {
        if (it->second.frame + 1 < frame_)
            it = directSeen_.erase(it);
        else
            ++it;
    }
    for (auto it = forms_.begin(); it != forms_.end();) {
        const uint64_t age = paintCount_ - it->second.lastUsed;
        if (age > kUnusedPaints) {
            formPixels_ -= it->second.image.pixels.size();
            it = forms_.erase(it);
        } else {
            ++it;
        }
    }
}

const ReadyImage& Painter::Line(const std::string& text, int px) {
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->px == px && it->text == text) {
            lines_.splice(lines_.begin(), lines_, it);
            return lines_.front().image;
        }
    }
    // White glyphs with coverage in alpha; the item's colour tints them when blended.
    TextLine line{text, px, Premultiply(GameFont().RenderLine(text, px))};
    lines_.push_front(std::move(line));
    if (lines_.size() > kMaxLines) lines_.pop_back();
    return lines_.front().image;
}

void Painter::DrawText(const DrawItem& it, float sx, float sy, Canvas32& canvas, const PixelRect& clip) {
    const int wanted = std::max(4, static_cast<int>(it.textPixels * sy * 0.8f));
    const FontFace& font = GameFont();
    if (!font.Ok()) return;
    const float bx = it.x * sx, by = it.y * sy, bw = it.w * sx, bh = it.h * sy;
    // A text with a box (the widgets') is broken into lines that fit its width and made smaller
    // until they fit its height too: the font follows the screen's height, the box its width.
    // World texts have no box and keep their own line breaks.
    const std::string key = it.text + '\x1f' + std::to_string(wanted) + '\x1f' + std::to_string(Round(bw)) +
                            '\x1f' + std::to_string(Round(bh));
    auto laid = layouts_.find(key);
    if (laid == layouts_.end()) {
        if (layouts_.size() > kMaxLines) layouts_.clear();
        FittedText fit;
        if (bw > 0) {
            auto widthAt = [&font](int px) -> TextWidth {
                return [&font, px](const std::string& line) { return font.LineWidth(line, px); };
            };
            auto lineHeight = [&font](int px) { return font.LineSkip(px); };
            fit = FitText(it.text, bw, bh > 0 ? bh : 1e9f, wanted, std::max(4, wanted * 6 / 10), widthAt,
                          lineHeight);
        } else {
            fit.px = wanted;
            fit.lines = WrapText(it.text, 1.0f, [](const std::string&) { return 0.0f; });  // its own breaks
        }
        laid = layouts_.emplace(key, std::move(fit)).first;
    }
    const FittedText& fit = laid->second;
    const int px = fit.px;
    const std::vector<std::string>& lines = fit.lines;
    const float lineH = font.LineSkip(px);
    const float total = lineH * lines.size();
    const int col = it.align % 3, row = it.align / 3;  // TextAnchor order
    float y = row == 0 ? by : (row == 1 ? by + (bh - total) / 2 : by + bh - total);
    for (const auto& text : lines) {
        if (!text.empty()) {
            const ReadyImage& img = Line(text, px);
            const float x = col == 0 ? bx : (col == 1 ? bx + (bw - img.width) / 2 : bx + bw - img.width);
            BlendImage(canvas, clip, img, Round(x), Round(y), it.color);
        }
        y += lineH;
    }
}

}  // namespace engine
