// SPDX-License-Identifier: GPL-3.0-or-later
// Lifts, conveyors, fans, soft blocks and test blocks, played in small levels through the real
// frame update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block.h"
#include "demo.h"
#include "game.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "thing.h"
#include "vxinput.h"

namespace
{

// Sprite indexes in set 0, each tied to its block type in SetUp. The fan test also draws on the
// indexes after FAN, adding m_nFrame for the upper picture and 16 + m_nFrame for the lower one.
enum
{
    WALL = 1,
    START = 2,
    CONVEYOR_RIGHT = 64,
    CONVEYOR_LEFT = 68,
    FAN = 80, // blows right; frames 80..83 over 96..99
    LIFT = 110,
    SOFT = 111,
    TEST = 112
};

// Level cell of the first character of the first row given to Play, so column c of row r lands on
// cell (10 + c, 10 + r).
const int CX0 = 10;
const int CY0 = 10;

class Machines : public ::testing::Test
{
protected:
    // The sprites are described before a test calls Play, because the level built there refers to
    // them. The two conveyors share one block type and differ in extra 0, which is set to 1 for
    // the right-hand one alone. The fan's extra 1, its speed, is left for each fan test to choose.
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSet(1); // the lift's platform and shaft pictures
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, LIFT, BLOCK_LIFT);
        HarnessSprite(0, CONVEYOR_RIGHT, BLOCK_CONVEYOR);
        HarnessExtra(0, CONVEYOR_RIGHT, 0, 1);
        HarnessSprite(0, CONVEYOR_LEFT, BLOCK_CONVEYOR);
        HarnessSprite(0, FAN, BLOCK_FAN);
        HarnessExtra(0, FAN, 0, 1);
        HarnessSprite(0, SOFT, BLOCK_SOFT_BLOCK);
        HarnessSprite(0, TEST, BLOCK_TEST_BLOCK);
    }

    // Tests that loop over cases end their last game themselves, so this also runs when no game is
    // left to end.
    void TearDown() override { HarnessEndGame(); }

    // '#' wall, '@' hero start, 'L' lift, '>' and '<' conveyors, 'F' fan, 'X' soft block,
    // 'T' test block.
    void Play(const std::vector<std::string>& rows)
    {
        // Each entry maps a character to a set and a sprite index. The space has no entry and
        // stands for an empty cell.
        std::vector<SHarnessTile> legend = {
            {'#', 0, WALL, 0, 0},           {'@', 0, START, 0, 0},         {'L', 0, LIFT, 0, 0},
            {'>', 0, CONVEYOR_RIGHT, 0, 0}, {'<', 0, CONVEYOR_LEFT, 0, 0}, {'F', 0, FAN, 0, 0},
            {'X', 0, SOFT, 0, 0},           {'T', 0, TEST, 0, 0}};
        HarnessStartGame(HarnessAddLevel(rows, legend, CX0, CY0));
    }

    // One frame with a single latched key and nothing held.
    void Press(int& latch)
    {
        // The latch is set just before the beat and reset just after it, so one call is worth one
        // key press: a turn, a half-cell step, a shot or one cell of lift.
        latch = 1;
        HarnessHeartBeat();
        GameResetLatches();
        GameClampHero();
    }

    // Hero's left edge in level pixels: 16 per cell plus 8 when x_small marks the half cell. With
    // x = 12 and x_small = 1 this gives 200.
    int HeroX() { return x * 16 + x_small * 8; }

    unsigned int CellPixel(int cx, int cy)
    {
        // The offset of 8 samples the middle of the 16-pixel cell, away from its edges.
        return HarnessPixel(pVisView, ThingViewX(cx) + 8, ThingViewY(cy) + 8);
    }
};

