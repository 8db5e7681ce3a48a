// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <typeinfo>

#include "block.h"
#include "demo.h"
#include "game.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "thing.h"
#include "vxinput.h"

namespace
{

const int FLOOR = 1;  // set 0: solid
const int START = 2;  // set 0: hero start
// Tests with several sprites go on from here: Play maps the letters 'a' to 'j' to indexes 16 to
// 25.
const int THING = 16; // set 0: first sprite used for the thing under test

// Returns the first floating score on that cell, or null when there is none, so tests can check
// both presence and absence.
CFloatingScore* FloatingScoreAt(int cx, int cy)
{
    // The loop variable hides the global score inside this function.
    for (CFloatingScore* score : HarnessAll<CFloatingScore>())
        if (score->m_x == cx && score->m_y == cy)
            return score;
    return nullptr;
}

// Fires one bullet as soon as the cooldown and the firepower allow.
void Fire()
{
    // Waits until the cooldown has run out and no bullet is in flight, so shots never overlap. The
    // limit of 30 frames keeps a stuck bullet from hanging the test; the key is then pressed
    // anyway.
    for (int i = 0; i < 30 && (bulletcount != 0 || !g_apBullets.empty()); i++)
        HarnessFrame();
    // The key is set for a single beat and cleared by hand. The bullet is normally still flying on
    // return, so the caller has to run more frames, or call Fire again, before looking for a hit.
    key_shoot = 1;
    HarnessHeartBeat();
    key_shoot = 0;
}

class Pickups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
    }

    void TearDown() override { HarnessEndGame(); }

    // Letters 'a', 'b', ... stand for sprites THING, THING + 1, ... of set 0. Row 0 of rows is
    // level row 10 and column 0 is level column 10.
    void Play(const std::vector<std::string>& rows, std::vector<SHarnessTile> extra = {})
    {
        // Rows may use characters beyond the wall, the start and the ten letters if the test
        // passes entries for them in extra.
        std::vector<SHarnessTile> legend = {{'#', 0, FLOOR, 0, 0}, {'S', 0, START, 0, 0}};
        for (int i = 0; i < 10; i++)
            legend.push_back({(char)('a' + i), 0, THING + i, 0, 0});
        legend.insert(legend.end(), extra.begin(), extra.end());
        HarnessStartGame(HarnessAddLevel(rows, legend, 10, 10));
    }
};

TEST_F(Pickups, ScoreAndHealthComeFromTheSpriteExtras)
{
    // Extra 0 is health, extra 1 is single points and extra 2 is hundreds: {2, 50, 3} gives 3 *
    // 100 + 50 = 350 points and 2 health.
    struct Case
    {
        int extra0, extra1, extra2;
        int points, health;
    };
    for (const Case& c : {Case{2, 50, 3, 350, 2}, Case{0, 0, 0, 0, 0}})
    {
        SCOPED_TRACE(c.points);
        // Each case begins a new mission and describes its sprites again, so no extras carry over
        // from the case before.
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, THING, BLOCK_PICKUP);
        HarnessExtra(0, THING, 0, c.extra0);
        HarnessExtra(0, THING, 1, c.extra1);
        HarnessExtra(0, THING, 2, c.extra2);
        Play({"a", "S", "#"});
        ASSERT_EQ(1u, HarnessAll<CPickup>().size());
        // Starting at 5 leaves room for the gain; at the full 10 an increase would not show.
        health = 5;

        HarnessFrame();
        EXPECT_TRUE(HarnessAll<CPickup>().empty());
        EXPECT_EQ(c.points, score);
        EXPECT_EQ(5 + c.health, health);
        CFloatingScore* floating = FloatingScoreAt(10, 10);
        // A pickup worth nothing must not leave a floating zero behind.
        if (c.points == 0)
        {
            EXPECT_EQ(nullptr, floating);
        }
        else
        {
            ASSERT_NE(nullptr, floating);
            ASSERT_EQ(3, floating->m_nDigits);
            // The digits are stored as numbers, not characters: 350 is held as 3, 5, 0.
            EXPECT_EQ(3, floating->m_szDigits[0]);
            EXPECT_EQ(5, floating->m_szDigits[1]);
            EXPECT_EQ(0, floating->m_szDigits[2]);
        }
        HarnessEndGame();
    }
}

