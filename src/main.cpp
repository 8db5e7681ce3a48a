/*
 * Carries the program from its command line to its exit code. MurgMain reads the options, starts
 * the screen and engine, then either runs a demo or stays in the title menu until the player
 * quits, and finally takes everything down. The title menu leads to a new game, the mission list
 * and the picture screens. Choosing a mission just changes g_pCurMission. Start-up order matters:
 * the engine reports its failures on the screen and ties input to it, so the screen must be open
 * first.
 */
#include "main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "credits.h"
#include "demo.h"
#include "game.h"
#include "graph.h"
#include "hiscores.h"
#include "instructions.h"
#include "level.h"
#include "mission.h"
#include "missioncheck.h"
#include "paths.h"
#include "vximage.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxstring.h"
#include "vxtime.h"

static const char* const MISSION_LIST = "data/missions.txt";
static const char* const HIGH_SCORE_FILE = "hiscores.dat";

vxImage* pImgMain = nullptr;
CMenu mainMenu;

SMenuItem mainMenuItems[] = {
    {0, "{~~~~~~~~~~~~~~~~~}"},
    {1, "|  Start zap game |"},
    {1, "|  Select Mission |"},
    {1, "|  Restore game   |"},
    {1, "|  Ordering info  |"},
    {1, "|   (not!)        |"},
    {1, "|  Instructions   |"},
    {1, "|  Dont quit      |"},
    {1, "|  High scores    |"},
    {1, "|  Credits        |"},
    {1, "|  Quit           |"},
    {0, "[~~~~~~~~~~~~~~~~~]"},
    {0, nullptr},
};

const char mainMenuCursor[] = "\x80\x81\x82\x83";
const char mainMenuCursorSkull[] = "\xA1\xA2\xA3\xA4";

// Positions in mainMenuItems, counting the top border as 0, so "High scores" is 8. Moving or
// inserting a row there means renumbering these.
enum
{
    MAIN_START = 1,
    MAIN_SELECT_MISSION = 2,
    MAIN_INSTRUCTIONS = 6,
    MAIN_HIGH_SCORES = 8,
    MAIN_CREDITS = 9,
    MAIN_QUIT = 10,
};

// Handles just the display options; DemoParseOptions goes over the same arguments separately, and
// unknown ones are passed over here. Without arguments the usage text is printed and the game
// still starts, in a window.
bool MurgParseCommandLine(int argc, char** argv)
{
    if (argc < 2)
    {
        printf("---------------------------------------------------------\n");
        printf(" Command-line options:\n");
        printf("   -f    Fullscreen mode\n");
        printf("   -s N  Scale by N, 1 to 8 (default: fit the desktop)\n");
        printf("---------------------------------------------------------\n");
        return false;
    }

    bool bFullScreen = false;
    // An option's value is skipped only when it was accepted: "-s 3" steps over the 3, while "-s
    // -f" leaves "-f" to be read as an option in the next round.
    for (int i = 1; i < argc; i++)
    {
        // A demo file name is no option, even one starting with "-f".
        if (DemoOptionTakesFile(argv[i]))
            i++;
        else if (strncmp(argv[i], "-f", 2) == 0)
            bFullScreen = true;
        else if (strcmp(argv[i], "-s") == 0)
            i += GraphScaleOption(i + 1 < argc ? argv[i + 1] : nullptr);
    }
    return bFullScreen;
}

int MurgMain(int argc, char** argv)
{
    bool bFullScreen = MurgParseCommandLine(argc, argv);
    SDemoOptions demo;
    // Bad demo options end the run here with status 2, before a window or sound is opened.
    if (!DemoParseOptions(argc, argv, &demo))
        return 2;
    if (MurgStartup(bFullScreen) != 0)
        return -1;
    int nStatus = 0;
    // Playing or timing a demo bypasses the title menu, while recording runs underneath it and is
    // stopped once the menu ends.
    if (demo.szPlay || demo.szTime)
    {
        nStatus = DemoRunFromCommandLine(demo);
    }
    else
    {
        if (demo.szRecord)
            DemoRecordStart(demo.szRecord);
        DoMainMenu();
        DemoRecordStop();
    }
    MurgCleanup();
    return nStatus;
}

int MurgStartup(bool bFullScreen)
{
    srand((unsigned int)time(nullptr));
    vxTimeInit();
    // The short circuit keeps MurgStartEngine from running without a screen, which it needs for
    // its messages and for vxiInit.
    if (!GraphInit(bFullScreen, 320, 200) || MurgStartEngine() != 0)
        return -1;

    pImgMain = new vxImage();
    pImgMain->LoadTGA(PathData("main.tga").c_str());

    mainMenu.m_pItems = mainMenuItems;
    mainMenu.m_szCursor = mainMenuCursor;
    mainMenu.m_nX = -1;
    mainMenu.m_nY = -1;
    mainMenu.m_nSize = 0;
    mainMenu.m_clrBack = vxColor(10, 40, 150, 255);
    mainMenu.m_nSound = vxSoundLoad(PathData("sounds/cardflip.wav").c_str());

    // The result can be ignored: without a readable file LoadHighScores fills the table with the
    // built-in scores.
    LoadHighScores(HIGH_SCORE_FILE);
    return 0;
}

