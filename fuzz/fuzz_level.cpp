// SPDX-License-Identifier: GPL-3.0-or-later
// The level store, fed a level file of any length.
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "level.h"

// Checks that level_load gives a grid holding the first LEVEL_SIZE bytes of the file, with zeros
// after a shorter one, and that level_get_block reads the last cell from the grid's last four
// bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFile("data/in.lvl", data, size);
    unsigned char* grid = level_load(0, "in.lvl");
    if (!grid || apLevels.size() != 1)
        abort();
    size_t kept = size < (size_t)LEVEL_SIZE ? size : (size_t)LEVEL_SIZE;
    if (memcmp(grid, data, kept) != 0)
        abort();
    for (size_t i = kept; i < (size_t)LEVEL_SIZE; i++)
        if (grid[i] != 0)
            abort();
    SLevelBlock last = level_get_block(0, LEVEL_WIDTH - 1, LEVEL_HEIGHT - 1);
    if (memcmp(&last, grid + LEVEL_SIZE - 4, 4) != 0)
        abort();
    // Neither the same file under another number nor a missing file may add to apLevels.
    level_load(1, "in.lvl");
    level_load(0, "missing.lvl");
    if (apLevels.size() != 1)
        abort();
    level_done();
    return 0;
}
