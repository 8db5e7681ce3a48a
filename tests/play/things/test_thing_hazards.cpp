// SPDX-License-Identifier: GPL-3.0-or-later
// Spikes, spike balls, crawlers, robots, flame throwers, falling weights and dynamite, played in
// small levels through the real frame update.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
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

// Sprites of set 0. Frames a kind draws lie beside its sprite, so the kinds keep their distance.
enum
{
    WALL = 1,
    START = 2,
    SPIKE = 16,
    // The raised picture lies directly after the spike's own sprite.
    SPIKE_POP = 17,
    BALL = 20,
    CRAWLER = 24,
    // Robots draw sprites 32 to 35 and not those beside 40, so those indexes have to stay free
    // too.
    ROBOT = 40,
    FLAME_RIGHT = 48,
    FLAME_LEFT = 67,
    ACME = 72,
    DYNAMITE = 80
};

// Level grids are placed with their top-left character on this cell.
const int CX0 = 10;
const int CY0 = 10;

class Hazards : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, SPIKE, BLOCK_SPIKE);
        HarnessSprite(0, BALL, BLOCK_SPIKE_BALL);
        HarnessSprite(0, CRAWLER, BLOCK_CRAWLER_MONSTER);
        HarnessSprite(0, ROBOT, BLOCK_ROBOT);
        HarnessSprite(0, FLAME_RIGHT, BLOCK_FLAME_THROW);
        // The extra value 1 makes this thrower fire to the right. FLAME_LEFT gets no such value
        // and fires to the left.
        HarnessExtra(0, FLAME_RIGHT, 0, 1);
        HarnessSprite(0, FLAME_LEFT, BLOCK_FLAME_THROW);
        HarnessSprite(0, ACME, BLOCK_ACME);
        HarnessSprite(0, DYNAMITE, BLOCK_DYNAMITE);
    }

    void TearDown() override { HarnessEndGame(); }

    // '#' wall, '@' hero start, 's' spike, 'b' spike ball, 'c' crawler, 'r' robot, 'f' and 'g'
    // flame throwers firing right and left, 'a' weight, 'd' dynamite; 'S', 'B', 'C' a spike,
    // ball or crawler on the hero's start cell.
    void Play(const std::vector<std::string>& rows)
    {
        std::vector<SHarnessTile> legend = {
            {'#', 0, WALL, 0, 0},        {'@', 0, START, 0, 0},      {'s', 0, SPIKE, 0, 0},
            {'b', 0, BALL, 0, 0},        {'c', 0, CRAWLER, 0, 0},    {'r', 0, ROBOT, 0, 0},
            {'f', 0, FLAME_RIGHT, 0, 0}, {'g', 0, FLAME_LEFT, 0, 0}, {'a', 0, ACME, 0, 0},
            {'d', 0, DYNAMITE, 0, 0},    {'S', 0, START, 0, SPIKE},  {'B', 0, START, 0, BALL},
            {'C', 0, START, 0, CRAWLER}};
        // The first grid character lands on (CX0, CY0), so a row index plus 10 gives the level
        // row. Tests that play several levels end the game themselves before the next call.
        HarnessStartGame(HarnessAddLevel(rows, legend, CX0, CY0));
    }

    // Colour in the middle of a cell's view square, moved by (dx, dy) pixels.
    unsigned int CellPixel(int cx, int cy, int dx = 0, int dy = 0)
    {
        // The middle of the cell is 8 pixels in from its view position. The shift lets a test
        // follow a picture that is drawn away from its cell, such as a ball in mid-bounce.
        return HarnessPixel(pVisView, ThingViewX(cx) + 8 + dx, ThingViewY(cy) + 8 + dy);
    }
};

