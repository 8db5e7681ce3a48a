// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block.h"
#include "checkpoint.h"
#include "game.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "levelmap.h"
#include "vxinput.h"

namespace
{

// Sprite numbers in bank 0. SetUp gives each its block type and the test's legend places them by
// character, so both must use the same number.
const int FLOOR = 1;
const int START = 2;
const int CHECKPOINT = 24;

class LevelMap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mission and its sprites have to exist before a test adds a level that uses them.
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, CHECKPOINT, BLOCK_CHECKPOINT);
    }
    void TearDown() override { HarnessEndGame(); }
};

unsigned int MapPixel(int cx, int cy)
{
    // The mask drops the top byte, so unseen cells compare equal to plain 0 and the hero to
    // 0xffffff.
    return HarnessPixel(pVisBack, GameMapX(cx), GameMapY(cy)) & 0xffffff;
}

// After a walk the seen cells are drawn and the unseen ones stay black; a checkpoint shows
// only once seen, and the map draws nothing into the game's state.
TEST_F(LevelMap, ShowsWhatTheViewShowedAndNothingElse)
{
    // The level is placed at (10, 10), so index 50 of the row becomes cell 60 and the floor lies
    // in row 11, cells 10 to 79.
    std::string floor(70, '#');
    std::string row = "S" + std::string(69, ' ');
    row[50] = 'P';
    HarnessStartGame(HarnessAddLevel(
        {row, floor}, {{'#', 0, FLOOR, 0, 0}, {'S', 0, START, 0, 0}, {'P', 0, CHECKPOINT, 0, 0}},
        10, 10));
    GameDrawMap(pVisBack);
    EXPECT_NE(0u, MapPixel(10, 11)) << "the floor under the start was seen";
    EXPECT_EQ(0u, MapPixel(60, 11)) << "the floor at the checkpoint was not";
    EXPECT_EQ(0u, MapPixel(60, 10)) << "nor the checkpoint itself";

    HarnessHold(VXKEY_RIGHT, true);
    // Stops at cell 58, two short of the checkpoint, so that it comes into view without being
    // touched. The limit of 120 frames ends the loop if the hero gets stuck.
    for (int i = 0; i < 120 && x < 58; i++)
        HarnessFrame();
    HarnessHold(VXKEY_RIGHT, false);
    HarnessFrame();
    ASSERT_TRUE(CheckpointCellSeen(60, 10));
    // Copies taken just before the map is drawn, to prove below that drawing leaves the state
    // alone.
    int nX = x, nScore = score;
    size_t nThings = g_apThings.size();
    GameDrawMap(pVisBack);
    EXPECT_NE(0u, MapPixel(60, 11));
    EXPECT_NE(MapPixel(59, 11), MapPixel(60, 10)) << "the checkpoint stands out of the floor";
    EXPECT_EQ(0u, MapPixel(100, 11)) << "never in the view";
    EXPECT_EQ(0u, MapPixel(60, 40));
    EXPECT_EQ(0xffffffu, MapPixel(x, y)) << "the hero";
    EXPECT_EQ(nX, x);
    EXPECT_EQ(nScore, score);
    EXPECT_EQ(nThings, g_apThings.size());
}

} // namespace
