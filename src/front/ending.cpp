// SPDX-License-Identifier: GPL-3.0-or-later
#include "ending.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game.h"
#include "graph.h"
#include "menu.h"
#include "mission.h"
#include "paths.h"
#include "progress.h"
#include "vximage.h"

// Shows the mission-complete screen, and the game-complete picture after the last mission.
// ProgressShowEnding leaves the text in s_endingText because MenuPictureScreen's drawing callback
// takes no arguments; DrawEndingText reads it there. Both pictures are kept after their first
// showing.
static vxImage* s_pImgComplete = nullptr;
static vxImage* s_pImgGameComplete = nullptr;
static std::string s_endingText;

// The mission-complete picture leaves rows 56 to 120 for these lines.
static void DrawEndingText()
{
    int y = 56;
    const char* p = s_endingText.c_str();
    while (*p)
    {
        size_t n = strcspn(p, "\n");
        std::string line(p, n);
        // Centres the line on the 320-pixel width at 8 pixels a glyph: 20 characters start at x
        // 80.
        GraphDrawString(pVisBack, g_pFont8x8, (320 - 8 * (int)line.size()) / 2, y, line.c_str());
        y += 12;
        p += n;
        if (*p)
            p++;
    }
}

void ProgressShowEnding(bool bLastMission)
{
    CMenu menu;
    MenuInitOk(&menu, 128, 160, vxColor(10, 40, 150, 255));
    s_endingText =
        ProgressEndingText(g_pCurMission ? g_pCurMission->GetName() : "", score, g_MissionStats);
    printf("Mission complete: %s\n", s_endingText.c_str());
    MenuPictureScreen(s_pImgComplete, PathData("complete.tga").c_str(), &menu, DrawEndingText);
    if (bLastMission)
    {
        MenuInitOk(&menu, 128, 160, vxColor(10, 40, 150, 255));
        MenuPictureScreen(s_pImgGameComplete, PathData("victory.tga").c_str(), &menu);
    }
}
