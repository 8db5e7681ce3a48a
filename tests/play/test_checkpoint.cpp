// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block.h"
#include "checkpoint.h"
#include "demo.h"
#include "game.h"
#include "harness.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "thing.h"
#include "thing_checkpoint.h"
#include "vxinput.h"

namespace
{

const int FLOOR = 1;
const int START = 2;
const int KEY3 = 16;
const int ACTIVATOR = 18;
const int DOOR = 20; // numbered 3; its opening frames are the next three sprites
const int COIN = 24;
const int CRATE = 25;
const int CHECKPOINT = 26; // lit: 27
const int DEADLY = 29;     // a pickup that takes ten health

// Row 0 is level row 10 and column 0 level column 10. 'K' is the hero's start with key 3 in the
// same cell's background pair; 'A' the activator of door 3, 'D' the door, 'c' a coin, 'x' a
// crate, 'P' a checkpoint, 'd' a pickup that kills ('Q' on a checkpoint's cell).
class Checkpoint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, KEY3, BLOCK_KEY);
        HarnessExtra(0, KEY3, 0, 3);
        HarnessSprite(0, ACTIVATOR, BLOCK_DOOR_ACTIVATOR);
        HarnessExtra(0, ACTIVATOR, 0, 3);
        HarnessSprite(0, DOOR, BLOCK_DOOR);
        HarnessExtra(0, DOOR, 0, 3);
        HarnessSprite(0, COIN, BLOCK_PICKUP);
        HarnessExtra(0, COIN, 1, 50);
        HarnessSprite(0, CRATE, BLOCK_BOX);
        HarnessSprite(0, CHECKPOINT, BLOCK_CHECKPOINT);
        HarnessSprite(0, DEADLY, BLOCK_PICKUP);
        HarnessExtra(0, DEADLY, 0, -10);
    }
    void TearDown() override
    {
        HarnessHold(VXKEY_RIGHT, false);
        HarnessEndGame();
    }

    void Play(const std::vector<std::string>& rows)
    {
        const std::vector<SHarnessTile> legend = {
            {'#', 0, FLOOR, 0, 0},     {'S', 0, START, 0, 0},      {'K', 0, START, 0, KEY3},
            {'A', 0, ACTIVATOR, 0, 0}, {'D', 0, DOOR, 0, 0},       {'c', 0, COIN, 0, 0},
            {'x', 0, CRATE, 0, 0},     {'P', 0, CHECKPOINT, 0, 0}, {'Q', 0, CHECKPOINT, 0, DEADLY},
            {'d', 0, DEADLY, 0, 0},
        };
        HarnessStartGame(HarnessAddLevel(rows, legend, 10, 10));
    }
};

// Walks right until the hero stands on column cx.
void WalkTo(int cx)
{
    HarnessHold(VXKEY_RIGHT, true);
    for (int i = 0; i < 60 && !(x == cx && x_small == 0); i++)
        HarnessFrame();
    HarnessHold(VXKEY_RIGHT, false);
    HarnessFrame();
    ASSERT_EQ(cx, x);
}

void Fire()
{
    for (int i = 0; i < 30 && (bulletcount != 0 || !g_apBullets.empty()); i++)
        HarnessFrame();
    key_shoot = 1;
    HarnessHeartBeat();
    key_shoot = 0;
    for (int i = 0; i < 10 && !g_apBullets.empty(); i++)
        HarnessFrame();
}

void Use()
{
    key_up = 1;
    HarnessHeartBeat();
    key_up = 0;
}

int CountAt(int nType, int cx)
{
    int n = 0;
    for (const CThing* pThing : g_apThings)
        n += pThing->m_nType == nType && pThing->m_x == cx;
    return n;
}

// Everything a frame leaves that a later frame reads, but health.
std::string Fingerprint()
{
    std::string s = std::to_string(score) + " " + std::to_string(x) + "." +
                    std::to_string(x_small) + "," + std::to_string(y) + " m" +
                    std::to_string(hero_mode) + " j" + std::to_string(jump_pos) + " f" +
                    std::to_string(g_nFirepower) + " a" + std::to_string(anim4_count) +
                    std::to_string(foocount) + " b" + std::to_string(bulletcount) + " v" +
                    std::to_string(xo) + "," + std::to_string(yo) + " inv";
    for (int i = 0; i < InvGetSize(); i++)
        s += " " + std::to_string(InvGetItem(i)->m_nSpriteIndex);
    for (const CThing* p : g_apThings)
        s += " | " + std::to_string(p->m_nType) + "@" + std::to_string(p->m_x) + "," +
             std::to_string(p->m_y) + " " + std::to_string(p->m_nSpriteIndex) + " " +
             std::to_string(p->m_nYOffset) + " " + std::to_string(p->m_nHeight) + " " +
             std::to_string(p->m_bSolid);
    return s;
}

