// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the game by scripts/perf-startup. The first SDL_Flip of a run shows the title
// screen: it is let through, then the time since ZAPNOR_EXEC_NS (the launcher's clock just
// before exec, CLOCK_REALTIME in nanoseconds) is printed to standard error and the process ends.

#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" int SDL_Flip(SDL_Surface* pScreen)
{
    typedef int (*FlipFunction)(SDL_Surface*);
    FlipFunction pfnFlip = (FlipFunction)dlsym(RTLD_NEXT, "SDL_Flip");
    int nResult = pfnFlip ? pfnFlip(pScreen) : -1;

    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* szStart = getenv("ZAPNOR_EXEC_NS");
    long long nStart = szStart ? atoll(szStart) : 0;
    long long nNow = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    if (nStart > 0)
        fprintf(stderr, "first-flip-ms %.2f\n", (nNow - nStart) / 1e6);
    else
        fprintf(stderr, "first-flip-ms unknown (ZAPNOR_EXEC_NS not set)\n");
    fflush(stderr);
    _exit(nResult == 0 ? 0 : 3);
}
