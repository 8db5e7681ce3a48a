// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real play for measuring a frame's parts: every shipped demo in mission order, played headless
// frame by frame (after BenchOpen), one frame a call and on round again after the last. A frame
// is its rules, then its picture (the status display and the view), then flips of the finished
// back buffer onto enlarged screens of the bench's own, each part a function of its own so that
// callgrind counts them apart.

struct vxVisual;

// Loads the demos of the source tree; exits when there are none.
void BenchPlayOpen();
// Frames of all the demos together.
int BenchPlayFrames();
// The next step plays the first demo's first frame again.
void BenchPlayRewind();
// The next frame's rules with the demo's input; nothing drawn.
void BenchPlayStep();
// That frame's picture in the back buffer: the status display, and the view unless the frame's
// steps ended early.
void BenchPlayDrawView();
// A screen in the back buffer's format that flips show nScale times enlarged, as a window of
// 320 x nScale by 200 x nScale; unscaled, a flip copies the frame into it.
vxVisual* BenchPlayScreen(int nScale);
void BenchPlayFlip(vxVisual* pScreen);
