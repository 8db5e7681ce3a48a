// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "block.h"
#include "demo.h"
#include "game.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "mission.h"
#include "thing.h"
#include "vxinput.h"

namespace
{

const int WALL = 2;
const int START = 3;
const int HAZARD_OVERLAP = 4; // sprites of set 0 that become the test kinds below
const int HAZARD_TICK = 5;
const int TICK_COUNTER = 6;

const std::vector<SHarnessTile> kLegend = {
    {'#', 0, WALL, 0, 0},        {'S', 0, START, 0, 0},        {'o', 0, HAZARD_OVERLAP, 0, 0},
    {'t', 0, HAZARD_TICK, 0, 0}, {'c', 0, TICK_COUNTER, 0, 0},
};

// Kills the hero while armed, from HeroOverlaps or from Tick, and then goes on touching itself:
// the level set-up waits until the operation has returned.
struct Hazard : CThing
{
    static int c_nArmed;
    int nTouched = 0;
    Hazard() { SetActionBounds(0, 0, 15, 15); }
    EThingResult Strike()
    {
        if (c_nArmed <= 0)
            return EThingResult::KEEP;
        c_nArmed--;
        update_health(-10);
        nTouched++;
        return EThingResult::KEEP;
    }
};
int Hazard::c_nArmed = 0;

struct OverlapHazard : Hazard
{
    EThingResult HeroOverlaps() override { return Strike(); }
};

struct TickHazard : Hazard
{
    EThingResult Tick() override { return Strike(); }
};

struct TickCounter : CThing
{
    static int c_nTicks;
    EThingResult Tick() override
    {
        c_nTicks++;
        return EThingResult::KEEP;
    }
};
int TickCounter::c_nTicks = 0;

CThing* AllocateOverlapHazard()
{
    return new OverlapHazard;
}
CThing* AllocateTickHazard()
{
    return new TickHazard;
}
CThing* AllocateTickCounter()
{
    return new TickCounter;
}

class Game : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool s_bRegistered = false;
        if (!s_bRegistered)
        {
            g_ThingFactory.Register(60, AllocateOverlapHazard, nullptr);
            g_ThingFactory.Register(61, AllocateTickHazard, nullptr);
            g_ThingFactory.Register(62, AllocateTickCounter, nullptr);
            s_bRegistered = true;
        }
        HarnessNewMission();
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, HAZARD_OVERLAP, 60);
        HarnessSprite(0, HAZARD_TICK, 61);
        HarnessSprite(0, TICK_COUNTER, 62);
        Hazard::c_nArmed = 0;
        TickCounter::c_nTicks = 0;
    }
    void TearDown() override { HarnessEndGame(); }

    // A floor along row 31 from column 1 to 80, the hero starting on it at (10, 30).
    int Room(const std::string& row30 = "")
    {
        std::string start(80, ' ');
        start[9] = 'S';
        for (size_t i = 0; i < row30.size(); i++)
            if (row30[i] != ' ')
                start[i] = row30[i];
        return HarnessAddLevel({start, std::string(80, '#')}, kLegend, 1, 30);
    }
};

TEST_F(Game, JumpKeyTakesPrecedenceOverWalkingInItsFrame)
{
    HarnessStartGame(Room());
    key_ctrl = 1;
    key_right = 1;
    HarnessHeartBeat();
    EXPECT_EQ(10, x);
    EXPECT_EQ(0, x_small);
    EXPECT_EQ(1, hero_mode);
    EXPECT_EQ(1, key_right) << "the walk latch is kept for later";

    key_right = 1;
    HarnessHeartBeat();
    EXPECT_EQ(1, x_small) << "walks while jumping";
    EXPECT_EQ(29, y);
}

