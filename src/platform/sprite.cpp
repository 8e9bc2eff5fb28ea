#include "platform/sprite.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/frame_stats.h"
#include "platform/input.h"
#include "platform/screen_fit.h"

#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

constexpr float kMaxScale = 4.0f;
constexpr float kScaleSteps = 4.0f;  // steps to the unit
// A first picture up to this many pixels (a jewel, a button, an effect) is painted at once
// even with background repainting: a few milliseconds, and no sketch on screen.
constexpr size_t kSmallPicturePixels = size_t{512} * 512;

// A picture shown at another world size than its own.
struct Resize {
    bool on = false;
    float unitsWide = 1, pivotY = 0.5f;
};
// One picture to paint at a scale: `name` is the cache's, `source` the provider's.
struct Job {
    std::string name, source;
    Resize resize;
    float scale = 1;
};
struct Done {
    std::string name;
    float scale = 1;
    SpriteImage picture;
};

struct Library {
    Sprites::Provider provider;
    Sprites::AheadFilter ahead;      // null: every held sketch is painted ahead
    Sprites::AheadOrder aheadOrder;  // null: by name alone
    std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    // Cached sprites that show another picture at another size: their source and size.
    std::unordered_map<std::string, std::pair<std::string, Resize>> resized;
    uint64_t nextId = 1;
    uint64_t changes = 0;  // pictures replaced or let go
    float scale = 1;
    bool scaleReported = false;
    bool background = false;
    bool atOnce = false;
    // Names asked of the worker at the current scale, until their pictures are on them.
    std::set<std::string> asked;
    // Large pictures off the screen at the last RestUnshown, and those put back to their
    // sketches there (painted at once when next drawn).
    std::set<std::string> unshown, resting;

    // Shared with the worker.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<Done> done;
    int painting = 0;  // jobs the workers have in hand
    bool stop = false;
#if !defined(__EMSCRIPTEN__)
    std::vector<std::thread> workers;
#endif

    ~Library() {
        StopWorker();
    }

    void StopWorker() {
#if !defined(__EMSCRIPTEN__)
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            jobs.clear();
        }
        wake.notify_all();
        for (std::thread& worker : workers) worker.join();
        workers.clear();
        std::lock_guard<std::mutex> lock(mutex);
        stop = false;
#endif
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

SpriteImage Placeholder() {
    SpriteImage p;
    p.image = Image(16, 16);
    for (auto& px : p.image.pixels) px = Rgba{255, 0, 255, 255};
    p.pixelsPerUnit = 16;
    return p;
}

SpriteImage Paint(const Sprites::Provider& provider, const Job& job) {
    SpriteImage picture = provider ? provider(job.source, job.scale) : Placeholder();
    if (job.resize.on && job.resize.unitsWide > 0) {
        picture.pixelsPerUnit = static_cast<float>(picture.image.width) / job.resize.unitsWide;
        picture.pivotY = job.resize.pivotY;
    }
    return picture;
}

// A picture painted on the game's thread (counted for the long-frame log).
SpriteImage PaintHere(const Sprites::Provider& provider, const Job& job) {
    SpriteImage picture = Paint(provider, job);
    FrameStats::Count(FrameStats::Work::Pictures);
    FrameStats::Count(FrameStats::Work::PicturePixels, picture.image.pixels.size());
    if (FrameStats::Enabled()) FrameStats::Note(job.name);
    return picture;
}

// The job that paints the cached sprite `name` at `scale`.
Job JobFor(const Library& lib, const std::string& name, float scale) {
    Job job{name, name, {}, scale};
    if (auto it = lib.resized.find(name); it != lib.resized.end()) {
        job.source = it->second.first;
        job.resize = it->second.second;
    }
    return job;
}

#if !defined(__EMSCRIPTEN__)
void Work(Library& lib, const Sprites::Provider& provider) {
    std::unique_lock<std::mutex> lock(lib.mutex);
    while (true) {
        lib.wake.wait(lock, [&] { return lib.stop || !lib.jobs.empty(); });
        if (lib.stop) return;
        Job job = std::move(lib.jobs.front());
        lib.jobs.pop_front();
        ++lib.painting;
        lock.unlock();
        SpriteImage picture = Paint(provider, job);
        lock.lock();
        --lib.painting;
        lib.done.push_back({std::move(job.name), job.scale, std::move(picture)});
    }
}

// A resize at 4K repaints every picture on screen, about half a second of one core: two
// workers have the screen sharp (and still) again in half the time and leave the other cores
// to the game and whatever else runs; a machine of fewer than four cores keeps one.
int RepaintWorkers() {
    return std::thread::hardware_concurrency() >= 4 ? 2 : 1;
}

// The workers are stopped before the program's statics go, the art library's among them: it
// may be painting when the game exits.
void StopAtExit() {
    Lib().StopWorker();
}
#endif

// Asks the workers (started on first need) for the picture of `name` at `scale`, once; one
// `wantedNow` (to be drawn) goes before those painted ahead.
void Ask(Library& lib, const std::string& name, float scale, bool wantedNow = false) {
    if (!lib.asked.insert(name).second) return;
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
        if (wantedNow)
            lib.jobs.push_front(JobFor(lib, name, scale));
        else
            lib.jobs.push_back(JobFor(lib, name, scale));
    }
#if !defined(__EMSCRIPTEN__)
    if (lib.workers.empty()) {
        static const bool registered = std::atexit(StopAtExit) == 0;
        (void)registered;
        for (int i = 0; i < RepaintWorkers(); ++i)
            lib.workers.emplace_back(Work, std::ref(lib), lib.provider);
    }
    lib.wake.notify_one();
#endif
}

