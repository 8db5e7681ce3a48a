// SPDX-License-Identifier: GPL-3.0-or-later
// The Frost Spire's secrets are proven: every crate a level sets up is shot open by the time its
// shipped demo leaves it, so the mission-complete screen can count all of them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "block.h"
#include "demo.h"
#include "demofile.h"
#include "game.h"
#include "testdirs.h"
#include "thing.h"

namespace
{

int s_nLevel = 0;
int s_nCratesAtStart = -1;
int s_nCratesLeft = -1;

int CountCrates()
{
    int n = 0;
    for (CThing* pThing : g_apThings)
        if (pThing->m_nType == BLOCK_BOX)
            n++;
    return n;
}

// Frames played in the demo's level keep the crates still standing; the exit's frame sets up the
// next level, so the last count taken is the one the level was left with.
void AfterFrame(int)
{
    if (ilevel != s_nLevel)
        return;
    if (s_nCratesAtStart < 0)
        s_nCratesAtStart = CountCrates();
    s_nCratesLeft = CountCrates();
}

TEST(LevelSecrets, FrostSpireDemosOpenEveryCrate)
{
    char szError[512];
    ASSERT_TRUE(DemoHeadlessOpen(szError, sizeof(szError))) << szError;
    int nDemos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/assets/demos"))
    {
        if (entry.path().extension() != ".dem")
            continue;
        const std::string file = entry.path().string();
        SDemo demo;
        ASSERT_TRUE(DemoLoad(file.c_str(), &demo, szError, sizeof(szError))) << szError;
        if (strcmp(demo.m_szMission, "missions/spire.txt") != 0)
            continue;
        nDemos++;
        s_nLevel = demo.m_nLevel;
        s_nCratesAtStart = -1;
        s_nCratesLeft = -1;
        SDemoResult result;
        DemoRunHeadless(demo, &result, AfterFrame);
        EXPECT_TRUE(result.m_bExitReached) << file;
        EXPECT_GT(s_nCratesAtStart, 0) << file << ": the level hides no crate";
        EXPECT_EQ(s_nCratesLeft, 0) << file << ": crates left shut at the exit";
    }
    EXPECT_EQ(nDemos, 10);
    DemoHeadlessDone();
}

} // namespace
