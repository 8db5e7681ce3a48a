// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <typeinfo>

#include "block.h"
#include "game.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "inventory.h"
#include "thing.h"

namespace
{

// Indexes in sprite set 0. The door's opening frames take 21 to 23, so the next free index after
// it is 24.
const int FLOOR = 1;
const int START = 2;
const int KEY3 = 16;             // key numbered 3
const int KEY2 = 17;             // key numbered 2
const int ACTIVATOR = 18;        // activator numbered 3
const int DOOR = 20;             // door numbered 3; its opening frames are the next three sprites
const int TELEPORTER = 24;       // pairing number 7
const int OTHER_TELEPORTER = 25; // pairing number 8
const int EXIT = 26;

// Presses the use key for one frame.
void Use()
{
    // The key is released again after the one frame, so that frames run later in a test do not
    // count as further uses.
    key_up = 1;
    HarnessHeartBeat();
    key_up = 0;
}

// Makes a key that does not come from a level cell. Its number belongs to the sprite, set with
// HarnessExtra in SetUp, so Initialize must be given the same sprite that the key shows.
CKey* NewKey(int sprite)
{
    CThing* key = g_ThingFactory.Allocate(BLOCK_KEY);
    key->SetSprite(0, sprite);
    key->Initialize(0, sprite);
    return static_cast<CKey*>(key);
}

class Doors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, KEY3, BLOCK_KEY);
        // The key, the activator and the door share the number 3 and so belong together. KEY2
        // carries 2 and matches neither of the others.
        HarnessExtra(0, KEY3, 0, 3);
        HarnessSprite(0, KEY2, BLOCK_KEY);
        HarnessExtra(0, KEY2, 0, 2);
        HarnessSprite(0, ACTIVATOR, BLOCK_DOOR_ACTIVATOR);
        HarnessExtra(0, ACTIVATOR, 0, 3);
        HarnessSprite(0, DOOR, BLOCK_DOOR);
        HarnessExtra(0, DOOR, 0, 3);
        HarnessSprite(0, TELEPORTER, BLOCK_TELEPORTER);
        HarnessExtra(0, TELEPORTER, 0, 7);
        HarnessSprite(0, OTHER_TELEPORTER, BLOCK_TELEPORTER);
        HarnessExtra(0, OTHER_TELEPORTER, 0, 8);
        HarnessSprite(0, EXIT, BLOCK_EXIT);
    }

    void TearDown() override { HarnessEndGame(); }

    // Row 0 of rows is level row 10, column 0 level column 10. Upper-case letters are the hero
    // start with a thing in the same cell's background pair.
    int AddLevel(const std::vector<std::string>& rows)
    {
        const std::vector<SHarnessTile> legend = {
            {'#', 0, FLOOR, 0, 0},    {'S', 0, START, 0, 0},      {'A', 0, ACTIVATOR, 0, 0},
            {'D', 0, DOOR, 0, 0},     {'t', 0, TELEPORTER, 0, 0}, {'o', 0, OTHER_TELEPORTER, 0, 0},
            {'K', 0, START, 0, KEY3}, {'J', 0, START, 0, KEY2},   {'T', 0, START, 0, TELEPORTER},
            {'E', 0, START, 0, EXIT},
        };
        return HarnessAddLevel(rows, legend, 10, 10);
    }

    // The activator stands over the hero's head, the key in the hero's cell, two doors aside.
    void PlayDoorLevel(char key)
    {
        // The character is made a string first, since adding a char to a literal would move a
        // pointer instead of joining text. The level puts the hero at (10, 11), the activator at
        // (10, 10) and the doors at columns 13 and 15.
        std::string hero(1, key);
        HarnessStartGame(AddLevel({"A", hero + "  D D", "######"}));
    }
};

TEST_F(Doors, KeyOpensEveryDoorOfItsNumberAndIsUsedUp)
{
    PlayDoorLevel('K');
    EXPECT_EQ(DOOR, HarnessDrawnIndex(0, 13, 11)) << "shut";
    ASSERT_TRUE(check_solid(13, 11, true));

    HarnessFrame();
    ASSERT_EQ(1, InvGetSize()) << "the key is taken by touching it";
    EXPECT_EQ(1000, score);
    bool floating = false;
    for (CFloatingScore* s : HarnessAll<CFloatingScore>())
        floating |= s->m_x == 10 && s->m_y == 11 && s->m_nDigits == 4;
    EXPECT_TRUE(floating) << "1000 rises from the key's cell";

    // The doors are opened and also ticked within this one frame, so the first picture seen is
    // already DOOR + 2. One frame later comes DOOR + 3, and the frame after that removes them.
    Use();
    EXPECT_EQ(0, InvGetSize());
    EXPECT_EQ(DOOR + 2, HarnessDrawnIndex(0, 13, 11));
    EXPECT_EQ(DOOR + 2, HarnessDrawnIndex(0, 15, 11));
    HarnessFrame();
    EXPECT_EQ(DOOR + 3, HarnessDrawnIndex(0, 13, 11));
    EXPECT_EQ(DOOR + 3, HarnessDrawnIndex(0, 15, 11));
    HarnessFrame();
    EXPECT_TRUE(HarnessAll<CDoor>().empty());
    EXPECT_FALSE(check_solid(13, 11, true));

    Use(); // nothing left to use
    EXPECT_EQ(0, InvGetSize());
}

