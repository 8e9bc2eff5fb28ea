#pragma once
// Timed sequences: C++20 coroutines that run across frames on the behaviour that
// started them.
//
//   Task Blink(engine::Ref<GameObject> target) {
//       co_await WaitForSeconds(0.2f);   // scaled game time; stands still at time scale 0
//       co_await WaitForFrame();         // the next frame, whatever the time scale
//       co_await WaitForTimeOnlyFrame(); // the same, for a sequence that only counts time
//       co_await WaitForEndOfFrame();    // after this frame has been drawn
//       co_await OtherSequence();        // runs a child sequence to its end
//   }
//
// Lifetime rules, in one place:
// - A sequence starts at once and runs to its first wait inside StartCoroutine.
// - It is resumed only by the scheduler's own loop, never from inside another sequence,
//   so chains of sequences never grow the stack.
// - It ends, running nothing more, when it returns, when it is stopped by its handle or by
//   StopAllCoroutines, or when the object of its behaviour is destroyed or switched off.
//   Disabling the behaviour alone does not stop it.
// - Its frame is freed at the next safe point (never while it is running).
//
// g++ 12 note: awaiters are built by the factory functions below, never as braced
// aggregates in the co_await expression, and lambdas stay out of co_await expressions.
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/coroutine_std.h"

namespace engine {

struct CoroutineState;

class Task {
  public:
    struct promise_type {
        CoroutineState* state = nullptr;
        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // Hands the coroutine frame over to the scheduler.
    [[nodiscard]] Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }

    // `co_await child()` inside a sequence runs the child on the same behaviour to its end.
    struct ChildAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release(), 0}; }

  private:
    Handle handle_;
};

enum class WaitKind { None, Seconds, Frame, EndOfFrame, Child };

struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    // The sequence only counts time at this wait (see WaitForTimeOnlyFrame).
    bool timeOnly = false;
    WaitAwaiter(WaitKind k, float s, bool onlyTime = false) : kind(k), seconds(s), timeOnly(onlyTime) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time.
inline WaitAwaiter WaitForSeconds(float seconds) {
    return WaitAwaiter(WaitKind::Seconds, seconds);
}
// Waits for the next frame (the same as yielding nothing in one frame).
inline WaitAwaiter WaitForFrame() {
    return WaitAwaiter(WaitKind::Frame, 0);
}
// Waits for the next frame in a sequence that only counts time there (a countdown kept by
// hand, a timer's bookkeeping): it moves nothing on screen, so the window's loop does not
// keep the screen lively for it and may sleep through several of its frames at once.
inline WaitAwaiter WaitForTimeOnlyFrame() {
    return WaitAwaiter(WaitKind::Frame, 0, true);
}
// Waits until this frame has been drawn.
inline WaitAwaiter WaitForEndOfFrame() {
    return WaitAwaiter(WaitKind::EndOfFrame, 0);
}

class Behaviour;

// Names a running sequence so that it can be stopped; stale handles are harmless.
struct Coroutine {
    uint64_t id = 0;
    [[nodiscard]] bool Valid() const { return id != 0; }
};

}  // namespace engine