TEST_F(Machines, LiftStopsWhenTheHeroMeetsABlockAbove)
{
    // The hero's feet start in row 13 and the head in row 12, standing on the lift in row 14. One
    // press lifts the feet to row 12 and the head to row 11, right under the wall in row 10, so a
    // second rise has no room.
    Play({"  #  ", "     ", "     ", "  @  ", "  L  ", "#####"});
    CLift* pLift = HarnessFind<CLift>();
    ASSERT_NE(pLift, nullptr);
    HarnessFrame(1);
    int nY = y;
    Press(key_up);
    EXPECT_EQ(y, nY - 1);
    EXPECT_EQ(pLift->m_nHeight, 2);
    EXPECT_EQ(pLift->m_nYOffset, -1);
    EXPECT_EQ(pLift->m_SolidBounds.y1, -16);
    EXPECT_EQ(CellPixel(pLift->m_x, pLift->m_y - 1), HarnessSpriteColor(1, 14)) << "platform";
    EXPECT_EQ(CellPixel(pLift->m_x, pLift->m_y), HarnessSpriteColor(1, 15)) << "shaft";
    // Further presses under the wall must change nothing: the lift neither grows into it nor drops
    // back, and it still counts as rising.
    for (int n = 0; n < 2; n++)
    {
        Press(key_up);
        EXPECT_EQ(y, nY - 1);
        EXPECT_EQ(pLift->m_nHeight, 2);
        EXPECT_TRUE(pLift->m_bRising);
    }
}

TEST_F(Machines, LiftSinksOneCellPerFrameOnceTheHeroHasLeft)
{
    // There is no ceiling here, so three presses take the height from 1 to 4. The two wall cells
    // at the right of the lift's row form a ledge for the hero to be moved to.
    Play({"       ", "       ", "       ", "       ", "       ", "  @    ", "  L  ##", "#######"});
    CLift* pLift = HarnessFind<CLift>();
    ASSERT_NE(pLift, nullptr);
    HarnessFrame(1);
    for (int n = 0; n < 3; n++)
        Press(key_up);
    ASSERT_EQ(pLift->m_nHeight, 4);
    // Cell (15, 15) is on the ledge, three columns from the lift, so nobody stands on the platform
    // from here on.
    relocate_hero(CX0 + 5, CY0 + 5);
    // Heights count the base cell, so the offset is 1 - h. At h = 3 the top is 32 pixels above the
    // base and the action box spans -64 to -33, the two cells directly above the platform.
    for (int h = 3; h >= 1; h--)
    {
        HarnessFrame(1);
        EXPECT_EQ(pLift->m_nHeight, h);
        EXPECT_EQ(pLift->m_nYOffset, 1 - h);
        EXPECT_EQ(pLift->m_ActionBounds.y1, -32 - (h - 1) * 16) << "the action box follows the top";
        EXPECT_EQ(pLift->m_ActionBounds.y2, -(h - 1) * 16 - 1);
    }
    EXPECT_FALSE(pLift->m_bRising);
    // Extra frames at the bottom check that height 1 is the floor of the descent and the offset
    // does not go past 0.
    HarnessFrame(3);
    EXPECT_EQ(pLift->m_nHeight, 1);
    EXPECT_EQ(pLift->m_nYOffset, 0);
}

TEST_F(Machines, ConveyorCarriesAStandingHeroHalfACellPerFrame)
{
    struct SCase
    {
        char c;
        int nStep;
    };
    const SCase cases[] = {{'>', 8}, {'<', -8}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.c);
        // Ten belt cells leave room both ways: three frames move the hero 24 pixels, a cell and a
        // half, so the ride cannot end early.
        std::string belt(10, c.c);
        Play({"     @         ", "##" + belt + "###"});
        HarnessFrame(1);
        int nX = HeroX();
        HarnessFrame(3);
        EXPECT_EQ(HeroX() - nX, 3 * c.nStep);
        EXPECT_EQ(hero_dir, 1) << "carrying does not turn the hero";
        HarnessEndGame();
    }
}

