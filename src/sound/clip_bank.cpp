#include "sound/clip_bank.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/memory_report.h"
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

// One clip to make: the bank's clip and how to make its samples.
struct Job {
    std::shared_ptr<engine::AudioClip> clip;
    bool music = false;
    int index = 0;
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
        if (!g_synthesise) jobs_.clear();
#if !defined(__EMSCRIPTEN__)
        if (!jobs_.empty()) worker_ = std::thread([this] { Work(); });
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

    std::vector<ClipPtr> Collect() {
#if defined(__EMSCRIPTEN__)
        if (next_ < jobs_.size()) Make(jobs_[next_++]);
#endif
        std::vector<std::pair<std::shared_ptr<engine::AudioClip>, engine::AudioClip>> done;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done.swap(done_);
        }
        std::vector<ClipPtr> filled;
        for (auto& [clip, made] : done) {
            clip->samples = std::move(made.samples);
            filled.push_back(clip);
            sampleBytes_ += clip->samples.size() * sizeof(int16_t);
        }
        if (!filled.empty()) engine::MemoryReport::Set("sound", sampleBytes_);
        return filled;
    }

    void FinishAll() {
#if defined(__EMSCRIPTEN__)
        while (next_ < jobs_.size()) Make(jobs_[next_++]);
#else
        if (worker_.joinable()) worker_.join();
#endif
    }

    void Stop() {
        stop_ = true;
#if !defined(__EMSCRIPTEN__)
        if (worker_.joinable()) worker_.join();
#endif
    }

  private:
    std::shared_ptr<engine::AudioClip> Add(const std::string& name, bool loop, int index, bool music) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->loop = loop;
        // The effects first (short, and the first sounds a player makes), then the menu music
        // that the home screen starts, then the other tracks.
        Job job{clip, music, index};
        if (music && index == 0)
            jobs_.insert(jobs_.begin() + static_cast<long>(effectsQueued_), job);
        else
            jobs_.push_back(job);
        if (!music) ++effectsQueued_;
        return clip;
    }

    // Synthesises one clip into a clip of its own; the bank's clip gets the samples in Collect.
    void Make(const Job& job) {
        engine::AudioClip made = job.music ? synth::MakeMusic(job.index) : synth::MakeEffect(job.index);
        std::lock_guard<std::mutex> lock(mutex_);
        done_.emplace_back(job.clip, std::move(made));
    }

    void Work() {
        for (const Job& job : jobs_) {
            if (stop_) return;
            Make(job);
        }
#if defined(__GLIBC__)
        // The synthesiser's working buffers (several MiB a track) are freed between the
        // game's own allocations, where the allocator keeps them; hand those pages back.
        malloc_trim(0);
#endif
    }

    std::vector<ClipPtr> effects_, music_;
    std::vector<Job> jobs_;  // fixed before the worker starts; it only reads them
    size_t effectsQueued_ = 0;
    size_t sampleBytes_ = 0;  // of the clips handed over
    std::mutex mutex_;
    std::vector<std::pair<std::shared_ptr<engine::AudioClip>, engine::AudioClip>> done_;
    std::atomic<bool> stop_{false};
#if defined(__EMSCRIPTEN__)
    size_t next_ = 0;
#else
    std::thread worker_;
#endif
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}
}  // namespace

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

void FinishAll() {
    TheBank().FinishAll();
}

void Stop() {
    TheBank().Stop();
}

}  // namespace clips
