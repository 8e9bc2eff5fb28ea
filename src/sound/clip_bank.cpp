#include "sound/clip_bank.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/disk_cache.h"
#include "platform/log.h"
#include "platform/memory_report.h"
#include "sound/clip_cache.h"
#include "synth/sound_bank.h"

#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace clips {
namespace {
bool g_synthesise = true;
// Set on the game's thread, read by the worker as it starts each clip.
std::mutex g_cacheMutex;
std::shared_ptr<engine::DiskCache> g_cache;

#if !defined(__EMSCRIPTEN__)
std::shared_ptr<engine::DiskCache> Cache() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    return g_cache;
}
#endif

// One clip and how to make its samples.
struct Entry {
    std::shared_ptr<engine::AudioClip> clip;
    bool music = false;
    int index = 0;
    bool wanted = false;   // its samples should be in (or coming)
    bool pending = false;  // queued or being made
};

class Bank {
  public:
    Bank() {
        const auto& effectNames = synth::EffectNames();
        const auto& musicNames = synth::MusicNames();
        for (size_t i = 0; i < effectNames.size(); ++i)
            effects_.push_back(Add(effectNames[i], false, static_cast<int>(i), false));
        for (size_t i = 0; i < musicNames.size(); ++i)
            music_.push_back(Add(musicNames[i], true, static_cast<int>(i), true));
        if (!g_synthesise) return;
        // The effects first (short, and the first sounds a player makes), then the menu music
        // that the home screen starts; the other tracks when they are played.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].music || entries_[i].index == 0) Queue(i);
#if !defined(__EMSCRIPTEN__)
        worker_ = std::thread([this] { Work(); });
#endif
    }
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;
    ~Bank() {
        Stop();
    }

    const std::vector<ClipPtr>& effects() const {
        return effects_;
    }
    const std::vector<ClipPtr>& music() const {
        return music_;
    }

    void Want(const ClipPtr& clip) {
        const size_t at = Find(clip);
        if (!g_synthesise || at == entries_.size()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        Entry& e = entries_[at];
        e.wanted = true;
        if (!e.pending && !e.clip->HasSound()) {
            e.pending = true;
            queue_.push_back(at);
            wake_.notify_all();
        }
    }

    void Release(const ClipPtr& clip) {
        const size_t at = Find(clip);
        if (at == entries_.size() || !entries_[at].music) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Entry& e = entries_[at];
            e.wanted = false;
            auto queued = std::find(queue_.begin(), queue_.end(), at);
            if (queued != queue_.end()) {
                queue_.erase(queued);
                e.pending = false;
            }
        }
        std::vector<int16_t>().swap(entries_[at].clip->samples);
        entries_[at].clip->packed = {};
        StateMemory();
    }

    std::vector<ClipPtr> Collect() {
#if defined(__EMSCRIPTEN__)
        MakeNext();
#endif
        std::vector<std::pair<size_t, engine::AudioClip>> done;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done.swap(done_);
        }
        std::vector<ClipPtr> filled;
        for (auto& [at, made] : done) {
            Entry& e = entries_[at];
            {
                std::lock_guard<std::mutex> lock(mutex_);
                e.pending = false;
                if (!e.wanted) continue;  // let go of while it was being made
            }
            e.clip->samples = std::move(made.samples);
            e.clip->packed = std::move(made.packed);
            filled.push_back(e.clip);
        }
        if (!filled.empty()) StateMemory();
        return filled;
    }

    void FinishAll() {
#if defined(__EMSCRIPTEN__)
        while (MakeNext()) {
        }
#else
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return stop_ || (queue_.empty() && !busy_); });
#endif
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            wake_.notify_all();
        }
#if !defined(__EMSCRIPTEN__)
        if (worker_.joinable()) worker_.join();
