// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vxgraph.h"

// The raw value of a visual's pixel at (x, y), in the surface's own format: 1 to 4 bytes,
// the first byte lowest. The caller keeps (x, y) inside the surface.
unsigned int ReadPixel(vxVisual* pVisual, int x, int y);
