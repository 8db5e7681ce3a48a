// SPDX-License-Identifier: GPL-3.0-or-later
// The rules a playable level keeps, shared by mkdata and the editor, on a table of broken levels.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "block.h"
#include "level.h"
#include "levelcheck.h"

namespace
{

// Builds small levels from lists of cells, runs LevelCheck on each and compares the faults it
// returns with the expected ones, position by position, so their order counts too. The numbers
// here are sprite indexes in set 0, and they start at 1 because 0 is what an untouched cell holds.
// CFakeSprites gives those indexes their block types, extras and flags, so the checks need no
// sprite files.
enum
{
    WALL = 1,
    START,
    EXIT,
    DOOR,
    KEY,
    ACTIVATOR,
    TELEPORTER,
    BOXED_KEY,
    BOXED_NOWHERE,
    DOOR_2,
    CHECKPOINT
};

// Set 0 only; sprite numbers above name what each is.
class CFakeSprites : public CSpriteLookup
{
public:
    bool HasSet(int nSet) const override { return nSet == 0; }
    // WALL has no case and gets type 0; what makes it a wall is its flag in Flags.
    int Type(int nSet, int nIndex) const override
    {
        if (nSet != 0)
            return 0;
        switch (nIndex)
        {
        case START:
            return BLOCK_HERO_START;
        case EXIT:
            return BLOCK_EXIT;
        // Both doors share a type and differ only in the number that Extra returns for k 0.
        case DOOR:
        case DOOR_2:
            return BLOCK_DOOR;
        case KEY:
            return BLOCK_KEY;
        case ACTIVATOR:
            return BLOCK_DOOR_ACTIVATOR;
        case TELEPORTER:
            return BLOCK_TELEPORTER;
        case BOXED_KEY:
        case BOXED_NOWHERE:
            return BLOCK_BOX;
        case CHECKPOINT:
            return BLOCK_CHECKPOINT;
        }
        return 0;
    }
    // For k 0 this is the number that ties doors, keys and activators together: 2 for DOOR_2 and 1
    // for the rest, so KEY opens DOOR but not DOOR_2. For a box, k 10 and 11 give the set and
    // index of its content: BOXED_KEY yields 0 and KEY, BOXED_NOWHERE yields set 9, which HasSet
    // denies.
    int Extra(int nSet, int nIndex, int k) const override
    {
        if (nSet != 0)
            return 0;
        if (k == 0)
            return nIndex == DOOR_2 ? 2 : 1;
        if (nIndex == BOXED_KEY && k == 11)
            return KEY;
        if (nIndex == BOXED_NOWHERE && k == 10)
            return 9;
        return 0;
    }
    int Flags(int nSet, int nIndex) const override
    {
        return nSet == 0 && nIndex == WALL ? SPRITE_SOLID : 0;
    }
};

struct SCell
{
    // nLayer is 0 for the foreground and 1 for the background; most cells leave it out.
    int x, y, nSprite;
    int nLayer = 0;
};

struct SCase
{
    const char* szName;
    std::vector<SCell> cells;
    // Faults of the level as a whole, such as a missing start, have the cell -1,-1.
    std::vector<std::pair<ELevelFault, std::pair<int, int>>> faults; // kind and cell
};

TEST(LevelCheck, TableOfBrokenLevels)
{
    const SCell start = {5, 5, START}, exit = {9, 5, EXIT};
    // A fault is placed at the block that suffers from it: a wall at 5,4 is reported at the start
    // below it, 5,5. A checkpoint needs a solid cell straight below, so a wall at 31,21 does not
    // hold up one at 30,20, and on the bottom row nothing can.
    const SCase aCases[] = {
        {"sound", {start, exit}, {}},
        {"no start", {exit}, {{LEVEL_FAULT_NO_START, {-1, -1}}}},
        {"no exit", {start}, {{LEVEL_FAULT_NO_EXIT, {-1, -1}}}},
        {"empty", {}, {{LEVEL_FAULT_NO_START, {-1, -1}}, {LEVEL_FAULT_NO_EXIT, {-1, -1}}}},
        {"second start", {start, exit, {7, 9, START}}, {{LEVEL_FAULT_SECOND_START, {7, 9}}}},
        {"start on the edge", {{0, 5, START}, exit}, {{LEVEL_FAULT_CRAMPED_START, {0, 5}}}},
        {"start on the top rows", {{5, 1, START}, exit}, {{LEVEL_FAULT_CRAMPED_START, {5, 1}}}},
        {"start under a wall", {start, exit, {5, 4, WALL}}, {{LEVEL_FAULT_CRAMPED_START, {5, 5}}}},
        {"start in a background wall",
         {start, exit, {5, 5, WALL, 1}},
         {{LEVEL_FAULT_CRAMPED_START, {5, 5}}}},
        {"door alone",
         {start, exit, {20, 30, DOOR}},
         {{LEVEL_FAULT_DOOR_NO_KEY, {20, 30}}, {LEVEL_FAULT_DOOR_NO_ACTIVATOR, {20, 30}}}},
        {"door with the key in a box",
         {start, exit, {20, 30, DOOR}, {21, 30, DOOR}, {2, 9, BOXED_KEY}, {3, 9, ACTIVATOR}},
         {}},
        {"doors of another number",
         {start, exit, {20, 30, DOOR_2}, {2, 9, KEY}, {3, 9, ACTIVATOR}},
         {{LEVEL_FAULT_DOOR_NO_KEY, {20, 30}}, {LEVEL_FAULT_DOOR_NO_ACTIVATOR, {20, 30}}}},
        {"lone teleporter",
         {start, exit, {40, 50, TELEPORTER}},
         {{LEVEL_FAULT_LONE_TELEPORTER, {40, 50}}}},
        {"teleporter pair", {start, exit, {40, 50, TELEPORTER}, {60, 50, TELEPORTER, 1}}, {}},
        {"checkpoint on the floor", {start, exit, {30, 20, CHECKPOINT}, {30, 21, WALL}}, {}},
        {"checkpoint in the air",
         {start, exit, {30, 20, CHECKPOINT}, {31, 21, WALL}},
         {{LEVEL_FAULT_CHECKPOINT_FLOATS, {30, 20}}}},
        {"checkpoint on the bottom row",
         {start, exit, {30, LEVEL_HEIGHT - 1, CHECKPOINT}},
         {{LEVEL_FAULT_CHECKPOINT_FLOATS, {30, LEVEL_HEIGHT - 1}}}},
        {"checkpoint in a wall",
         {start, exit, {30, 20, CHECKPOINT}, {30, 20, WALL, 1}, {30, 21, WALL}},
         {{LEVEL_FAULT_CHECKPOINT_BURIED, {30, 20}}}},
        {"box of a missing set",
         {start, exit, {8, 8, BOXED_NOWHERE}},
         {{LEVEL_FAULT_UNDEFINED_SET, {8, 8}}}},
    };
    CFakeSprites sprites;
    for (const SCase& c : aCases)
    {
        std::vector<unsigned char> grid(LEVEL_SIZE, 0);
        for (const SCell& cell : c.cells)
        {
            // Each block has two bytes per layer, set then index. The wall behind the checkpoint
            // at 30,20 gives (20 * 128 + 30) * 4 + 2 = 10362, and its index goes to 10363. The set
            // byte stays 0, the one set the fake knows.
            size_t i =
                (size_t)(cell.y * LEVEL_WIDTH + cell.x) * LEVEL_BLOCK_BYTES + cell.nLayer * 2;
            grid[i + 1] = (unsigned char)cell.nSprite;
        }
        std::vector<SLevelFault> faults = LevelCheck(grid.data(), sprites);
        // The loop below indexes both lists with one counter, so it must not run when their sizes
        // differ.
        ASSERT_EQ(faults.size(), c.faults.size()) << c.szName;
        for (size_t i = 0; i < faults.size(); i++)
        {
            EXPECT_EQ(faults[i].m_eKind, c.faults[i].first) << c.szName;
            EXPECT_EQ(faults[i].m_nX, c.faults[i].second.first) << c.szName;
            EXPECT_EQ(faults[i].m_nY, c.faults[i].second.second) << c.szName;
            EXPECT_FALSE(LevelFaultText(faults[i], "at 0,0").empty()) << c.szName;
        }
        // Only a second start is checked for the place of the first one, here 5,5. The caller
        // supplies that place as text, and it ends up inside the brackets.
        if (!faults.empty() && faults[0].m_eKind == LEVEL_FAULT_SECOND_START)
        {
            EXPECT_EQ(faults[0].m_nFirstX, 5);
            EXPECT_EQ(faults[0].m_nFirstY, 5);
            EXPECT_EQ(LevelFaultText(faults[0], "on line 3"),
                      "a second hero start (the first is on line 3)");
        }
    }
}

} // namespace