void Install(Library& lib, Sprite& sprite, SpriteImage picture) {
    if (sprite.id != 0) ++lib.changes;
    sprite.picture = std::move(picture);
    sprite.id = lib.nextId++;
}

// For a picture needed now that the workers were asked for: puts the one they have painted
// at `scale` on `sprite`, and true; otherwise takes back the job if it is still queued, and
// false (it is painted here: one a worker has in hand comes too late and is let be). Either
// way it is no longer asked for.
bool TakeAsked(Library& lib, Sprite& sprite, float scale) {
    if (!lib.asked.erase(sprite.name)) return false;
    SpriteImage picture;
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
        const auto finished = std::find_if(lib.done.begin(), lib.done.end(), [&](const Done& d) {
            return d.name == sprite.name && d.scale == scale;
        });
        if (finished == lib.done.end()) {
            const auto queued = std::find_if(lib.jobs.begin(), lib.jobs.end(),
                                             [&](const Job& j) { return j.name == sprite.name; });
            if (queued != lib.jobs.end()) lib.jobs.erase(queued);
            return false;
        }
        picture = std::move(finished->picture);
        lib.done.erase(finished);
    }
    Install(lib, sprite, std::move(picture));
    return true;
}

}  // namespace

void Sprites::SetProvider(Provider provider) {
    Library& lib = Lib();
    lib.StopWorker();
    lib.asked.clear();  // asked again when next drawn
    lib.done.clear();
    lib.provider = std::move(provider);
}

SpritePtr Sprites::Make(const std::string& name, SpriteImage picture) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->picture = std::move(picture);
    s->id = Lib().nextId++;
    return s;
}

