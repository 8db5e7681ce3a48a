// SPDX-License-Identifier: GPL-3.0-or-later
#include "vxtime.h"

#include <SDL.h>

// Seconds and delays from SDL's millisecond timer.
void vxTimeInit() {}

void vxTimeDone() {}

float vxTimeGetTime()
{
    return (float)(SDL_GetTicks() / 1000.0);
}

void vxTimeDelay(int nMilliseconds)
{
    // A negative count would become a huge unsigned delay.
    if (nMilliseconds > 0)
        SDL_Delay((Uint32)nMilliseconds);
}
