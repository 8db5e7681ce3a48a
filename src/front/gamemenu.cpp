// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamemenu.h"

#include "game.h"
#include "graph.h"
#include "levelmap.h"
#include "vxinput.h"

// Runs the in-game menu, the question before a restart and the map screen. GameMenuInit fills both
// menu records and hands RunGameMenu and GameMenuShowMap to the game through its function
// pointers, so it has to run before the game opens either.
CMenu gameMenu;
const std::vector<SMenuRow> gameMenuItems = {
    {GAME_MENU_CONTINUE, "Continue"},     {GAME_MENU_RETRY, "Retry from checkpoint"},
    {GAME_MENU_RESTART, "Restart level"}, {GAME_MENU_MAP, "Map"},
    {GAME_MENU_SAVE, "Save Game"},        {GAME_MENU_RESTORE, "Restore Game"},
    {GAME_MENU_ABORT, "Abort Game"},
    {GAME_MENU_OPTIONS, "Options"},
};
const char gameMenuCursor[] = {(char)128, (char)129, (char)130, (char)131, 0};

// Restarting throws away the checkpoint reached, so it is asked twice.
static CMenu s_confirmMenu;
// The cursor starts on the first row, so a hurried Return plays on.
static const std::vector<SMenuRow> c_confirmRows = {
    {GAME_MENU_CONTINUE, "No, play on"},
    {GAME_MENU_RESTART, "Yes, restart level"},
};

void GameMenuShowMap()
{
    GameDrawMap(pVisBack);
    GraphFlip();
    if (GraphHeadless())
        return;
    // Whatever opened the map must be let go before a key can close it.
    vxiWaitForKeyUp(VXKEY_MAP);
    vxiWaitForKeyUp(VXKEY_ENTER);
    const int anClose[] = {VXKEY_MAP, VXKEY_ESCAPE, VXKEY_ENTER, VXKEY_MENU};
    for (;;)
    {
        vxiPoll();
        if (vxiQuitRequested())
            return;
        for (int nCode : anClose)
            if (vxiKeyDown(nCode))
            {
                // Waits for the release so that the closing press does not carry over into what
                // follows.
                vxiWaitForKeyUp((char)nCode);
                return;
            }
        vxiWaitForInput(0.05f);
    }
}

static int RunGameMenu()
{
    int nChoice = MenuChoose(&gameMenu);
    // Escape from the question gives MENU_BACK, which also counts as no.
    if (nChoice == GAME_MENU_RESTART && MenuChoose(&s_confirmMenu) != GAME_MENU_RESTART)
        return GAME_MENU_CONTINUE;
    if (nChoice == GAME_MENU_MAP)
        GameMenuShowMap();
    return nChoice;
}

void GameMenuInit()
{
    // Position -1 lets do_menu centre the menu: the longest label makes rows of 25 glyphs, so x
    // becomes (20 - 12) * 8 = 64.
    MenuInit(&gameMenu, gameMenuItems, {19, 2, true}, gameMenuCursor, -1, -1,
             vxColor(0, 0, 129, 255));
    MenuInit(&s_confirmMenu, c_confirmRows, {19, 2, true}, gameMenuCursor, -1, -1,
             vxColor(129, 0, 0, 255));
    g_pfnInGameMenu = RunGameMenu;
    g_pfnShowMap = GameMenuShowMap;
}
