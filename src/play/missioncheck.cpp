// SPDX-License-Identifier: GPL-3.0-or-later
#include "missioncheck.h"

#include <cstdio>
#include <string>

#include "game.h"
#include "level.h"
#include "levelcheck.h"
#include "mission.h"
#include "paths.h"
#include "thing.h"
#include "vximage.h"
#include "window.h"

// The things, hero starts and exits in a level's grid, as parse_level would find them.
static int CountThings(CMission* pMission, const unsigned char* pGrid)
{
    int nThings = 0;
    for (int i = 0; i < LEVEL_WIDTH * LEVEL_HEIGHT * 2; i++)
    {
        int nSet = pGrid[2 * i];
        int nIndex = pGrid[2 * i + 1];
        CSpriteData* pSet = pMission->GetSpriteData(nSet);
        if (!pSet || nIndex >= SPRITES_PER_SET || (nSet == 0 && nIndex == 0))
            continue;
        int nType = pSet->GetType(nIndex);
        if (g_ThingFactory.Knows(nType))
            nThings++;
    }
    return nThings;
}

// Of the level rules, a mission is refused only for a missing hero start or exit.
static bool HasFault(const std::vector<SLevelFault>& faults, ELevelFault eKind)
{
    for (const SLevelFault& fault : faults)
        if (fault.m_eKind == eKind)
            return true;
    return false;
}

static bool CheckMission(CMission* pMission, char* szFault, int nFaultSize)
{
    // A player's mission is not in the mission list: its folder names it.
    const char* szMission = !pMission               ? "(none)"
                            : pMission->GetFile()   ? pMission->GetFile()
                            : pMission->GetFolder() ? pMission->GetFolder()
                                                    : "(none)";
    auto Fault = [&](const char* szFile, const char* szWhat)
    {
        snprintf(szFault, (size_t)nFaultSize, "Mission %s refused: %s %s.", szMission, szFile,
                 szWhat);
        return false;
    };
    if (!pMission || !pMission->GetName())
        return Fault(szMission, "cannot be read");
    if (pMission->NumLevels() == 0)
        return Fault(szMission, "lists no level");

    for (int n = 0; n < MAX_SPRITE_SETS; n++)
    {
        CSpriteData* pSet = pMission->GetSpriteData(n);
        if (!pSet)
            continue;
        // Only a TGA sheet is read; any other name loads no pixels and still reports success.
        // Sheets read only for the check are let go again: a game loads its mission's own, and
        // another mission's kept beside them would double the pictures held.
        bool bHeld = pSet->GetImage() && pSet->GetImage()->m_pData;
        bool bRead = pSet->LoadSpriteImage() == 0 && pSet->GetImage()->m_pData;
        if (!bHeld)
            pSet->ReleaseSpriteImage();
        if (!bRead)
            return Fault(pSet->GetImageFile() ? pSet->GetImageFile() : "a sprite sheet",
                         "cannot be read as a picture");
        std::string data = PathContentFile(pSet->GetDataFile());
        if (data.empty() || pSet->LoadData(data.c_str()) != 0)
            return Fault(pSet->GetDataFile(), "cannot be read as sprite data");
    }

    for (int i = 0; i < pMission->NumLevels(); i++)
    {
        CLevel* pLevel = pMission->GetLevel(i);
        const char* szFile = pLevel->GetFilename() ? pLevel->GetFilename() : "a level";
        // An empty field is a level without a background picture.
        const char* szBackground = pLevel->GetBackground();
        if (szBackground && *szBackground && PathContentFile(szBackground).empty())
            return Fault(pLevel->GetBackground(), "is outside the data folder");
        unsigned char* pGrid = pLevel->GetFilename() ? level_read(szFile) : nullptr;
        if (!pGrid)
            return Fault(szFile, "cannot be read as a level");
        int nThings = CountThings(pMission, pGrid);
        std::vector<SLevelFault> faults = LevelCheck(pGrid, CMissionSprites(pMission));
        delete[] pGrid;
        if (HasFault(faults, LEVEL_FAULT_NO_START))
            return Fault(szFile, "has no hero start");
        if (HasFault(faults, LEVEL_FAULT_NO_EXIT))
            return Fault(szFile, "has no exit");
        if (nThings > GAME_MAX_LEVEL_THINGS)
        {
            char szWhat[64];
            snprintf(szWhat, sizeof(szWhat), "holds %d things, more than %d", nThings,
                     GAME_MAX_LEVEL_THINGS);
            return Fault(szFile, szWhat);
        }
    }
    return true;
}

bool GameCheckMission(CMission* pMission, char* szFault, int nFaultSize)
{
    // A player's mission names its files in its own folder first, as it will when played.
    std::string before = PathMissionDir();
    PathSetMissionDir(pMission ? pMission->GetFolder() : nullptr);
    bool bOk = CheckMission(pMission, szFault, nFaultSize);
    PathSetMissionDir(before.c_str());
    return bOk;
}

bool GameChooseCheckedMission()
{
    CMission* pFirst = g_pCurMission;
    bool bShown = false;
    std::vector<CMission*> apOrder;
    for (CMission* pMission : g_apMissions)
        if (pMission != pFirst)
            apOrder.push_back(pMission);
    if (pFirst)
        apOrder.insert(apOrder.begin(), pFirst);
    for (CMission* pMission : apOrder)
    {
        char szFault[512];
        if (GameCheckMission(pMission, szFault, sizeof(szFault)))
        {
            g_pCurMission = pMission;
            return true;
        }
        if (!bShown)
            WindowNotice(szFault);
        else
            printf("%s\n", szFault);
        bShown = true;
    }
    return false;
}
