// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graph.h"
#include "mission.h"
#include "missioncheck.h"
#include "playgame.h"
#include "progress.h"
#include "window.h"

static const SMenuFrame c_listFrame = {36, 2, true};

// The description of the mission under the cursor, in a box below the list; a '*' at the end of
// its row marks the current mission.
static int s_nDescriptionY = 0;
static const int DESCRIPTION_COLUMNS = 38;
static const int DESCRIPTION_LINES = 6;

static void ShowMissionDescription(int nRow)
{
    std::vector<std::string> aLines;
    const CMission* pMission =
        nRow >= 1 && nRow <= (int)g_apMissions.size() ? g_apMissions[nRow - 1] : nullptr;
    for (int i = 0; pMission && i < pMission->NumDescriptionLines(); i++)
    {
        std::string rest = pMission->GetDescriptionLine(i);
        while (!rest.empty())
        {
            size_t n = rest.size() <= (size_t)DESCRIPTION_COLUMNS
                           ? rest.size()
                           : rest.rfind(' ', DESCRIPTION_COLUMNS);
            if (n == std::string::npos || n == 0)
                n = DESCRIPTION_COLUMNS;
            aLines.push_back(rest.substr(0, n));
            rest.erase(0, n);
            if (!rest.empty() && rest[0] == ' ')
                rest.erase(0, 1);
        }
    }
    if (aLines.size() > (size_t)DESCRIPTION_LINES)
        aLines.resize(DESCRIPTION_LINES);
    vxgSetColorFore(pVisBack, vxColor(129, 0, 129, 255));
    vxgDrawBox(pVisBack, 0, s_nDescriptionY, 320, 8 * DESCRIPTION_LINES + 8);
    for (size_t i = 0; i < aLines.size(); i++)
        GraphDrawString(pVisBack, g_pFont8x8, 8, s_nDescriptionY + 4 + 8 * (int)i,
                        aLines[i].c_str());
}

void SelectMission()
{
    int n = (int)g_apMissions.size();
    std::vector<SMenuRow> rows;
    for (int i = 0; i < n; i++)
    {
        const char* szName = g_apMissions[i]->GetName();
        char szLabel[64];
        // A mission file without a title line leaves its name unset.
        snprintf(szLabel, sizeof szLabel, "%-31.31s%c", szName ? szName : "",
                 g_apMissions[i] == g_pCurMission ? '*' : ' ');
        rows.push_back({i, szLabel});
    }
    CMenu menu;
    MenuInit(&menu, rows, c_listFrame, g_szMenuCursor, -1, -1, vxColor(129, 0, 129, 255));
    menu.m_pfnShowRow = ShowMissionDescription;
    // Where do_menu will centre the list, and the description below it.
    s_nDescriptionY = (12 - (n + 2) / 2) * 8 + 8 * (n + 2) + 8;

    int nChosen = MenuChoose(&menu);
    if (nChosen == MENU_BACK)
        return;
    CMission* pChosen = g_apMissions[(size_t)nChosen];
    // A mission that cannot be played is refused here, once, rather than played broken.
    char szFault[512];
    if (pChosen->m_bUnreadable)
        snprintf(szFault, sizeof(szFault),
                 "This mission cannot be played; the game's output says what is wrong with it.");
    if (pChosen->m_bUnreadable || !GameCheckMission(pChosen, szFault, sizeof(szFault)))
    {
        WindowNotice(szFault);
        return;
    }
    g_pCurMission = pChosen;
    // Where the player has been further than the first level, the game starts from a choice.
    if (ProgressReached(g_pCurMission) > 0)
    {
        int nLevel = ChooseStartLevel();
        if (nLevel >= 0)
            PlayGame(nLevel, nullptr, nullptr);
    }
}

std::vector<SMenuRow> StartLevelRows(const CMission* pMission, int nReached)
{
    std::vector<int> aLevels(1, 0);
    for (int i = std::max(1, nReached - (START_LEVEL_ROWS - 2)); i <= nReached; i++)
        aLevels.push_back(i);
    std::vector<SMenuRow> rows;
    for (int nLevel : aLevels)
    {
        const CLevel* pLevel = pMission ? pMission->GetLevel(nLevel) : nullptr;
        const char* szTitle = pLevel && pLevel->GetThirdText() ? pLevel->GetThirdText() : "";
        char szLabel[64];
        snprintf(szLabel, sizeof szLabel, "%2d %-28.28s", nLevel + 1, szTitle);
        rows.push_back({nLevel, szLabel});
    }
    return rows;
}

int ChooseStartLevel()
{
    int nReached = ProgressReached(g_pCurMission);
    if (nReached <= 0)
        return 0;
    CMenu menu;
    MenuInit(&menu, StartLevelRows(g_pCurMission, nReached), c_listFrame, g_szMenuCursor, -1, -1,
             vxColor(129, 0, 129, 255));
    GraphNotice("Start from which level?", 1000.0f);
    int nLevel = MenuChoose(&menu);
    GraphNotice("", 0);
    return nLevel;
}
