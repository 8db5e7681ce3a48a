// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct vxVisual;

// The level map: the whole level at two pixels a cell, centred in pVisual's 320 x 200 frame.
// Only the cells that have been in the view are drawn, each in the mean colour of what the view
// draws there; on them the exit, doors, key slots, teleporters, keys and checkpoints stand out,
// and the hero wherever he is. The rest stays dark. It reads the state only.
void GameDrawMap(vxVisual* pVisual);

// Where level cell (cx, cy) lands on the map, its top-left pixel.
const int MAP_CELL_PIXELS = 2;
int GameMapX(int cx);
int GameMapY(int cy);
