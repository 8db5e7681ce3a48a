// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_fixture.h"

namespace
{

// Plays the game's rules one frame at a time and checks what a frame does to the hero, the
// bullets, the things in the level and the inventory. The usual path is HarnessStartGame on a
// small room, latches, bullets or probes put straight into the globals, some HarnessHeartBeat
// calls, then a look at the same globals. Probes and bullets go in after the level start, because
// starting a level sets up the lists they belong to. A probe counts the calls made on it and
// returns a chosen EThingResult, which is how removal, teleporting and level changes are set off.
// The closing tests cover the thing list's version counter and the solid list derived from the
// things.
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
    // The first character of a Room row lands in column 1, so ten spaces put the wall in column
    // 11, directly beside the hero in column 10. The bullet therefore ends in the same frame that
    // fires it.
    ASSERT_TRUE(check_solid(11, 30, false));
    key_shoot = 1;
    HarnessHeartBeat();
    EXPECT_TRUE(g_apBullets.empty());
    ASSERT_EQ(1u, g_apThings.size());
    CExplosion* pExplosion = dynamic_cast<CExplosion*>(g_apThings[0]);
    ASSERT_NE(nullptr, pExplosion);
    // Spawned at px = 176, py = 478: the explosion is made at (176, 474).
    EXPECT_EQ(11, pExplosion->m_x);
    // 474 lies in row 29, which starts at 29 * 16 = 464, so the explosion keeps row 29 and a pixel
    // offset of 10.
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
        // The cooldown reads 3 at the end of a frame that fired, which marks the frame of a shot
        // without watching the bullet list.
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
    // Firepower is the number of bullets allowed in flight at once, so with 3 the cooldown alone
    // sets the pace: one shot every four frames.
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
    // Both probes share a cell and the same bounds, so their order in the list decides which one
    // takes the bullet.
    CProbe* pSecond = HarnessProbe(14, 30);
    pFirst->m_bShootable = pSecond->m_bShootable = true;
    pFirst->SetShootBounds(0, 0, 15, 15);
    pSecond->SetShootBounds(0, 0, 15, 15);

    CBullet* pBullet = new CBullet;
    pBullet->px = 14 * 16;
    // 484 falls inside the probes' shoot box, which covers pixels 480 to 495 of row 30.
    pBullet->py = 30 * 16 + 4;
    pBullet->dx = 16;
    g_apBullets.push_back(pBullet);
    HarnessHeartBeat();
    EXPECT_EQ(1, pFirst->nShots);
    EXPECT_EQ(0, pSecond->nShots);
    EXPECT_TRUE(g_apBullets.empty());

    // Destroyed on -1, the next bullet then hits the second.
    bool bDestroyed = false;
    // The flag lives outside the probe because a destroyed probe can no longer be asked anything.
    pFirst->pbDestroyed = &bDestroyed;
    pFirst->eShotResult = EThingResult::DESTROY;
    // The first bullet destroys pFirst and the second finds pSecond in its place. pFirst must not
    // be read after this loop.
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

// Two probes lie under the hero and the first one leaves the list while the list is being walked.
// If the walk lost its place after a removal, pNext would miss its overlap and enter calls.
TEST_F(Game, TouchResultsRemoveOrDestroyWithoutSkippingTheNext)
{
    // KEEP leaves the thing listed, DESTROY unlists and deletes it, and HANDED_OVER unlists it but
    // leaves it alive for whoever takes it over.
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
        // Compares addresses without reading through pProbe, which may already be deleted here.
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
        // A probe still in the list is deleted with the level, so its link to the local flag is
        // cut first. One that was handed over belongs to the test, which has to delete it.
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
    // The hero starts out facing right, so this single press walks half a cell instead of being
    // spent on a turn.
    key_right = 1;
    HarnessHeartBeat();
    EXPECT_EQ(1, pProbe->nLeaves) << "half a cell off is no longer inside";
    EXPECT_EQ(3, pProbe->nOverlaps) << "still overlapping";
}

// Partners are things with the same type and ID. The probes in columns 30 and 40 both match, and
// the later one in the list wins.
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
    // Same type but another ID, so it is no partner.
    pOther->m_nID = 6;
    pHere->eActionResult = EThingResult::TELEPORT;

    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(1, pHere->nActions);
    EXPECT_EQ(12, iTeleportCountdown);
    // The action frame leaves the countdown at 12 and these eleven frames bring it to 1. The hero
    // moves in the next frame, when it reaches 0.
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

// After a level change the rest of the frame would work on things of a level that is gone, so
// nothing later in the frame may run: no further actions, overlaps, ticks, bullet moves or
// drawing.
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
    // Blanked after the level start, so that a non-zero pixel could come only from the frame under
    // test.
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
    // Column 60 is far outside the view around the hero in column 10, and things fall only while
    // in view.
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
    // The hero starts at (100, 97) so that column 102 is in view. Ten frames are more than enough
    // for the four rows from 94 down to 98.
    HarnessStartGame(HarnessAddLevel({"S"}, kLegend, 100, 97));
    CProbe* pDeep = HarnessProbe(102, 94);
    pDeep->m_bFalls = true;
    for (int i = 0; i < 10; i++)
        HarnessHeartBeat();
    EXPECT_EQ(98, pDeep->m_y);
}

