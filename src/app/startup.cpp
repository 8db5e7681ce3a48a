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
#include "mission.h"
#include "paths.h"
#include "settings.h"
#include "title.h"
#include "usermission.h"
#include "vxsound.h"
#include "vxtime.h"
#include "window.h"

static bool s_bSaveScores = true;
static const float SETTINGS_FAULT_SECONDS = 8.0f;

void MurgSaveScoresAtExit(bool bSave)
{
    s_bSaveScores = bSave;
}

static void RememberFullScreen(bool bFullScreen)
{
    if (bFullScreen == g_Settings.m_bFullScreen)
        return;
    g_Settings.m_bFullScreen = bFullScreen;
    SettingsStoreYesNo("fullscreen", bFullScreen);
}

static void RememberScale(int nScale)
{
    if (nScale == g_Settings.m_nScale)
        return;
    g_Settings.m_nScale = nScale;
    SettingsStore("scale", std::to_string(nScale));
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
    // M of an earlier run, once the sound is up.
    if (!g_Settings.m_bSound)
        vxSoundDisable();
    vxSoundSetToggleHandler(SettingsRememberSound);
    WindowSetFullScreenHandler(RememberFullScreen);
    WindowSetScaleHandler(RememberScale);
    WindowInit();
    // Standard output is lost from a desktop launcher: the first bad line shows on the screen.
    std::string fault = SettingsTakeFault();
    if (!fault.empty())
        GraphNotice(fault.c_str(), SETTINGS_FAULT_SECONDS);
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
