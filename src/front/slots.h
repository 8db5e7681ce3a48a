// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct SSaveGame;

// The saved games' screens: the slot lists of the title menu's "Restore game" and of the in-game
// menu's Save Game and Restore Game.

// Save Game and Restore Game of the in-game menu.
void SaveGameMenuChoice(int nResult);

// The slot list; returns the chosen slot or -1 for Escape.
int SaveChooseSlot(const char* szNotice);
// Reads and locates the save of a chosen slot, telling the player why when it cannot be played.
bool SaveLoadChosen(int nSlot, SSaveGame* pSave, int* pnMission, int* pnLevel);
// Restore Game of either menu: refuses while a demo records (through pfnTell), lets the player
// choose a slot and reads it. False when there is nothing to start.
bool SaveAskRestore(void (*pfnTell)(const char*), SSaveGame* pSave, int* pnMission, int* pnLevel);