// Extras a sprite file gives are held within bounds as they are read, and the sums in score and
// health saturate: no overflow, no death by a huge bonus, no score turning negative.
TEST_F(Pickups, HugeExtrasAndScoresSaturateInsteadOfOverflowing)
{
    struct Case
    {
        int extra0, extra1, extra2;
        int scoreBefore, healthBefore;
        int scoreAfter, healthAfter;
    };
    const int L = SPRITE_VALUE_LIMIT;
    // Huge extras are cut to L, giving 100 * L + L points, and health stops at 10. In the second
    // case INT_MAX - 10 plus 100 stays at INT_MAX. In the last, an extra 2 of -1 takes 100 points
    // from INT_MIN + 10, which stays at INT_MIN.
    for (const Case& c : {Case{INT_MAX, INT_MAX, INT_MAX, 0, 5, 100 * L + L, 10},
                          Case{0, 100, 0, INT_MAX - 10, 5, INT_MAX, 5},
                          Case{INT_MIN, 0, INT_MIN, 0, 5, 0, 0}, // died: the level start's score
                          Case{0, 0, -1, INT_MIN + 10, 5, INT_MIN, 5}})
    {
        SCOPED_TRACE(testing::Message() << c.extra0 << " " << c.extra1 << " " << c.extra2);
        HarnessNewMission();
        HarnessSprite(0, FLOOR, 0, SPRITE_SOLID);
        HarnessSprite(0, START, 32);
        HarnessSprite(0, THING, 17);
        HarnessExtra(0, THING, 0, c.extra0);
        HarnessExtra(0, THING, 1, c.extra1);
        HarnessExtra(0, THING, 2, c.extra2);
        Play({"a", "S", "#"});
        // Set after Play so that starting the game cannot overwrite them, and before the single
        // frame in which the hero touches the pickup.
        score = c.scoreBefore;
        health = c.healthBefore;
        HarnessFrame();
        EXPECT_EQ(score, c.scoreAfter);
        // A healthAfter of 0 in the table marks a death. It can't be read back as 0, because the
        // restarted level has already refilled health to 10.
        if (c.healthAfter > 0)
            EXPECT_EQ(health, c.healthAfter);
        else
            EXPECT_EQ(health, 10) << "died and restarted the level";
        HarnessEndGame();
    }
}

TEST_F(Pickups, AnimatedPickupStepsThroughFourFrames)
{
    // The animated pickup uses the four sprites from THING to THING + 3, so the still one is
    // placed at THING + 4 to keep their pictures apart.
    HarnessSprite(0, THING, BLOCK_PICKUP, SPRITE_ANIMATED);
    HarnessSprite(0, THING + 4, BLOCK_PICKUP);
    Play({"S a   e", "#######"});

    // The starting picture is read, not assumed, so the test depends on the order of the pictures
    // and not on the phase.
    int previous = HarnessDrawnIndex(0, 12, 10) - THING;
    for (int frame = 0; frame < 6; frame++)
    {
        HarnessFrame();
        int shown = HarnessDrawnIndex(0, 12, 10) - THING;
        // After the fourth picture the count wraps to the first. Six frames are enough to pass the
        // wrap from any starting picture.
        EXPECT_EQ((previous + 1) % 4, shown) << "frame " << frame;
        previous = shown;
        EXPECT_EQ(THING + 4, HarnessDrawnIndex(0, 16, 10)) << "a pickup that does not animate";
    }
}