SpritePtr Sprites::Get(const std::string& name) {
    auto& lib = Lib();
    auto it = lib.cache.find(name);
    if (it != lib.cache.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->name = name;
    Install(lib, *s, PaintHere(lib.provider, JobFor(lib, name, kSketchScale)));
    lib.cache.emplace(name, s);
    return s;
}

SpritePtr Sprites::GetResized(const std::string& name, float unitsWide, float pivotY) {
    const std::string key = name + "@" + std::to_string(unitsWide) + "/" + std::to_string(pivotY);
    Lib().resized[key] = {name, Resize{true, unitsWide, pivotY}};
    return Get(key);
}

void Sprites::Clear() {
    Library& lib = Lib();
    lib.StopWorker();
    lib.cache.clear();
    lib.resized.clear();
    lib.asked.clear();
    lib.done.clear();
    lib.unshown.clear();
    lib.resting.clear();
    lib.scaleReported = false;
    lib.scale = 1;
}

std::map<std::string, size_t> Sprites::PictureBytesByKind() {
    std::map<std::string, size_t> bytes;
    for (const auto& [name, sprite] : Lib().cache)
        bytes[name.substr(0, name.find('/'))] += sprite->picture.image.pixels.size() * sizeof(Rgba);
    return bytes;
}

float Sprites::ScaleFor(float pixelsPerLayoutUnit) {
    if (!(pixelsPerLayoutUnit > 1.0f)) return 1.0f;  // also NaN
    const float stepped = std::round(pixelsPerLayoutUnit * kScaleSteps) / kScaleSteps;
    return std::clamp(stepped, 1.0f, kMaxScale);
}

float Sprites::ScaleInUse() {
    const Library& lib = Lib();
    return lib.scaleReported ? lib.scale : ScaleFor(CurrentScreenFit().scale);
}

void Sprites::UseScale(float pixelsPerLayoutUnit) {
    Library& lib = Lib();
    const float scale = ScaleFor(pixelsPerLayoutUnit);
    const float before = ScaleInUse();
    lib.scaleReported = true;
    lib.scale = scale;
    if (scale == before) return;
    // Pictures asked for at the old scale are of no use now.
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.jobs.clear();
    lib.asked.clear();
}

void Sprites::Refresh(const Sprite& sprite) {
    Library& lib = Lib();
    const float scale = ScaleInUse();
    if (sprite.picture.scale == scale) return;
    auto it = lib.cache.find(sprite.name);
    if (it == lib.cache.end() || it->second.get() != &sprite) return;  // made at run time
    // A sketch's picture, scaled up from the sketch, gives the size of the first picture.
    const bool first = sprite.picture.scale == kSketchScale;
    // A picture that rested while off the screen comes back whole, as it went.
    const bool rested = lib.resting.erase(sprite.name) > 0;
    const float grow = scale / kSketchScale;
    const size_t pixels = static_cast<size_t>(sprite.picture.image.width * grow) *
                          static_cast<size_t>(sprite.picture.image.height * grow);
    if (!lib.background || lib.atOnce || rested || (first && pixels <= kSmallPicturePixels)) {
        // Painted ahead on the worker (a new scene's effects, or its pictures when its wait
        // ran out), it is taken from there rather than painted twice.
        if (TakeAsked(lib, *it->second, scale)) return;
        Install(lib, *it->second, PaintHere(lib.provider, JobFor(lib, sprite.name, scale)));
        return;
    }
    Ask(lib, sprite.name, scale);
}

bool Sprites::Request(const Sprite& sprite) {
#if defined(__EMSCRIPTEN__)
    (void)sprite;
    return false;  // no threads: the web build paints a scene's pictures when first drawn
#else
    Library& lib = Lib();
    const float scale = ScaleInUse();
    if (!lib.background || sprite.picture.scale == scale) return false;
    auto it = lib.cache.find(sprite.name);
    if (it == lib.cache.end() || it->second.get() != &sprite) return false;  // made at run time
    if (lib.asked.count(sprite.name)) {
        // Asked for ahead (a picture the scene was to show later) and wanted now: it goes first.
        std::lock_guard<std::mutex> lock(lib.mutex);
        const auto queued = std::find_if(lib.jobs.begin(), lib.jobs.end(),
                                         [&](const Job& j) { return j.name == sprite.name; });
        if (queued != lib.jobs.end()) std::rotate(lib.jobs.begin(), queued, std::next(queued));
        return true;
    }
    Ask(lib, sprite.name, scale, true);
    return true;
#endif
}

size_t Sprites::RequestHeldSketches() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    Library& lib = Lib();
    if (!lib.background) return 0;
    const float scale = ScaleInUse();
    const float grow = scale / kSketchScale;
    // The cache's own order is the hash's: the game's ranks decide, then the names, so that
    // what a scene shows first is painted first, the same way in every run.
    std::vector<std::pair<int, std::string>> wanted;
    for (const auto& [name, sprite] : lib.cache) {
        if (sprite.use_count() <= 1 || sprite->picture.scale != kSketchScale ||
            (lib.ahead && !lib.ahead(name)))
            continue;
        const size_t pixels = static_cast<size_t>(static_cast<float>(sprite->picture.image.width) * grow) *
                              static_cast<size_t>(static_cast<float>(sprite->picture.image.height) * grow);
        if (pixels > kSmallPicturePixels) continue;
        wanted.emplace_back(lib.aheadOrder ? lib.aheadOrder(name) : 0, name);
    }
    std::sort(wanted.begin(), wanted.end());
    for (const auto& [rank, name] : wanted) Ask(lib, name, scale);
    return wanted.size();
#endif
}

