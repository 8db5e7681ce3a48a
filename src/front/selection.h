// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "menu.h"

class CMission;

// Lets the player choose the current mission, showing the description of the one under the cursor
// and marking the current one; Escape keeps the current one. A mission played further than its
// first level then offers the levels reached and plays the chosen one.
void SelectMission();

// The levels reached so far in the current mission, most START_LEVEL_ROWS of them (the first and
// the furthest), to start from; 0 without asking when only the first is reached, -1 for Escape.
const int START_LEVEL_ROWS = 20;
int ChooseStartLevel();
// That menu's rows ("  3 The Machines"), each with its level as its id.
std::vector<SMenuRow> StartLevelRows(const CMission* pMission, int nReached);
