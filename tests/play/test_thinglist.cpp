// SPDX-License-Identifier: GPL-3.0-or-later
// The thing list as the frame update changes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "block.h"
#include "game.h"
#include "harness.h"
#include "hero.h"
#include "thing.h"

namespace
{

enum
{
    WALL = 1,
    START = 2
};

class ThingList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
    }
    void TearDown() override { HarnessEndGame(); }
};

// Watches, as it ticks, whether cell (40, 28) is solid and what became of pOther.
class CSolidWatch : public CThing
{
public:
    EThingResult Tick() override
    {
        bSolidSeen = check_solid(40, 28, true);
        bOtherLeaving = pOther->IsLeaving();
        bOtherListed = std::find(g_apThings.begin(), g_apThings.end(), pOther) != g_apThings.end();
        // Read while it still lives: the frame update destroys it when the steps are done.
        nOtherOverlaps = pOther->nOverlaps;
        nOtherTicks = pOther->nTicks;
        return EThingResult::KEEP;
    }
    CProbe* pOther = nullptr;
    bool bSolidSeen = true, bOtherLeaving = false, bOtherListed = false;
    int nOtherOverlaps = -1, nOtherTicks = -1;
};

// A thing that leaves in the touch step is only marked: it stays listed until the frame update
// ends, but no later step sees it (no tick, no solid cell), and it is gone once the update returns.
TEST_F(ThingList, ThingLeavingInTheStepIsGoneForTheRestOfTheFrame)
{
    HarnessStartGame(
        HarnessAddLevel({" @ ", "###"}, {{'#', 0, WALL, 0, 0}, {'@', 0, START, 0, 0}}, 10, 20));
    bool bDestroyed = false;
    CProbe* pProbe = HarnessProbe(10, 30);
    pProbe->pbDestroyed = &bDestroyed;
    pProbe->eOverlapResult = EThingResult::DESTROY;
    pProbe->m_bSolid = true;
    pProbe->SetSolidBounds(0, 0, 15, 15);
    pProbe->MoveToCell(40, 28);
    pProbe->SetActionBounds(-2000, -2000, 2000, 2000); // wherever the hero is
    ASSERT_TRUE(check_solid(40, 28, true));
    CSolidWatch* pWatch = new CSolidWatch;
    pWatch->pOther = pProbe;
    AddThing(pWatch);
    size_t nBefore = g_apThings.size();
    HarnessHeartBeat();
    EXPECT_EQ(1, pWatch->nOtherOverlaps);
    EXPECT_EQ(0, pWatch->nOtherTicks);
    EXPECT_TRUE(pWatch->bOtherListed);
    EXPECT_TRUE(pWatch->bOtherLeaving);
    EXPECT_FALSE(pWatch->bSolidSeen);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(nBefore - 1, g_apThings.size());
    EXPECT_FALSE(check_solid(40, 28, true));
}

} // namespace
