// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Solid things filed by the level cells their boxes cover, so that the solidity tests look at the
// few things near a cell instead of every solid thing. Every answer is the one a walk over
// GameSolidThings() in order would give, at any moment of the frame.

class CThing;

// Whether a solid thing's solid box overlaps level cell (cx, cy).
bool SolidThingInCell(int cx, int cy);
// The first solid thing in GameSolidThings() order whose shoot box overlaps the box in level
// pixels, or nullptr.
CThing* FirstSolidThingHit(int x1, int y1, int x2, int y2);
// Files a thing again after its position or its solid or shoot box changed while it is live.
void SolidThingMoved(CThing* pThing);
