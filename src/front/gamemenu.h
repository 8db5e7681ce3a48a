// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "menu.h"

// The in-game menu that Escape opens; its ids are the GAME_MENU_* of game.h, which demos record.
extern CMenu gameMenu;
extern const std::vector<SMenuRow> gameMenuItems;
extern const char gameMenuCursor[];

// Fills the in-game menu and makes it the one the game opens (g_pfnInGameMenu).
void GameMenuInit();
