// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine both the game and the headless runner start on top of an open screen: sound, the
// mission list (a list that cannot be read is told to the player), the player's own missions
// through pfnLoadUserMissions (their loader lives above play; null loads none), the level store,
// the checked choice of mission, the keyboard and the game's own set-up. 0 when it is up.
int EngineStart(void (*pfnLoadUserMissions)());
// Takes all of it down again, the screen and the clock included.
void EngineStop();