size_t Sprites::TakeFinished() {
    Library& lib = Lib();
    std::vector<Done> done;
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
#if defined(__EMSCRIPTEN__)
        // No threads: one picture a frame.
        if (!lib.jobs.empty()) {
            Job job = std::move(lib.jobs.front());
            lib.jobs.pop_front();
            SpriteImage picture = PaintHere(lib.provider, job);
            lib.done.push_back({std::move(job.name), job.scale, std::move(picture)});
        }
#endif
        // All at once when the last is done: each new picture makes new forms and a new
        // backdrop, once for the lot rather than once a picture.
        if (!lib.jobs.empty() || lib.painting > 0) return 0;
        done.swap(lib.done);
    }
    size_t installed = 0;
    // Asked for at the scale in use, which before any painter reported one is the screen's
    // (the first scene's pictures in a large window): compared with the same.
    const float scale = ScaleInUse();
    for (Done& d : done) {
        if (d.scale != scale) continue;  // the screen changed again meanwhile
        // No longer asked for: painted at once meanwhile, or let go of.
        if (!lib.asked.erase(d.name)) continue;
        auto it = lib.cache.find(d.name);
        if (it == lib.cache.end()) continue;
        Install(lib, *it->second, std::move(d.picture));
        ++installed;
    }
    return installed;
}

bool Sprites::TakeFinishedOf(const std::vector<SpritePtr>& wanted) {
    Library& lib = Lib();
    const float scale = ScaleInUse();
    std::set<std::string> names;
    for (const SpritePtr& s : wanted)
        if (s && s->picture.scale != scale) names.insert(s->name);
    if (names.empty()) return true;
    std::vector<Done> mine;
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
        auto theirs = std::stable_partition(lib.done.begin(), lib.done.end(),
                                            [&](const Done& d) { return !names.count(d.name); });
        std::move(theirs, lib.done.end(), std::back_inserter(mine));
        lib.done.erase(theirs, lib.done.end());
    }
    for (Done& d : mine) {
        if (d.scale != scale) continue;
        if (!lib.asked.erase(d.name)) continue;
        auto it = lib.cache.find(d.name);
        if (it == lib.cache.end()) continue;
        Install(lib, *it->second, std::move(d.picture));
        names.erase(d.name);
    }
    // Whatever is still to come must be in the worker's hands, or it never comes.
    for (auto it = names.begin(); it != names.end();)
        it = lib.asked.count(*it) ? std::next(it) : names.erase(it);
    return names.empty();
}

void Sprites::SetPaintAhead(AheadFilter worthIt) {
    Lib().ahead = std::move(worthIt);
}

