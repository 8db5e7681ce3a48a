// SPDX-License-Identifier: GPL-3.0-or-later
#include "main.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine.h"
#include "gamemenu.h"
#include "gameview.h"
#include "graph.h"
#include "hiscores.h"
#include "title.h"
#include "usermission.h"
#include "vxsound.h"
#include "vxtime.h"
#include "window.h"

static bool s_bSaveScores = true;

void MurgSaveScoresAtExit(bool bSave)
{
    s_bSaveScores = bSave;
}

int MurgStartup(bool bFullScreen)
{
    srand((unsigned int)time(nullptr));
    vxTimeInit();
    if (!GraphInit(bFullScreen, 320, 200))
        return -1;
    if (MurgStartEngine() != 0)
    {
        // On sdl12-compat an audio device still open when the program exits crashes it now and
        // then: the layer's mixing thread calls into it while exit() finalizes the libraries.
        vxSoundDone();
        return -1;
    }
    WindowInit();
    return 0;
}

static void LoadPlayerMissions()
{
    LoadUserMissions();
}

int MurgStartEngine()
{
    GameViewInstall();
    if (EngineStart(LoadPlayerMissions) != 0)
        return -1;
    HighScoresOpen();
    TitleInit();
    GameMenuInit();
    return 0;
}

void MurgStopEngine(bool bSaveHighScores)
{
    if (bSaveHighScores)
        HighScoresStore();
    EngineStop();
    TitleDone();
}

void MurgCleanup()
{
    WindowDone();
    MurgStopEngine(s_bSaveScores);
}
