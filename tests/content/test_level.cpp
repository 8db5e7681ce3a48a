// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "level.h"
#include "tempdir.h"
#include "testdirs.h"

namespace
{

// Each test runs in a fresh folder with its own data/.
class LevelStore : public TempDataDirTest
{
protected:
    // The loaded levels live in the global apLevels, which outlives the fixture, so they are
    // dropped here or the next test would start with filled slots. The base class runs last, as it
    // should for a derived TearDown.
    void TearDown() override
    {
        level_done();
        TempDataDirTest::TearDown();
    }

    // A level file of the given size whose every byte is fill, or its offset pattern when fill < 0.
    static void WriteLevel(const char* name, int fill, size_t size = LEVEL_SIZE)
    {
        std::vector<unsigned char> bytes(size);
        // The i / 251 term keeps rows apart. With i * 7 alone the bytes repeat every 256, so
        // offsets 0 and 512, the starts of two rows, would look the same; with it they hold 0 and
        // 2.
        for (size_t i = 0; i < size; i++)
            bytes[i] = fill < 0 ? (unsigned char)(i * 7 + i / 251) : (unsigned char)fill;
        FILE* file = fopen((std::string("data/") + name).c_str(), "wb");
        // A failing ASSERT returns from this helper only, so the calling test goes on and fails at
        // its own checks.
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, size, file), size);
        fclose(file);
    }

    // Ends a capture begun with CaptureStdout and returns its text. The flush pushes out what
    // stdio still buffers, which would otherwise be lost to the comparison.
    static std::string Captured()
    {
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(LevelStore, ReloadingASlotReplacesOnlyThatSlot)
{
    WriteLevel("a.lvl", 1);
    WriteLevel("b.lvl", 2);
    WriteLevel("c.lvl", 3);
    WriteLevel("d.lvl", 4);

    ASSERT_NE(level_load(0, "a.lvl"), nullptr);
    // The first load appends to an empty store; this one finds slot 0 taken and replaces it.
    ASSERT_NE(level_load(0, "a.lvl"), nullptr);
    EXPECT_EQ(apLevels.size(), 1u) << "loading slot 0 twice keeps one slot";

    unsigned char* second = level_load(1, "b.lvl");
    unsigned char* third = level_load(2, "c.lvl");
    ASSERT_EQ(apLevels.size(), 3u) << "loading at the slot count appends";
    unsigned char* first = apLevels[0];

    // Capturing starts after the setup loads, so the text compared below comes from the replacing
    // load alone.
    testing::internal::CaptureStdout();
    unsigned char* replaced = level_load(1, "d.lvl");
    EXPECT_EQ(Captured(), "level_load( d.lvl ): loading at slot 1.\n");
    ASSERT_NE(replaced, nullptr);
    ASSERT_EQ(apLevels.size(), 3u);
    EXPECT_EQ(apLevels[0], first);
    EXPECT_EQ(apLevels[1], replaced);
    EXPECT_EQ(apLevels[2], third);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(replaced[LEVEL_SIZE - 1], 4);
    EXPECT_EQ(third[100], 3);

    // With three slots the valid numbers are 0 to 2, so 3 is the first one past the end and 7 is
    // well beyond it.
    level_delete(3);
    level_delete(7);
    EXPECT_EQ(apLevels.size(), 3u) << "deleting beyond the last slot does nothing";
    level_delete(0);
    ASSERT_EQ(apLevels.size(), 2u);
    EXPECT_EQ(apLevels[0], replaced) << "later slots move down";
}

TEST_F(LevelStore, MissingFileEmptiesTheSlotItReplaced)
{
    WriteLevel("a.lvl", 1);
    ASSERT_NE(level_load(0, "a.lvl"), nullptr);

    testing::internal::CaptureStdout();
    EXPECT_EQ(level_load(0, "gone.lvl"), nullptr);
    // The first message prints the name as passed, the second the path with data/ in front. The
    // old level is gone by then, and no null entry stays behind in its slot.
    EXPECT_EQ(Captured(), "level_load( gone.lvl ): loading at slot 0.\n"
                          "level_load( data/gone.lvl ): failed to open file.\n");
    EXPECT_TRUE(apLevels.empty());

    testing::internal::CaptureStdout();
    EXPECT_EQ(level_load(0, ""), nullptr) << "an empty name names the data folder itself";
    EXPECT_EQ(Captured(),
              "level_load(  ): loading at slot 0.\n"
              "level_load(  ): the name would reach outside the data folder; not read.\n");
    EXPECT_TRUE(apLevels.empty());
}

TEST_F(LevelStore, OverlongNameIsRefusedAsAnOpenFailure)
{
    std::string name(1019, 'x'); // "data/" + 1019 characters needs 1025 bytes
    testing::internal::CaptureStdout();
    EXPECT_EQ(level_load(0, name.c_str()), nullptr);
    std::string out = Captured();
    // The name is long enough to tempt a fixed buffer, so the search also proves that the message
    // prints it uncut.
    EXPECT_NE(out.find("level_load( data/" + name + " ): failed to open file.\n"),
              std::string::npos);
    EXPECT_TRUE(apLevels.empty());
}

TEST_F(LevelStore, BlockOffsetsFollowTheRowLayout)
{
    WriteLevel("p.lvl", -1);
    unsigned char* grid = level_load(0, "p.lvl");
    ASSERT_NE(grid, nullptr);

    struct
    {
        // The offset is (y * 128 + x) * 4, four bytes a block. For 127,99 that is (12672 + 127) *
        // 4 = 51196.
        int x, y, offset;
    } cases[] = {{0, 0, 0}, {1, 0, 4}, {0, 1, 512}, {127, 99, 51196}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(level_pointer(0, c.x, c.y), grid + c.offset) << c.x << "," << c.y;
        SLevelBlock block = level_get_block(0, c.x, c.y);
        EXPECT_EQ(memcmp(&block, grid + c.offset, 4), 0) << c.x << "," << c.y;
    }
    // The pattern puts 175, 182, 189 and 196 in these four bytes, so two swapped members would
    // show.
    SLevelBlock last = level_get_block(0, 127, 99);
    EXPECT_EQ(last.m_nForeSet, grid[51196]);
    EXPECT_EQ(last.m_nForeIndex, grid[51197]);
    EXPECT_EQ(last.m_nBackSet, grid[51198]);
    EXPECT_EQ(last.m_nBackIndex, grid[51199]);
}

TEST_F(LevelStore, ShortFileIsZeroFilledAndLongFileIsCut)
{
    WriteLevel("short.lvl", 9, 100);
    unsigned char* grid = level_load(0, "short.lvl");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid[99], 9);
    // ASSERT stops at the first wrong byte instead of reporting thousands.
    for (int i = 100; i < LEVEL_SIZE; i++)
        ASSERT_EQ(grid[i], 0) << "byte " << i;

    WriteLevel("long.lvl", 5, LEVEL_SIZE + 300);
    grid = level_load(0, "long.lvl");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid[LEVEL_SIZE - 1], 5);
}

