#include "main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "credits.h"
#include "demo.h"
#include "editor.h"
#include "game.h"
#include "graph.h"
#include "hiscores.h"
#include "instructions.h"
#include "level.h"
#include "mission.h"
#include "missionarchive.h"
#include "missioncheck.h"
#include "nameentry.h"
#include "paths.h"
#include "progress.h"
#include "savegame.h"
#include "settings.h"
#include "usermission.h"
#include "vximage.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxstring.h"
#include "vxtime.h"
#include "window.h"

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

enum
{
    MAIN_START = 1,
    MAIN_SELECT_MISSION = 2,
    MAIN_RESTORE = 3,
    MAIN_INSTRUCTIONS = 6,
    MAIN_HIGH_SCORES = 8,
    MAIN_CREDITS = 9,
    MAIN_QUIT = 10,
};

namespace
{

int OptionFullScreen(SCommandLine* pLine, const char*)
{
    pLine->bFullScreen = true;
    return 0;
}

// A bad or missing factor is only a complaint: the picture is then fitted to the screen.
int OptionScale(SCommandLine*, const char* szNext)
{
    bool bTakesNext = szNext && szNext[0] != '-';
    GraphScaleOption(bTakesNext ? szNext : nullptr);
    return bTakesNext ? 1 : 0;
}

// The demo options take the next argument whatever it looks like: "-fun.dem" is a file name.
int OptionRecord(SCommandLine* pLine, const char* szNext)
{
    pLine->demo.szRecord = szNext;
    return szNext ? 1 : -1;
}

int OptionPlayDemo(SCommandLine* pLine, const char* szNext)
{
    pLine->demo.szPlay = szNext;
    return szNext ? 1 : -1;
}

int OptionTimeDemo(SCommandLine* pLine, const char* szNext)
{
    pLine->demo.szTime = szNext;
    return szNext ? 1 : -1;
}

int OptionEdit(SCommandLine* pLine, const char* szNext)
{
    pLine->szEdit = szNext;
    return szNext ? 1 : -1;
}

int OptionExport(SCommandLine* pLine, const char* szNext)
{
    pLine->szExport = szNext;
    return szNext ? 1 : -1;
}

int OptionImport(SCommandLine* pLine, const char* szNext)
{
    pLine->szImport = szNext;
    return szNext ? 1 : -1;
}

int OptionNoSound(SCommandLine* pLine, const char*)
{
    pLine->bNoSound = true;
    return 0;
}

int OptionNoMusic(SCommandLine* pLine, const char*)
{
    pLine->bNoMusic = true;
    return 0;
}

// A bad volume is only a complaint: the volume stays as it was.
int TakeVolume(const char* szOption, const char* szNext, int* pnVolume)
{
    if (!szNext)
        return -1;
    char* pEnd = nullptr;
    long n = strtol(szNext, &pEnd, 10);
    if (pEnd == szNext || *pEnd || n < 0 || n > 128)
        printf("%s wants a volume from 0 to 128; it stays as it was.\n", szOption);
    else
        *pnVolume = (int)n;
    return 1;
}

int OptionEffectVolume(SCommandLine* pLine, const char* szNext)
{
    return TakeVolume("-sfxvol", szNext, &pLine->nEffectVolume);
}

int OptionMusicVolume(SCommandLine* pLine, const char* szNext)
{
    return TakeVolume("-musicvol", szNext, &pLine->nMusicVolume);
}

int OptionHelp(SCommandLine* pLine, const char*)
{
    pLine->bHelp = true;
    return 0;
}

int OptionVersion(SCommandLine* pLine, const char*)
{
    pLine->bVersion = true;
    return 0;
}

struct SOption
{
    const char* szName;
    const char* szAlias; // a second name, or null
    bool bPrefix;        // any argument starting with the name matches
    const char* szValue; // the value's name in the usage, null for none
    const char* szHelp;
    // Applies the option, given the argument after it (null at the end): returns how many of
    // the following arguments it took, or -1 when its value is missing.
    int (*pfnApply)(SCommandLine* pLine, const char* szNext);
};

const SOption c_aOptions[] = {
    {"-f", nullptr, true, nullptr, "Fullscreen mode", OptionFullScreen},
    {"-s", nullptr, false, "N", "Scale by N, 1 to 8 (default: fit the desktop)", OptionScale},
    {"-record", nullptr, false, "FILE", "Record the first game played into the demo FILE",
     OptionRecord},
    {"-playdemo", nullptr, false, "FILE", "Play the demo FILE", OptionPlayDemo},
    {"-timedemo", nullptr, false, "FILE", "Play the demo FILE as fast as possible and time it",
     OptionTimeDemo},
    {"-edit", nullptr, false, "MISSION",
     "Open the level editor on your mission MISSION (made when it is new)", OptionEdit},
    {"-export", nullptr, false, "MISSION",
     "Write your mission MISSION into the archive MISSION.tar.gz here, and exit", OptionExport},
    {"-import", nullptr, false, "FILE", "Unpack the mission archive FILE among yours, and exit",
     OptionImport},
    {"-nosound", nullptr, false, nullptr, "No sound at all", OptionNoSound},
    {"-nomusic", nullptr, false, nullptr, "Sound effects but no music", OptionNoMusic},
    {"-sfxvol", nullptr, false, "N", "Volume of the sound effects, 0 to 128 (default 128)",
     OptionEffectVolume},
    {"-musicvol", nullptr, false, "N", "Volume of the music, 0 to 128 (default 128)",
     OptionMusicVolume},
    {"--help", "-h", false, nullptr, "Print this text and exit", OptionHelp},
    {"--version", nullptr, false, nullptr, "Print the version and exit", OptionVersion},
};

// An exact name wins over a prefix, so a new option starting with "-f" is still found.
const SOption* FindOption(const char* szArg)
{
    for (const SOption& option : c_aOptions)
        if (!option.bPrefix && (strcmp(szArg, option.szName) == 0 ||
                                (option.szAlias && strcmp(szArg, option.szAlias) == 0)))
            return &option;
    for (const SOption& option : c_aOptions)
        if (option.bPrefix && strncmp(szArg, option.szName, strlen(option.szName)) == 0)
            return &option;
    return nullptr;
}

} // namespace

