#pragma once
// What the processor running the game can do beyond the build's baseline. x86-64 builds carry
// AVX2 versions of the pixel loops, chosen at run time; other builds (the browser's) have none.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define TORMALIN_HAS_AVX2_PATHS 1
#include <immintrin.h>
#else
#define TORMALIN_HAS_AVX2_PATHS 0
#endif

namespace engine {

#if TORMALIN_HAS_AVX2_PATHS
[[nodiscard]] inline bool CpuHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();  // this may run before the run-time library's own start-up
        return __builtin_cpu_supports("avx2");
    }();
    return has;
}
#endif

}  // namespace engine