TEST_F(LevelStore, SaveWritesTheGridAndReportsFailures)
{
    WriteLevel("p.lvl", -1);
    unsigned char* grid = level_load(0, "p.lvl");
    ASSERT_NE(grid, nullptr);
    // The pattern has 28 here, so the saved copy can only match if the grid in memory was written,
    // not the file it came from.
    grid[4] = 77;

    testing::internal::CaptureStdout();
    EXPECT_EQ(level_save(0, "copy.lvl"), 0);
    EXPECT_EQ(Captured(), " level_save( data/copy.lvl ): saving.\n");
    unsigned char* copy = level_load(1, "copy.lvl");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(memcmp(copy, grid, LEVEL_SIZE), 0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(level_save(0, "nodir/x.lvl"), -2);
    EXPECT_EQ(Captured(), " level_save( data/nodir/x.lvl ): saving.\n"
                          "level_save( data/nodir/x.lvl ): failed to open file.\n");

    // A null entry stands for a slot without a grid. Saving it returns -1 before printing
    // anything, and the block read from it is all zeros.
    apLevels.push_back(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(level_save(2, "empty.lvl"), -1);
    EXPECT_EQ(Captured(), "");
    EXPECT_EQ(level_pointer(2, 0, 0), nullptr);
    SLevelBlock none = level_get_block(2, 5, 5);
    EXPECT_EQ(none.m_nForeSet | none.m_nForeIndex | none.m_nBackSet | none.m_nBackIndex, 0);
}

TEST_F(LevelStore, SaveReportsAFullDisk)
{
    WriteLevel("p.lvl", -1);
    ASSERT_NE(level_load(0, "p.lvl"), nullptr);
    // On Linux /dev/full opens normally and fails when data is written, which separates -3 from
    // the open failure's -2.
    ASSERT_EQ(symlink("/dev/full", "data/full.lvl"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(level_save(0, "full.lvl"), -3);
    // Called only to end the capture; the text is not compared.
    Captured();
}

TEST_F(LevelStore, DoneEmptiesTheStore)
{
    WriteLevel("a.lvl", 1);
    level_load(0, "a.lvl");
    level_load(1, "a.lvl");
    // TearDown calls this again on the emptied store, so a second call has to be harmless.
    level_done();
    EXPECT_TRUE(apLevels.empty());
}

} // namespace