TEST_F(Machines, HeroWalkingAgainstAConveyorStaysPut)
{
    Play({"     @         ", "##>>>>>>>>>>###"});
    HarnessFrame(1);
    HarnessHold(VXKEY_LEFT, true);
    // The first frame with the key held turns the hero, so the reference position is taken after
    // it. From then on the step of -8 and the carry of +8 cancel out.
    HarnessFrame(1);
    int nX = HeroX();
    EXPECT_EQ(hero_dir, 0);
    HarnessFrame(5);
    EXPECT_EQ(HeroX(), nX) << "each frame one half-cell step left and one carried right";
    EXPECT_EQ(hero_dir, 0);
    HarnessHold(VXKEY_LEFT, false);
}

TEST_F(Machines, FanSpeedSetsItsAnimationAndBlowing)
{
    struct SCase
    {
        int nSpeed;
        int anFrames[6]; // m_nFrame after frames 1..6
        int nPushed;     // pixels after 12 frames
    };
    // At speed 2 the picture moves on every second frame, in frames 2, 4 and 6. Speed 0 stands for
    // a fan that neither turns nor blows. The 56 pixels are seven half-cell steps.
    const SCase cases[] = {
        {0, {0, 0, 0, 0, 0, 0}, 0},
        {2, {0, 1, 1, 2, 2, 3}, 56},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.nSpeed);
        // Written before Play, which creates the fan from its sprite.
        HarnessExtra(0, FAN, 1, c.nSpeed);
        Play({"  F        ", "  @        ", "###########"});
        CFan* pFan = HarnessFind<CFan>();
        ASSERT_NE(pFan, nullptr);
        // Four cells of 16 pixels, counted from the fan's own left edge, end at offset 63.
        EXPECT_EQ(pFan->m_ActionBounds.x2, 63);
        int nX = HeroX();
        for (int n = 0; n < 6; n++)
        {
            HarnessFrame(1);
            EXPECT_EQ(pFan->m_nFrame, c.anFrames[n]) << "frame " << n + 1;
        }
        // The fan is two cells tall. After six frames at speed 2, m_nFrame is 3, so the cells show
        // sprites 83 and 99.
        EXPECT_EQ(CellPixel(pFan->m_x, pFan->m_y), HarnessSpriteColor(0, FAN + pFan->m_nFrame));
        EXPECT_EQ(CellPixel(pFan->m_x, pFan->m_y + 1),
                  HarnessSpriteColor(0, FAN + 16 + pFan->m_nFrame));
        HarnessFrame(6);
        EXPECT_EQ(HeroX() - nX, c.nPushed) << "pushed until out of its four cells";
        HarnessEndGame();
    }
}

// Frames (counted from the start) in which the fan's picture moves on, over n frames.
std::vector<int> FanSteps(CFan* pFan, int nFirst, int nFrames)
{
    std::vector<int> steps;
    // The number n is just a label for the frame, so a second call can carry on the count of the
    // first: nFirst 40 with 30 frames covers 40 to 69.
    for (int n = nFirst; n < nFirst + nFrames; n++)
    {
        int nFrame = pFan->m_nFrame;
        HarnessFrame(1);
        // Comparing for any difference also catches the wrap back to picture 0.
        if (pFan->m_nFrame != nFrame)
            steps.push_back(n);
    }
    return steps;
}