// Returns 0 or -1. The missions are loaded before one is chosen and checked, and input is started
// after that.
int MurgStartEngine()
{
    vxSoundInit();
    int nMissions = LoadMissions(MISSION_LIST);
    if (nMissions != 0)
    {
        // Without this message the player sees only a window that closes again.
        char szMessage[256];
        if (nMissions == -3)
            snprintf(szMessage, sizeof(szMessage),
                     "Cannot open %s: start the game from the folder that holds data/.",
                     MISSION_LIST);
        else
            snprintf(szMessage, sizeof(szMessage), "No mission could be read from %s.",
                     MISSION_LIST);
        printf("%s\n", szMessage);
        GraphShowMessage(szMessage);
        return -1;
    }
    level_init();
    if (!GameChooseCheckedMission())
        return -1;

    if (!vxiInit(pVisMain, 14))
        return -1;
    GameInitialSetup();
    return 0;
}

// vxiDone comes before GraphDone because input was set up on pVisMain, which GraphDone closes.
void MurgStopEngine()
{
    GameFinalCleanup();
    delete pSkinGame;
    pSkinGame = nullptr;
    vxiDone();
    vxSoundDone();
    GraphDone();
    vxTimeDone();
    FreeMissions();
}

void StartNewGame()
{
    score = game_startup();
    if (IsNewHighScore(score))
    {
        AddHighScore("Todo, get username", score);
        // Written as soon as the table changes, so a new score need not wait for the save in
        // MurgCleanup.
        SaveHighScores(HIGH_SCORE_FILE);
    }
}

void MurgCleanup()
{
    SaveHighScores(HIGH_SCORE_FILE);
    delete pImgMain;
    pImgMain = nullptr;
    MurgStopEngine();
}

void DoMainMenu()
{
    bool bRunning = true;
    while (bRunning)
    {
        // Whatever the last choice left in the back buffer is painted over.
        if (pImgMain)
            vxgDrawImage(pVisBack, pImgMain, 0, 0, pImgMain->m_nWidth, pImgMain->m_nHeight);
        GraphFlip();

        mainMenu.m_szCursor = (rand() & 3) == 0 ? mainMenuCursorSkull : mainMenuCursor;

        switch (do_menu(&mainMenu))
        {
        case MAIN_START:
            StartNewGame();
            break;
        case MAIN_SELECT_MISSION:
            SelectMission();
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
        case -1:
            bRunning = false;
            break;
        // Rows without a case, such as "Ordering info", fall through to another showing of the
        // menu.
        default:
            break;
        }

        if (g_iKeys[VXKEY_ESCAPE] == 1)
            bRunning = false;
    }
}

void SelectMission()
{
    const int MISSION_ROW_SIZE = 128;
    int n = (int)g_apMissions.size();

    // Two borders and a null terminator come on top of the n missions. With 2 missions there are 5
    // entries: missions at 1 and 2, the lower border at 3, the terminator at 4.
    SMenuItem* pRows = new SMenuItem[n + 3];
    pRows[0].m_bSelectable = 0;
    // Copied to the heap, like the rows below, so that the clean-up loop can delete[] the texts
    // alike.
    pRows[0].m_szText = vxStrDeepCopy("{~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~}");
    for (int i = 1; i <= n; i++)
    {
        const char* szName = g_apMissions[i - 1]->GetName();
        // The format pads or cuts the name to 31 characters, so a row is 3 + 31 + 2 = 36
        // characters long and fits the buffer.
        char* szRow = new char[MISSION_ROW_SIZE];
        // A mission file without a title line leaves its name unset.
        snprintf(szRow, MISSION_ROW_SIZE, "|  %-31.31s |", szName ? szName : "");
        pRows[i].m_bSelectable = 1;
        pRows[i].m_szText = szRow;
    }
    pRows[n + 1].m_bSelectable = 0;
    pRows[n + 1].m_szText = vxStrDeepCopy("[~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~]");
    pRows[n + 2].m_bSelectable = 0;
    pRows[n + 2].m_szText = nullptr;

    const char szCursor[] = "\x80\x81\x82\x83";
    CMenu menu;
    menu.m_pItems = pRows;
    menu.m_szCursor = szCursor;
    menu.m_nX = -1;
    menu.m_nY = -1;
    menu.m_clrBack = vxColor(129, 0, 129, 255);
    menu.m_nSound = -1;

    int r = do_menu(&menu);
    // Row r holds mission r - 1 because of the top border. Other results, such as -1, leave the
    // current mission as it was.
    if (r >= 1 && r <= n)
    {
        // A mission that cannot be played is refused here, once, rather than played broken.
        char szFault[512];
        if (GameCheckMission(g_apMissions[r - 1], szFault, sizeof(szFault)))
            g_pCurMission = g_apMissions[r - 1];
        else
        {
            printf("%s\n", szFault);
            GraphShowMessage(szFault);
        }
    }

    // Stops before the terminator, whose text is null. The rows must outlive do_menu, since the
    // menu holds just a pointer to them.
    for (int i = 0; i < n + 2; i++)
        delete[] pRows[i].m_szText;
    delete[] pRows;
}
