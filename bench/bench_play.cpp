// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_play.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo.h"
#include "game.h"
#include "gamestatus.h"
#include "gameview.h"
#include "graph.h"
#include "vxgraph.h"

namespace
{

// Loads the demos once into a sorted list and walks them with a cursor, s_nDemo and s_nFrame, that
// stepping and rewinding share. BenchPlayStep begins a demo when none is under way, plays one
// frame and goes on to the next demo when the current one is over. Drawing and flipping show what
// the last step left, so callers step, draw, then flip. BenchPlayOpen must come before all of
// these.
struct SPlayed
{
    std::string m_sFile;
    int m_nMission = 0;
    SDemo* m_pDemo = nullptr; // owned
};

std::vector<SPlayed> s_aDemos;
size_t s_nDemo = 0;
size_t s_nFrame = 0;
bool s_bBegun = false;
SFrameClock s_Clock;

void Begin()
{
    char szError[256];
    if (!DemoBegin(*s_aDemos[s_nDemo].m_pDemo, szError, sizeof(szError)))
    {
        fprintf(stderr, "bench: %s: %s\n", s_aDemos[s_nDemo].m_sFile.c_str(), szError);
        exit(1);
    }
    GameClockStart(&s_Clock);
    s_nFrame = 0;
    s_bBegun = true;
}

} // namespace

void BenchPlayOpen()
{
    DIR* pDir = opendir(ZAPNOR_DEMO_DIR);
    if (!pDir)
    {
        fprintf(stderr, "bench: no demos in %s\n", ZAPNOR_DEMO_DIR);
        exit(1);
    }
    while (dirent* pEntry = readdir(pDir))
    {
        std::string sName = pEntry->d_name;
        // At least one character must stand before the ending: "a.dem" has five and passes, ".dem"
        // has four and is skipped.
        if (sName.size() < 5 || sName.compare(sName.size() - 4, 4, ".dem") != 0)
            continue;
        SPlayed played;
        played.m_sFile = std::string(ZAPNOR_DEMO_DIR) + "/" + sName;
        played.m_pDemo = new SDemo;
        char szError[256];
        if (!DemoLoad(played.m_sFile.c_str(), played.m_pDemo, szError, sizeof(szError)))
        {
            fprintf(stderr, "bench: %s\n", szError);
            exit(1);
        }
        played.m_nMission = DemoMissionIndex(played.m_pDemo->m_szMission);
        s_aDemos.push_back(played);
    }
    closedir(pDir);
    if (s_aDemos.empty())
    {
        fprintf(stderr, "bench: no demos in %s\n", ZAPNOR_DEMO_DIR);
        exit(1);
    }
    // readdir promises no order; sorting by mission, then level, keeps the play order from
    // depending on the directory.
    std::sort(s_aDemos.begin(), s_aDemos.end(),
              [](const SPlayed& a, const SPlayed& b)
              {
                  if (a.m_nMission != b.m_nMission)
                      return a.m_nMission < b.m_nMission;
                  return a.m_pDemo->m_nLevel < b.m_pDemo->m_nLevel;
              });
}

int BenchPlayFrames()
{
    size_t n = 0;
    for (const SPlayed& played : s_aDemos)
        n += played.m_pDemo->m_aFrames.size();
    return (int)n;
}

void BenchPlayRewind()
{
    // Only a begun demo is ended. s_nFrame needs no reset here, as Begin zeroes it at the next
    // step.
    if (s_bBegun)
        DemoEnd();
    s_bBegun = false;
    s_nDemo = 0;
}

__attribute__((noinline)) void BenchPlayStep()
{
    if (!s_bBegun)
        Begin();
    const SDemo& demo = *s_aDemos[s_nDemo].m_pDemo;
    // A game that stopped running also ends its demo, leaving the remaining frames unplayed. After
    // the last of three demos, (2 + 1) % 3 gives 0 again.
    if (s_nFrame >= demo.m_aFrames.size() || !g_bGameRunning)
    {
        DemoEnd();
        s_nDemo = (s_nDemo + 1) % s_aDemos.size();
        Begin();
    }
    g_bDrawFrames = false;
    // Looked up afresh, because demo still refers to the previous one after a change above.
    DemoStep(&s_Clock, s_aDemos[s_nDemo].m_pDemo->m_aFrames[s_nFrame++]);
}

__attribute__((noinline)) void BenchPlayDrawView()
{
    GameDrawStatus();
    // A frame whose steps ended early shows no view of its own.
    if (g_GameShown.m_bViewDue)
        GameDrawView();
}

vxVisual* BenchPlayScreen(int nScale)
{
    vxVisual* pScreen =
        vxgOpenVisual("memory", 320 * nScale, 200 * nScale, pVisBack->m_nDepth, false);
    if (!pScreen)
    {
        fprintf(stderr, "bench: cannot make a %d x %d screen\n", 320 * nScale, 200 * nScale);
        exit(1);
    }
    vxgSetFrameScale(pScreen, nScale);
    return pScreen;
}

__attribute__((noinline)) void BenchPlayFlip(vxVisual* pScreen)
{
    vxgFlip(pScreen, pVisBack);
}