void MurgPrintUsage()
{
    const char* const szLine = "---------------------------------------------------------\n";
    printf("%s Command-line options:\n", szLine);
    for (const SOption& option : c_aOptions)
    {
        char szLeft[64];
        snprintf(szLeft, sizeof szLeft, "%s%s%s%s%s", option.szAlias ? option.szAlias : "",
                 option.szAlias ? ", " : "", option.szName, option.szValue ? " " : "",
                 option.szValue ? option.szValue : "");
        // The help starts in column 9; a longer option puts it on a line of its own.
        if (strlen(szLeft) <= 4)
            printf("   %-4s  %s\n", szLeft, option.szHelp);
        else
            printf("   %s\n         %s\n", szLeft, option.szHelp);
    }
    printf("%s", szLine);
}

int MurgParseCommandLine(int argc, char** argv, SCommandLine* pLine)
{
    *pLine = SCommandLine();
    if (argc < 2)
    {
        MurgPrintUsage();
        return COMMAND_LINE_START;
    }
    for (int i = 1; i < argc; i++)
    {
        const SOption* pOption = FindOption(argv[i]);
        int nTaken = pOption ? pOption->pfnApply(pLine, i + 1 < argc ? argv[i + 1] : nullptr) : -1;
        if (nTaken < 0)
        {
            if (pOption)
                printf("zapnor: %s needs a %s.\n", argv[i], pOption->szValue);
            else
                printf("zapnor: unknown option \"%s\".\n", argv[i]);
            MurgPrintUsage();
            return 2;
        }
        i += nTaken;
    }
    if (pLine->bHelp)
    {
        MurgPrintUsage();
        return 0;
    }
    if (pLine->bVersion)
    {
        printf("Murg Zapnor %s\n", ZAPNOR_VERSION);
        return 0;
    }
    return COMMAND_LINE_START;
}

static bool s_bSaveScores = true;

bool MurgReadSettings(const SCommandLine& line)
{
    // What the command line asked for wins over the settings file.
    SettingsLoad();
    if (g_nGraphScale == 0)
        g_nGraphScale = g_Settings.m_nScale;
    // The file's volumes run from 0 to 100, the sound layer's to 128.
    vxSoundSetVolume(
        line.nEffectVolume >= 0 ? line.nEffectVolume : g_Settings.m_nSoundVolume * 128 / 100,
        line.nMusicVolume >= 0 ? line.nMusicVolume : g_Settings.m_nMusicVolume * 128 / 100);
    return line.bFullScreen || g_Settings.m_bFullScreen;
}