TEST_F(Doors, KeyOfAnotherNumberIsKept)
{
    PlayDoorLevel('J');
    HarnessFrame();
    ASSERT_EQ(1, InvGetSize());
    CThing* key = InvGetItem(0);

    Use();
    // A matching key has the doors gone two frames after the use, so three frames would show a
    // late opening as well.
    HarnessFrame(3);
    ASSERT_EQ(1, InvGetSize());
    EXPECT_EQ(key, InvGetItem(0));
    ASSERT_EQ(2u, HarnessAll<CDoor>().size());
    for (CDoor* door : HarnessAll<CDoor>())
        EXPECT_EQ(0, door->m_nOpening);
}

TEST_F(Doors, OfTwoMatchingKeysTheEarlierIsUsed)
{
    PlayDoorLevel('K');
    HarnessFrame();
    ASSERT_EQ(1, InvGetSize());
    // The first key was picked up from the hero's cell, so this one stands second in the
    // inventory. The pointer left afterwards tells which of the two was used.
    CKey* later = NewKey(KEY3);
    ASSERT_TRUE(InvAdd(later));

    Use();
    ASSERT_EQ(1, InvGetSize());
    EXPECT_EQ(later, InvGetItem(0));
    for (CDoor* door : HarnessAll<CDoor>())
        EXPECT_EQ(2, door->m_nOpening) << "opened and ticked once";
}

TEST_F(Doors, UsedKeyLeavesNoEntryBehind)
{
    // However the key got in twice, destroying it must not leave a dangling entry.
    PlayDoorLevel('S');
    // The same pointer goes in twice and InvAdd accepts both. Using the key destroys it, so both
    // entries have to go, or the second would point to a deleted thing.
    CKey* key = NewKey(KEY3);
    ASSERT_TRUE(InvAdd(key));
    ASSERT_TRUE(InvAdd(key));

    Use();
    EXPECT_EQ(0, InvGetSize());
    for (CDoor* door : HarnessAll<CDoor>())
        EXPECT_NE(0, door->m_nOpening);
}

TEST_F(Doors, TeleporterGlowsAndSendsTheHeroOnlyToAPartner)
{
    struct Case
    {
        const char* what;
        char other;
        bool moves;
    };
    for (const Case& c : {Case{"partner", 't', true}, Case{"no partner", 'o', false}})
    {
        SCOPED_TRACE(c.what);
        // The hero starts at (10, 12) with the other teleporter at column 15. The picture is three
        // cells wide and high, so its top-left cell is (9, 10), which is where the glow is read.
        HarnessStartGame(AddLevel({"", "", "T    " + std::string(1, c.other), "#######"}));
        ASSERT_EQ(2u, HarnessAll<CTeleporter>().size());
        CTeleporter* used = HarnessAll<CTeleporter>()[0];

        std::vector<int> glow;
        Use();
        glow.push_back(HarnessDrawnIndex(5, 9, 10));
        for (int i = 0; i < 3; i++)
        {
            HarnessFrame();
            glow.push_back(HarnessDrawnIndex(5, 9, 10));
        }
        EXPECT_EQ((std::vector<int>{48, 54, 51, 48}), glow) << "top row while the glow counts down";
        EXPECT_EQ(8, used->m_nGlow);

        // After the use and three frames the glow stands at 8. Nine more frames take it to 0 and
        // include the hero's move, which changes x and leaves y alone.
        HarnessFrame(9);
        EXPECT_EQ(c.moves ? 15 : 10, x);
        EXPECT_EQ(12, y);
        EXPECT_EQ(0, used->m_nGlow);
        HarnessFrame();
        EXPECT_EQ(48, HarnessDrawnIndex(5, c.moves ? 14 : 9, 10)) << "at rest";
        HarnessEndGame();
    }
}

TEST_F(Doors, ExitChangesTheLevelAndEndsTheFrame)
{
    int first = AddLevel({"E", "#"});
    int second = AddLevel({"E", "#"});
    HarnessStartGame(first);
    // The bullet flies three cells to the right of the hero. It would advance by 16 pixels if the
    // rest of the frame ran, so an unchanged px shows that the exit cut the frame short.
    const int px = (x + 3) * 16;
    CBullet* bullet = new CBullet;
    bullet->px = px;
    bullet->py = y * 16 - 2;
    bullet->dx = 16;
    bullet->bFlying = true;
    g_apBullets.push_back(bullet);

    Use();
    EXPECT_EQ(second, GetCurrentLevel());
    EXPECT_TRUE(g_bGameRunning);
    ASSERT_EQ(1u, g_apBullets.size());
    EXPECT_EQ(px, bullet->px) << "the rest of the frame did not run";
    EXPECT_EQ(1u, HarnessAll<CExit>().size());

    // The second level also starts the hero on its exit, so one more use is enough.
    Use(); // the last level's exit ends the game
    EXPECT_FALSE(g_bGameRunning);
}

} // namespace
