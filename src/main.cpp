// Tormalin: a match-three puzzle game. The application is assembled in shell/app.
#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#include "shell/app.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Large buffers (a music track's samples, the synthesiser's working buffers, the canvases)
    // get pages of their own that go back to the system the moment they are freed, instead of
    // leaving holes in the heap that stay resident; and the threads share one heap, so the
    // sound worker's leftovers do not sit in an arena of their own.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_ARENA_MAX, 1);
#endif
    return shell::RunApp(argc, argv);
}