TEST_F(Hazards, SpikeHurtsOncePerGraceTime)
{
    // The spike shares the hero's cell, so he touches it in each frame. Frame 1 takes health from
    // 10 to 9, frames 2 to 16 are covered by the grace time, and frame 17 takes the next point.
    Play({"  S  ", "#####"});
    HarnessFrame(1);
    EXPECT_EQ(health, 9);
    EXPECT_TRUE(HeroIsHurting());
    HarnessFrame(15);
    EXPECT_EQ(health, 9) << "no damage while the grace time runs";
    HarnessFrame(1);
    EXPECT_EQ(health, 8) << "the next blow lands once the grace time is over";
}

TEST_F(Hazards, PopUpSpikeShowsItsRaisedPictureAfterATouchInGraceTime)
{
    HarnessExtra(0, SPIKE, 0, 1);
    Play({"S       ", "########"});
    CSpike* pSpike = HarnessFind<CSpike>();
    ASSERT_NE(pSpike, nullptr);
    // With the grace time already running the touch cannot hurt, which separates the popping up
    // from the damage.
    HeroSetHurting(true);
    HarnessFrame(1);
    EXPECT_EQ(health, 10) << "the touch came during grace time";
    // Set to 10 by the touch; the same frame's tick brings it to 9 before drawing.
    EXPECT_EQ(pSpike->m_nPopCount, 9);
    // Moves the hero six cells away. If he stayed, the touch would be renewed and the counter
    // could not run down.
    relocate_hero(CX0 + 6, CY0);
    for (int n = 8; n >= 1; n--)
    {
        HarnessFrame(1);
        EXPECT_EQ(pSpike->m_nPopCount, n);
        EXPECT_EQ(CellPixel(pSpike->m_x, pSpike->m_y), HarnessSpriteColor(0, SPIKE_POP));
    }
    HarnessFrame(1);
    EXPECT_EQ(pSpike->m_nPopCount, 0);
    EXPECT_EQ(CellPixel(pSpike->m_x, pSpike->m_y), HarnessSpriteColor(0, SPIKE));
}

TEST_F(Hazards, SpikeBallSkipsItsStartingStepsOnTheFirstTickOnly)
{
    struct SCase
    {
        int nSkip;
        int nBounceAfterFirst;
        int nBounceAfterSecond;
    };
    // The bounce is a cycle of 14 steps, and the skip moves its starting point. Skip 0 shows -8
    // and then -14. Skip 5 lands on the two equal steps of -23 at the top. Skip 14 is a full cycle
    // and so equals skip 0.
    const SCase cases[] = {{0, -8, -14}, {5, -23, -23}, {14, -8, -14}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.nSkip);
        HarnessExtra(0, BALL, 0, c.nSkip);
        Play({"@     ", "      ", "      ", "      ", "     b", "######"});
        CSpikeBall* pBall = HarnessFind<CSpikeBall>();
        ASSERT_NE(pBall, nullptr);
        HarnessFrame(1);
        EXPECT_EQ(pBall->m_nBounce, c.nBounceAfterFirst);
        // m_nBounce counts in units of two pixels. At -23 the ball is 46 pixels up, its action box
        // starts at -46 and its visible box ends at -46 + 15 = -31.
        int dy = 2 * c.nBounceAfterFirst;
        EXPECT_EQ(pBall->m_ActionBounds.y1, dy);
        EXPECT_EQ(pBall->m_VisibleBounds.y2, dy + 15);
        EXPECT_EQ(CellPixel(pBall->m_x, pBall->m_y, 0, dy), HarnessSpriteColor(0, BALL));
        HarnessFrame(1);
        EXPECT_EQ(pBall->m_nBounce, c.nBounceAfterSecond);
        // One whole cycle after the second tick the height is the same again. A skip applied on
        // later ticks too would break this.
        HarnessFrame(14);
        EXPECT_EQ(pBall->m_nBounce, c.nBounceAfterSecond) << "a bounce lasts 14 frames";
        HarnessEndGame();
    }

    // A huge skip is taken modulo the cycle: INT_MAX is one step, not two billion.
    HarnessExtra(0, BALL, 0, 0);
    Play({"@     ", "      ", "      ", "      ", "     b", "######"});
    CSpikeBall* pBall = HarnessFind<CSpikeBall>();
    ASSERT_NE(pBall, nullptr);
    // Set after the level has started but before the first tick, which is when the skip is used.
    // INT_MAX modulo 14 is 1, so the first tick shows the second step, -14.
    pBall->m_nBounceSkip = INT_MAX;
    HarnessFrame(1);
    EXPECT_EQ(pBall->m_nBounce, -14);
    HarnessEndGame();
}