TEST_F(Pickups, InventoryPickupWaitsForRoom)
{
    HarnessSprite(0, THING, BLOCK_PICKUP, SPRITE_INVENTORY);
    // On a pickup used at once this extra would pay 500 points. The score of 0 at the end shows
    // that one going into the inventory pays nothing.
    HarnessExtra(0, THING, 2, 5);
    Play({"a", "S", "#"});
    // Ten items fill the inventory; each of these additions must still succeed.
    for (int i = 0; i < 10; i++)
        ASSERT_TRUE(InvAdd(new CThing));

    HarnessFrame(2);
    ASSERT_EQ(1u, HarnessAll<CPickup>().size()) << "a full inventory leaves it in the level";
    CPickup* pickup = HarnessAll<CPickup>()[0];

    // InvRemove only takes the item out of the list, so the test has to delete it. That frees one
    // slot for the waiting pickup.
    CThing* first = InvGetItem(0);
    InvRemove(first);
    delete first;
    HarnessFrame();
    EXPECT_TRUE(HarnessAll<CPickup>().empty());
    ASSERT_EQ(10, InvGetSize());
    // The very object from the level moves into the last slot, so the pointer taken earlier stays
    // valid and the pickup is not deleted on the way.
    EXPECT_EQ(pickup, InvGetItem(9));
    EXPECT_EQ(0, score);
    EXPECT_TRUE(HarnessAll<CFloatingScore>().empty());
}

TEST_F(Pickups, BootsChangeTheJumpAndLastAsTheirFlagsSay)
{
    struct Case
    {
        const char* what;
        int flags;
        bool boots;
        bool keptAfterLevelSetup;
    };
    // Only boots that go into the inventory change the jump. Without that flag they vanish on
    // touch and have no effect.
    const Case cases[] = {
        {"carried boots", SPRITE_INVENTORY, true, false},
        {"persistent boots", SPRITE_INVENTORY | SPRITE_PERSISTENT, true, true},
        {"boots used at once", 0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, THING, BLOCK_POWER_BOOTS, c.flags);
        Play({"a", "S", "#"});
        ASSERT_EQ(&jumpNormal, pJumpInfo);

        HarnessFrame();
        EXPECT_TRUE(HarnessAll<CBoots>().empty());
        EXPECT_EQ(c.boots ? &jumpBoots : &jumpNormal, pJumpInfo);
        EXPECT_EQ(c.boots ? 1 : 0, InvGetSize());

        // Setting up the level again drops carried items unless they are persistent, but does not
        // touch pJumpInfo. Plain carried boots are therefore gone from the inventory while
        // jumpBoots stays in force.
        GameLevelSetup();
        EXPECT_EQ(c.keptAfterLevelSetup ? 1 : 0, InvGetSize());
        EXPECT_EQ(c.boots ? &jumpBoots : &jumpNormal, pJumpInfo) << "the jump mode stays";
        HarnessEndGame();
    }
}

TEST_F(Pickups, ShotCanFliesUpUntilItMeetsTheCeiling)
{
    HarnessSprite(0, THING, BLOCK_COKE);
    Play({"   #", "", "", "", "S  a", "####"});
    std::vector<CCoke*> cans = HarnessAll<CCoke>();
    ASSERT_EQ(1u, cans.size());
    CCoke* can = cans[0];

    Fire();
    // A rise of -1 marks a can that has not been shot. The loop ends in the frame of the hit, with
    // a limit in case the bullet misses.
    for (int i = 0; i < 10 && can->m_nRise == -1; i++)
        HarnessFrame();
    ASSERT_EQ(12, can->m_nRise) << "shot and ticked once";
    EXPECT_FALSE(can->m_bShootable);
    // All three boxes move up with the can: the cell's 0 to 15 becomes -12 to 3 after a rise of
    // 12.
    for (const SBounds& b : {can->m_ActionBounds, can->m_VisibleBounds, can->m_ShootBounds})
    {
        EXPECT_EQ(0, b.x1);
        EXPECT_EQ(-12, b.y1);
        EXPECT_EQ(15, b.x2);
        EXPECT_EQ(3, b.y2);
    }

    // The ceiling's bottom row is 49 pixels above the can's top: rises 24, 36, 48 pass, 60 hits.
    HarnessFrame(3);
    ASSERT_EQ(1u, HarnessAll<CCoke>().size());
    EXPECT_EQ(48, can->m_nRise);
    HarnessFrame();
    EXPECT_TRUE(HarnessAll<CCoke>().empty());
    EXPECT_TRUE(HarnessAll<CExplosion>().empty()) << "the can vanishes without an explosion";
    EXPECT_EQ(0, score);
}

