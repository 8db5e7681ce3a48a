// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "picture.h"

// What tells a level's shape from its neighbours': the measures the designers read to keep the
// levels of a mission from being the same stack of corridors.
struct SVariety
{
    int nMapWidth = 0; // the map's cells, the border's cells round it left out
    int nMapHeight = 0;
    int nSolidPercent = 0;  // of the map's cells
    int nScreens = 0;       // 12 x 10 screens tiling the map from its top-left
    int nDeadScreens = 0;   // screens without a cell the hero can reach
    int nSlabs = 0;         // runs of rows solid across at least SLAB_SHARE of the width
    int nCopiedStoreys = 0; // the most storeys one run of things is copied into
    int nCopiedRows = 0;    // rows holding a run of things copied into COPY_STOREYS or more
    std::vector<std::string> silhouette; // a text row per row of screens: '#' dead, '.' visited
    SPicture picture; // the map a pixel a cell: reached, open but out of reach, solid
};

const int COPY_RUN = 8;      // cells of things that make a run worth comparing
const int COPY_STOREYS = 3;  // storeys a run must repeat in to count as copied
const int SLAB_PERCENT = 85; // a row this solid across the map is a slab

// Measures the current level as it is set up (things still where the map put them).
SVariety MeasureVariety();

// True when the level is mostly corridors stacked between slabs.
bool IsBandLevel(const SVariety& variety);
