// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels.h"

#include <SDL.h>

unsigned int ReadPixel(vxVisual* pVisual, int x, int y)
{
    SDL_Surface* s = pVisual->m_pSurface;
    SDL_LockSurface(s);
    // Rows are pitch bytes apart, which can be more than the width needs.
    const unsigned char* p =
        (const unsigned char*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    unsigned int nValue = 0;
    // Bytes 30 20 10 FF (hex) give 0xFF102030 on any machine.
    for (int i = 0; i < s->format->BytesPerPixel; ++i)
        nValue |= (unsigned int)p[i] << (8 * i);
    SDL_UnlockSurface(s);
    return nValue;
}
