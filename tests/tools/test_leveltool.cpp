// SPDX-License-Identifier: GPL-3.0-or-later
// The designer tools' measures: reachable cells, the whole-level picture and the variety report.
#include <gtest/gtest.h>

#include "block.h"
#include "harness.h"
#include "survey.h"
#include "variety.h"

namespace
{

// Sprite indexes within set 0. SetUp gives each its type and Play's legend gives each its map
// character, so the three must be changed together.
const int WALL = 1;
const int START = 2;
const int TELEPORTER = 3;
const int SOFT = 4;
const int COIN = 5;
const int SPIKE = 6;

// Every test starts with a fresh mission and these sprites; Play then adds a level to it and
// starts the game, which the measures read.
class LevelTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, TELEPORTER, BLOCK_TELEPORTER);
        // Extra 0 is the teleporter's number; with both 't' cells drawn from this sprite they are
        // partners.
        HarnessExtra(0, TELEPORTER, 0, 1);
        HarnessSprite(0, SOFT, BLOCK_SOFT_BLOCK, SPRITE_SOLID);
        HarnessSprite(0, COIN, BLOCK_PICKUP);
        // Same type as COIN, so the runs in the copy cases mix two sprites and not two types.
        HarnessSprite(0, SPIKE, BLOCK_PICKUP);
    }
    void TearDown() override { HarnessEndGame(); }

    // Puts the rows at cell (3, 4) of the level, so measured positions are offset from the map's
    // own. '.' has no legend entry and stays empty.
    int Play(const std::vector<std::string>& rows)
    {
        const std::vector<SHarnessTile> legend = {
            {'#', 0, WALL, 0, 0}, {'S', 0, START, 0, 0}, {'t', 0, TELEPORTER, 0, 0},
            {'s', 0, SOFT, 0, 0}, {'o', 0, COIN, 0, 0},  {'^', 0, SPIKE, 0, 0}};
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
    // Each room is 2 x 2 cells. The teleporter adds the second room, 4 + 4 = 8, its own cells
    // included; the soft block then adds itself and the third room, 8 + 1 + 4 = 13.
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
    // A single wall with open cells beside it, so a picture shifted by even one cell fails the
    // checks below.
    rows[12][26] = '#';
    Play(rows);
    SPicture picture = DrawLevelWhole();
    // The map starts at cell (3, 4); a cell of the (empty) border is kept round it.
    ASSERT_EQ(32 * 16, picture.m_nWidth);
    ASSERT_EQ(16 * 16, picture.m_nHeight);
    auto Cell = [&](int cx, int cy)
    {
        // The picture begins one cell before the map, at cell (2, 3). Adding 8 samples the middle
        // of a 16 pixel cell: Cell(3, 4) reads pixel (24, 24).
        const unsigned char* p = picture.Pixel((cx - 2) * 16 + 8, (cy - 3) * 16 + 8);
        return ((unsigned)p[0] << 16) | ((unsigned)p[1] << 8) | p[2];
    };
    EXPECT_EQ(HarnessSpriteColor(0, WALL), Cell(3, 4));
    EXPECT_EQ(HarnessSpriteColor(0, WALL), Cell(3 + 26, 4 + 12));
    EXPECT_EQ(0u, Cell(3 + 25, 4 + 12));
    EXPECT_EQ(HarnessSpriteColor(0, WALL), Cell(3 + 29, 4 + 13));
}

// 26 x 22 cells: three storeys on two slabs with a gap at their right end, the start top left.
std::vector<std::string> Storeys()
{
    std::vector<std::string> rows(22, "#" + std::string(24, '.') + "#");
    rows[0] = rows[21] = std::string(26, '#');
    // Columns 0 to 23 are solid and column 24 is the gap, which joins the storeys at rows 1 to 6,
    // 8 to 13 and 15 to 20.
    rows[7] = rows[14] = std::string(24, '#') + ".#";
    rows[6][1] = 'S';
    return rows;
}

TEST_F(LevelTool, VarietyFindsSlabsAndScreensNobodyReaches)
{
    std::vector<std::string> rows = Storeys();
    Play(rows);
    SVariety open = MeasureVariety();
    EXPECT_EQ(2, open.nSlabs);
    // A view is 12 x 10 cells: 26 columns hold two views with 2 left over, 22 rows likewise, hence
    // 2 x 2 screens.
    EXPECT_EQ(4, open.nScreens) << "edge strips narrower than half a view are border";
    EXPECT_EQ(0, open.nDeadScreens);
    EXPECT_EQ((std::vector<std::string>{"..", ".."}), open.silhouette);

    // Fill the storeys below the first slab: the lower screens are rock nobody reaches.
    for (int r = 9; r < 21; r++)
        rows[r] = std::string(26, '#');
    HarnessEndGame();
    Play(rows);
    SVariety sealed = MeasureVariety();
    EXPECT_EQ(2, sealed.nDeadScreens);
    EXPECT_EQ((std::vector<std::string>{"..", "##"}), sealed.silhouette);
    EXPECT_EQ(1, sealed.nSlabs) << "rock under the lowest row reached is no slab";
    EXPECT_GT(sealed.nSolidPercent, open.nSolidPercent);
}

TEST_F(LevelTool, VarietyCountsRunsOfThingsCopiedIntoStoreys)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, const char*>> runs; // row and run, placed from column 3
        int nStoreys;
        int nRows;
    };
    // Rows 6, 13 and 20 are the lowest of each storey. With only two storeys the copied rows stay
    // 0, and runs that differ give one storey, not none.
    const Case cases[] = {
        {"one run in three storeys", {{6, "o.^.o..^"}, {13, "o.^.o..^"}, {20, "o.^.o..^"}}, 3, 3},
        {"rows next to each other are one storey",
         {{5, "o.^.o..^"}, {6, "o.^.o..^"}, {13, "o.^.o..^"}},
         2,
         0},
        {"a run of one kind is material, not a copy",
         {{6, "oooooooo"}, {13, "oooooooo"}, {20, "oooooooo"}},
         0,
         0},
        {"runs that differ are not copies",
         {{6, "o.^.o..^"}, {13, "o.^.o.^."}, {20, "o.^o...^"}},
         1,
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows = Storeys();
        // The column depends on the row: 5 for row 6, 4 for row 13 and 3 for row 20. Copies must
        // therefore be found even when they do not stand straight above one another.
        for (const auto& run : c.runs)
            rows[run.first].replace(3 + run.first % 4, 8, run.second);
        Play(rows);
        SVariety v = MeasureVariety();
        EXPECT_EQ(c.nStoreys, v.nCopiedStoreys);
        EXPECT_EQ(c.nRows, v.nCopiedRows);
        // Each case needs its own game. TearDown calls this again after the last case, so a second
        // call must do no harm.
        HarnessEndGame();
    }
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
    // Centred on column 10, the first view covers columns 4 to 15; the next three begin at 16, 28
    // and 40 and reach column 45. Rows 19 and 20 would fall on two screens of a fixed ten row
    // grid, but one view centred on the start holds both. The drop from row 10 to 21 leaves rows 5
    // to 14.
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
