// SPDX-License-Identifier: GPL-3.0-or-later
// The game's events play their effects: each case plays a small level with the mixer open on the
// dummy driver and looks for its sound among the playing channels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "block.h"
#include "game.h"
#include "harness.h"
#include "hero.h"
#include "paths.h"
#include "vxsound.h"

namespace
{

const int FLOOR = 1;
const int START = 2;
const int THING = 16;

enum EAction
{
    NOTHING,
    JUMP,
    FIRE,
    HURT,
    KILL
};

// Looks the sound up by the path the game would use, so it works only if vxSoundLoad gives the
// same sound for the same path.
bool Playing(const char* szName)
{
    return vxSoundIsPlaying(
        vxSoundLoad(PathData((std::string("sounds/") + szName).c_str()).c_str()));
}

class Sfx : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // SDL reads this variable when audio is opened, so it must be set before vxSoundInit.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        vxSoundSetOptions(true, true);
        vxSoundInit();
        // The game loads its sounds here, into the open mixer.
        HarnessOpenScreen();
    }
    static void TearDownTestSuite() { vxSoundDone(); }
    void TearDown() override { HarnessEndGame(); }
};

TEST_F(Sfx, EveryEventPlaysItsOwnEffect)
{
    // With the mixer closed no case could be heard, so the test stops here rather than failing
    // once for each sound.
    ASSERT_TRUE(vxSoundIsOpen());
    // Each case places one thing, 'a', with the given type and flags. Rows without an 'a' leave it
    // unused.
    struct
    {
        const char* szSound;
        int nType, nFlags;
        std::vector<std::string> rows;
        EAction eAction;
    } cases[] = {
        {"levelstart.wav", 0, 0, {"S", "#"}, NOTHING},
        {"jump.wav", 0, 0, {"S", "#"}, JUMP},
        {"land.wav", 0, 0, {"S", " ", " ", " ", "#"}, NOTHING},
        {"hurt.wav", 0, 0, {"S", "#"}, HURT},
        {"death.wav", 0, 0, {"S", "#"}, KILL},
        {"laser.wav", 0, 0, {"S     ", "######"}, FIRE},
        {"hitwall.wav", 0, 0, {"S   # ", "######"}, FIRE},
        {"crate.wav", 15, 0, {"S   a ", "######"}, FIRE},
        {"explode.wav", 41, SPRITE_SOLID, {"S   a ", "######"}, FIRE},
        {"firepower.wav", 11, 0, {"a", "S", "#"}, NOTHING},
        {"collect.wav", 25, SPRITE_INVENTORY, {"a", "S", "#"}, NOTHING},
        {"boots.wav", 19, SPRITE_INVENTORY, {"a", "S", "#"}, NOTHING},
        {"letter.wav", 14, 0, {"a", "S", "#"}, NOTHING},
        {"pickup.wav", 17, 0, {"a", "S", "#"}, NOTHING},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szSound);
        HarnessNewMission();
        HarnessSprite(0, FLOOR, 0, SPRITE_SOLID);
        HarnessSprite(0, START, 32);
        HarnessSprite(0, THING, c.nType, c.nFlags);
        // The mixer stays open for the whole suite, so an effect from the previous case could
        // still be playing and be mistaken for this one. This comes before the level starts, or it
        // could cut off levelstart.wav.
        vxSoundDisable();
        vxSoundEnable();
        HarnessStartGame(HarnessAddLevel(
            c.rows, {{'#', 0, FLOOR, 0, 0}, {'S', 0, START, 0, 0}, {'a', 0, THING, 0, 0}}, 10, 10));
        // Health is changed once, after the start and before the first check: by -1 to hurt, by
        // -10 to kill.
        if (c.eAction == HURT || c.eAction == KILL)
            update_health(c.eAction == HURT ? -1 : -10);
        // Checked before any heartbeat, since starting the level or changing health may already
        // have played the sound.
        bool bHeard = Playing(c.szSound);
        // Allows up to 12 heartbeats and stops at the first hit, so a short effect isn't missed.
        // The landing case needs several, as the hero first falls through three empty rows.
        for (int i = 0; i < 12 && !bHeard; i++)
        {
            // The key is set again before every heartbeat, so it counts as pressed in each one.
            if (c.eAction == JUMP)
                key_ctrl = 1;
            if (c.eAction == FIRE)
                key_shoot = 1;
            HarnessHeartBeat();
            bHeard = Playing(c.szSound);
        }
        EXPECT_TRUE(bHeard);
        // Ends this game before the next case builds a new mission. TearDown calls it again after
        // the last case, so a second call must be harmless.
        HarnessEndGame();
    }
}

} // namespace
