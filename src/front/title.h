// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "menu.h"

class vxImage;

// Title picture, loaded at start-up from main.tga of the data folder.
extern vxImage* pImgMain;

// The title screen's menu, filled once by TitleInit.
extern CMenu mainMenu;
extern const std::vector<SMenuRow> mainMenuItems;
extern const SMenuFrame c_mainMenuFrame;
extern const char mainMenuCursor[];
extern const char mainMenuCursorSkull[];

// What the title screen's rows do.
enum EMainChoice
{
    MAIN_START = 1,
    MAIN_SELECT_MISSION,
    MAIN_RESTORE,
    MAIN_ORDERING,
    MAIN_NOT,
    MAIN_INSTRUCTIONS,
    MAIN_DONT_QUIT,
    MAIN_HIGH_SCORES,
    MAIN_CREDITS,
    MAIN_QUIT,
    MAIN_OPTIONS,
};

// szLead followed by "OF THE" and the current mission's name in capitals, at most nColumns
// glyphs; szLead alone without a current mission.
std::string TitleMissionLine(const char* szLead, int nColumns);
// The title picture's subtitle, "STOP THE MACHINES OF THE ...", drawn over it in the back buffer.
void TitleDrawSubtitle();

// Loads the title picture and fills the title screen's menu; from start-up, once the sound is up.
void TitleInit();
void TitleDone();

// Runs the title screen until the player quits.
void DoMainMenu();
