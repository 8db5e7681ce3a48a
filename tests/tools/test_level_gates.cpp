// SPDX-License-Identifier: GPL-3.0-or-later
// Every shipped level but the first, which teaches walking, asks for more: holding Right (and Up
// for the exit), with or without jump, never reaches its exit.
#include <gtest/gtest.h>

#include "demo.h"
#include "mission.h"

namespace
{

const int kFrames = 60 * 18; // a minute: long enough to walk and jump across any map

struct SBlindRun
{
    const char* szName;
    int nLatches;
};

const SBlindRun kRuns[] = {
    {"Right", GAME_LATCH_RIGHT | GAME_LATCH_UP},
    {"Right and jump", GAME_LATCH_RIGHT | GAME_LATCH_UP | GAME_LATCH_CTRL},
};

TEST(LevelGates, HoldingRightFinishesNoLevelButTheFirst)
{
    char szError[512];
    ASSERT_TRUE(DemoHeadlessOpen(szError, sizeof(szError))) << szError;
    int nLevels = 0;
    for (int m = 0; m < (int)g_apMissions.size(); m++)
    {
        char szMission[512];
        ASSERT_TRUE(DemoMissionName(m, szMission, sizeof(szMission)));
        for (int l = m == 0 ? 1 : 0; l < g_apMissions[m]->NumLevels(); l++)
        {
            nLevels++;
            for (const SBlindRun& run : kRuns)
            {
                SDemo demo;
                demo.SetMission(szMission);
                demo.m_nLevel = l;
                SFrameInput input;
                input.m_nLatches = run.nLatches;
                demo.m_aFrames.assign(kFrames, input);
                SDemoResult result;
                DemoRunHeadless(demo, &result);
                EXPECT_FALSE(result.m_bExitReached)
                    << szMission << " level " << l + 1 << ", holding " << run.szName;
            }
        }
    }
    EXPECT_GT(nLevels, 0);
    DemoHeadlessDone();
}

} // namespace
