#pragma once
// Real play for measuring a frame's parts: every shipped demo in mission order, played headless
// frame by frame (after BenchOpen), one frame a call and on round again after the last. A frame
// is the update with its view left undrawn, then the view drawn, then flips of the finished
// back buffer onto enlarged screens of the bench's own, each part a function of its own so that
// callgrind counts them apart.

struct vxVisual;

// Loads the demos of the source tree; exits when there are none.
void BenchPlayOpen();
// Frames of all the demos together.
int BenchPlayFrames();
// The next step plays the first demo's first frame again.
void BenchPlayRewind();
// The next frame's update: the demo's input, every rule, the status display; no view drawn.
void BenchPlayStep();
// The view of that frame drawn into the view buffer and copied into the back buffer.
void BenchPlayDrawView();
// A screen in the back buffer's format that flips show nScale times enlarged, as a window of
// 320 x nScale by 200 x nScale; unscaled, a flip copies the frame into it.
vxVisual* BenchPlayScreen(int nScale);
void BenchPlayFlip(vxVisual* pScreen);