int MurgMain(int argc, char** argv)
{
    SCommandLine line;
    int nParsed = MurgParseCommandLine(argc, argv, &line);
    if (nParsed != COMMAND_LINE_START)
        return nParsed;
    if (line.szExport || line.szImport)
        return MissionArchiveCommand(line.szExport, line.szImport);
    if (!PathsInit(argc > 0 ? argv[0] : nullptr))
    {
        printf("Start the game from the folder that holds data/, or name the data folder in "
               "ZAPNOR_DATA_DIR.\n");
        return -1;
    }
    // Played as fast as it goes, a demo would only make noise.
    bool bSound = !line.bNoSound && !line.demo.szTime;
    vxSoundSetOptions(bSound, bSound && !line.bNoMusic);
    if (MurgStartup(MurgReadSettings(line)) != 0)
        return -1;
    const SDemoOptions& demo = line.demo;
    int nStatus = 0;
    // Watching a demo plays no game of one's own, nor does trying levels in the editor: the
    // table stays as it is on disk.
    s_bSaveScores = !demo.szPlay && !demo.szTime && !line.szEdit;
    if (line.szEdit)
    {
        nStatus = EditorRun(line.szEdit);
    }
    else if (demo.szPlay || demo.szTime)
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

int MurgStartEngine()
{
    vxSoundInit();

    pImgMain = new vxImage();
    pImgMain->LoadTGA(PathData("main.tga").c_str());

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

    MenuInit(&mainMenu, mainMenuItems, mainMenuCursor, -1, -1, vxColor(10, 40, 150, 255),
             vxSoundLoad(PathData("sounds/cardflip.wav").c_str()));

    HighScoresOpen();
    GameInitialSetup();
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
    delete pImgMain;
    pImgMain = nullptr;
    delete pSkinGame;
    pSkinGame = nullptr;
}

void PlayGame(int nLevel, const SCarried* pCarried, const SMissionStats* pStats)
{
    ProgressWatchGame(true, pStats);
    score = game_startup(nLevel, pCarried);
    bool bComplete = ProgressMissionComplete();
    ProgressWatchGame(false);
    // A program asked to end enters the score under the proposed name and shows nothing more.
    bool bQuitting = vxiQuitRequested();
    if (bComplete && !bQuitting)
    {
        int nMission = 0;
        while (nMission < (int)g_apMissions.size() && g_apMissions[nMission] != g_pCurMission)
            nMission++;
        bool bLast = nMission + 1 >= (int)g_apMissions.size();
        ProgressShowEnding(bLast);
        // The next game goes on with the next mission.
        if (!bLast)
            g_pCurMission = g_apMissions[nMission + 1];
    }
    if (IsNewHighScore(score))
    {
        std::string name =
            bQuitting ? ProgressProposedName() : NameEntryRun(ProgressProposedName());
        ProgressSetLastName(name.c_str());
        int nPlace = AddHighScore(name.c_str(), score);
        HighScoresStore();
        if (!bQuitting)
            ShowHighScores(nPlace);
    }
}

void StartNewGame()
{
    int nLevel = ChooseStartLevel();
    if (nLevel >= 0)
        PlayGame(nLevel, nullptr, nullptr);
}

void RestoreGame()
{
    SSaveGame save;
    int nMission = 0;
    int nLevel = 0;
    if (!SaveAskRestore(WindowNotice, &save, &nMission, &nLevel))
        return;
    g_pCurMission = g_apMissions[nMission];
    PlayGame(nLevel, &save.m_carried, &save.m_stats);
}

void MurgCleanup()
{
    WindowDone();
    MurgStopEngine(s_bSaveScores);
}

void DoMainMenu()
{
    bool bRunning = true;
    while (bRunning)
    {
        vxSoundMusic(PathData("music/title.ogg").c_str());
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
        case MAIN_RESTORE:
            RestoreGame();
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
        default:
            break;
        }

        if (g_iKeys[VXKEY_ESCAPE] == 1 || vxiQuitRequested())
            bRunning = false;
    }
}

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
    const int MISSION_ROW_SIZE = 128;
    int n = (int)g_apMissions.size();

    SMenuItem* pRows = new SMenuItem[n + 3];
    pRows[0].m_bSelectable = 0;
    pRows[0].m_szText = vxStrDeepCopy("{~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~}");
    for (int i = 1; i <= n; i++)
    {
        const char* szName = g_apMissions[i - 1]->GetName();
        char* szRow = new char[MISSION_ROW_SIZE];
        // A mission file without a title line leaves its name unset.
        snprintf(szRow, MISSION_ROW_SIZE, "|  %-31.31s%c|", szName ? szName : "",
                 g_apMissions[i - 1] == g_pCurMission ? '*' : ' ');
        pRows[i].m_bSelectable = 1;
        pRows[i].m_szText = szRow;
    }
    pRows[n + 1].m_bSelectable = 0;
    pRows[n + 1].m_szText = vxStrDeepCopy("[~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~]");
    pRows[n + 2].m_bSelectable = 0;
    pRows[n + 2].m_szText = nullptr;

    const char szCursor[] = "\x80\x81\x82\x83";
    CMenu menu;
    MenuInit(&menu, pRows, szCursor, -1, -1, vxColor(129, 0, 129, 255));
    menu.m_pfnShowRow = ShowMissionDescription;
    // Where do_menu will centre the list, and the description below it.
    s_nDescriptionY = (12 - (n + 2) / 2) * 8 + 8 * (n + 2) + 8;

    int r = do_menu(&menu);
    for (int i = 0; i < n + 2; i++)
        delete[] pRows[i].m_szText;
    delete[] pRows;
    if (r < 1 || r > n)
        return;
    // A mission that cannot be played is refused here, once, rather than played broken.
    char szFault[512];
    if (g_apMissions[r - 1]->m_bUnreadable)
        snprintf(szFault, sizeof(szFault),
                 "This mission cannot be played; the game's output says what is wrong with it.");
    if (g_apMissions[r - 1]->m_bUnreadable ||
        !GameCheckMission(g_apMissions[r - 1], szFault, sizeof(szFault)))
    {
        WindowNotice(szFault);
        return;
    }
    g_pCurMission = g_apMissions[r - 1];
    // Where the player has been further than the first level, the game starts from a choice.
    if (ProgressReached(g_pCurMission) > 0)
    {
        int nLevel = ChooseStartLevel();
        if (nLevel >= 0)
            PlayGame(nLevel, nullptr, nullptr);
    }
}