// The kinds before the checkpoint, changed after it, and back after a death: what was taken or
// shot before stays gone, what changed after comes back as the record held it.
TEST_F(Checkpoint, ADeathBringsBackTheThingsAsTheRecordHeldThem)
{
    Play({"        A", "Kc xPcx  D", "##########"});
    HarnessFrame();
    ASSERT_EQ(1, InvGetSize()) << "key 3 taken at the start";
    WalkTo(11);
    ASSERT_EQ(1050, score);
    Fire();
    ASSERT_EQ(0, CountAt(BLOCK_BOX, 13)) << "the crate before the checkpoint is shot";

    HarnessHold(VXKEY_RIGHT, true);
    std::string atRecord;
    for (int i = 0; i < 20 && atRecord.empty(); i++)
    {
        HarnessFrame();
        if (CheckpointRecord().m_nCheckX == 14)
            atRecord = Fingerprint();
    }
    HarnessHold(VXKEY_RIGHT, false);
    ASSERT_FALSE(atRecord.empty()) << "the checkpoint recorded";
    size_t nRecordFrames = CheckpointRecord().m_aFrames.size();
    CCheckpoint* pPost = HarnessFind<CCheckpoint>();
    ASSERT_TRUE(pPost && pPost->m_bLit);

    WalkTo(15);
    ASSERT_EQ(1100, score);
    Fire();
    ASSERT_EQ(0, CountAt(BLOCK_BOX, 16)) << "the crate after it is shot";
    WalkTo(18);
    Use();
    HarnessFrame(3);
    ASSERT_EQ(0, CountAt(BLOCK_DOOR, 19)) << "the door opened with the key";
    ASSERT_EQ(0, InvGetSize());

    Die();
    EXPECT_EQ(10, health);
    EXPECT_EQ(atRecord, Fingerprint());
    EXPECT_EQ(1050, score) << "the checkpoint's score";
    EXPECT_EQ(0, CountAt(BLOCK_PICKUP, 11)) << "the coin taken before stays gone";
    EXPECT_EQ(0, CountAt(BLOCK_BOX, 13)) << "the crate shot before stays gone";
    EXPECT_EQ(1, CountAt(BLOCK_PICKUP, 15)) << "the coin after is back";
    EXPECT_EQ(1, CountAt(BLOCK_BOX, 16)) << "the crate after is back";
    EXPECT_EQ(1, CountAt(BLOCK_DOOR, 19)) << "the door is shut again";
    EXPECT_EQ(1, InvGetSize()) << "the key is held again";
    pPost = HarnessFind<CCheckpoint>();
    ASSERT_TRUE(pPost && pPost->m_bLit);
    EXPECT_EQ(nRecordFrames, CheckpointRecord().m_aFrames.size());

    // A second death brings back the same record.
    WalkTo(15);
    Die();
    EXPECT_EQ(atRecord, Fingerprint());
}

TEST_F(Checkpoint, ACheckpointChangesNothingUntilTouched)
{
    Play({"S  P", "####"});
    ASSERT_EQ(1u, HarnessAll<CCheckpoint>().size());
    EXPECT_FALSE(HarnessFind<CCheckpoint>()->m_bLit);
    EXPECT_TRUE(HarnessFind<CCheckpoint>()->m_bSolid == false) << "the hero walks through it";
    HarnessFrame(5);
    EXPECT_EQ(-1, CheckpointRecord().m_nCheckX);
    Die();
    EXPECT_EQ(10, x) << "the level's start is the record";
    EXPECT_FALSE(HarnessFind<CCheckpoint>()->m_bLit);
}

// Touching one twice keeps the first record; touching another in between moves it.
TEST_F(Checkpoint, TouchingAgainKeepsTheFirstRecordUnlessAnotherCameBetween)
{
    Play({"SP  P", "#####"});
    WalkTo(11);
    size_t nFirst = CheckpointRecord().m_aFrames.size();
    ASSERT_EQ(11, CheckpointRecord().m_nCheckX);
    WalkTo(12);
    HarnessHold(VXKEY_LEFT, true);
    HarnessFrame(3);
    HarnessHold(VXKEY_LEFT, false);
    HarnessFrame();
    ASSERT_EQ(11, x);
    EXPECT_EQ(nFirst, CheckpointRecord().m_aFrames.size()) << "touched twice: the first record";

    WalkTo(14);
    EXPECT_EQ(14, CheckpointRecord().m_nCheckX);
    HarnessHold(VXKEY_LEFT, true);
    for (int i = 0; i < 20 && x > 11; i++)
        HarnessFrame();
    HarnessHold(VXKEY_LEFT, false);
    HarnessFrame();
    EXPECT_EQ(11, CheckpointRecord().m_nCheckX) << "back to the first after the second";
    EXPECT_GT(CheckpointRecord().m_aFrames.size(), nFirst);
}

