// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine.h"

#include <cstdio>
#include <string>

#include "game.h"
#include "graph.h"
#include "level.h"
#include "mission.h"
#include "missioncheck.h"
#include "paths.h"
#include "vximage.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxtime.h"
#include "window.h"

// Starts and stops the engine's parts in a fixed order, with 0 for success and -1 at the first
// step that fails, the later steps then being left out. The shipped mission list is read before
// the player's missions are added, and the choice of mission follows both. GameInitialSetup comes
// last, and EngineStop begins with the level's things before it closes the keyboard, sound, screen
// and clock.
int EngineStart(void (*pfnLoadUserMissions)())
{
    vxSoundInit();

    std::string missionList = PathData("missions.txt");
    int nMissions = LoadMissions(missionList.c_str());
    if (nMissions != 0)
    {
        // Without this message the player sees only a window that closes again.
        char szMessage[256];
        if (nMissions == -3)
            snprintf(szMessage, sizeof(szMessage),
                     "Cannot open %s: start the game from the folder that holds data/, or name "
                     "the data folder in ZAPNOR_DATA_DIR.",
                     missionList.c_str());
        else
            snprintf(szMessage, sizeof(szMessage), "No mission could be read from %s.",
                     missionList.c_str());
        WindowNotice(szMessage);
        return -1;
    }
    if (pfnLoadUserMissions)
        pfnLoadUserMissions();
    level_init();
    if (!GameChooseCheckedMission())
        return -1;

    if (!vxiInit(pVisMain, 14))
        return -1;

    GameInitialSetup();
    return 0;
}

void EngineStop()
{
    GameFinalCleanup();
    vxiDone();
    vxSoundDone();
    GraphDone();
    vxTimeDone();
    FreeMissions();
    delete pSkinGame;
    // GameInitialSetup loads the skin only while this is null, so a later start loads it afresh.
    pSkinGame = nullptr;
}