TEST_F(Pickups, CanCaughtInFlightScoresWhereItIs)
{
    // The hero straddles columns 10 and 11 over a gap in column 10; the can rises up the gap
    // from four rows below the hero's feet.
    HarnessSprite(0, THING, BLOCK_COKE);
    Play({" S", " #", "", "", "a", "#"});
    // The hero starts in column 11 facing right. The first press only turns, the second steps half
    // a cell left, to column 10 plus a half, where the floor in column 11 still holds the hero up.
    key_left = 1;
    HarnessHeartBeat(); // turn
    key_left = 1;
    HarnessHeartBeat();
    ASSERT_EQ(10, x);
    ASSERT_EQ(1, x_small);
    ASSERT_EQ(10, y);

    CCoke* can = HarnessAll<CCoke>()[0];
    // The shot is delivered directly, since the can lies far below the line of fire.
    can->OnHeroShot();
    for (int i = 0; i < 10 && !HarnessAll<CCoke>().empty(); i++)
        HarnessFrame();
    EXPECT_TRUE(HarnessAll<CCoke>().empty());
    EXPECT_EQ(200, score);
    // The can's cell is row 14, so a score in row 11 follows the risen position and not the cell
    // the can started from.
    EXPECT_NE(nullptr, FloatingScoreAt(10, 11)) << "three rows above the can's own cell";
}

TEST_F(Pickups, BananaRipensOnceAndThenLetsBulletsThrough)
{
    HarnessSprite(0, THING, BLOCK_BANANA);
    Play({"S  a", "####"});
    CBanana* banana = HarnessAll<CBanana>()[0];

    Fire();
    for (int i = 0; i < 10 && banana->m_nState == 0; i++)
        HarnessFrame();
    ASSERT_EQ(1, banana->m_nState);
    // One more frame lets the ripe picture, the sprite after the first, be drawn.
    HarnessFrame();
    EXPECT_EQ(THING + 1, HarnessDrawnIndex(0, 13, 10));

    Fire();
    int farthest = 0;
    for (int i = 0; i < 10 && !g_apBullets.empty(); i++)
    {
        HarnessFrame();
        // The bullets are looked up afresh after each frame, because one may have been removed
        // during it.
        for (CBullet* bullet : g_apBullets)
            farthest = std::max(farthest, bullet->px);
    }
    // The banana covers pixels 208 to 223 of its row, so a bullet seen beyond 223 was not stopped
    // by it.
    EXPECT_GT(farthest, 13 * 16 + 15) << "the second bullet passes the banana";
    EXPECT_EQ(1, banana->m_nState);

    health = 5;
    // The hero walks into the ripe banana, which pays 200 points and 2 health: 5 becomes 7.
    HarnessHold(VXKEY_RIGHT, true);
    for (int i = 0; i < 20 && !HarnessAll<CBanana>().empty(); i++)
        HarnessFrame();
    HarnessHold(VXKEY_RIGHT, false);
    EXPECT_TRUE(HarnessAll<CBanana>().empty());
    EXPECT_EQ(200, score);
    EXPECT_EQ(7, health);
}

