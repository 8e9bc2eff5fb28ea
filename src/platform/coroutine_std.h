#pragma once
// One spelling for the coroutine library on every toolchain we build with: g++ and clang ship
// <coroutine>, while the emscripten used for the web build still has only the Coroutines TS
// header with its names in std::experimental. Game code names them through engine::coro.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#else
#error "this toolchain has no coroutine library"
#endif