TEST_F(Hazards, CrawlerClimbsItsWallAndTurnsWhereItEnds)
{
    // The extra value puts the crawler's wall on its right. In the level below, that wall is two
    // cells high with the floor under it.
    HarnessExtra(0, CRAWLER, 0, 1);
    Play({"     #", "@   c#", "######"});
    CCrawler* pCrawler = HarnessFind<CCrawler>();
    ASSERT_NE(pCrawler, nullptr);
    int nStartY = pCrawler->m_y;
    HarnessFrame(3);
    EXPECT_EQ(pCrawler->m_nOffset, -3);
    EXPECT_EQ(pCrawler->m_ShootBounds.y1, -3);
    EXPECT_EQ(CellPixel(pCrawler->m_x, pCrawler->m_y, 0, -3),
              HarnessSpriteColor(0, CRAWLER + 3 - anim4_count))
        << "climbing with the wall on its right runs the frames backwards, 3 pixels up";
    // With the 3 frames before, this makes 16 at one pixel each: a whole cell, after which m_y
    // moves on by one and the offset returns to 0.
    HarnessFrame(13);
    EXPECT_EQ(pCrawler->m_y, nStartY - 1);
    EXPECT_EQ(pCrawler->m_nOffset, 0);
    // A turn uses up a frame of its own without moving. The way back down therefore takes 16
    // frames, and the turn at the floor one more.
    HarnessFrame(1);
    EXPECT_EQ(pCrawler->m_nDir, 1) << "the wall ends above";
    EXPECT_EQ(pCrawler->m_y, nStartY - 1);
    HarnessFrame(16);
    EXPECT_EQ(pCrawler->m_y, nStartY);
    HarnessFrame(1);
    EXPECT_EQ(pCrawler->m_nDir, -1) << "the floor stops it";
}

TEST_F(Hazards, CrawlerWithoutWallTurnsEveryFrameInPlace)
{
    // The cells on both sides of the crawler are empty, so neither direction gives it a wall to
    // hold on to.
    Play({"@   c ", "######"});
    CCrawler* pCrawler = HarnessFind<CCrawler>();
    ASSERT_NE(pCrawler, nullptr);
    int nY = pCrawler->m_y;
    for (int n = 0; n < 6; n++)
    {
        int nDir = pCrawler->m_nDir;
        HarnessFrame(1);
        EXPECT_EQ(pCrawler->m_nDir, -nDir);
        EXPECT_EQ(pCrawler->m_nOffset, 0);
        EXPECT_EQ(pCrawler->m_y, nY);
    }
}

