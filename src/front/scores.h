// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "menu.h"

class vxImage;

// The high-score screen.
extern vxImage* pImgHighScores; // loaded on the first showing, kept for the run
extern CMenu HighScoresMenu;

struct SScore;
// A row of the table as drawn from x 24: the rank (from 1) in two columns, the name cut to 11,
// the score at the right of eight.
std::string HighScoresRow(int nRank, const SScore& entry);
// What the screen draws over its picture: the rows, the marker and the tagline.
void HighScoresDrawOver();

// nMarked, when 0 or more, is the entry just made: a marker points at it.
void ShowHighScores(int nMarked = -1);
