// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CMission;

// Whether a mission can be played, checked before it is: every level file loads and holds a hero
// start, an exit and at most GAME_MAX_LEVEL_THINGS things; every sprite set's sheet and data
// load; every name stays inside the data folder. A broken mission would otherwise play an empty
// level or rules altered by missing sprite data. False with szFault naming the mission file, the
// file at fault and what is wrong. Loads the mission's sprite sets, as a game start does.
bool GameCheckMission(CMission* pMission, char* szFault, int nFaultSize);

// Makes the first mission that passes the check current, starting with the current one; the
// faults of those that fail are printed and the first is shown on the screen. False when none
// passes.
bool GameChooseCheckedMission();
