// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "block.h"
#include "game.h"
#include "gamestatus.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "inventory.h"

namespace
{

const int EMPTY_SLOT = 1; // sprite 1 of set 0

// SetUp works in a fixed order: the mission is cleared, sprite 3 becomes the hero start, and only
// then is the one-cell level using it added and started.
class Inventory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, 3, BLOCK_HERO_START);
        HarnessStartGame(HarnessAddLevel({"S"}, {{'S', 0, 3, 0, 0}}, 10, 30));
    }
    void TearDown() override { HarnessEndGame(); }

    // An item showing sprite 50 + n of set 0.
    CProbe* Item(int n, bool bSurvives = false)
    {
        CProbe* pItem = new CProbe;
        pItem->SetSprite(0, 50 + n);
        pItem->bDropOnClear = !bSurvives;
        return pItem;
    }

    // Items show sprites 50 to 50 + nItems - 1 in insertion order. A failed ASSERT leaves only
    // this helper, not the calling test.
    void Fill(int nItems)
    {
        for (int i = 0; i < nItems; i++)
            ASSERT_TRUE(InvAdd(Item(i)));
    }
};

// Sprite index the status display shows in each of the ten slots, row by row.
std::vector<int> Slots()
{
    // The status area is redrawn first, so the pixels sampled below reflect the current list.
    GameDrawStatus();
    std::vector<int> slots;
    for (int i = 0; i < 10; i++)
    {
        // Slots are 16 pixels square, five to a row, and each is sampled 3 pixels in from its
        // corner. Slot 7 gives x = 224 + 32 + 3 = 259 and y = 136 + 16 + 3 = 155.
        unsigned int nPixel =
            HarnessPixel(pVisBack, 224 + 16 * (i % 5) + 3, 136 + 16 * (i / 5) + 3);
        slots.push_back((int)((nPixel >> 8) & 0xFF));
    }
    return slots;
}

TEST_F(Inventory, HoldsTenAndRefusesTheEleventh)
{
    Fill(10);
    std::vector<int> before = Slots();
    CProbe* pExtra = Item(20);
    EXPECT_FALSE(InvAdd(pExtra));
    EXPECT_EQ(10, InvGetSize());
    EXPECT_EQ(before, Slots());
    // A refused item stays with the caller, so it is deleted here.
    delete pExtra;
}

TEST_F(Inventory, SlotsFillTheFirstRowThenTheSecond)
{
    EXPECT_EQ(std::vector<int>(10, EMPTY_SLOT), Slots());
    Fill(7);
    EXPECT_EQ((std::vector<int>{50, 51, 52, 53, 54, 55, 56, 1, 1, 1}), Slots());
}

TEST_F(Inventory, RemovingShiftsTheLaterItemsBack)
{
    Fill(7);
    CThing* pThird = InvGetItem(2);
    InvRemove(pThird);
    EXPECT_EQ(6, InvGetSize());
    EXPECT_EQ((std::vector<int>{50, 51, 53, 54, 55, 56, 1, 1, 1, 1}), Slots());
    // InvRemove only takes the item off the list; the test still owns it and frees it.
    delete pThird;

    // Not in the list: nothing changes and nothing is redrawn.
    CProbe* pStranger = Item(30);
    // Slot 0 is painted black by hand. Its sample point (227, 139) staying 0 shows that the call
    // drew nothing there.
    vxgSetColorFore(pVisBack, vxColor(0, 0, 0));
    vxgDrawBox(pVisBack, 224, 136, 16, 16);
    InvRemove(pStranger);
    EXPECT_EQ(6, InvGetSize());
    EXPECT_EQ(0u, HarnessPixel(pVisBack, 227, 139));
    delete pStranger;
}

TEST_F(Inventory, LevelChangeKeepsOnlyItemsThatSaySo)
{
    std::vector<bool> survives = {false, true, false, false, true, true};
    for (size_t i = 0; i < survives.size(); i++)
        InvAdd(Item((int)i, survives[i]));
    GameLevelSetup();
    ASSERT_EQ(3, InvGetSize());
    EXPECT_EQ(51, InvGetItem(0)->m_nSpriteIndex);
    EXPECT_EQ(54, InvGetItem(1)->m_nSpriteIndex);
    EXPECT_EQ(55, InvGetItem(2)->m_nSpriteIndex);
    EXPECT_EQ((std::vector<int>{51, 54, 55, 1, 1, 1, 1, 1, 1, 1}), Slots());

    InvEmpty();
    EXPECT_EQ(0, InvGetSize());
    InvEmpty();
    EXPECT_EQ(0, InvGetSize());
}

TEST_F(Inventory, ItemsAreDestroyedOnlyWhenDropped)
{
    bool bKept = false, bDropped = false;
    CProbe* pKeep = Item(0, true);
    CProbe* pDrop = Item(1, false);
    pKeep->pbDestroyed = &bKept;
    pDrop->pbDestroyed = &bDropped;
    InvAdd(pDrop);
    InvAdd(pKeep);
    InvClear();
    EXPECT_TRUE(bDropped);
    EXPECT_FALSE(bKept);
    // Destroys the kept item while bKept, which it writes to, is still in scope.
    InvEmpty();
    EXPECT_TRUE(bKept);
}

} // namespace