#endif
    }

  private:
    std::shared_ptr<engine::AudioClip> Add(const std::string& name, bool loop, int index, bool music) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->loop = loop;
        entries_.push_back({clip, music, index, false, false});
        return clip;
    }

    size_t Find(const ClipPtr& clip) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].clip == clip) return i;
        return entries_.size();
    }

    void Queue(size_t at) {
        entries_[at].wanted = true;
        entries_[at].pending = true;
        queue_.push_back(at);
    }

    // Synthesises one clip into a clip of its own; the bank's clip gets the samples in Collect.
    void Make(size_t at) {
        const Entry& e = entries_[at];  // its music flag, index and clip's name never change
        engine::AudioClip made;
#if !defined(__EMSCRIPTEN__)
        // Kept packed (a third smaller, the same samples): the desktop's mixer unpacks as it
        // plays. The browser's audio takes whole samples.
        const std::string key = ClipCacheKey(e.clip->name);
        const auto cache = Cache();
        std::optional<engine::PackedSamples> kept;
        if (cache) {
            if (auto bytes = cache->Load(key)) {
                kept = PackedFromBytes(*bytes);
                if (!kept)
                    engine::Log::Write("Cache: the clip kept for \"" + e.clip->name +
                                       "\" is no clip; made again");
            }
        }
        if (kept) {
            made.packed = std::move(*kept);
        } else {
            made = e.music ? synth::MakeMusic(e.index) : synth::MakeEffect(e.index);
            made.packed = engine::PackSamples(made.samples);
            std::vector<int16_t>().swap(made.samples);
            if (cache) cache->Store(key, PackedBytes(made.packed));
        }
#else
        made = e.music ? synth::MakeMusic(e.index) : synth::MakeEffect(e.index);
#endif
        std::lock_guard<std::mutex> lock(mutex_);
        done_.emplace_back(at, std::move(made));
    }

#if defined(__EMSCRIPTEN__)
    bool MakeNext() {
        if (queue_.empty()) return false;
        const size_t at = queue_.front();
        queue_.pop_front();
        Make(at);
        return true;
    }
#else
    void Work() {
        for (;;) {
            size_t at = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                busy_ = false;
                idle_.notify_all();
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                at = queue_.front();
                queue_.pop_front();
                busy_ = true;
            }
            Make(at);
#if defined(__GLIBC__)
            // The synthesiser's working buffers (several MiB a track) are freed between the
            // game's own allocations, where the allocator keeps them; hand those pages back.
            if (entries_[at].music) malloc_trim(0);
#endif
        }
    }
#endif

    // The samples the clips hold now, for the memory report.
    void StateMemory() const {
        size_t bytes = 0;
        for (const Entry& e : entries_)
            bytes += e.clip->samples.capacity() * sizeof(int16_t) + e.clip->packed.Bytes();
        engine::MemoryReport::Set("sound", bytes);
    }

    std::vector<ClipPtr> effects_, music_;
    std::vector<Entry> entries_;  // fixed once made; their flags are guarded by mutex_
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<size_t> queue_;
    std::vector<std::pair<size_t, engine::AudioClip>> done_;
    bool stop_ = false;
#if !defined(__EMSCRIPTEN__)
    bool busy_ = false;  // the worker is making a clip
    std::thread worker_;
#endif
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}
}  // namespace

void UseCache(std::shared_ptr<engine::DiskCache> cache) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache = std::move(cache);
}

void SetSynthesise(bool on) {
    g_synthesise = on;
}

void Prepare() {
    (void)TheBank();
}

const std::vector<ClipPtr>& Effects() {
    return TheBank().effects();
}

const std::vector<ClipPtr>& Music() {
    return TheBank().music();
}

std::vector<ClipPtr> Collect() {
    return TheBank().Collect();
}

void Want(const ClipPtr& clip) {
    TheBank().Want(clip);
}

void Release(const ClipPtr& clip) {
    TheBank().Release(clip);
}

void FinishAll() {
    TheBank().FinishAll();
}

void Stop() {
    TheBank().Stop();
}

}  // namespace clips
