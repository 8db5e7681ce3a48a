// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "menu.h"

class vxImage;

// The high-score screen.
extern vxImage* pImgHighScores; // loaded on the first showing, kept for the run
extern CMenu HighScoresMenu;

// nMarked, when 0 or more, is the entry just made: a marker points at it.
void ShowHighScores(int nMarked = -1);
