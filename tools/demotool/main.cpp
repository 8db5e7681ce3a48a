// SPDX-License-Identifier: GPL-3.0-or-later
// demotool: the headless demo runner on the command line. It finds the game data as the game
// does: $ZAPNOR_DATA_DIR, then data/ of the current folder, then the install location.
//
//   demotool run [--exit] [--draw] FILE...
//                                   replays each demo; fails on a refused file, a desync, and with
//                                   --exit when a demo does not reach its level's exit cleanly
//                                   (without the L and K cheats)
//   demotool trace FILE             replays a demo, check line optional, printing every frame
//   demotool check FILE             replays a demo and writes its check line at its end, keeping
//                                   the rest of the file (comments included) as it is
//   demotool shots FILE DIR FRAME...
//                                   replays a demo drawn and writes the picture after each FRAME
//                                   (counted from 1) to DIR/frame-FRAME.bmp
//   demotool route FILE GOAL...     appends a short input from the script's end to a goal
//                                   (see route.h)
// Every command plays without drawing, which gives the same game; run --draw draws every frame as
// the game does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "demo.h"
#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "paths.h"
#include "route.h"

static int Usage()
{
    printf("usage: demotool run [--exit] [--draw] FILE...\n"
           "       demotool trace FILE\n"
           "       demotool check FILE\n"
           "       demotool shots FILE DIR FRAME...\n"
           "       demotool route FILE (--to X[.5],Y | --exit) [--hurt] [--things] [--inputs "
           "-,L,R,C]\n"
           "                      [--depth N] [--weight W]\n");
    return 2;
}

static void TraceFrame(int nFrame)
{
    printf("%5d level=%d x=%d xs=%d y=%d mode=%d health=%d score=%d things=%d inventory=%d\n",
           nFrame + 1, ilevel, x, x_small, y, hero_mode, health, score, (int)g_apThings.size(),
           InvGetSize());
}

static int Run(int argc, char** argv)
{
    bool bExit = false;
    int nFailed = 0;
    int nFiles = 0;
    for (int i = 2; i < argc; i++)
    {
        if (strcmp(argv[i], "--exit") == 0)
        {
            bExit = true;
            continue;
        }
        if (strcmp(argv[i], "--draw") == 0)
        {
            g_bDrawFrames = true;
            continue;
        }
        nFiles++;
        SDemoResult result;
        bool bOk = DemoRunHeadless(argv[i], &result);
        if (bOk && bExit && result.m_bDebugKeys)
        {
            bOk = false;
            snprintf(result.m_szMessage, sizeof(result.m_szMessage),
                     "the demo uses the L or K cheat keys");
        }
        else if (bOk && bExit && !result.m_bExitReached)
        {
            bOk = false;
            snprintf(result.m_szMessage, sizeof(result.m_szMessage),
                     "the exit is not reached (level %d at the end)", result.m_Actual.m_nLevel);
        }
        printf("%s: %s: %s\n", argv[i], bOk ? "ok" : "FAILED", result.m_szMessage);
        if (!bOk)
            nFailed++;
    }
    DemoHeadlessDone();
    if (nFiles == 0)
        return Usage();
    return nFailed == 0 ? 0 : 1;
}

static int Trace(const char* szFile)
{
    SDemoResult result;
    bool bOk = DemoRunHeadless(szFile, &result, false, TraceFrame);
    printf("%s: %s\n", szFile, result.m_szMessage);
    DemoHeadlessDone();
    return bOk ? 0 : 1;
}

static std::string s_shotDir;
static std::vector<int> s_aShotFrames;
static int s_nShotsFailed = 0;

static void ShotFrame(int nFrame)
{
    for (int nWanted : s_aShotFrames)
    {
        if (nWanted != nFrame + 1)
            continue;
        std::string file = s_shotDir + "/frame-" + std::to_string(nWanted) + ".bmp";
        if (!GraphSaveFrame(file.c_str()))
        {
            printf("cannot write %s\n", file.c_str());
            s_nShotsFailed++;
        }
    }
}

static int Shots(int argc, char** argv)
{
    if (argc < 5)
        return Usage();
    s_shotDir = argv[3];
    for (int i = 4; i < argc; i++)
        s_aShotFrames.push_back(atoi(argv[i]));
    g_bDrawFrames = true;
    SDemoResult result;
    bool bOk = DemoRunHeadless(argv[2], &result, false, ShotFrame);
    printf("%s: %s\n", argv[2], result.m_szMessage);
    DemoHeadlessDone();
    return bOk && s_nShotsFailed == 0 ? 0 : 1;
}

static int Check(const char* szFile)
{
    SDemo demo;
    char szError[512];
    if (!DemoLoad(szFile, &demo, szError, sizeof(szError), false))
    {
        printf("%s\n", szError);
        return 1;
    }
    demo.m_bHasCheck = false;
    SDemoResult result;
    DemoRunHeadless(demo, &result);
    DemoHeadlessDone();
    if (!result.m_bOk)
    {
        printf("%s: %s\n", szFile, result.m_szMessage);
        return 1;
    }

    std::vector<std::string> lines;
    FILE* pFile = fopen(szFile, "r");
    if (!pFile)
        return 1;
    char szLine[1024];
    while (fgets(szLine, sizeof(szLine), pFile))
        if (strncmp(szLine, "check ", 6) != 0)
            lines.push_back(szLine);
    fclose(pFile);

    const SDemoCheck& c = result.m_Actual;
    snprintf(szLine, sizeof(szLine),
             "check level=%d score=%d health=%d x=%d xs=%d y=%d things=%d\n", c.m_nLevel,
             c.m_nScore, c.m_nHealth, c.m_nX, c.m_nXSmall, c.m_nY, c.m_nThings);
    lines.push_back(szLine);
    pFile = fopen(szFile, "w");
    if (!pFile)
        return 1;
    for (const std::string& line : lines)
        fputs(line.c_str(), pFile);
    fclose(pFile);
    printf("%s: %d frames, %s", szFile, result.m_nFrames, szLine);
    printf("%s: %s\n", szFile,
           result.m_bExitReached ? "the exit is reached" : "the exit is NOT reached");
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    if (!PathsInit(argv[0]))
        return 1;
    g_bDrawFrames = false;
    if (strcmp(argv[1], "run") == 0)
        return Run(argc, argv);
    if (strcmp(argv[1], "trace") == 0 && argc == 3)
        return Trace(argv[2]);
    if (strcmp(argv[1], "check") == 0 && argc == 3)
        return Check(argv[2]);
    if (strcmp(argv[1], "shots") == 0)
        return Shots(argc, argv);
    if (strcmp(argv[1], "route") == 0)
    {
        int nStatus = Route(argc, argv);
        return nStatus == 2 ? Usage() : nStatus;
    }
    return Usage();
}