TEST_F(Game, BulletAgainstAWallExplodesWhereItWasFired)
{
    HarnessStartGame(Room("          #"));
    ASSERT_TRUE(check_solid(11, 30, false));
    key_shoot = 1;
    HarnessHeartBeat();
    EXPECT_TRUE(g_apBullets.empty());
    ASSERT_EQ(1u, g_apThings.size());
    CExplosion* pExplosion = dynamic_cast<CExplosion*>(g_apThings[0]);
    ASSERT_NE(nullptr, pExplosion);
    // Spawned at px = 176, py = 478: the explosion is made at (176, 474).
    EXPECT_EQ(11, pExplosion->m_x);
    EXPECT_EQ(29, pExplosion->m_y);
    EXPECT_EQ(474 - 29 * 16, pExplosion->m_nPixelY);
}

TEST_F(Game, FiringWaitsForCooldownAndFirepower)
{
    HarnessStartGame(Room());
    std::vector<int> shots;
    key_shoot = 1;
    for (int frame = 0; frame < 40; frame++)
    {
        HarnessHeartBeat();
        if (bulletcount == 3)
            shots.push_back(frame);
        ASSERT_LE((int)g_apBullets.size(), 1);
    }
    ASSERT_GE(shots.size(), 2u);
    for (size_t i = 1; i < shots.size(); i++)
        EXPECT_GE(shots[i] - shots[i - 1], 4);
    // One bullet at a time: the next leaves only once the previous has left the view, which
    // takes longer than the cooldown here.
    EXPECT_GT(shots[1] - shots[0], 4);

    HarnessEndGame();
    HarnessStartGame(Room());
    relocate_hero(3, 30); // at the view's left edge, so the first bullet is still in view
    g_nFirepower = 3;
    key_shoot = 1;
    for (int frame = 0; frame < 9; frame++)
        HarnessHeartBeat();
    EXPECT_EQ(3u, g_apBullets.size()) << "fired in frames 1, 5 and 9";
    HarnessHeartBeat();
    EXPECT_LE(g_apBullets.size(), 3u);
}

TEST_F(Game, BulletHitsOnlyTheFirstShootableThingAndIsUsedUp)
{
    HarnessStartGame(Room());
    CProbe* pFirst = HarnessProbe(14, 30);
    CProbe* pSecond = HarnessProbe(14, 30);
    pFirst->m_bShootable = pSecond->m_bShootable = true;
    pFirst->SetShootBounds(0, 0, 15, 15);
    pSecond->SetShootBounds(0, 0, 15, 15);

    CBullet* pBullet = new CBullet;
    pBullet->px = 14 * 16;
    pBullet->py = 30 * 16 + 4;
    pBullet->dx = 16;
    g_apBullets.push_back(pBullet);
    HarnessHeartBeat();
    EXPECT_EQ(1, pFirst->nShots);
    EXPECT_EQ(0, pSecond->nShots);
    EXPECT_TRUE(g_apBullets.empty());

    // Destroyed on -1, the next bullet then hits the second.
    bool bDestroyed = false;
    pFirst->pbDestroyed = &bDestroyed;
    pFirst->eShotResult = EThingResult::DESTROY;
    for (int i = 0; i < 2; i++)
    {
        pBullet = new CBullet;
        pBullet->px = 14 * 16;
        pBullet->py = 30 * 16 + 4;
        pBullet->dx = 16;
        g_apBullets.push_back(pBullet);
        HarnessHeartBeat();
    }
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(1, pSecond->nShots);
    ASSERT_EQ(1u, g_apThings.size());
}

