// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

// Level grid geometry: 128 x 100 cells of 4 bytes, rows top first, 512 bytes a row.
const int LEVEL_WIDTH = 128;
const int LEVEL_HEIGHT = 100;
const int LEVEL_BLOCK_BYTES = 4;
const int LEVEL_SIZE = LEVEL_WIDTH * LEVEL_HEIGHT * LEVEL_BLOCK_BYTES; // 51200

// One cell: the background pair is drawn first, the foreground pair over it; (0, 0) is empty.
struct SLevelBlock
{
    unsigned char m_nForeSet;
    unsigned char m_nForeIndex;
    unsigned char m_nBackSet;
    unsigned char m_nBackIndex;
};

// Level buffers by slot; slot 0 is the level being played. Entries may be null.
extern std::vector<unsigned char*> apLevels;

void level_init();
unsigned char* level_load(int slot, const char* fileName);
// A level file's cells in a new[] array the caller owns, as level_load reads them but into no
// slot and without its progress line; null, with the message printed, when it cannot be read.
unsigned char* level_read(const char* fileName);
void level_delete(int slot);
// The content compiler writes every level and says so in its own words: it keeps level_save's
// "saving" line off, the failures still told.
extern bool g_bLevelSaveQuiet;
int level_save(int slot, const char* fileName);
SLevelBlock level_get_block(int slot, int x, int y);
unsigned char* level_pointer(int slot, int x, int y);
void level_done();