void Sprites::SetPaintAheadOrder(AheadOrder rank) {
    Lib().aheadOrder = std::move(rank);
}

std::vector<std::string> Sprites::Queued() {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    std::vector<std::string> names;
    names.reserve(lib.jobs.size());
    for (const Job& job : lib.jobs) names.push_back(job.name);
    return names;
}

int Sprites::InWorkersHands() {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    return lib.painting;
}

void Sprites::PaintAtOnce(bool on) {
    Lib().atOnce = on;
}

void Sprites::SetBackgroundRepaint(bool on) {
    Library& lib = Lib();
    if (!on) {
        lib.StopWorker();
        lib.asked.clear();  // painted at once when next drawn
    }
    lib.background = on;
}

bool Sprites::Repainting() {
    return !Lib().asked.empty();
}

size_t Sprites::ReleaseUnused() {
    Library& lib = Lib();
    size_t freed = 0;
    for (auto it = lib.cache.begin(); it != lib.cache.end();) {
        if (it->second.use_count() == 1) {
            freed += it->second->picture.image.pixels.size() * sizeof(Rgba);
            lib.asked.erase(it->first);
            lib.resized.erase(it->first);
            lib.unshown.erase(it->first);
            lib.resting.erase(it->first);
            it = lib.cache.erase(it);
        } else {
            ++it;
        }
    }
    if (freed > 0) ++lib.changes;
#if defined(__GLIBC__)
    // The old scene's pictures and objects were freed in the middle of the heap, where the
    // allocator would keep their pages: hand those back once a scene (a millisecond or so).
    malloc_trim(0);
#endif
    return freed;
}

size_t Sprites::RestUnshown(const std::vector<const Sprite*>& onScreen) {
    Library& lib = Lib();
    const std::set<const Sprite*> shown(onScreen.begin(), onScreen.end());
    std::set<std::string> unshown;
    size_t freed = 0;
    [[maybe_unused]] bool rested = false;  // read where the heap can be trimmed
    for (const auto& [name, sprite] : lib.cache) {
        const Image& image = sprite->picture.image;
        const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        if (sprite->picture.scale == kSketchScale || pixels < kRestPixels || shown.count(sprite.get()) ||
            lib.asked.count(name))
            continue;
        if (!lib.unshown.count(name)) {
            unshown.insert(name);  // rests if it is still off the screen next time
            continue;
        }
        freed += image.pixels.size() * sizeof(Rgba);
        Install(lib, *sprite, PaintHere(lib.provider, JobFor(lib, name, kSketchScale)));
        lib.resting.insert(name);
        rested = true;
    }
    lib.unshown = std::move(unshown);
#if defined(__GLIBC__)
    // Pictures (and the forms the painters drop with them) below the allocator's own mapping
    // size are freed in the middle of the heap.
    if (rested) malloc_trim(0);
#endif
    return freed;
}

size_t Sprites::DropPixels(const Sprite& sprite) {
    Library& lib = Lib();
    const Image& image = sprite.picture.image;
    auto it = lib.cache.find(sprite.name);
    if (it == lib.cache.end() || it->second.get() != &sprite || image.pixels.size() < kRestPixels ||
        lib.asked.count(sprite.name))
        return 0;
    const size_t freed = image.pixels.size() * sizeof(Rgba);
    std::vector<Rgba>().swap(it->second->picture.image.pixels);
    return freed;
}

void Sprites::RepaintDropped(const Sprite& sprite) {
    Library& lib = Lib();
    auto it = lib.cache.find(sprite.name);
    if (it == lib.cache.end() || it->second.get() != &sprite || !PixelsDropped(sprite)) return;
    Install(lib, *it->second, PaintHere(lib.provider, JobFor(lib, sprite.name, sprite.picture.scale)));
}

uint64_t Sprites::PicturesChanged() {
    return Lib().changes;
}

}  // namespace engine