// A checkpoint touched in the frame that kills the hero records nothing.
TEST_F(Checkpoint, TheFrameThatKillsRecordsNothing)
{
    Play({"S Q", "###"});
    DemoWatchLevel();
    HarnessHold(VXKEY_RIGHT, true);
    for (int i = 0; i < 10 && !DemoLevelSetUpAgain(); i++)
        HarnessFrame();
    HarnessHold(VXKEY_RIGHT, false);
    ASSERT_TRUE(DemoLevelSetUpAgain()) << "the hero died on the checkpoint";
    EXPECT_EQ(-1, CheckpointRecord().m_nCheckX);
    EXPECT_EQ(10, x);
}

// The in-game menu's rows as demos record them: retry is a death, restart the level's start.
TEST_F(Checkpoint, RetryReturnsToTheCheckpointAndRestartToTheStart)
{
    Play({"S c P c", "#######"});
    WalkTo(14);
    ASSERT_EQ(14, CheckpointRecord().m_nCheckX);
    WalkTo(16);
    ASSERT_EQ(100, score);

    SFrameClock clock;
    GameClockStart(&clock);
    SFrameInput input;
    input.m_bMenu = true;
    input.m_nMenuResult = GAME_MENU_RETRY;
    GameRunFrame(&clock, input);
    EXPECT_EQ(50, score);
    EXPECT_EQ(1, CountAt(BLOCK_PICKUP, 16));
    std::string retried = Fingerprint();
    WalkTo(16);
    Die();
    input = SFrameInput();
    GameRunFrame(&clock, input);
    EXPECT_EQ(retried, Fingerprint()) << "a retry is a death, then its frame";
    input.m_bMenu = true;

    input.m_nMenuResult = GAME_MENU_RESTART;
    GameRunFrame(&clock, input);
    EXPECT_EQ(0, score);
    EXPECT_EQ(10, x);
    EXPECT_EQ(-1, CheckpointRecord().m_nCheckX);
    EXPECT_FALSE(HarnessFind<CCheckpoint>()->m_bLit);
    Die();
    EXPECT_EQ(10, x) << "after a restart the start is the record";
}

// Coins, a checkpoint, coins, a death: the checkpoint's score. Its input replays to the
// same end drawn and undrawn, as a demo's.
TEST_F(Checkpoint, ARunThatDiesAfterTheCheckpointEndsTheSameDrawnOrNot)
{
    Play({"Sc P c d", "########"});
    // Right until the death, then standing still.
    std::vector<SFrameInput> frames(40);
    for (int i = 0; i < 16; i++)
        frames[i].m_nLatches = GAME_LATCH_RIGHT;
    SDemoCheck aEnd[2];
    for (int nDraw = 0; nDraw < 2; nDraw++)
    {
        Play({"Sc P c d", "########"});
        g_bDrawFrames = nDraw == 1;
        SFrameClock clock;
        GameClockStart(&clock);
        DemoWatchLevel();
        for (const SFrameInput& frame : frames)
            DemoStep(&clock, frame);
        EXPECT_TRUE(DemoLevelSetUpAgain()) << "the hero died";
        aEnd[nDraw] = DemoCurrentCheck();
        g_bDrawFrames = true;
    }
    EXPECT_EQ(50, aEnd[0].m_nScore) << "the checkpoint's score";
    EXPECT_EQ(aEnd[0].m_nScore, aEnd[1].m_nScore);
    EXPECT_EQ(aEnd[0].m_nX, aEnd[1].m_nX);
    EXPECT_EQ(aEnd[0].m_nXSmall, aEnd[1].m_nXSmall);
    EXPECT_EQ(aEnd[0].m_nY, aEnd[1].m_nY);
    EXPECT_EQ(aEnd[0].m_nHealth, aEnd[1].m_nHealth);
    EXPECT_EQ(aEnd[0].m_nThings, aEnd[1].m_nThings);
}

// The cells that have been in the view: those of the start, then those a walk showed.
TEST_F(Checkpoint, TheViewMarksTheCellsItShowed)
{
    std::string floor(60, '#');
    Play({"S" + std::string(59, ' '), floor});
    EXPECT_TRUE(CheckpointCellSeen(10, 11));
    EXPECT_FALSE(CheckpointCellSeen(40, 11));
    WalkTo(35);
    EXPECT_TRUE(CheckpointCellSeen(40, 11));
    EXPECT_TRUE(CheckpointCellSeen(10, 11)) << "seen stays seen";
    EXPECT_FALSE(CheckpointCellSeen(60, 11));
    EXPECT_FALSE(CheckpointCellSeen(40, 60));
    Die();
    EXPECT_FALSE(CheckpointCellSeen(40, 11)) << "what was seen is part of the record";
}

} // namespace
