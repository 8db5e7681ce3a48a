// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "menu.h"

// The in-game menu that Escape opens; its ids are the GAME_MENU_* of game.h, which demos record.
extern CMenu gameMenu;
extern const std::vector<SMenuRow> gameMenuItems;
extern const char gameMenuCursor[];

// Fills the in-game menu and makes it the one the game opens (g_pfnInGameMenu), and the map
// the one its row and the map key show (g_pfnShowMap).
void GameMenuInit();
// The level map over the screen until the map key, Escape or Return; at once when headless.
void GameMenuShowMap();