TEST_F(Pickups, LettersPayTheBonusOnlyInOrder)
{
    struct Case
    {
        const char* what;
        int orders[6];
        int points;
    };
    // Extra 11 holds a letter's place in the word. The hero walks right, so the array order is the
    // order of collection. Each letter pays 500 in any order; the 10000 on top needs 0 to 5 in
    // sequence, and a single swap at either end loses it.
    const Case cases[] = {
        {"in order", {0, 1, 2, 3, 4, 5}, 6 * 500 + 10000},
        {"1 before 0", {1, 0, 2, 3, 4, 5}, 6 * 500},
        {"5 before 4", {0, 1, 2, 3, 5, 4}, 6 * 500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        for (int i = 0; i < 6; i++)
        {
            HarnessSprite(0, THING + i, BLOCK_LETTER);
            HarnessExtra(0, THING + i, 11, c.orders[i]);
        }
        Play({"S abcdef", "#########"});
        ASSERT_EQ(6u, HarnessAll<CLetter>().size());

        HarnessHold(VXKEY_RIGHT, true);
        for (int i = 0; i < 40 && !HarnessAll<CLetter>().empty(); i++)
            HarnessFrame();
        HarnessHold(VXKEY_RIGHT, false);
        EXPECT_TRUE(HarnessAll<CLetter>().empty());
        EXPECT_EQ(c.points, score);
        HarnessEndGame();
    }
}

TEST_F(Pickups, ShootingTheLastCameraPaysAtTheHero)
{
    HarnessSprite(0, THING, BLOCK_CAMERA);
    Play({"S a a a", "#######"});
    // The counter is shared by all cameras, and the bonus depends on it reaching 0.
    ASSERT_EQ(3, CCamera::c_nNumCameras);

    // Each call first waits for the previous bullet to finish, so that wait is also when the
    // previous shot hits its camera. More than three calls may therefore be needed for three
    // cameras.
    for (int i = 0; i < 10 && !HarnessAll<CCamera>().empty(); i++)
        Fire();
    ASSERT_TRUE(HarnessAll<CCamera>().empty());
    EXPECT_EQ(0, CCamera::c_nNumCameras);
    // Three cameras at 100 each and the bonus of 10000 make 10300. The bonus gets its own
    // five-digit floating score on the hero's cell, apart from the cameras.
    EXPECT_EQ(3 * 100 + 10000, score);
    CFloatingScore* bonus = FloatingScoreAt(x, y);
    ASSERT_NE(nullptr, bonus);
    EXPECT_EQ(5, bonus->m_nDigits);
}

TEST_F(Pickups, CameraLooksTowardsTheHero)
{
    // The camera's own sprite is the middle of three pictures: one index lower looks left and one
    // higher looks right. That is why the test places it at THING + 1.
    HarnessSprite(0, THING + 1, BLOCK_CAMERA);
    Play({"b  Sb   b", "#########"});
    HarnessFrame();
    EXPECT_EQ(THING + 2, HarnessDrawnIndex(0, 10, 10)) << "hero to the right";
    EXPECT_EQ(THING + 1, HarnessDrawnIndex(0, 14, 10)) << "hero one column away: straight ahead";
    EXPECT_EQ(THING, HarnessDrawnIndex(0, 18, 10)) << "hero to the left";
}

TEST_F(Pickups, ShotBoxReleasesItsContentsOnItsCell)
{
    struct Case
    {
        const char* what;
        int set, index;
        bool releases;
    };
    // Extras 10 and 11 name the set and index of what the box holds. The pair (0, 0) means an
    // empty box, so nothing may appear.
    for (const Case& c : {Case{"a pickup", 0, THING + 1, true}, Case{"sprite (0, 0)", 0, 0, false}})
    {
        SCOPED_TRACE(c.what);
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, THING, BLOCK_BOX);
        HarnessExtra(0, THING, 10, c.set);
        HarnessExtra(0, THING, 11, c.index);
        HarnessSprite(0, THING + 1, BLOCK_PICKUP);
        Play({"S  a", "####"});
        ASSERT_EQ(1u, HarnessAll<CBox>().size());

        // Fire returns before its bullet has arrived, so a second call is what carries the first
        // shot through to the box.
        for (int i = 0; i < 3 && !HarnessAll<CBox>().empty(); i++)
            Fire();
        ASSERT_TRUE(HarnessAll<CBox>().empty());
        std::vector<CPickup*> released = HarnessAll<CPickup>();
        if (c.releases)
        {
            ASSERT_EQ(1u, released.size());
            EXPECT_EQ(13, released[0]->m_x);
            EXPECT_EQ(10, released[0]->m_y);
            EXPECT_EQ(THING + 1, released[0]->m_nSpriteIndex);
        }
        else
        {
            EXPECT_TRUE(released.empty());
        }
        // The released pickup lives only in the list of things. All bytes of the box's cell stay
        // 0, whether or not something came out.
        const unsigned char* block = level_pointer(0, 13, 10);
        for (int i = 0; i < LEVEL_BLOCK_BYTES; i++)
            EXPECT_EQ(0, block[i]) << "the grid is left alone";
        HarnessEndGame();
    }
}

