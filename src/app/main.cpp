// SPDX-License-Identifier: GPL-3.0-or-later
#include "main.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

#include "demo.h"
#include "editor.h"
#include "game.h"
#include "graph.h"
#include "missionarchive.h"
#include "paths.h"
#include "settings.h"
#include "title.h"
#include "vxinput.h"
#include "vxsound.h"
#include "window.h"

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
    if (pEnd == szNext || *pEnd || n < 0 || n > 100)
        printf("%s wants a volume from 0 to 100; it stays as it was.\n", szOption);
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

int OptionDebug(SCommandLine* pLine, const char*)
{
    pLine->bDebug = true;
    return 0;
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
    {"-f", "--fullscreen", true, nullptr, "Fullscreen mode", OptionFullScreen},
    {"-s", "--scale", false, "N", "Scale by N, 1 to 8 (default: fit the desktop)", OptionScale},
    {"-record", "--record", false, "FILE", "Record the first game played into the demo FILE",
     OptionRecord},
    {"-playdemo", "--playdemo", false, "FILE", "Play the demo FILE", OptionPlayDemo},
    {"-timedemo", "--timedemo", false, "FILE", "Play the demo FILE as fast as possible and time it",
     OptionTimeDemo},
    {"-edit", "--edit", false, "MISSION",
     "Open the level editor on your mission MISSION (made when it is new)", OptionEdit},
    {"-export", "--export", false, "MISSION",
     "Write your mission MISSION into the archive MISSION.tar.gz here, and exit", OptionExport},
    {"-import", "--import", false, "FILE", "Unpack the mission archive FILE among yours, and exit",
     OptionImport},
    {"-nosound", "--nosound", false, nullptr, "No sound at all", OptionNoSound},
    {"-nomusic", "--nomusic", false, nullptr, "Sound effects but no music", OptionNoMusic},
    {"-sfxvol", "--sfx-volume", false, "N", "Volume of the sound effects, 0 to 100 (default 100)",
     OptionEffectVolume},
    {"-musicvol", "--music-volume", false, "N", "Volume of the music, 0 to 100 (default 100)",
     OptionMusicVolume},
    {"-debug", "--debug", false, nullptr,
     "The developers' keys (D, H, K, L) and the frame rate while playing", OptionDebug},
    {"--help", "-h", false, nullptr, "Print this text and exit", OptionHelp},
    {"--version", nullptr, false, nullptr, "Print the version and exit", OptionVersion},
};

// An exact name wins over a prefix, so a new option starting with "-f" is still found.
const SOption* FindOption(const char* szArg)
{
    for (const SOption& option : c_aOptions)
        if ((!option.bPrefix && strcmp(szArg, option.szName) == 0) ||
            (option.szAlias && strcmp(szArg, option.szAlias) == 0))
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
        // The single-dash form first: "-h, --help", "-f, --fullscreen".
        bool bAliasFirst = option.szAlias && option.szName[1] == '-';
        const char* szFirst = bAliasFirst ? option.szAlias : option.szName;
        const char* szSecond = bAliasFirst ? option.szName : option.szAlias;
        char szLeft[64];
        snprintf(szLeft, sizeof szLeft, "%s%s%s%s%s", szFirst, szSecond ? ", " : "",
                 szSecond ? szSecond : "", option.szValue ? " " : "",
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

bool MurgReadSettings(const SCommandLine& line)
{
    // What the command line asked for wins over the settings file.
    SettingsLoad();
    if (g_nGraphScale == 0)
        g_nGraphScale = g_Settings.m_nScale;
    // The command line's volumes count for this run only; the file keeps its own.
    if (line.nEffectVolume >= 0)
        g_Settings.m_nSoundVolume = line.nEffectVolume;
    if (line.nMusicVolume >= 0)
        g_Settings.m_nMusicVolume = line.nMusicVolume;
    // The volumes run from 0 to 100, the sound layer's to 128.
    vxSoundSetVolume(g_Settings.m_nSoundVolume * 128 / 100, g_Settings.m_nMusicVolume * 128 / 100);
    g_bShotAtWindowSize = g_Settings.m_bShotAtWindowSize;
    g_bDebugKeys = line.bDebug || g_Settings.m_bDebug;
    g_bShowFrameRate = g_bDebugKeys || g_Settings.m_bFrameRate;
    return line.bFullScreen || g_Settings.m_bFullScreen;
}

int MurgMain(int argc, char** argv)
{
    // Pictures and buffers are made and let go as screens change: taken from the system and
    // given back whole, they leave no holes behind that would keep the resident size up.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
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
    // The editor honours a signal in every loop, from its first: one sent while it starts up
    // ends it through its shut-down too.
    if (line.szEdit)
        vxiKeepQuitSignals();
    if (MurgStartup(MurgReadSettings(line)) != 0)
        return -1;
    const SDemoOptions& demo = line.demo;
    int nStatus = 0;
    // Watching a demo plays no game of one's own, nor does trying levels in the editor: the
    // table stays as it is on disk.
    MurgSaveScoresAtExit(!demo.szPlay && !demo.szTime && !line.szEdit);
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
