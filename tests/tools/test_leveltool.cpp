// SPDX-License-Identifier: GPL-3.0-or-later
// The designer tools' measures: reachable cells and the whole-level picture.
#include <gtest/gtest.h>

#include "block.h"
#include "harness.h"
#include "survey.h"

namespace
{

const int WALL = 1;
const int START = 2;
const int TELEPORTER = 3;
const int SOFT = 4;

class LevelTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, TELEPORTER, BLOCK_TELEPORTER);
        HarnessExtra(0, TELEPORTER, 0, 1);
        HarnessSprite(0, SOFT, BLOCK_SOFT_BLOCK, SPRITE_SOLID);
    }
    void TearDown() override { HarnessEndGame(); }

    int Play(const std::vector<std::string>& rows)
    {
        const std::vector<SHarnessTile> legend = {{'#', 0, WALL, 0, 0},
                                                  {'S', 0, START, 0, 0},
                                                  {'t', 0, TELEPORTER, 0, 0},
                                                  {'s', 0, SOFT, 0, 0}};
        HarnessStartGame(HarnessAddLevel(rows, legend, 3, 4));
        return CountOpenCells();
    }
};

TEST_F(LevelTool, OpenCellsAreThoseReachedOnFootOrByTeleporter)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        int nOpen;
    };
    const Case cases[] = {
        {"a sealed room is not reached",
         {"##########", "#..#..#..#", "#S.#..#..#", "##########"},
         4},
        {"a room reached only by teleporter counts",
         {"##########", "#..#..#..#", "#St#t.#..#", "##########"},
         8},
        {"a soft block is open, and the room behind it",
         {"##########", "#..#..#..#", "#St#t.s..#", "##########"},
         13},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.nOpen, Play(c.rows));
    }
}

TEST_F(LevelTool, WholePictureLaysTheScreensSideBySide)
{
    // 30 x 14 cells: three screens across and two down, with a wall far from the first screen.
    std::vector<std::string> rows(14, "#" + std::string(28, '.') + "#");
    rows[0] = rows[13] = std::string(30, '#');
    rows[11][2] = 'S';
    rows[12][26] = '#';
    Play(rows);
    SPicture picture = DrawLevelWhole();
    // The map starts at cell (3, 4); a cell of the (empty) border is kept round it.
    ASSERT_EQ(32 * 16, picture.m_nWidth);
    ASSERT_EQ(16 * 16, picture.m_nHeight);
    auto Cell = [&](int cx, int cy)
    {
        const unsigned char* p = picture.Pixel((cx - 2) * 16 + 8, (cy - 3) * 16 + 8);
        return ((unsigned)p[0] << 16) | ((unsigned)p[1] << 8) | p[2];
    };
    EXPECT_EQ(HarnessSpriteColor(0, WALL), Cell(3, 4));
    EXPECT_EQ(HarnessSpriteColor(0, WALL), Cell(3 + 26, 4 + 12));
    EXPECT_EQ(0u, Cell(3 + 25, 4 + 12));
    EXPECT_EQ(HarnessSpriteColor(0, WALL), Cell(3 + 29, 4 + 13));
}

TEST(LevelToolRoute, ScreensCountEachViewOfTheRouteOnce)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> cells;
        int nScreens;
    };
    std::vector<std::pair<int, int>> there, back, bobbing;
    for (int cx = 10; cx < 46; cx++)
        there.push_back({cx, 20});
    back = there;
    for (int cx = 45; cx >= 10; cx--)
        back.push_back({cx, 20});
    for (int i = 0; i < 50; i++)
        bobbing.push_back({10, 19 + i % 2});
    const Case cases[] = {
        {"the start's view, centred, and three ahead", there, 4},
        {"walking back adds none", back, 4},
        {"bobbing across a screen edge stays one", bobbing, 1},
        {"a drop of a view height and one cell", {{10, 10}, {10, 21}}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.nScreens, CountRouteScreens(c.cells));
    }
}

} // namespace
