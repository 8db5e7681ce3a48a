// SPDX-License-Identifier: GPL-3.0-or-later
#include "title.h"

#include <cctype>
#include <cstdlib>

#include "credits.h"
#include "graph.h"
#include "instructions.h"
#include "mission.h"
#include "options.h"
#include "paths.h"
#include "playgame.h"
#include "scores.h"
#include "selection.h"
#include "sfx.h"
#include "vximage.h"
#include "vxinput.h"
#include "vxsound.h"

vxImage* pImgMain = nullptr;
CMenu mainMenu;

// The switch in DoMainMenu goes by these ids, not by position, so rows may be reordered freely:
// Options stands above Quit although its id is 11 and Quit's is 10.
const std::vector<SMenuRow> mainMenuItems = {
    {MAIN_START, "Start zap game"},
    {MAIN_SELECT_MISSION, "Select Mission"},
    {MAIN_RESTORE, "Restore game"},
    {MAIN_ORDERING, "Ordering info"},
    {MAIN_NOT, " (not!)"},
    {MAIN_INSTRUCTIONS, "Instructions"},
    {MAIN_DONT_QUIT, "Dont quit"},
    {MAIN_HIGH_SCORES, "High scores"},
    {MAIN_CREDITS, "Credits"},
    {MAIN_OPTIONS, "Options"},
    {MAIN_QUIT, "Quit"},
};
const SMenuFrame c_mainMenuFrame = {19, 2, true};

const char mainMenuCursor[] = "\x80\x81\x82\x83";
const char mainMenuCursorSkull[] = "\xA1\xA2\xA3\xA4";

// An unset or empty mission name leaves just the lead. The cast to unsigned char is needed because
// toupper is undefined for negative values other than EOF.
std::string TitleMissionLine(const char* szLead, int nColumns)
{
    std::string line = szLead;
    const char* szName = g_pCurMission ? g_pCurMission->GetName() : nullptr;
    if (szName && *szName)
    {
        line += " OF THE ";
        for (const char* p = szName; *p; p++)
            line += (char)toupper((unsigned char)*p);
    }
    return line.substr(0, (size_t)nColumns);
}

// Centres 8-pixel glyphs on the 320-pixel frame: the bare 17-glyph lead is 136 wide and starts at
// x = 92. The limit of 40 glyphs keeps x from going below 0, where GraphDrawString would draw
// nothing.
void TitleDrawSubtitle()
{
    std::string line = TitleMissionLine("STOP THE MACHINES", 40);
    GraphDrawString(pVisBack, g_pFont8x8, (320 - 8 * (int)line.size()) / 2, 33, line.c_str());
}

void TitleInit()
{
    pImgMain = new vxImage();
    pImgMain->LoadTGA(PathData("main.tga").c_str());
    // The cursor given here is a starting value; DoMainMenu picks one again before each showing.
    MenuInit(&mainMenu, mainMenuItems, c_mainMenuFrame, mainMenuCursor, -1, -1,
             vxColor(10, 40, 150, 255), SfxHandle(SFX_CARDFLIP));
}

// Clearing the pointer matters because DoMainMenu tests it before drawing, and a repeated call
// then deletes null, which does nothing.
void TitleDone()
{
    delete pImgMain;
    pImgMain = nullptr;
}

void DoMainMenu()
{
    bool bRunning = true;
    while (bRunning)
    {
        vxSoundMusic(PathData("music/title.tune").c_str());
        // Whatever the last choice left in the back buffer is painted over.
        if (pImgMain)
            vxgDrawImage(pVisBack, pImgMain, 0, 0, pImgMain->m_nWidth, pImgMain->m_nHeight);
        TitleDrawSubtitle();
        GraphFlip();

        // About one showing in four gets the skull cursor.
        mainMenu.m_szCursor = (rand() & 3) == 0 ? mainMenuCursorSkull : mainMenuCursor;

        switch (MenuChoose(&mainMenu))
        {
        case MAIN_START:
            StartNewGame();
            break;
        case MAIN_SELECT_MISSION:
            SelectMission();
            break;
        case MAIN_RESTORE:
            RestoreGame();
            break;
        case MAIN_OPTIONS:
            OptionsScreen();
            break;
        case MAIN_INSTRUCTIONS:
            ShowInstructions();
            break;
        case MAIN_HIGH_SCORES:
            ShowHighScores();
            break;
        case MAIN_CREDITS:
            ShowCredits();
            break;
        case MAIN_QUIT:
        case MENU_BACK:
            bRunning = false;
            break;
        // Rows without a case, such as "Dont quit", simply bring the menu up again.
        default:
            break;
        }

        // Tested after the chosen screen returns, so a quit requested during a game ends the title
        // loop without another showing.
        if (g_iKeys[VXKEY_ESCAPE] == 1 || vxiQuitRequested())
            bRunning = false;
    }
}