TEST_F(Machines, ShotFanWindsDownAndNeverBlowsAgain)
{
    HarnessExtra(0, FAN, 1, 3);
    Play({"  F        ", "  @        ", "###########"});
    CFan* pFan = HarnessFind<CFan>();
    ASSERT_NE(pFan, nullptr);
    int nX = HeroX();
    EXPECT_EQ(pFan->OnHeroShot(), EThingResult::KEEP);
    // The gaps between steps are 3, 4 and 5 frames: a shot fan waits one frame longer after each
    // step. After the gap of 5 it stops, and the rest of the 39 frames show no movement.
    EXPECT_EQ(FanSteps(pFan, 1, 39), (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(pFan->m_nSpeed, 0);
    EXPECT_EQ(pFan->OnHeroShot(), EThingResult::KEEP);
    // Shooting the stopped fan gives it one more spin, with waits of 1, 2, 3, 4 and 5 frames,
    // before it stops again.
    EXPECT_EQ(FanSteps(pFan, 40, 30), (std::vector<int>{40, 42, 45, 49, 54}));
    EXPECT_EQ(pFan->m_nSpeed, 0);
    EXPECT_EQ(HeroX(), nX) << "a shot fan never pushes";
}

TEST_F(Machines, SlowFanOnceShotKeepsTurningWithoutBlowing)
{
    HarnessExtra(0, FAN, 1, 6);
    Play({"  F        ", "  @        ", "###########"});
    CFan* pFan = HarnessFind<CFan>();
    ASSERT_NE(pFan, nullptr);
    int nX = HeroX();
    pFan->OnHeroShot();
    // Speed 6 is already slower than the last gap of 5 in the wind-down, so the shot does not slow
    // or stop this fan: it steps every 6 frames. It does end the blowing.
    EXPECT_EQ(FanSteps(pFan, 1, 20), (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(pFan->m_nSpeed, 6);
    EXPECT_EQ(HeroX(), nX);
}

TEST_F(Machines, TestBlockCostsAPointForEveryStepOntoIt)
{
    Play({"  @      ", "##T######"});
    HarnessFrame(1);
    EXPECT_EQ(health, 9);
    HarnessFrame(20);
    EXPECT_EQ(health, 9) << "standing on it costs nothing more";
    // The hero already faces right, so this press moves half a cell and leaves the hero partly
    // over the block. The next press clears it.
    Press(key_right);
    EXPECT_EQ(health, 9) << "half a cell over it is still on it";
    Press(key_right);
    Press(key_left); // turns
    HeroSetHurting(true);
    // After the turn this half step brings the hero partly over the block again, which counts as a
    // new arrival.
    Press(key_left);
    EXPECT_EQ(health, 8) << "stepping back on costs a point even in grace time";
}

TEST_F(Machines, TestBlockThatKillsRestartsTheLevel)
{
    Play({"  @      ", "##T######"});
    DemoWatchLevel();
    // One point is left, so the block's charge in the next frame brings health to 0. The watch has
    // to be in place before that frame.
    health = 1;
    HarnessFrame(1);
    EXPECT_TRUE(DemoLevelSetUpAgain());
    EXPECT_EQ(health, 10);
    HarnessFrame(1);
    EXPECT_EQ(health, 9) << "the new level's block greets the hero again";
}

TEST_F(Machines, ShotSoftBlockPaysTenPointsWithoutAFloatingScore)
{
    Play({"@  X  ", "######"});
    CSoftBlock* pSoft = HarnessFind<CSoftBlock>();
    ASSERT_NE(pSoft, nullptr);
    // The cell is copied now because pSoft must not be used once the shot has removed the block.
    int cx = pSoft->m_x;
    int cy = pSoft->m_y;
    // No wall lies in this cell, so the solidity comes from the block itself and has to vanish
    // with it, as the last check shows.
    EXPECT_TRUE(check_solid(cx, cy, true));
    Press(key_shoot);
    HarnessFrame(3);
    EXPECT_EQ(HarnessFind<CSoftBlock>(), nullptr);
    EXPECT_EQ(score, 10);
    EXPECT_EQ(HarnessFind<CFloatingScore>(), nullptr);
    // Several explosions may exist, so it is enough that one of them sits exactly on the block's
    // cell with no pixel offset.
    bool bExplosionInCell = false;
    for (CExplosion* pExplosion : HarnessAll<CExplosion>())
        if (pExplosion->m_x == cx && pExplosion->m_y == cy && pExplosion->m_nPixelY == 0)
            bExplosionInCell = true;
    EXPECT_TRUE(bExplosionInCell);
    EXPECT_FALSE(check_solid(cx, cy, true));
}

}