TEST_F(Hazards, RobotWalksTurnsAtWallsAndEdgesAndWaitsForItsFall)
{
    struct SCase
    {
        const char* szName;
        std::vector<std::string> rows;
        int nFrames;
        int nDX; // cells walked after nFrames
        bool bTurnsEveryFrame;
    };
    // A robot starts to the left and walks 4 pixels a frame, which is a cell in 4 frames, so 8
    // frames give -2. On the ledge there is no floor on either side, and between walls both ways
    // are blocked, so it turns each frame and stays in its cell.
    const SCase cases[] = {
        {"open floor", {"@  r    ", "########"}, 8, -2, false},
        {"one-cell ledge", {"@  r    ", "#  #    "}, 8, 0, true},
        {"between walls", {"@ #r#   ", "########"}, 8, 0, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        Play(c.rows);
        CRobot* pRobot = HarnessFind<CRobot>();
        ASSERT_NE(pRobot, nullptr);
        int nX = pRobot->m_x;
        for (int n = 0; n < c.nFrames; n++)
        {
            int nDir = pRobot->m_nDir;
            HarnessFrame(1);
            if (c.bTurnsEveryFrame)
            {
                EXPECT_EQ(pRobot->m_nDir, -nDir);
                EXPECT_EQ(pRobot->m_nOffset, 0);
            }
        }
        EXPECT_EQ(pRobot->m_x - nX, c.nDX);
        HarnessEndGame();
    }
}

TEST_F(Hazards, RobotInTheAirFallsWithoutWalking)
{
    // The robot starts at (13, 10) and falls one cell a frame. The block at (12, 12) first serves
    // as floor ahead of it and, one frame later, stands beside it as a wall. The ground is row 14,
    // so the robot lands in row 13.
    Play({"@  r  ", "      ", "  #   ", "      ", "######"});
    CRobot* pRobot = HarnessFind<CRobot>();
    ASSERT_NE(pRobot, nullptr);
    int nX = pRobot->m_x;
    int nY = pRobot->m_y;
    HarnessFrame(1);
    EXPECT_EQ(pRobot->m_y, nY + 1);
    EXPECT_EQ(pRobot->m_nOffset, 0) << "floor below the cell ahead, none below itself: it waits";
    EXPECT_EQ(pRobot->m_nDir, -1);
    HarnessFrame(1);
    EXPECT_EQ(pRobot->m_y, nY + 2);
    EXPECT_EQ(pRobot->m_nDir, 1) << "the block ahead turns it";
    HarnessFrame(1);
    EXPECT_EQ(pRobot->m_y, nY + 3);
    EXPECT_EQ(pRobot->m_nOffset, 4) << "landed: it walks";
    // With the frame of landing this makes 4 steps of 4 pixels, which is one full cell to the
    // right.
    HarnessFrame(3);
    EXPECT_EQ(pRobot->m_x, nX + 1);
    EXPECT_EQ(CellPixel(nX + 1, nY + 3), HarnessSpriteColor(0, 32 + anim4_count))
        << "robots draw frames 32..35 of their set";
}

TEST_F(Hazards, ShotEnemiesPayAndSomeExplode)
{
    struct SCase
    {
        char c;
        int nScore;
        bool bExplodes;
    };
    const SCase cases[] = {{'c', 100, true}, {'r', 100, true}, {'a', 500, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.c);
        Play({std::string("@    ") + c.c, "######"});
        // The hero is not in this list, so the enemy is its single entry and can be taken by
        // index.
        ASSERT_EQ(g_apThings.size(), 1u);
        CThing* pEnemy = g_apThings[0];
        // The position is copied first, because handling the result of the shot destroys the
        // enemy.
        int nX = pEnemy->m_x;
        int nY = pEnemy->m_y;
        int nScore = score;
        // Calls the shot handler directly, without a bullet. The weight is still waiting here and
        // its m_bShootable is not yet set, so a bullet would not be a fair way to reach it.
        EXPECT_TRUE(GameThingResult(pEnemy, pEnemy->OnHeroShot())) << "destroyed";
        EXPECT_EQ(score - nScore, c.nScore);
        CFloatingScore* pFloat = HarnessFind<CFloatingScore>();
        ASSERT_NE(pFloat, nullptr);
        EXPECT_EQ(pFloat->m_x, nX);
        EXPECT_EQ(pFloat->m_y, nY);
        CExplosion* pExplosion = HarnessFind<CExplosion>();
        EXPECT_EQ(pExplosion != nullptr, c.bExplodes);
        if (pExplosion)
        {
            EXPECT_EQ(pExplosion->m_x, nX);
            EXPECT_EQ(pExplosion->m_y, nY);
        }
        HarnessEndGame();
    }
}

TEST_F(Hazards, RobotShotByTheHeroIsGone)
{
    Play({"@    r#", "#######"});
    // The fire key is held for a single frame. The robot walks towards the hero while the bullet
    // flies, so four more frames are enough for them to meet.
    HarnessHold(VXKEY_ALT, true);
    HarnessFrame(1);
    HarnessHold(VXKEY_ALT, false);
    HarnessFrame(4);
    EXPECT_EQ(HarnessFind<CRobot>(), nullptr);
    EXPECT_EQ(score, 100);
}

TEST_F(Hazards, FlameThrowerBurnsOnlyInTheSecondPartOfItsCycle)
{
    Play({"g @ f   ", "########"});
    ASSERT_EQ(HarnessAll<CFlameThrow>().size(), 2u);
    // Things are listed in the order of their cells from left to right, so the left thrower comes
    // first. A wrong kind would give null, which the check below stops on.
    CFlameThrow* pLeft = dynamic_cast<CFlameThrow*>(g_apThings[0]);
    CFlameThrow* pRight = dynamic_cast<CFlameThrow*>(g_apThings[1]);
    ASSERT_TRUE(pRight && pLeft);
    ASSERT_EQ(pRight->m_nDir, 1);
    EXPECT_EQ(pLeft->m_nDir, -1);
    EXPECT_EQ(pLeft->m_VisibleBounds.x1, -32);
    EXPECT_EQ(pLeft->m_VisibleBounds.x2, 15);
    // Covers two cycles of 60 frames, so the return from 59 to 0 is included. The flame burns from
    // 32 to 59, and its action box must be back to -1 in the other frames, or an unlit thrower
    // would hurt.
    for (int n = 1; n <= 120; n++)
    {
        HarnessFrame(1);
        int nCycle = n % 60;
        ASSERT_EQ(pRight->m_nCycle, nCycle);
        const SBounds& b = pRight->m_ActionBounds;
        bool bBurning = nCycle >= 32;
        SBounds expected = bBurning ? SBounds{0, 0, 47, 15} : SBounds{-1, -1, -1, -1};
        ASSERT_TRUE(b.x1 == expected.x1 && b.y1 == expected.y1 && b.x2 == expected.x2 &&
                    b.y2 == expected.y2)
            << "cycle " << nCycle;
    }
}

TEST_F(Hazards, FlameThrowerDrawsWarningThenAlternatingFlames)
{
    Play({"@   f   ", "########"});
    CFlameThrow* pFlame = HarnessFind<CFlameThrow>();
    ASSERT_NE(pFlame, nullptr);
    int cx = pFlame->m_x;
    int cy = pFlame->m_y;
    struct SCase
    {
        int nCycle;
        int anSprite[3]; // in its cell and the next two to its right; 0 none
    };
    // Frame 16 shows the warning picture and frame 18 nothing, so the warning blinks. Once lit,
    // the first two flame pictures swap places between 32 and 34 while the third stays.
    const SCase cases[] = {
        {15, {0, 0, 0}},
        {16, {FLAME_RIGHT, 0, 0}},
        {18, {0, 0, 0}},
        {32, {FLAME_RIGHT + 1, FLAME_RIGHT + 2, FLAME_RIGHT + 3}},
        {34, {FLAME_RIGHT + 2, FLAME_RIGHT + 1, FLAME_RIGHT + 3}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.nCycle);
        // Runs just the frames missing to the wanted cycle value, so the cases must be listed in
        // rising order.
        HarnessFrame(c.nCycle - pFlame->m_nCycle);
        for (int k = 0; k < 3; k++)
        {
            unsigned int nPixel = CellPixel(cx + k, cy);
            if (c.anSprite[k])
                EXPECT_EQ(nPixel, HarnessSpriteColor(0, c.anSprite[k]));
            else
                EXPECT_EQ(nPixel & 0xFF, 0u) << "nothing drawn in cell " << k;
        }
    }
}

TEST_F(Hazards, FlamesHurtAHeroInRange)
{
    Play({"f @   ", "######"});
    // The hero stands two cells to the right, in the last of the three cells the flame covers.
    HarnessFrame(32);
    EXPECT_EQ(health, 10) << "the 32nd tick lights the flame after the hero's touch test";
    HarnessFrame(1);
    EXPECT_EQ(health, 9);
}

TEST_F(Hazards, WeightTriggersOnlyForAHeroBeneathOneOfItsColumns)
{
    struct SCase
    {
        int nHeroColumn; // relative to the weight
        int nHeroRow;    // hero's row relative to the weight's
        bool bTriggers;
    };
    // The weight is two cells wide, so columns 0 and 1 lie beneath it, while -1 and 2 are just
    // beside it. The cases in row 0 put the hero level with the weight.
    const SCase cases[] = {{-1, 2, false}, {0, 2, true},   {1, 2, true},
                           {2, 2, false},  {-1, 0, false}, {2, 0, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nHeroColumn << "," << c.nHeroRow);
        std::vector<std::string> rows = {"         ", "   a     ", "         ", "         ",
                                         "#########"};
        // A hero beside the weight needs ground directly under his row, or he would fall to a
        // lower one.
        if (c.nHeroRow == 0)
            rows[2] = "#########";
        rows[1 + c.nHeroRow][3 + c.nHeroColumn] = '@';
        Play(rows);
        CAcme* pWeight = HarnessFind<CAcme>();
        ASSERT_NE(pWeight, nullptr);
        HarnessFrame(1);
        // State -1 is the waiting weight. Triggering it is also what makes it shootable.
        EXPECT_EQ(pWeight->m_nState != -1, c.bTriggers);
        EXPECT_EQ(pWeight->m_bShootable, c.bTriggers);
        HarnessEndGame();
    }
}

TEST_F(Hazards, WeightHitsTheHeroThroughGraceTime)
{
    Play({"   a  ", "      ", "      ", "      ", "   @  ", "######"});
    for (int n = 0; n < 30 && HarnessFind<CAcme>(); n++)
    {
        // Renewed before each frame, so an ordinary hazard could not hurt at all. The weight still
        // takes one point, and one only, as it is used up by the hit.
        HeroSetHurting(true);
        HarnessFrame(1);
    }
    EXPECT_EQ(HarnessFind<CAcme>(), nullptr) << "used up on the hero";
    EXPECT_EQ(health, 9);
}

TEST_F(Hazards, WeightShakesThenVanishesOnTheFloorItHits)
{
    // The hero stands below the block, which does not keep the weight from being triggered.
    Play({"   a  ", "      ", "      ", "   #  ", "      ", "   @  ", "######"});
    CAcme* pWeight = HarnessFind<CAcme>();
    ASSERT_NE(pWeight, nullptr);
    HarnessFrame(1);
    ASSERT_EQ(pWeight->m_nState, 0);
    for (int n = 1; n <= 8; n++)
    {
        HarnessFrame(1);
        EXPECT_EQ(pWeight->m_nState, 2 * n);
    }
    EXPECT_EQ(pWeight->m_ShootBounds.y1, -1) << "still the default while shaking";
    // Shaking ends at 16, and from here on the state is the distance fallen in pixels, 8 more each
    // frame. The block starts 3 * 16 = 48 pixels down. At 32 the weight covers 32..47 and is still
    // clear, and at 40 it covers 40..55 and hits.
    HarnessFrame(1);
    EXPECT_EQ(pWeight->m_nState, 24);
    EXPECT_EQ(pWeight->m_ShootBounds.y1, 24);
    HarnessFrame(2);
    EXPECT_EQ(HarnessFind<CAcme>(), nullptr) << "its box at 40 pixels down meets the block";
    EXPECT_EQ(HarnessFind<CExplosion>(), nullptr);
    EXPECT_EQ(health, 10);
}

// The flames are found as the view shows the dynamite, whether or not the frame is drawn.
TEST_F(Hazards, DynamiteFlamesStopAtTheEndOfTheFloorAndAtWalls)
{
    for (bool bDraw : {true, false})
    {
        SCOPED_TRACE(bDraw ? "drawn" : "not drawn");
        // Turns the drawing off for the second pass. It is a global flag, so it is set back to
        // true after the loop below.
        g_bDrawFrames = bDraw;
        // Floor under two cells to the right, a wall in the fourth cell to the left.
        Play({"@#   d      ", "########    "});
        CDynamite* pDynamite = HarnessFind<CDynamite>();
        ASSERT_NE(pDynamite, nullptr);
        int nMaxRight = 0;
        int nMaxLeft = 0;
        bool bCentreBurnt = false;
        for (int n = 0; n < 28; n++)
        {
            HarnessFrame(1);
            ASSERT_EQ(HarnessFind<CDynamite>(), pDynamite);
            // The action box stays unset the whole time. The dynamite's flames are tested through
            // its own row of cells instead.
            EXPECT_EQ(pDynamite->m_ActionBounds.x1, -1);
            // A length of 0 means no flame on that side, and the start then says nothing.
            // Otherwise start + length - 1 is the farthest burning cell, counted from the
            // dynamite: 2 on the right, where the floor ends, and 3 on the left, before the wall.
            if (pDynamite->m_nRightLength > 0)
                nMaxRight =
                    std::max(nMaxRight, pDynamite->m_nRightStart + pDynamite->m_nRightLength - 1);
            if (pDynamite->m_nLeftLength > 0)
                nMaxLeft =
                    std::max(nMaxLeft, pDynamite->m_nLeftStart + pDynamite->m_nLeftLength - 1);
            bCentreBurnt = bCentreBurnt || pDynamite->m_nCentre != -1;
        }
        g_bDrawFrames = true;
        EXPECT_EQ(nMaxRight, 2);
        EXPECT_EQ(nMaxLeft, 3);
        EXPECT_TRUE(bCentreBurnt);
        // The first frame brings the timer to 0, so after n frames it stands at n - 1. The 28
        // frames above end at 27, and this one reaches 28.
        HarnessFrame(1);
        EXPECT_EQ(HarnessFind<CDynamite>(), nullptr) << "gone on the tick that reaches 28";
        HarnessEndGame();
    }
}

TEST_F(Hazards, DynamiteFlameFrontMovesOutOneCellEveryTwoFrames)
{
    // The hero waits on a ledge above, out of reach of the flames, so nothing disturbs the
    // sequence.
    Play({"        @        ", "       ###       ", "                 ", "        d        ",
          "#################"});
    CDynamite* pDynamite = HarnessFind<CDynamite>();
    ASSERT_NE(pDynamite, nullptr);
    int cx = pDynamite->m_x;
    int cy = pDynamite->m_y;
    EXPECT_EQ(CellPixel(cx, cy), HarnessSpriteColor(0, DYNAMITE + 1))
        << "the level's first drawing comes before the first tick: an odd fuse frame";
    HarnessFrame(1);
    EXPECT_EQ(CellPixel(cx, cy), HarnessSpriteColor(0, DYNAMITE)) << "fuse";
    HarnessFrame(1);
    EXPECT_EQ(CellPixel(cx, cy), HarnessSpriteColor(0, DYNAMITE + 1));
    HarnessFrame(11); // timer 12: first explosion frame
    EXPECT_EQ(pDynamite->m_nCentre, 0);
    EXPECT_EQ(pDynamite->m_nRightLength, 0);
    EXPECT_EQ(CellPixel(cx, cy), HarnessSpriteColor(0, DYNAMITE + 2));
    // The explosion starts at timer 12 and gains a stage every two frames: (15 - 12) / 2 = 1, so
    // one cell burns on each side.
    HarnessFrame(3); // timer 15: stage 1, odd frame
    EXPECT_EQ(pDynamite->m_nRightStart, 1);
    EXPECT_EQ(pDynamite->m_nRightLength, 1);
    EXPECT_EQ(pDynamite->m_nLeftLength, 1);
    EXPECT_EQ(CellPixel(cx + 1, cy), HarnessSpriteColor(0, DYNAMITE + 4 + 5 - 3));
    EXPECT_EQ(CellPixel(cx - 1, cy), HarnessSpriteColor(0, DYNAMITE + 4 + 2 + 3));
    // (27 - 12) / 2 = 7: the front has long reached the fourth cell, and the centre and the inner
    // cells have burnt out.
    HarnessFrame(12); // timer 27: stage 7, only the fourth cells still burn
    EXPECT_EQ(pDynamite->m_nCentre, -1);
    EXPECT_EQ(pDynamite->m_nRightStart, 4);
    EXPECT_EQ(pDynamite->m_nRightLength, 1);
    EXPECT_EQ(pDynamite->m_nLeftStart, 4);
    // The hero's box is 32 pixels high, so a hero standing in the dynamite's row has his top one
    // cell above it. The centre no longer burns, so he is not touched there.
    EXPECT_FALSE(pDynamite->OverlapsBounds(cx * 16, cy * 16 - 16));
    EXPECT_TRUE(pDynamite->OverlapsBounds((cx + 4) * 16, cy * 16 - 16));
    EXPECT_TRUE(pDynamite->OverlapsBounds((cx - 4) * 16 + 8, cy * 16 - 16));
    EXPECT_FALSE(pDynamite->OverlapsBounds((cx + 4) * 16, cy * 16 + 16))
        << "only its own row burns";
}

TEST_F(Hazards, DynamiteHurtsThroughTheCellsOfItsLatestDrawing)
{
    Play({"    @ d   ", "##########"});
    CDynamite* pDynamite = HarnessFind<CDynamite>();
    ASSERT_NE(pDynamite, nullptr);
    // The hero is two cells to the left. At timer 14 the flames are at stage 1 and one cell short
    // of him.
    HarnessFrame(15); // drawn at timer 14: the flames reach one cell each way
    EXPECT_EQ(health, 10);
    HarnessFrame(2); // drawn at timer 16 (two cells), felt by the hero in the next frame
    EXPECT_EQ(pDynamite->m_nLeftStart + pDynamite->m_nLeftLength - 1, 2);
    EXPECT_EQ(health, 10);
    // The hero's touch test runs before the dynamite is ticked and drawn, so cells lit in one
    // frame are felt in the following one.
    HarnessFrame(1);
    EXPECT_EQ(health, 9);
}

// A blow that kills asks for the level to be set up again from inside the hazard's own operation;
// the set-up waits until the operation has returned (run with the sanitizers to see a slip).
TEST_F(Hazards, KillingBlowRestartsTheLevelCleanly)
{
    struct SCase
    {
        const char* szName;
        std::vector<std::string> rows;
    };
    const SCase cases[] = {
        {"spike", {"S  ", "###"}},
        {"pop-up spike", {"S  ", "###"}},
        {"spike ball", {"B  ", "###"}},
        {"crawler", {"C  ", "###"}},
        {"robot", {"@ r", "###"}},
        {"flame thrower", {"@ g", "###"}},
        {"weight", {"a  ", "   ", "   ", "@  ", "###"}},
        {"dynamite", {"@ d", "###"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        // Both spike cases use the same level, and the sprite's extra value alone decides the
        // kind. It is written for each case so that the pop-up setting does not stay on for the
        // later ones.
        HarnessExtra(0, SPIKE, 0, std::string(c.szName) == "pop-up spike" ? 1 : 0);
        Play(c.rows);
        size_t nThings = g_apThings.size();
        // Started before the blow, so that DemoLevelSetUpAgain reports a set-up caused by the
        // hero's death and not the one made by Play.
        DemoWatchLevel();
        health = 1;
        // With one point of health left the first blow kills. Sixty frames leave time for the slow
        // hazards: the flame thrower lights at 32, and the dynamite starts to burn at timer 12.
        for (int n = 0; n < 60 && !DemoLevelSetUpAgain(); n++)
            HarnessFrame(1);
        EXPECT_TRUE(DemoLevelSetUpAgain()) << "the hero died";
        // Full health and the old number of things show that the level was set up once and
        // completely. The two extra frames then run on the new things, where a pointer kept to an
        // old one would show.
        EXPECT_EQ(health, 10);
        EXPECT_EQ(g_apThings.size(), nThings);
        HarnessFrame(2);
        HarnessEndGame();
    }
}

}
