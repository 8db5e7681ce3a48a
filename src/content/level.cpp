// SPDX-License-Identifier: GPL-3.0-or-later
#include "level.h"

#include "paths.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Keeps the loaded level grids in memory and moves them between slots and files. A slot is simply
// an index into apLevels, so inserting or deleting a grid renumbers those behind it. The vector
// owns its grids, each an array of LEVEL_SIZE bytes, until level_delete or level_done frees them.
// Cells are reached through level_pointer, or copied out with level_get_block.
std::vector<unsigned char*> apLevels;

static const int PATH_SIZE = 1024;

// Where fileName is read (bWrite false) or written, into path; false when it does not fit or
// the name could lead outside the mission's and the data folder.
static bool BuildDataPath(char* path, const char* fileName, bool bWrite)
{
    std::string full = bWrite ? PathContentTarget(fileName) : PathContentFile(fileName);
    // snprintf returns the length the whole path needs, so a result of PATH_SIZE or more means it
    // was cut off.
    int n = snprintf(path, PATH_SIZE, "%s", full.c_str());
    return !full.empty() && n >= 0 && n < PATH_SIZE;
}

static bool SlotHasGrid(int slot)
{
    return slot >= 0 && slot < (int)apLevels.size() && apLevels[slot] != nullptr;
}

void level_init() {}

// Replaces the grid at slot, or appends when slot equals the number of grids. The old grid is
// deleted before the file is read: if reading fails, it is gone and later grids have moved down
// one slot.
unsigned char* level_load(int slot, const char* fileName)
{
    if (!fileName)
        fileName = "";
    printf("level_load( %s ): loading at slot %d.\n", fileName, slot);
    level_delete(slot);
    if (slot < 0 || slot > (int)apLevels.size())
        return nullptr;
    unsigned char* grid = level_read(fileName);
    if (grid)
        apLevels.insert(apLevels.begin() + slot, grid);
    return grid;
}

// Leaves apLevels alone: the caller owns the returned array and frees it with delete[], unless it
// is put into a slot.
unsigned char* level_read(const char* fileName)
{
    char path[PATH_SIZE];
    if (!PathIsSafeName(fileName))
    {
        printf("level_load( %s ): the name would reach outside the data folder; not read.\n",
               fileName);
        return nullptr;
    }
    if (!BuildDataPath(path, fileName, false))
    {
        printf("level_load( %s/%s ): failed to open file.\n", PathDataDir(), fileName);
        return nullptr;
    }
    bool bNotRegular = false;
    int fd = PathOpenRegular(path, &bNotRegular);
    if (fd < 0)
    {
        printf("level_load( %s ): %s.\n", path,
               bNotRegular ? "not a regular file, not read" : "failed to open file");
        return nullptr;
    }

    // Zero-filled, so a short file leaves empty cells rather than stale memory.
    unsigned char* grid = new unsigned char[LEVEL_SIZE]();
    // read may deliver less than asked for, so it is repeated until the grid is full or the file
    // ends. Bytes beyond LEVEL_SIZE are ignored.
    int have = 0;
    while (have < LEVEL_SIZE)
    {
        ssize_t got = read(fd, grid + have, LEVEL_SIZE - have);
        if (got <= 0)
            break;
        have += (int)got;
    }
    close(fd);
    return grid;
}

void level_delete(int slot)
{
    if (slot < 0 || slot >= (int)apLevels.size())
        return;
    delete[] apLevels[slot];
    apLevels.erase(apLevels.begin() + slot);
}

// Silences only the "saving" line of level_save; failures are still printed.
bool g_bLevelSaveQuiet = false;

int level_save(int slot, const char* fileName)
{
    if (!fileName)
        fileName = "";
    char path[PATH_SIZE];
    bool fits = BuildDataPath(path, fileName, true);
    // Checked before the file is opened, since opening empties it: a slot without a grid must not
    // wipe a saved level.
    if (!SlotHasGrid(slot))
        return -1;
    if (!fits)
    {
        printf("level_save( %s/%s ): failed to open file.\n", PathDataDir(), fileName);
        return -2;
    }
    if (!g_bLevelSaveQuiet)
        printf(" level_save( %s ): saving.\n", path);
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
    {
        printf("level_save( %s ): failed to open file.\n", path);
        return -2;
    }
    // A short write (a full disk) must not pass for a saved level.
    ssize_t written = write(fd, apLevels[slot], LEVEL_SIZE);
    // Closed before either result is judged, so the descriptor is released after a short write
    // too.
    int closed = close(fd);
    if (written != LEVEL_SIZE || closed != 0)
    {
        printf("level_save( %s ): failed to write file.\n", path);
        return -3;
    }
    return 0;
}

// Returns a copy, all zeros when the slot has no grid; changing the level itself takes
// level_pointer.
SLevelBlock level_get_block(int slot, int x, int y)
{
    SLevelBlock block = {0, 0, 0, 0};
    const unsigned char* p = level_pointer(slot, x, y);
    if (p)
        memcpy(&block, p, sizeof block);
    return block;
}

// Cells lie row after row. Only the slot is checked, so x and y must already be inside the level.
// The pointer holds until its grid is deleted, even if the grid changes slot.
unsigned char* level_pointer(int slot, int x, int y)
{
    if (!SlotHasGrid(slot))
        return nullptr;
    return apLevels[slot] + (y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES;
}

void level_done()
{
    while (!apLevels.empty())
        level_delete(0);
}