TEST_F(Game, TouchResultsRemoveOrDestroyWithoutSkippingTheNext)
{
    struct Case
    {
        EThingResult eResult;
        bool bInList;
        bool bDestroyed;
    } cases[] = {{EThingResult::KEEP, true, false},
                 {EThingResult::DESTROY, false, true},
                 {EThingResult::HANDED_OVER, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE((int)c.eResult);
        HarnessStartGame(Room());
        bool bDestroyed = false;
        CProbe* pProbe = HarnessProbe(10, 30);
        pProbe->pbDestroyed = &bDestroyed;
        pProbe->eOverlapResult = c.eResult;
        CProbe* pNext = HarnessProbe(10, 30);
        HarnessHeartBeat();
        bool bInList = std::find(g_apThings.begin(), g_apThings.end(), pProbe) != g_apThings.end();
        EXPECT_EQ(c.bInList, bInList);
        EXPECT_EQ(c.bDestroyed, bDestroyed);
        EXPECT_EQ(1, pNext->nOverlaps);
        EXPECT_EQ(1, pNext->nEnters);
        if (!bDestroyed)
        {
            EXPECT_EQ(c.eResult == EThingResult::KEEP ? 1 : 0, pProbe->nEnters)
                << "enter test skipped once removed";
        }
        if (bInList)
            pProbe->pbDestroyed = nullptr;
        else if (!bDestroyed)
            delete pProbe;
        HarnessEndGame();
    }
}

TEST_F(Game, EnterAndLeaveAreCalledOncePerVisit)
{
    HarnessStartGame(Room());
    CProbe* pProbe = HarnessProbe(10, 30);
    HarnessHeartBeat();
    HarnessHeartBeat();
    EXPECT_EQ(1, pProbe->nEnters);
    EXPECT_EQ(0, pProbe->nLeaves);
    key_right = 1;
    HarnessHeartBeat();
    EXPECT_EQ(1, pProbe->nLeaves) << "half a cell off is no longer inside";
    EXPECT_EQ(3, pProbe->nOverlaps) << "still overlapping";
}

TEST_F(Game, TeleportGoesToTheLastPartnerAfterTwelveFrames)
{
    HarnessStartGame(Room());
    CProbe* pHere = HarnessProbe(10, 30);
    CProbe* pFirst = HarnessProbe(30, 30);
    CProbe* pOther = HarnessProbe(35, 30);
    CProbe* pLast = HarnessProbe(40, 30);
    for (CProbe* p : {pHere, pFirst, pOther, pLast})
    {
        p->m_nType = 8;
        p->m_nID = 5;
    }
    pOther->m_nID = 6;
    pHere->eActionResult = EThingResult::TELEPORT;

    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(1, pHere->nActions);
    EXPECT_EQ(12, iTeleportCountdown);
    for (int frame = 1; frame < 12; frame++)
    {
        key_up = 1; // using it again does not restart the countdown
        HarnessHeartBeat();
        ASSERT_EQ(10, x);
    }
    EXPECT_EQ(1, iTeleportCountdown);
    HarnessHeartBeat();
    EXPECT_EQ(0, iTeleportCountdown);
    EXPECT_EQ(40, x);
    EXPECT_EQ(30, y);
}

TEST_F(Game, ActionResultOneEndsTheFrame)
{
    HarnessStartGame(Room());
    CProbe* pExit = HarnessProbe(10, 30);
    CProbe* pAfter = HarnessProbe(10, 30);
    pExit->eActionResult = EThingResult::LEVEL_CHANGED;
    CBullet* pBullet = new CBullet;
    pBullet->px = 12 * 16;
    pBullet->py = 30 * 16;
    pBullet->dx = 16;
    pBullet->bFlying = true;
    g_apBullets.push_back(pBullet);
    vxgClear(pVisView);

    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(1, pExit->nActions);
    EXPECT_EQ(0, pAfter->nActions);
    EXPECT_EQ(0, pExit->nTicks + pAfter->nTicks);
    EXPECT_EQ(0, pExit->nOverlaps);
    EXPECT_EQ(12 * 16, pBullet->px);
    EXPECT_EQ(0u, HarnessPixel(pVisView, 100, 100)) << "not drawn";
}

TEST_F(Game, FallingThingsRestOnRow98AndHangOutsideTheView)
{
    HarnessStartGame(Room());
    CProbe* pNear = HarnessProbe(12, 25);
    CProbe* pFar = HarnessProbe(60, 25);
    pNear->m_bFalls = pFar->m_bFalls = true;
    HarnessHeartBeat();
    EXPECT_EQ(26, pNear->m_y);
    EXPECT_EQ(25, pFar->m_y) << "outside the view";
    for (int i = 0; i < 20; i++)
        HarnessHeartBeat();
    EXPECT_EQ(30, pNear->m_y) << "on the floor";

    // Near the bottom of an empty level a falling thing stops on row 98.
    HarnessEndGame();
    HarnessStartGame(HarnessAddLevel({"S"}, kLegend, 100, 97));
    CProbe* pDeep = HarnessProbe(102, 94);
    pDeep->m_bFalls = true;
    for (int i = 0; i < 10; i++)
        HarnessHeartBeat();
    EXPECT_EQ(98, pDeep->m_y);
}

TEST_F(Game, KeyKGivesOnlyTheMissingKeys)
{
    for (int n = 1; n <= 4; n++)
        HarnessExtra(0, 116 + n, 0, n);
    HarnessStartGame(Room());

    CKey* pHeld = new CKey;
    pHeld->m_nType = 25;
    pHeld->m_nDoorID = 2;
    ASSERT_TRUE(InvAdd(pHeld));
    HarnessHold(VXKEY_K, true);
    vxiPoll();
    key_up = 1;
    HarnessHeartBeat();
    ASSERT_EQ(4, InvGetSize());
    std::vector<int> doors;
    for (int i = 0; i < InvGetSize(); i++)
        doors.push_back(static_cast<CKey*>(InvGetItem(i))->m_nDoorID);
    EXPECT_EQ((std::vector<int>{2, 1, 3, 4}), doors);
    EXPECT_EQ(25, InvGetItem(1)->m_nType);
    EXPECT_EQ(117, InvGetItem(1)->m_nSpriteIndex);

    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(4, InvGetSize()) << "nothing missing any more";

    // A full inventory refuses them.
    InvEmpty();
    for (int i = 0; i < 10; i++)
        InvAdd(new CProbe);
    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(10, InvGetSize());
    HarnessHold(VXKEY_K, false);
}

TEST_F(Game, KeyLSkipsOneLevelAndEndsTheGamePastTheLast)
{
    int nFirst = Room();
    Room();
    HarnessStartGame(nFirst);
    CProbe* pProbe = HarnessProbe(10, 30);
    HarnessHold(VXKEY_L, true);
    vxiPoll();
    HarnessHold(VXKEY_L, false);
    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(1, ilevel);
    EXPECT_EQ(0, g_iKeys[VXKEY_L]) << "waited for the key to be released";
    EXPECT_TRUE(g_bGameRunning);
    EXPECT_TRUE(std::find(g_apThings.begin(), g_apThings.end(), pProbe) == g_apThings.end());

    HarnessHold(VXKEY_L, true);
    vxiPoll();
    HarnessHold(VXKEY_L, false);
    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(2, ilevel);
    EXPECT_FALSE(g_bGameRunning);
}

TEST_F(Game, DeathInsideHeroOverlapsEndsTheFrameSafely)
{
    HarnessStartGame(Room("          oc"));
    ASSERT_EQ(2u, g_apThings.size());
    move_hero(1, 0, true);
    move_hero(1, 0, true);
    ASSERT_EQ(11, x);
    update_score(300, -1, -1);
    DemoWatchLevel();
    Hazard::c_nArmed = 1;
    HarnessFrame();
    EXPECT_TRUE(DemoLevelSetUpAgain());
    EXPECT_EQ(0, TickCounter::c_nTicks) << "the frame ended with the death";
    EXPECT_EQ(10, x);
    EXPECT_EQ(10, health);
    EXPECT_EQ(0, score) << "the level start's, where the hero is back";
    ASSERT_EQ(2u, g_apThings.size());
    EXPECT_EQ(0, static_cast<Hazard*>(g_apThings[0])->nTouched);

    HarnessFrame();
    EXPECT_EQ(1, TickCounter::c_nTicks) << "play goes on";
}

TEST_F(Game, DeathInsideTickEndsTheFrameSafely)
{
    HarnessStartGame(Room("           tc"));
    Hazard::c_nArmed = 1;
    relocate_hero(60, 30); // the bullet is in this view and outside the one at the start
    CBullet* pBullet = new CBullet;
    pBullet->px = 60 * 16;
    pBullet->py = 30 * 16;
    pBullet->dx = 16;
    g_apBullets.push_back(pBullet);
    DemoWatchLevel();
    HarnessFrame();
    EXPECT_TRUE(DemoLevelSetUpAgain());
    EXPECT_EQ(0, TickCounter::c_nTicks);
    EXPECT_TRUE(g_apBullets.empty()) << "the bullets are the level start's again: none";
    HarnessFrame();
    EXPECT_EQ(1, TickCounter::c_nTicks);
}

TEST_F(Game, FailedLevelLoadKeepsTheLoopSafe)
{
    int nGood = Room();
    CLevel* pMissing = new CLevel;
    pMissing->SetFilename("harness-no-such-level.lev");
    g_pCurMission->AddLevel(pMissing);
    HarnessStartGame(nGood);
    ASSERT_NE(nullptr, g_pLevel);

    SetLevel(nGood + 1);
    EXPECT_EQ(nullptr, g_pLevel);
    EXPECT_TRUE(g_apThings.empty());
    EXPECT_EQ(20, x);
    EXPECT_EQ(20, y);
    EXPECT_TRUE(check_solid(20, 21, false));
    EXPECT_TRUE(check_solid(60, 60, true));
    HarnessHold(VXKEY_RIGHT, true);
    HarnessFrame(5);
    HarnessHold(VXKEY_RIGHT, false);
    EXPECT_EQ(20, y);
    EXPECT_TRUE(g_bGameRunning);
}

TEST_F(Game, HeroStaysInsideThePlayingArea)
{
    HarnessStartGame(Room());
    const int cells[][2] = {{0, 30}, {127, 30}, {-5, 1}, {60, 100}, {60, -3}};
    for (const auto& c : cells)
    {
        x = c[0];
        y = c[1];
        HarnessFrame();
        EXPECT_TRUE(x >= 1 && x <= 126) << x;
        EXPECT_TRUE(y >= 2 && y <= 99) << y;
    }
}

TEST_F(Game, LatchesHoldTapsUntilAfterTheFrame)
{
    HarnessStartGame(Room());
    HarnessHold(VXKEY_RIGHT, true);
    GameLatchKeys();
    HarnessHold(VXKEY_RIGHT, false);
    GameLatchKeys();
    EXPECT_EQ(1, key_right);
    HarnessHold(VXKEY_P, true);
    GameLatchKeys();
    EXPECT_EQ(1, key_ctrl) << "P jumps as well";
    HarnessHold(VXKEY_P, false);
    GameLatchKeys();
    EXPECT_EQ(1, key_ctrl);
    HarnessHeartBeat();
    GameResetLatches();
    EXPECT_EQ(0, key_right);
    EXPECT_EQ(0, key_ctrl);

    HarnessHold(VXKEY_ALT, true);
    vxiPoll();
    GameResetLatches();
    EXPECT_EQ(1, key_shoot) << "a held key stays latched";

    HarnessHold(VXKEY_ESCAPE, true);
    GameLatchKeys();
    GameLatchKeys();
    HarnessHold(VXKEY_ESCAPE, false);
    EXPECT_TRUE(GameEscapeWanted());
    EXPECT_FALSE(GameEscapeWanted()) << "once per frame";
}

TEST_F(Game, LosingTheKeyboardOpensTheMenuLikeEscape)
{
    HarnessStartGame(Room());
    HarnessHold(VXKEY_RIGHT, true);
    GameLatchKeys();
    GameResetLatches();
    ASSERT_EQ(1, key_right);
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = SDL_ACTIVEEVENT;
    event.active.state = SDL_APPMOUSEFOCUS;
    SDL_PushEvent(&event);
    GameLatchKeys();
    EXPECT_FALSE(GameEscapeWanted()) << "the pointer leaving is no loss";
    event.active.state = SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
    SDL_PushEvent(&event);
    GameLatchKeys();
    EXPECT_TRUE(GameEscapeWanted());
    GameResetLatches();
    EXPECT_EQ(0, key_right) << "a key let go in another window is let go here";
    GameLatchKeys();
    EXPECT_FALSE(GameEscapeWanted()) << "once";
}

TEST_F(Game, KeyHHurtsOncePerPressAndCanKill)
{
    HarnessStartGame(Room());
    HarnessHold(VXKEY_H, true);
    GameLatchKeys();
    GameLatchKeys();
    GameLatchKeys();
    EXPECT_EQ(9, health);
    HarnessHold(VXKEY_H, false);
    GameLatchKeys();
    HarnessHold(VXKEY_H, true);
    GameLatchKeys();
    EXPECT_EQ(8, health);
    HarnessHold(VXKEY_H, false);
    GameLatchKeys();

    health = 1;
    DemoWatchLevel();
    HarnessHold(VXKEY_H, true);
    GameLatchKeys();
    HarnessHold(VXKEY_H, false);
    EXPECT_TRUE(DemoLevelSetUpAgain());
    EXPECT_EQ(10, health);
}

TEST_F(Game, KeyDTogglesTheOverlayOncePerPress)
{
    HarnessStartGame(Room());
    HarnessHold(VXKEY_D, true);
    GameLatchKeys();
    GameLatchKeys();
    EXPECT_TRUE(bShowDebugInfo);
    HarnessHold(VXKEY_D, false);
    GameLatchKeys();
    HarnessHold(VXKEY_D, true);
    GameLatchKeys();
    EXPECT_FALSE(bShowDebugInfo);
    HarnessHold(VXKEY_D, false);
}

TEST_F(Game, InGameMenuResultsReturnToARedrawnGameOrAbortAfterOneMoreFrame)
{
    const int results[] = {1, 2, 3, -1, 4};
    for (int nResult : results)
    {
        SCOPED_TRACE(nResult);
        HarnessStartGame(Room());
        vxgSetColorFore(pVisBack, vxColor(255, 255, 255));
        vxgDrawBox(pVisBack, 0, 0, 320, 200);
        SFrameClock clock;
        GameClockStart(&clock);
        SFrameInput input;
        input.m_bMenu = true;
        input.m_nMenuResult = nResult;
        int nAnim = anim4_count;
        GameRunFrame(&clock, input);
        EXPECT_EQ(nResult != 4, g_bGameRunning);
        EXPECT_NE(nAnim, anim4_count) << "the pass still runs its frame update";
        EXPECT_EQ(HARNESS_SKIN_COLOR, HarnessPixel(pVisBack, 2, 100)) << "skin redrawn";
        EXPECT_EQ(HarnessGlyphColor(170), HarnessPixel(pVisBack, 224 + 72, 56)) << "health redrawn";
        EXPECT_EQ(HarnessSpriteColor(5, 0), HarnessPixel(pVisBack, 224, 96)) << "firepower redrawn";
        EXPECT_EQ(HarnessSpriteColor(0, 1), HarnessPixel(pVisBack, 224, 152))
            << "inventory redrawn";
        HarnessEndGame();
    }
}

TEST(GameLoop, FrameTimesKeepTheLatest128)
{
    afTimeTaken.clear();
    for (int i = 0; i < 200; i++)
        GameRecordFrameTime((float)i);
    ASSERT_EQ(128u, afTimeTaken.size());
    EXPECT_EQ(72.0f, afTimeTaken.front());
    EXPECT_EQ(199.0f, afTimeTaken.back());
    afTimeTaken.clear();
}

TEST(GameLoop, FrameRateAveragesOverAHalvedWindow)
{
    char szText[32];
    int nFrames = 0;
    float fStart = 10.0f;
    for (int i = 1; i <= 59; i++)
        GameFrameRateStep(nFrames, fStart, 10.0f + i * 0.05f, szText, sizeof(szText));
    EXPECT_STREQ("20.00", szText);
    EXPECT_EQ(59, nFrames);
    EXPECT_EQ(10.0f, fStart);

    GameFrameRateStep(nFrames, fStart, 13.0f, szText, sizeof(szText));
    EXPECT_STREQ("20.00", szText);
    EXPECT_EQ(30, nFrames);
    EXPECT_FLOAT_EQ(11.5f, fStart);
    GameFrameRateStep(nFrames, fStart, 13.05f, szText, sizeof(szText));
    EXPECT_EQ(31, nFrames);
}

TEST_F(Game, PopulationKeepsReadingOrderAndTheLastHeroStart)
{
    HarnessSprite(0, 7, BLOCK_NOTHING);
    const std::vector<SHarnessTile> legend = {
        {'S', 0, START, 0, 0},
        {'x', 0, TICK_COUNTER, 0, HAZARD_TICK}, // two things on one cell
        {'c', 0, TICK_COUNTER, 0, 0},
        {'u', 9, 1, 0, 7}, // set 9 does not exist; background stays
        {'p', 0, 7, 0, 0}, // a plain block
    };
    HarnessStartGame(HarnessAddLevel({" c  S", "x  uS", "#p   "}, legend, 20, 40));

    EXPECT_EQ(24, x) << "the later of two starts";
    EXPECT_EQ(41, y);
    ASSERT_EQ(3u, g_apThings.size());
    EXPECT_EQ(21, g_apThings[0]->m_x);
    EXPECT_EQ(40, g_apThings[0]->m_y);
    EXPECT_NE(nullptr, dynamic_cast<TickCounter*>(g_apThings[1]));
    EXPECT_NE(nullptr, dynamic_cast<TickHazard*>(g_apThings[2]));
    EXPECT_EQ(20, g_apThings[2]->m_x);
    EXPECT_EQ(HAZARD_TICK, g_apThings[2]->m_nSpriteIndex);
    EXPECT_EQ(61, g_apThings[2]->m_nType);

    SLevelBlock start = level_get_block(0, 24, 40);
    SLevelBlock unknown = level_get_block(0, 23, 41);
    SLevelBlock plain = level_get_block(0, 21, 42);
    EXPECT_EQ(0, start.m_nForeSet + start.m_nForeIndex);
    EXPECT_EQ(0, unknown.m_nForeSet + unknown.m_nForeIndex);
    EXPECT_EQ(7, unknown.m_nBackIndex);
    EXPECT_EQ(7, plain.m_nForeIndex);

    // Made on request, a thing leaves the grid alone.
    sprite_factory(0, TICK_COUNTER, 21, 42, 0, false);
    EXPECT_EQ(4u, g_apThings.size());
    EXPECT_EQ(21, g_apThings[3]->m_x);
    EXPECT_EQ(7, level_get_block(0, 21, 42).m_nForeIndex);

    AddThing(nullptr);
    EXPECT_EQ(4u, g_apThings.size());
}

TEST_F(Game, NoHeroStartLeavesTheHeroAt20_20)
{
    HarnessStartGame(HarnessAddLevel({"#"}, kLegend, 20, 25));
    EXPECT_EQ(20, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(1, hero_dir);
}

// Key events for the real game loop, pushed from another thread while it runs. The script plays
// nRounds times, so a round that a stalled machine lets the game miss is made up by the next; it
// stops as soon as the game has returned.
class KeyScript
{
public:
    struct SStep
    {
        int nDelayMs;
        SDLKey key;
        bool bDown;
    };
    KeyScript(std::vector<SStep> steps, int nRounds)
        : m_thread(
              [this, steps, nRounds]
              {
                  for (int nRound = 0; nRound < nRounds; nRound++)
                  {
                      for (const SStep& step : steps)
                      {
                          std::this_thread::sleep_for(std::chrono::milliseconds(step.nDelayMs));
                          if (m_bDone)
                              return;
                          SDL_Event event = {};
                          event.type = step.bDown ? SDL_KEYDOWN : SDL_KEYUP;
                          event.key.type = event.type;
                          event.key.state = step.bDown ? SDL_PRESSED : SDL_RELEASED;
                          event.key.keysym.sym = step.key;
                          SDL_PushEvent(&event);
                      }
                  }
              })
    {
    }
    ~KeyScript()
    {
        m_bDone = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_bDone{false};
    std::thread m_thread;
};

TEST_F(Game, SessionEndsPastTheLastLevelWithItsScore)
{
    HarnessStartGame(Room());
    HarnessEndGame();
    KeyScript keys(
        {{300, SDLK_UP, true}, {0, SDLK_l, true}, {300, SDLK_l, false}, {0, SDLK_UP, false}}, 5);
    int nResult = game_startup();
    EXPECT_FALSE(g_bGameRunning);
    EXPECT_EQ(score, nResult);
    EXPECT_EQ(1, ilevel);
    EXPECT_GE(afTimeTaken.size(), 4u) << "frames ran while waiting for the keys";
    EXPECT_EQ(nullptr, g_pLevel) << "the level store was released";
}

TEST_F(Game, AbortGameFromTheInGameMenu)
{
    HarnessStartGame(Room());
    HarnessEndGame();
    std::vector<KeyScript::SStep> steps = {{300, SDLK_ESCAPE, true}, {100, SDLK_ESCAPE, false}};
    for (int i = 0; i < 6; i++) // Abort Game is the seventh row
    {
        steps.push_back({150, SDLK_DOWN, true});
        steps.push_back({100, SDLK_DOWN, false});
    }
    steps.push_back({150, SDLK_RETURN, true});
    steps.push_back({100, SDLK_RETURN, false});
    KeyScript keys(steps, 5);
    game_startup();
    EXPECT_FALSE(g_bGameRunning);
    EXPECT_EQ(0, ilevel) << "ended by the menu, not by a level change";
}

// Whatever a list made from the things holds is made again after each change, by the list itself.
TEST(ThingList, EveryAdditionAndRemovalMovesTheVersion)
{
    CThingList list;
    bool bDestroyed = false;
    CProbe* pThing = new CProbe;
    pThing->pbDestroyed = &bDestroyed;

    unsigned int nVersion = list.Version();
    list.Add(pThing);
    list.Add(pThing);
    EXPECT_NE(nVersion, list.Version());
    nVersion = list.Version();
    EXPECT_TRUE(list.Remove(pThing));
    EXPECT_NE(nVersion, list.Version());
    EXPECT_EQ(1u, list.size()) << "only the first entry";
    nVersion = list.Version();
    list.RemoveEvery(pThing);
    EXPECT_NE(nVersion, list.Version());
    EXPECT_TRUE(list.empty());
    nVersion = list.Version();
    EXPECT_FALSE(list.Remove(pThing));
    EXPECT_EQ(nVersion, list.Version()) << "nothing changed";

    list.Add(pThing);
    nVersion = list.Version();
    list.DestroyAll();
    EXPECT_NE(nVersion, list.Version());
    EXPECT_TRUE(bDestroyed);
}

TEST_F(Game, ARemovedSolidThingLeavesTheSolidThingsAtOnce)
{
    HarnessStartGame(Room());
    CProbe* pThing = new CProbe;
    pThing->m_bSolid = true;
    pThing->SetLocation(40, 29, 0, 0, 1, 1);
    AddThing(pThing);
    const std::vector<CThing*>& apSolid = GameSolidThings();
    ASSERT_NE(apSolid.end(), std::find(apSolid.begin(), apSolid.end(), pThing));

    EXPECT_TRUE(GameThingResult(pThing, EThingResult::HANDED_OVER));
    const std::vector<CThing*>& apAfter = GameSolidThings();
    EXPECT_EQ(apAfter.end(), std::find(apAfter.begin(), apAfter.end(), pThing));
    EXPECT_FALSE(check_solid(40, 29, true));
    delete pThing;
}

} // namespace