TEST_F(Game, KeyKGivesOnlyTheMissingKeys)
{
    // Gives sprites 117 to 120 the door numbers 1 to 4, which the keys made from them carry as
    // m_nDoorID.
    for (int n = 1; n <= 4; n++)
        HarnessExtra(0, 116 + n, 0, n);
    HarnessStartGame(Room());

    CKey* pHeld = new CKey;
    pHeld->m_nType = 25;
    pHeld->m_nDoorID = 2;
    ASSERT_TRUE(InvAdd(pHeld));
    // The gift needs K down in the polled key state together with the up latch, hence the poll
    // before the frame.
    HarnessHold(VXKEY_K, true);
    vxiPoll();
    key_up = 1;
    HarnessHeartBeat();
    ASSERT_EQ(4, InvGetSize());
    std::vector<int> doors;
    for (int i = 0; i < InvGetSize(); i++)
        doors.push_back(static_cast<CKey*>(InvGetItem(i))->m_nDoorID);
    // The key already held stays in front, and doors 1, 3 and 4 follow in ascending order with no
    // second key for door 2.
    EXPECT_EQ((std::vector<int>{2, 1, 3, 4}), doors);
    EXPECT_EQ(25, InvGetItem(1)->m_nType);
    EXPECT_EQ(117, InvGetItem(1)->m_nSpriteIndex);

    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(4, InvGetSize()) << "nothing missing any more";

    // A full inventory refuses them.
    InvEmpty();
    // Ten things that are not keys fill the inventory while all four doors still lack a key.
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
    // Released after the poll, so the frame still sees L as down, while the wait for its release
    // ends at the next poll. With the key left held, that wait would not finish.
    HarnessHold(VXKEY_L, false);
    key_up = 1;
    HarnessHeartBeat();
    EXPECT_EQ(1, ilevel);
    EXPECT_EQ(0, g_iKeys[VXKEY_L]) << "waited for the key to be released";
    EXPECT_TRUE(g_bGameRunning);
    EXPECT_TRUE(std::find(g_apThings.begin(), g_apThings.end(), pProbe) == g_apThings.end());

    // Only levels 0 and 1 exist, so a second skip takes ilevel to 2, past the last, and stops the
    // game.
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
    // Two half-cell steps put the hero on the hazard in column 11. Moving directly, without a
    // frame, keeps the hazard from being touched before it is armed.
    move_hero(1, 0, true);
    move_hero(1, 0, true);
    ASSERT_EQ(11, x);
    update_score(300, -1, -1);
    DemoWatchLevel();
    // Static, so it outlasts the level being set up again. One armed hit kills once and lets the
    // following frame run through.
    Hazard::c_nArmed = 1;
    HarnessFrame();
    EXPECT_TRUE(DemoLevelSetUpAgain());
    EXPECT_EQ(0, TickCounter::c_nTicks) << "the frame ended with the death";
    EXPECT_EQ(10, x);
    EXPECT_EQ(10, health);
    EXPECT_EQ(0, score) << "the level start's, where the hero is back";
    ASSERT_EQ(2u, g_apThings.size());
    // The hazard here is a new one, so a zero count shows that the interrupted walk did not carry
    // on into the rebuilt list.
    EXPECT_EQ(0, static_cast<Hazard*>(g_apThings[0])->nTouched);

    HarnessFrame();
    EXPECT_EQ(1, TickCounter::c_nTicks) << "play goes on";
}

TEST_F(Game, DeathInsideTickEndsTheFrameSafely)
{
    // The hazard comes before the counter in the list, so a tick walk that went on after the death
    // would show up in c_nTicks.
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

    // The missing level was added right after nGood. Its load fails, leaving no grid, no things
    // and the hero at (20, 20).
    SetLevel(nGood + 1);
    EXPECT_EQ(nullptr, g_pLevel);
    EXPECT_TRUE(g_apThings.empty());
    EXPECT_EQ(20, x);
    EXPECT_EQ(20, y);
    // Without a grid every cell tested counts as solid, with or without things, so the hero
    // neither falls nor walks during the five frames below.
    EXPECT_TRUE(check_solid(20, 21, false));
    EXPECT_TRUE(check_solid(60, 60, true));
    HarnessHold(VXKEY_RIGHT, true);
    HarnessFrame(5);
    HarnessHold(VXKEY_RIGHT, false);
    EXPECT_EQ(20, y);
    EXPECT_TRUE(g_bGameRunning);
}

// Lists derived from the things compare versions to know when to rebuild, so a change that left
// the version alone would leave them holding stale pointers.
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
    // Neither kind of removal deletes the thing, which is why it can be added again further down.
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
    // Asked for again because the solid list is brought up to date on request, and a reference
    // taken earlier need not show the removal.
    const std::vector<CThing*>& apAfter = GameSolidThings();
    EXPECT_EQ(apAfter.end(), std::find(apAfter.begin(), apAfter.end(), pThing));
    EXPECT_FALSE(check_solid(40, 29, true));
    // HANDED_OVER took it off the list without deleting it, so the test owns it now.
    delete pThing;
}

} // namespace
