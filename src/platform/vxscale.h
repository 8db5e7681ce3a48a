// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The enlarging flip's copy: the frame at the origin of a back buffer onto a screen visual, each
// pixel as a square of the screen's factor, repainting only what changed since the last one.

#include <SDL.h>

struct vxVisual;

// Enlarges the w x h frame at the origin of pSrc (at most 320 x 200, and no more than fits)
// onto pScreen at its frame's place; pSrc has the screen's bytes per pixel. Without
// bRepaintAll only what differs from the frame this screen showed last is painted. Returns the
// screen rectangle that was repainted (w 0 when nothing changed).
SDL_Rect vxgScaleFrame(vxVisual* pScreen, SDL_Surface* pSrc, bool bRepaintAll);

// Whether enlarging uses 256-bit stores, where the processor has them (AVX2); false makes it
// take the plain path every processor has. For tests that compare the two.
bool vxgWideStores();
void vxgSetWideStores(bool bWide);
