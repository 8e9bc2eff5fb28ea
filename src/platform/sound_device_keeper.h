#pragma once
// Keeps the sound device open only while it is of use. A run of buffers in which the mixer put
// nothing a player could hear (the music switched off, no effects) closes it, so its thread stops
// waking many times a second (and a sound server stops asking for more); the next sound heard
// opens it again. A helper thread (the keeper's) opens and closes it, so the game's thread never
// waits on the device, and each close runs on a thread of its own: a sound server may drain its
// stream for seconds first, and a sound heard meanwhile must not wait for that.
//
// Threads: `BufferMixed` is called on the device's thread, `Heard` and `Tend` on the game's, the
// device's `Open` and `Close` on the keeper's (or the caller's of `Settle` in tests).
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace engine {

// What the keeper opens and closes.
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // Opens a device that starts asking for buffers at once: its id, or 0 when it cannot open
    // (`Why` then tells why).
    virtual int Open() = 0;
    [[nodiscard]] virtual std::string Why() = 0;
    // Closes a device `Open` gave; may take seconds.
    virtual void Close(int id) = 0;
};

class SoundDeviceKeeper {
  public:
    // `Thread`: the keeper runs on a thread of its own. `Caller`: nothing happens until the
    // caller calls `Settle` (tests step the keeper this way).
    enum class Helper { Thread, Caller };

    SoundDeviceKeeper(SoundDevice& device, int quietBuffers, Helper helper = Helper::Thread)
        : device_(device), quietLimit_(quietBuffers), helper_(helper) {}
    SoundDeviceKeeper(const SoundDeviceKeeper&) = delete;
    SoundDeviceKeeper& operator=(const SoundDeviceKeeper&) = delete;
    ~SoundDeviceKeeper() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wanted_.notify_one();
        if (keeper_.joinable()) keeper_.join();
        for (Closer& c : closers_) c.thread.join();
        if (id_ != 0) device_.Close(id_);
    }

    // Opens the device on the calling thread (at start a device that cannot open leaves the
    // game silent): false when it cannot.
    bool Start() {
        quiet_ = 0;
        id_ = device_.Open();
        if (id_ == 0) return false;
        if (helper_ == Helper::Thread) keeper_ = std::thread([this] { Keep(); });
        return true;
    }

    // After each buffer the device was given: whether anything in it could be heard.
    void BufferMixed(bool heard) {
        if (heard)
            quiet_.store(0, std::memory_order_relaxed);
        else
            quiet_.fetch_add(1, std::memory_order_relaxed);
    }

    // A sound that can be heard has started: the quiet run ends, and a closed device opens.
    void Heard() {
        quiet_.store(0, std::memory_order_relaxed);
        if (!open_) Want(true);
    }

    // Between frames: a long enough quiet run closes the device, and a device that would not
    // open again is told once in the log (once more for each later time it fails after opening).
    void Tend() {
        if (failed_) {
            if (!failureTold_) {
                std::lock_guard<std::mutex> lock(mutex_);
                Log::Write("Sound device did not open again (" + failure_ +
                           "); tried again at the next sound");
                failureTold_ = true;
            }
        } else {
            failureTold_ = false;
        }
        if (open_ && quiet_.load(std::memory_order_relaxed) >= quietLimit_) Want(false);
    }

    // Opens or closes the device if what is wanted differs from what is. The keeper's thread
    // calls it whenever the wish changes; with `Helper::Caller` the caller does.
    void Settle() {
        bool open = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_ || open_ == (id_ != 0)) return;
            open = open_;
        }
        if (!open) {
            CloseAside();
            return;
        }
        quiet_ = 0;
        const int id = device_.Open();
        const std::string why = id == 0 ? device_.Why() : std::string();
        std::lock_guard<std::mutex> lock(mutex_);
        if (id != 0) {
            id_ = id;
            failed_ = false;
            return;
        }
        // Tried again at the next sound heard; the game's thread tells it.
        if (!failed_) failure_ = why.empty() ? "no reason given" : why;
        failed_ = true;
        open_ = false;
    }

    [[nodiscard]] bool WantedOpen() const { return open_; }

  private:
    void Want(bool open) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = open;
        }
        wanted_.notify_one();
    }
    void Keep() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wanted_.wait(lock, [this] { return stop_ || open_ != (id_ != 0); });
            if (stop_) return;
            lock.unlock();
            Settle();
            lock.lock();
        }
    }
    void CloseAside() {
        for (auto it = closers_.begin(); it != closers_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = closers_.erase(it);
            } else {
                ++it;
            }
        }
        int id = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            id = id_;
            id_ = 0;
        }
        Closer closer;
        closer.done = std::make_shared<std::atomic<bool>>(false);
        closer.thread = std::thread([&device = device_, id, done = closer.done] {
            device.Close(id);
            done->store(true);
        });
        closers_.push_back(std::move(closer));
    }

    SoundDevice& device_;
    const int quietLimit_;
    const Helper helper_;
    std::atomic<int> quiet_{0};  // buffers in a row with nothing heard
    std::mutex mutex_;
    std::condition_variable wanted_;
    // Wanted open: set by the game's thread, and by the keeper when the device would not open
    // (always under the lock; the game's thread also reads it without).
    std::atomic<bool> open_{true};
    std::atomic<bool> failed_{false};  // the last try to open again failed
    std::string failure_;              // why (under the lock)
    bool failureTold_ = false;         // the game's thread's
    bool stop_ = false;
    int id_ = 0;  // the open device (under the lock once the keeper runs)
    struct Closer {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Closer> closers_;  // the keeper's
    std::thread keeper_;
};

}  // namespace engine