TEST_F(Pickups, BalloonPopsOnTheCeilingOrPaysWhenCaught)
{
    HarnessSprite(0, THING, BLOCK_BALLOON);
    // The balloon's string is in row 15 and its nearest ceiling in row 10.
    Play({"     #", "", "", "", "", "S    a", "######"});
    CBalloon* balloon = HarnessAll<CBalloon>()[0];

    // The balloon rises one pixel per frame. Its top starts in row 14, and the free rows 11 to 13
    // give it 48 pixels before it meets the ceiling in the 49th frame.
    HarnessFrame(48);
    ASSERT_EQ(1u, HarnessAll<CBalloon>().size());
    EXPECT_EQ(48, balloon->m_nRise);
    HarnessFrame();
    EXPECT_TRUE(HarnessAll<CBalloon>().empty());
    std::vector<CExplosion*> explosions = HarnessAll<CExplosion>();
    ASSERT_EQ(1u, explosions.size());
    EXPECT_EQ(15, explosions[0]->m_x);
    EXPECT_EQ(10, explosions[0]->m_y);
    // Row 10 with pixel offset 15 is level pixel 175, exactly the balloon's top after a rise of 49
    // from 224.
    EXPECT_EQ(15, explosions[0]->m_nPixelY);
    EXPECT_EQ(0, score);
    HarnessEndGame();

    // A second level in the same mission tests the catch. The earlier balloon pointer belongs to
    // the ended game and is not used again.
    Play({"a", "S", "#"});
    HarnessFrame();
    EXPECT_TRUE(HarnessAll<CBalloon>().empty());
    EXPECT_EQ(10000, score);
    EXPECT_NE(nullptr, FloatingScoreAt(10, 9));
}

TEST_F(Pickups, FirepowerAddsABulletAndNothingElse)
{
    HarnessSprite(0, THING, BLOCK_FIREPOWER);
    // On a plain pickup this value would pay 500 points, so a score of 0 shows that it is ignored.
    HarnessExtra(0, THING, 2, 5); // extras mean nothing to it
    Play({"a", "S", "#"});
    HarnessFrame();
    EXPECT_TRUE(HarnessAll<CFirepower>().empty());
    EXPECT_EQ(2, g_nFirepower);
    EXPECT_EQ(0, score);
    EXPECT_TRUE(HarnessAll<CFloatingScore>().empty());
}

TEST_F(Pickups, DeadlyPickupRestartsTheLevelSafely)
{
    HarnessSprite(0, THING, BLOCK_PICKUP);
    // The hero starts with 10 health, so this takes exactly all of it. The 25 points are there to
    // show that the restart also discards what the deadly pickup paid.
    HarnessExtra(0, THING, 0, -10);
    HarnessExtra(0, THING, 1, 25);
    Play({"a", "S", "#"});
    // Must come before the frame, since the touch happens in the first one.
    DemoWatchLevel();

    HarnessFrame();
    EXPECT_TRUE(DemoLevelSetUpAgain()) << "the hero died";
    EXPECT_EQ(10, health);
    EXPECT_EQ(0, score) << "the level start's";
    // The hero's death rebuilds the level while the pickup is being collected, so the one found
    // here is a new object in place of the one touched.
    EXPECT_EQ(1u, HarnessAll<CPickup>().size()) << "the level was populated again";
}

} // namespace