std::vector<std::string> StartLevelRows(const CMission* pMission, int nReached,
                                        std::vector<int>* pLevels)
{
    pLevels->assign(1, 0);
    for (int i = std::max(1, nReached - (START_LEVEL_ROWS - 2)); i <= nReached; i++)
        pLevels->push_back(i);
    std::vector<std::string> aRows;
    for (int nLevel : *pLevels)
    {
        const CLevel* pLevel = pMission ? pMission->GetLevel(nLevel) : nullptr;
        const char* szTitle = pLevel && pLevel->GetThirdText() ? pLevel->GetThirdText() : "";
        char szRow[64];
        snprintf(szRow, sizeof szRow, "|  %2d %-28.28s |", nLevel + 1, szTitle);
        aRows.push_back(szRow);
    }
    return aRows;
}

int ChooseStartLevel()
{
    int nReached = ProgressReached(g_pCurMission);
    if (nReached <= 0)
        return 0;
    std::vector<int> aLevels;
    std::vector<std::string> aText = StartLevelRows(g_pCurMission, nReached, &aLevels);
    int nRows = (int)aText.size();
    aText.insert(aText.begin(), "{" + std::string(34, '~') + "}");
    aText.push_back("[" + std::string(34, '~') + "]");
    std::vector<SMenuItem> aItems;
    for (int i = 0; i < nRows + 2; i++)
        aItems.push_back({(unsigned char)(i > 0 && i <= nRows), aText[(size_t)i].c_str()});
    aItems.push_back({0, nullptr});
    const char szCursor[] = "\x80\x81\x82\x83";
    CMenu menu;
    MenuInit(&menu, aItems.data(), szCursor, -1, -1, vxColor(129, 0, 129, 255));
    GraphNotice("Start from which level?", 1000.0f);
    int r = do_menu(&menu);
    GraphNotice("", 0);
    return r >= 1 && r <= nRows ? aLevels[(size_t)r - 1] : -1;
}
