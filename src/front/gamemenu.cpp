// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamemenu.h"

#include "game.h"

CMenu gameMenu;
const std::vector<SMenuRow> gameMenuItems = {
    {GAME_MENU_CONTINUE, "Continue"},
    {GAME_MENU_SAVE, "Save Game"},
    {GAME_MENU_RESTORE, "Restore Game"},
    {GAME_MENU_ABORT, "Abort Game"},
    {GAME_MENU_OPTIONS, "Options"},
};
const char gameMenuCursor[] = {(char)128, (char)129, (char)130, (char)131, 0};

static int RunGameMenu()
{
    return MenuChoose(&gameMenu);
}

void GameMenuInit()
{
    MenuInit(&gameMenu, gameMenuItems, {19, 2, true}, gameMenuCursor, -1, -1,
             vxColor(0, 0, 129, 255));
    g_pfnInGameMenu = RunGameMenu;
}
