// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "block.h"
#include "game.h"
#include "harness.h"
#include "hero.h"
#include "level.h"
#include "solidcells.h"
#include "thing.h"

namespace
{

const int WALL = 2;  // sprite 2 of set 0: solid
const int START = 3; // sprite 3 of set 0: hero start

const std::vector<SHarnessTile> kLegend = {
    {'#', 0, WALL, 0, 0},
    {'S', 0, START, 0, 0},
    {'b', 0, 0, 0, WALL}, // solid through the background pair only
};

class Hero : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
    }

    // A level from rows placed with their top-left at cell (cx0, cy0), then started.
    void Play(const std::vector<std::string>& rows, int cx0 = 0, int cy0 = 0)
    {
        HarnessStartGame(HarnessAddLevel(rows, kLegend, cx0, cy0));
    }

    void TearDown() override { HarnessEndGame(); }
};

// Hero view distance from the view's left edge, in pixels.
int HeroFromViewLeft()
{
    return (x * 16 + x_small * 8) - (xo * 16 + xo_small * 8);
}

TEST_F(Hero, TurnsBeforeItWalks)
{
    Play({"S", "#"}, 10, 20);
    ASSERT_EQ(10, x);
    ASSERT_EQ(1, hero_dir);

    key_left = 1;
    HarnessHeartBeat();
    EXPECT_EQ(0, hero_dir);
    EXPECT_EQ(10, x);
    EXPECT_EQ(0, x_small);

    key_left = 1;
    HarnessHeartBeat();
    EXPECT_EQ(9, x);
    EXPECT_EQ(1, x_small);
}

TEST_F(Hero, WalksInHalfCellSteps)
{
    Play({"S", "#"}, 10, 20);
    EXPECT_EQ(0, move_hero(1, 0, true));
    EXPECT_EQ(10, x);
    EXPECT_EQ(1, x_small);
    EXPECT_EQ(0, move_hero(1, 0, true));
    EXPECT_EQ(11, x);
    EXPECT_EQ(0, x_small);

    move_hero(-1, 0, true); // turn
    EXPECT_EQ(0, move_hero(-1, 0, true));
    EXPECT_EQ(10, x);
    EXPECT_EQ(1, x_small);
    EXPECT_EQ(0, move_hero(-1, 0, true));
    EXPECT_EQ(10, x);
    EXPECT_EQ(0, x_small);
}

