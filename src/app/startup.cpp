#include "main.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game.h"
#include "graph.h"
#include "hiscores.h"
#include "level.h"
#include "mission.h"
#include "missioncheck.h"
#include "paths.h"
#include "settings.h"
#include "title.h"
#include "usermission.h"
#include "vxinput.h"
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
        return -1;
    // M of an earlier run, once the sound is up.
    if (!g_Settings.m_bSound)
        vxSoundDisable();
    WindowSetFullScreenHandler(RememberFullScreen);
    WindowSetScaleHandler(RememberScale);
    WindowInit();
    // Standard output is lost from a desktop launcher: the first bad line shows on the screen.
    std::string fault = SettingsTakeFault();
    if (!fault.empty())
        GraphNotice(fault.c_str(), SETTINGS_FAULT_SECONDS);
    return 0;
}

int MurgStartEngine()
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
    LoadUserMissions();
    level_init();
    if (!GameChooseCheckedMission())
        return -1;

    if (!vxiInit(pVisMain, 14))
        return -1;

    HighScoresOpen();
    GameInitialSetup();
    TitleInit();
    return 0;
}

void MurgStopEngine(bool bSaveHighScores)
{
    GameFinalCleanup();
    if (bSaveHighScores)
        HighScoresStore();
    vxiDone();
    vxSoundDone();
    GraphDone();
    vxTimeDone();
    FreeMissions();
    TitleDone();
    delete pSkinGame;
    pSkinGame = nullptr;
}

void MurgCleanup()
{
    WindowDone();
    MurgStopEngine(s_bSaveScores);
}
