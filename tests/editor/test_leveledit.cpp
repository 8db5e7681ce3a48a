// SPDX-License-Identifier: GPL-3.0-or-later
// Editing a level headless: painting, rectangles, undo and redo, the file round trip through
// level_save, and the text export compiled back by mkdata.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "block.h"
#include "catalog.h"
#include "level.h"
#include "levelcheck.h"
#include "leveledit.h"
#include "levels.h"
#include "paths.h"
#include "tempdir.h"
#include "testdirs.h"

namespace
{

// Each test makes its changes through CLevelEdit and then compares single cells or the whole of
// Grid() byte by byte. Sprites are written as a set and an index, and the pair 0,0 is an empty
// cell. The history tests need only memory, the file tests work in a temporary data folder, and
// the export test builds an assets tree of its own for CompileLevels to read.
const SSpritePair WALL = {0, 4}, FLOOR = {0, 5}, EMPTY = {0, 0};

// Both parts must match, since the same index in another set is another sprite.
bool Same(SSpritePair a, SSpritePair b)
{
    return a.m_nSet == b.m_nSet && a.m_nIndex == b.m_nIndex;
}

TEST(LevelEdit, PaintFillUndoRedo)
{
    CLevelEdit edit;
    // A copy of the untouched grid, taken before the first edit, to compare with once everything
    // is undone.
    std::vector<unsigned char> empty(edit.Grid(), edit.Grid() + LEVEL_SIZE);
    edit.Paint(3, 4, LAYER_FORE, WALL);
    edit.Paint(3, 4, LAYER_BACK, FLOOR);
    EXPECT_TRUE(Same(edit.Get(3, 4, LAYER_FORE), WALL));
    EXPECT_TRUE(Same(edit.Get(3, 4, LAYER_BACK), FLOOR));
    // Corners in any order; cells past the level's edge are left out.
    edit.FillRect(LEVEL_WIDTH + 5, 12, LEVEL_WIDTH - 2, 10, LAYER_FORE, FLOOR);
    // The rectangle asked for runs from column 126 to 133, and only 126 and 127 exist, so six
    // cells are filled.
    for (int y = 10; y <= 12; y++)
        for (int x = LEVEL_WIDTH - 2; x < LEVEL_WIDTH; x++)
            EXPECT_TRUE(Same(edit.Get(x, y, LAYER_FORE), FLOOR)) << x << "," << y;
    EXPECT_TRUE(Same(edit.Get(LEVEL_WIDTH - 3, 11, LAYER_FORE), EMPTY));
    // Outside the grid nothing is painted and no step is recorded; the count of undos below
    // depends on that.
    edit.Paint(-1, 0, LAYER_FORE, WALL);

    // A stroke over the same cell twice is one step, and undoing it gives the first value back.
    edit.BeginStroke();
    edit.Paint(3, 4, LAYER_FORE, FLOOR);
    edit.Paint(3, 4, LAYER_FORE, EMPTY);
    edit.Paint(5, 5, LAYER_FORE, WALL);
    edit.EndStroke();
    // Painting what is there already is no step.
    edit.Paint(5, 5, LAYER_FORE, WALL);
    ASSERT_TRUE(edit.Undo());
    EXPECT_TRUE(Same(edit.Get(3, 4, LAYER_FORE), WALL));
    EXPECT_TRUE(Same(edit.Get(5, 5, LAYER_FORE), EMPTY));
    ASSERT_TRUE(edit.Redo());
    // Redo brings the last value the stroke gave the cell, not the FLOOR it had in between.
    EXPECT_TRUE(Same(edit.Get(3, 4, LAYER_FORE), EMPTY));
    ASSERT_TRUE(edit.Undo());
    ASSERT_TRUE(edit.Undo()); // the rectangle
    ASSERT_TRUE(edit.Undo());
    ASSERT_TRUE(edit.Undo());
    // Four steps exist in all: two paints, the rectangle and the stroke. A fifth undo would mean
    // that the paint outside the grid or the one that changed nothing had been recorded.
    EXPECT_FALSE(edit.Undo());
    EXPECT_EQ(memcmp(edit.Grid(), empty.data(), LEVEL_SIZE), 0);
    // A new edit drops what could have been redone.
    edit.Paint(1, 1, LAYER_FORE, WALL);
    EXPECT_FALSE(edit.Redo());
}

TEST(LevelEdit, HistoryHoldsAtLeastAHundredSteps)
{
    CLevelEdit edit;
    const int nSteps = LEVEL_EDIT_HISTORY + 20;
    ASSERT_GE(LEVEL_EDIT_HISTORY, 100);
    // Each step paints a different empty cell, row by row, so none is dropped as unchanged and the
    // cell tells which step it was.
    for (int i = 0; i < nSteps; i++)
        edit.Paint(i % LEVEL_WIDTH, i / LEVEL_WIDTH, LAYER_FORE, WALL);
    int nUndone = 0;
    while (edit.Undo())
        nUndone++;
    EXPECT_EQ(nUndone, LEVEL_EDIT_HISTORY);
    // The oldest steps are the ones forgotten.
    EXPECT_TRUE(Same(edit.Get(0, 0, LAYER_FORE), WALL));
    EXPECT_TRUE(Same(edit.Get(19, 0, LAYER_FORE), WALL));
    // Of the 20 steps too many, 0 to 19 can no longer be undone and their walls stay. Step 20 is
    // the oldest one still held.
    EXPECT_TRUE(Same(edit.Get(20, 0, LAYER_FORE), EMPTY));
    int nRedone = 0;
    while (edit.Redo())
        nRedone++;
    EXPECT_EQ(nRedone, LEVEL_EDIT_HISTORY);
    EXPECT_TRUE(
        Same(edit.Get((nSteps - 1) % LEVEL_WIDTH, (nSteps - 1) / LEVEL_WIDTH, LAYER_FORE), WALL));
}

class LevelEditFiles : public TempDataDirTest
{
};

TEST_F(LevelEditFiles, SaveAndLoadAreByteIdenticalWithLevelSave)
{
    CLevelEdit edit;
    // The column repeats after 128 steps and the row after 100, so both together only after 3200,
    // and no cell is painted twice. Step 1 puts sprite 7 of set 1 at 37,11 in the second layer.
    for (int i = 0; i < 300; i++)
        edit.Paint((i * 37) % LEVEL_WIDTH, (i * 11) % LEVEL_HEIGHT, (ELevelLayer)(i % 2),
                   SSpritePair{i % 6, (i * 7) % 128});
    ASSERT_EQ(edit.Save("edited.lvl"), 0);
    std::string file = ReadText("data/edited.lvl");
    // Checked first because memcmp would read past the end of a shorter file.
    ASSERT_EQ(file.size(), (size_t)LEVEL_SIZE);
    EXPECT_EQ(memcmp(file.data(), edit.Grid(), LEVEL_SIZE), 0);

    // The same cells in a slot of the game's own, written by level_save, give the same bytes.
    unsigned char* pGrid = new unsigned char[LEVEL_SIZE];
    memcpy(pGrid, edit.Grid(), LEVEL_SIZE);
    // From here the slot holds the grid, so the test does not delete it itself. The slot is
    // removed right after saving, because apLevels is shared and this fixture adds no cleanup for
    // it.
    apLevels.push_back(pGrid);
    ASSERT_EQ(level_save((int)apLevels.size() - 1, "direct.lvl"), 0);
    level_delete((int)apLevels.size() - 1);
    EXPECT_EQ(ReadText("data/direct.lvl"), file);

    CLevelEdit loaded;
    ASSERT_EQ(loaded.Load("edited.lvl"), 0);
    EXPECT_EQ(memcmp(loaded.Grid(), edit.Grid(), LEVEL_SIZE), 0);
    // Loading is not an edit that can be undone.
    EXPECT_FALSE(loaded.CanUndo());
    EXPECT_EQ(loaded.Load("missing.lvl"), -1);
    EXPECT_EQ(loaded.Save("../outside.lvl"), -2);
}

TEST(LevelEditExport, TextFormCompilesBackToTheSameCells)
{
    CSpriteCatalog catalog;
    ASSERT_EQ(catalog.Load(SourceDir() + "/assets"), 0);
    CLevelEdit edit;
    SSpritePair start = EMPTY, exit = EMPTY;
    // Takes the first start and the first exit in the real assets. The search begins at index 1,
    // so index 0 can mean that none has been found yet.
    for (int n : catalog.SetNumbers())
        for (int i = 1; i < 128; i++)
        {
            if (catalog.Type(n, i) == BLOCK_HERO_START && !start.m_nIndex)
                start = SSpritePair{n, i};
            if (catalog.Type(n, i) == BLOCK_EXIT && !exit.m_nIndex)
                exit = SSpritePair{n, i};
        }
    ASSERT_TRUE(start.m_nIndex && exit.m_nIndex);
    // Fills the level with wall and then hollows out a room, columns 1 to 30 and rows 2 to 8.
    // Start and exit stand on its lowest row, with wall below them and free cells above.
    edit.FillRect(0, 0, LEVEL_WIDTH - 1, LEVEL_HEIGHT - 1, LAYER_FORE, WALL);
    edit.FillRect(1, 2, 30, 8, LAYER_FORE, EMPTY);
    edit.FillRect(1, 2, 30, 8, LAYER_BACK, SSpritePair{0, 16});
    edit.Paint(3, 8, LAYER_FORE, start);
    edit.Paint(20, 8, LAYER_FORE, exit);

    std::string text, error;
    ASSERT_TRUE(LevelEditExportText(edit.Grid(), "Exported", "data/back_stars.tga", &text, &error))
        << error;
    std::string assets = MakeTempDir(), data = MakeTempDir();
    ASSERT_EQ(system(("mkdir -p '" + assets + "/levels' '" + assets + "/missions'").c_str()), 0);
    WriteText(assets + "/levels/exported.txt", text);
    // The names chain without extensions: missions.txt names mine, and missions/mine.txt names
    // exported, which is levels/exported.txt.
    WriteText(assets + "/missions/mine.txt", "title Mine\nlevel exported\n");
    WriteText(assets + "/missions.txt", "mine\n");
    ASSERT_EQ(CompileLevels(assets, data, catalog), 0) << text;
    std::string compiled = ReadText(data + "/levels/exported.lvl");
    ASSERT_EQ(compiled.size(), (size_t)LEVEL_SIZE);
    EXPECT_EQ(memcmp(compiled.data(), edit.Grid(), LEVEL_SIZE), 0);
    // Background and title are not in the grid, so they are looked for in the compiled mission
    // line.
    EXPECT_NE(ReadText(data + "/missions/mine.txt").find("data/back_stars.tga,Exported"),
              std::string::npos);

    // More different cells than the legend has characters cannot be written as text.
    CLevelEdit busy;
    // All 300 pairs differ, from 0,0 up to 2,43 for i = 299.
    for (int i = 0; i < 300; i++)
        busy.Paint(i % LEVEL_WIDTH, i / LEVEL_WIDTH, LAYER_FORE, SSpritePair{i / 128, i % 128});
    EXPECT_FALSE(LevelEditExportText(busy.Grid(), "Busy", "data/back_stars.tga", &text, &error));
    EXPECT_NE(error.find("legend"), std::string::npos);
    // This test has no fixture to clean up after it, so it removes both folders itself.
    std::system(("rm -rf '" + assets + "' '" + data + "'").c_str());
}

} // namespace