TEST_F(Hero, WallBesideBodyBlocksOnlyFromWholeCell)
{
    // Walls to the right at the feet row, at the head row, and through a background pair.
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
    } cases[] = {
        {"feet", {"  ", "S#", "##"}},
        {"head", {" #", "S ", "##"}},
        {"background pair", {"  ", "Sb", "##"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Play(c.rows, 10, 19);
        ASSERT_EQ(10, x);
        EXPECT_EQ(2, move_hero(1, 0, true));
        EXPECT_EQ(10, x);
        EXPECT_EQ(0, x_small);
        HarnessEndGame();
    }

    // Standing half a cell on, the step that completes the move is never refused, even with a
    // wall appearing in the column it moves into.
    Play({"  ", "S ", "##"}, 10, 19);
    move_hero(1, 0, true);
    ASSERT_EQ(1, x_small);
    g_pLevel[(20 * LEVEL_WIDTH + 11) * LEVEL_BLOCK_BYTES + 1] = WALL;
    EXPECT_EQ(0, move_hero(1, 0, true));
    EXPECT_EQ(11, x);
    EXPECT_EQ(0, x_small);
}

TEST_F(Hero, ViewFollowsWalkingRightThenLeft)
{
    // A long floor, hero at the level's left side.
    std::string floor(126, '#');
    Play({"S", floor}, 1, 50);
    ASSERT_EQ(1, x);
    ASSERT_EQ(0, xo);

    // Right: the view stays put until the hero steps to 7.5 cells in, then keeps it 112 pixels
    // from the view's left edge until the view meets the level's right edge.
    bool bScrolled = false;
    for (int i = 0; i < 300; i++)
    {
        int nBefore = xo * 2 + xo_small;
        move_hero(1, 0, true);
        if (!bScrolled && xo * 2 + xo_small != nBefore)
        {
            bScrolled = true;
            EXPECT_EQ(120, x * 16 + x_small * 8);
        }
        if (bScrolled && xo < 116)
        {
            ASSERT_EQ(112, HeroFromViewLeft()) << "after step " << i;
        }
        ASSERT_LE(xo + xo_small, 116);
    }
    EXPECT_EQ(126, x) << "stopped by the border column";
    EXPECT_EQ(116, xo);
    EXPECT_EQ(0, xo_small);

    // Left: the view holds until the hero would come closer than 4 cells, then keeps it 64
    // pixels in until the view meets the level's left edge.
    move_hero(-1, 0, true);
    bScrolled = false;
    for (int i = 0; i < 300; i++)
    {
        int nBefore = xo * 2 + xo_small;
        move_hero(-1, 0, true);
        if (xo * 2 + xo_small != nBefore)
            bScrolled = true;
        if (xo > 0)
        {
            ASSERT_GE(HeroFromViewLeft(), 64) << "after step " << i;
        }
        if (bScrolled && xo > 0)
        {
            ASSERT_EQ(64, HeroFromViewLeft()) << "after step " << i;
        }
    }
    EXPECT_TRUE(bScrolled);
    EXPECT_EQ(1, x);
    EXPECT_EQ(0, xo);
    EXPECT_EQ(0, xo_small);
}

TEST_F(Hero, StraddlingNeedsBothColumnsFree)
{
    // Floor under column 10 only, hero straddling columns 10 and 11.
    Play({"S ", "# "}, 10, 20);
    move_hero(1, 0, true);
    ASSERT_EQ(1, x_small);
    EXPECT_EQ(1, move_hero(0, 1, true)) << "held by the left column";
    move_hero(1, 0, true);
    ASSERT_EQ(11, x);
    ASSERT_EQ(0, x_small);
    EXPECT_EQ(0, move_hero(0, 1, true)) << "column 11 alone has nothing below";
    EXPECT_EQ(21, y);
    HarnessEndGame();

    // A block above the right column stops a straddling hero's jump.
    Play({" #", "  ", "S ", "##"}, 10, 18);
    move_hero(1, 0, true);
    ASSERT_EQ(1, x_small);
    EXPECT_EQ(1, move_hero(0, -1, true));
    EXPECT_EQ(20, y);
}

TEST_F(Hero, BlockedJumpEndsInItsFirstFrame)
{
    Play({"#", " ", "S", "#"}, 10, 18);
    ASSERT_EQ(20, y);
    key_ctrl = 1;
    HarnessHeartBeat();
    ASSERT_EQ(1, hero_mode);
    HarnessHeartBeat();
    EXPECT_EQ(0, hero_mode);
    EXPECT_EQ(20, y);
}

// Highest the feet get during one jump started from standing.
int JumpHeight()
{
    int nStart = y;
    int nTop = y;
    key_ctrl = 1;
    for (int i = 0; i < 20; i++)
    {
        HarnessHeartBeat();
        nTop = std::min(nTop, y);
    }
    EXPECT_EQ(nStart, y) << "back on the floor";
    return nStart - nTop;
}

TEST_F(Hero, BootsJumpFourCellsInsteadOfThree)
{
    Play({"S", "#"}, 10, 30);
    EXPECT_EQ(3, JumpHeight());
    HeroSetJumpMode(JUMP_BOOTS);
    EXPECT_EQ(4, JumpHeight());
    HeroSetJumpMode((EJump)7);
    EXPECT_EQ(4, JumpHeight()) << "an unknown mode changes nothing";
    HeroSetJumpMode(JUMP_NORMAL);
    EXPECT_EQ(3, JumpHeight());
}

TEST_F(Hero, RelocateCentresTheViewWithinTheLevel)
{
    Play({"S", "#"}, 10, 30);
    struct Case
    {
        int cx, cy, xo_small_before;
        int xo, yo, xo_small;
    } cases[] = {
        {3, 3, 0, 0, 0, 0},
        {125, 98, 1, 116, 90, 0},
        {50, 40, 1, 44, 34, 1}, // keeps its half-cell scroll away from the right edge
        {50, 40, 0, 44, 34, 0},
    };
    for (const Case& c : cases)
    {
        xo_small = c.xo_small_before;
        relocate_hero(c.cx, c.cy);
        EXPECT_EQ(c.cx, x);
        EXPECT_EQ(c.cy, y);
        EXPECT_EQ(0, x_small);
        EXPECT_EQ(c.xo, xo) << c.cx << "," << c.cy;
        EXPECT_EQ(c.yo, yo) << c.cx << "," << c.cy;
        EXPECT_EQ(c.xo_small, xo_small) << c.cx << "," << c.cy;
    }
}

TEST_F(Hero, BorderAndOutsideAreSolid)
{
    Play({"S", "#"}, 10, 30);
    const int cells[][2] = {{0, 40}, {127, 40}, {60, 0}, {60, 99}, {-3, 40}, {60, 200}, {200, 40}};
    for (const auto& c : cells)
        EXPECT_TRUE(check_solid(c[0], c[1], false)) << c[0] << "," << c[1];
    EXPECT_FALSE(check_solid(1, 1, false));
    EXPECT_FALSE(check_solid(60, 40, false));
    EXPECT_FALSE(check_solid(126, 98, false));
    EXPECT_TRUE(check_solid(10, 31, false));
}

struct SolidThing : CThing
{
    int nShots = 0;
    EThingResult eResult = EThingResult::KEEP;
    SolidThing()
    {
        m_bSolid = true;
        SetSolidBounds(0, 0, 15, 15);
        SetShootBounds(0, 0, 15, 15);
    }
    EThingResult OnHeroShot() override
    {
        nShots++;
        return eResult;
    }
};

TEST_F(Hero, AMovedSolidThingBlocksItsNewCellOnly)
{
    Play({"S", "#"}, 10, 30);
    SolidThing* pThing = new SolidThing;
    pThing->SetLocation(40, 40, 0, 0, 1, 1);
    AddThing(pThing);
    ASSERT_TRUE(check_solid(40, 40, true));

    pThing->MoveToCell(44, 38);
    EXPECT_FALSE(check_solid(40, 40, true));
    EXPECT_TRUE(check_solid(44, 38, true));
}

TEST_F(Hero, SolidThingsBlockAndGetShotThroughCheckCollision)
{
    Play({"S", "#"}, 10, 30);
    SolidThing* pThing = new SolidThing;
    pThing->SetLocation(40, 40, 0, 0, 1, 1);
    AddThing(pThing);

    EXPECT_TRUE(check_solid(40, 40, true));
    EXPECT_FALSE(check_solid(40, 40, false));

    // Not shootable: blocks the box, no shot.
    EXPECT_TRUE(CheckCollision(40 * 16 - 7, 40 * 16, 40 * 16, 40 * 16 + 7, true));
    EXPECT_FALSE(CheckCollision(40 * 16 - 8, 40 * 16, 40 * 16 - 1, 40 * 16 + 7, true));
    EXPECT_EQ(0, pThing->nShots);

    pThing->m_bShootable = true;
    EXPECT_TRUE(CheckCollision(40 * 16, 40 * 16, 40 * 16 + 7, 40 * 16 + 7, false));
    EXPECT_EQ(0, pThing->nShots);
    EXPECT_TRUE(CheckCollision(40 * 16, 40 * 16, 40 * 16 + 7, 40 * 16 + 7, true));
    EXPECT_EQ(1, pThing->nShots);

    pThing->eResult = EThingResult::DESTROY;
    EXPECT_TRUE(CheckCollision(40 * 16, 40 * 16, 40 * 16 + 7, 40 * 16 + 7, true));
    EXPECT_TRUE(g_apThings.empty());

    // A wall cell touched by the box.
    EXPECT_TRUE(CheckCollision(10 * 16, 31 * 16 - 1, 10 * 16 + 7, 31 * 16, false));
    EXPECT_FALSE(CheckCollision(10 * 16, 31 * 16 - 8, 10 * 16 + 7, 31 * 16 - 1, false));
}

// The answers of a walk over every solid thing in list order, which the cell lookup must give.
bool WalkSolid(int cx, int cy)
{
    for (const CThing* pThing : GameSolidThings())
        if (pThing->m_bSolid && ThingBoxOverlaps(pThing, pThing->m_SolidBounds, cx * 16, cy * 16,
                                                 cx * 16 + 15, cy * 16 + 15))
            return true;
    return false;
}

CThing* WalkFirstHit(int x1, int y1, int x2, int y2)
{
    for (CThing* pThing : GameSolidThings())
        if (pThing->m_bSolid && ThingBoxOverlaps(pThing, pThing->m_ShootBounds, x1, y1, x2, y2))
            return pThing;
    return nullptr;
}

// Every cell, and boxes of a bullet, a cell and two by two cells at every cell, some reaching
// off the level.
void ExpectLookupIsTheWalk(const char* szWhen)
{
    for (int cy = 0; cy < LEVEL_HEIGHT; cy++)
        for (int cx = 0; cx < LEVEL_WIDTH; cx++)
        {
            if (cx > 0 && cy > 0 && cx < 127 && cy < 99)
            {
                ASSERT_EQ(WalkSolid(cx, cy), SolidThingInCell(cx, cy))
                    << szWhen << ": cell " << cx << "," << cy;
            }
            const int boxes[][4] = {{-4, -4, 3, 3}, {0, 0, 15, 15}, {-8, -8, 23, 23}};
            for (const auto& b : boxes)
            {
                int x1 = cx * 16 + b[0], y1 = cy * 16 + b[1];
                ASSERT_EQ(WalkFirstHit(x1, y1, cx * 16 + b[2], cy * 16 + b[3]),
                          FirstSolidThingHit(x1, y1, cx * 16 + b[2], cy * 16 + b[3]))
                    << szWhen << ": box at " << x1 << "," << y1;
            }
        }
}

// Checks the lookup from inside the frame, between the other things' ticks.
struct ProbeThing : CThing
{
    EThingResult Tick() override
    {
        ExpectLookupIsTheWalk("mid-frame");
        return EThingResult::KEEP;
    }
};

// Grows its solid box upwards one cell a frame, as a rising lift does.
struct GrowingThing : SolidThing
{
    EThingResult Tick() override
    {
        SetSolidBounds(0, m_SolidBounds.y1 - 16, 15, 15);
        return EThingResult::KEEP;
    }
};

TEST_F(Hero, SolidLookupFollowsEveryChangeAndKeepsListOrder)
{
    Play({"S", "#"}, 10, 30);
    // Later in the list but in the cell a box meets first: the earlier thing is still the one hit.
    SolidThing* pLate = new SolidThing;
    pLate->SetLocation(41, 40, 0, 0, 1, 1);
    SolidThing* pEarly = new SolidThing;
    pEarly->SetLocation(42, 40, 0, 0, 1, 1);
    pEarly->m_bShootable = pLate->m_bShootable = true;
    AddThing(pEarly);
    AddThing(pLate);
    ExpectLookupIsTheWalk("added");
    EXPECT_TRUE(CheckCollision(41 * 16, 40 * 16, 42 * 16, 40 * 16 + 7, true));
    EXPECT_EQ(1, pEarly->nShots);
    EXPECT_EQ(0, pLate->nShots);

    pEarly->SetLocation(50, 60, 0, 0, 1, 1);
    ExpectLookupIsTheWalk("moved");
    EXPECT_FALSE(check_solid(42, 40, true));
    EXPECT_TRUE(check_solid(50, 60, true));

    // Boxes reaching off the level, and one upside down.
    pLate->SetLocation(1, 1, 0, 0, 1, 1);
    pLate->SetSolidBounds(-40, -40, 15, 15);
    pEarly->SetShootBounds(15, 15, 0, 0);
    ExpectLookupIsTheWalk("odd boxes");

    pLate->m_bSolid = false;
    ExpectLookupIsTheWalk("no longer solid");

    // Shot away: a new thing, perhaps at the freed address, is found where it is.
    pEarly->SetShootBounds(0, 0, 15, 15);
    pEarly->eResult = EThingResult::DESTROY;
    EXPECT_TRUE(CheckCollision(50 * 16, 60 * 16, 50 * 16 + 7, 60 * 16 + 7, true));
    SolidThing* pNew = new SolidThing;
    pNew->SetLocation(30, 20, 0, 0, 1, 1);
    AddThing(pNew);
    ExpectLookupIsTheWalk("replaced");
    EXPECT_FALSE(check_solid(50, 60, true));
    EXPECT_TRUE(check_solid(30, 20, true));
}

TEST_F(Hero, SolidLookupHoldsWithinTheFrame)
{
    Play({"S...", "####"}, 10, 30);
    GrowingThing* pGrowing = new GrowingThing;
    pGrowing->SetLocation(20, 40, 0, 0, 1, 1);
    AddThing(pGrowing);
    AddThing(new ProbeThing);
    // Falls in view onto the floor, solid all the way.
    SolidThing* pFalling = new SolidThing;
    pFalling->SetLocation(12, 26, 0, 0, 1, 1);
    pFalling->m_bFalls = true;
    AddThing(pFalling);
    AddThing(new ProbeThing);
    for (int i = 0; i < 8; i++)
    {
        HarnessHeartBeat();
        ExpectLookupIsTheWalk("between frames");
    }
    EXPECT_EQ(30, pFalling->m_y);
    EXPECT_TRUE(check_solid(20, 40 - 8, true));
}

TEST_F(Hero, HurtingGivesGraceTimeThatOnlyForceRestarts)
{
    Play({"S", "#"}, 10, 30);
    EXPECT_FALSE(HeroIsHurting());
    HeroSetHurting(false);
    EXPECT_EQ(16, nHurtCounter);
    HarnessHeartBeat();
    HarnessHeartBeat();
    EXPECT_EQ(14, nHurtCounter);
    HeroSetHurting(false);
    EXPECT_EQ(14, nHurtCounter);
    HeroSetHurting(true);
    EXPECT_EQ(16, nHurtCounter);
    for (int i = 0; i < 16; i++)
        HarnessHeartBeat();
    EXPECT_FALSE(HeroIsHurting());
}

TEST_F(Hero, DyingRestartsTheLevelAsItStarted)
{
    Play({"S", "#"}, 10, 30);
    move_hero(1, 0, true);
    move_hero(1, 0, true);
    update_score(700, -1, -1);
    HeroSetJumpMode(JUMP_BOOTS);
    HeroModifyFirepower(2);
    health = 4;

    Die();
    EXPECT_EQ(10, x);
    EXPECT_EQ(0, x_small);
    EXPECT_EQ(10, health);
    EXPECT_EQ(0, score);
    EXPECT_EQ(&jumpNormal, pJumpInfo);
    EXPECT_EQ(1, g_nFirepower);
    EXPECT_EQ(0, ilevel);
}

TEST_F(Hero, HurtDuringAJumpFallsFromThere)
{
    Play({"S", "#"}, 10, 30);
    key_ctrl = 1;
    HarnessHeartBeat();
    HarnessHeartBeat();
    HarnessHeartBeat();
    ASSERT_EQ(1, hero_mode);
    ASSERT_EQ(28, y);
    update_health(-1);
    EXPECT_EQ(0, hero_mode);
    EXPECT_EQ(0, jump_pos);
    HarnessHeartBeat();
    EXPECT_EQ(29, y) << "falling again at once";
}

} // namespace
