// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzzed mission played on the headless runner: the sprite types, flags and extras of one set,
// the cells of a 16 x 12 field and up to 300 frames of input all come from the input, so the
// fuzzer reaches the rules of every kind of thing, not only the readers. The mission check and
// the bounds on things and sprite values keep each input well under a second.
//
// Input, byte by byte (missing bytes are 0):
//   1        bit 0: draw every eighth frame
//   16 x 18  sprites 0 to 15 of set 0: type (mod 46), flags, then extras 0, 1, 2 and 11 as
//            little-endian 32-bit numbers
//   192      the field, row by row from (2, 3): low nibble the foreground sprite, high nibble the
//            background one (0 with 0 is the empty pair)
//   rest     one frame each, at most 300: bits 0-5 the latches, bit 6 K held, bit 7 an H press
// The field has a hero start at (3, 3), an exit at (14, 14) and solid walls and floor around it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "block.h"
#include "demo.h"
#include "fuzz_support.h"
#include "game.h"
#include "level.h"
#include "mission.h"
#include "missioncheck.h"
#include "vximage.h"

namespace
{

const int FUZZ_SPRITES = 16;
const int HERO_SPRITE = 16, EXIT_SPRITE = 17, WALL_SPRITE = 18;
const int FIELD_X = 2, FIELD_Y = 3, FIELD_W = 16, FIELD_H = 12;
const int MAX_FRAMES = 300;
const int LEVEL_ROWS = FIELD_Y + FIELD_H + 1; // the rest of a short level file is empty
bool s_bDraw = false;

struct SCursor
{
    const uint8_t* p;
    size_t n;
    int Byte()
    {
        if (n == 0)
            return 0;
        n--;
        return *p++;
    }
    int Word()
    {
        unsigned int v = 0;
        for (int k = 0; k < 4; k++)
            v |= (unsigned int)Byte() << (8 * k);
        return (int)v;
    }
};

void PutPair(std::vector<unsigned char>& cells, int cx, int cy, int nPair, int index)
{
    unsigned char* p = &cells[(cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES + 2 * nPair];
    p[0] = 0;
    p[1] = (unsigned char)index;
}

void WriteMission(CSpriteData& set, const std::vector<unsigned char>& cells)
{
    set.m_anTypes[HERO_SPRITE] = BLOCK_HERO_START;
    set.m_anTypes[EXIT_SPRITE] = BLOCK_EXIT;
    set.m_anExtras[WALL_SPRITE][SPRITE_EXTRA_FLAGS] = SPRITE_SOLID;
    if (set.SaveData("data/play.dat") != 0)
        abort();
    FuzzWriteFile("data/play.lvl", cells.data(), cells.size());
}

std::vector<unsigned char> EmptyField()
{
    std::vector<unsigned char> cells((size_t)LEVEL_ROWS * LEVEL_WIDTH * LEVEL_BLOCK_BYTES, 0);
    for (int cy = FIELD_Y - 1; cy <= FIELD_Y + FIELD_H; cy++)
    {
        PutPair(cells, FIELD_X - 1, cy, 0, WALL_SPRITE);
        PutPair(cells, FIELD_X + FIELD_W, cy, 0, WALL_SPRITE);
    }
    for (int cx = FIELD_X - 1; cx <= FIELD_X + FIELD_W; cx++)
        PutPair(cells, cx, FIELD_Y + FIELD_H, 0, WALL_SPRITE);
    return cells;
}

void Open()
{
    static bool s_bOpen = false;
    if (s_bOpen)
        return;
    s_bOpen = true;
    const std::string list = "play.txt\n";
    const std::string mission = "Play\n~\nplay.lvl\n~\n0,play.tga,play.dat\n~\n";
    FuzzWriteFile("data/missions.txt", (const uint8_t*)list.data(), list.size());
    FuzzWriteFile("data/play.txt", (const uint8_t*)mission.data(), mission.size());
    // Two rows of sprites hold every one the field uses; drawing any other must stay inside.
    vxImage sheet(256, 32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 256; x++)
            sheet.PutPixel(x, y,
                           (x % 16 == 0 || y % 16 == 0) ? 0 : 0xFF000000u | (unsigned)(x * y));
    if (sheet.SaveTGA("data/play.tga") != 0)
        abort();
    CSpriteData set;
    std::vector<unsigned char> cells = EmptyField();
    PutPair(cells, 3, 3, 0, HERO_SPRITE);
    PutPair(cells, 14, 14, 0, EXIT_SPRITE);
    WriteMission(set, cells);
    char szError[256];
    if (!DemoHeadlessOpen(szError, sizeof(szError)))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Open();
    SCursor in = {data, size};
    bool bDraw = (in.Byte() & 1) != 0;

    CSpriteData set;
    const int aExtras[4] = {0, 1, 2, 11};
    for (int i = 0; i < FUZZ_SPRITES; i++)
    {
        set.m_anTypes[i] = in.Byte() % NUM_BLOCK_TYPES;
        set.m_anExtras[i][SPRITE_EXTRA_FLAGS] = in.Byte();
        for (int k : aExtras)
            set.m_anExtras[i][k] = in.Word();
    }
    std::vector<unsigned char> cells = EmptyField();
    for (int cy = FIELD_Y; cy < FIELD_Y + FIELD_H; cy++)
        for (int cx = FIELD_X; cx < FIELD_X + FIELD_W; cx++)
        {
            int c = in.Byte();
            PutPair(cells, cx, cy, 0, c & 15);
            PutPair(cells, cx, cy, 1, c >> 4);
        }
    PutPair(cells, 3, 3, 0, HERO_SPRITE);
    PutPair(cells, 14, 14, 0, EXIT_SPRITE);
    WriteMission(set, cells);

    char szFault[512];
    if (!GameCheckMission(g_apMissions[0], szFault, sizeof(szFault)))
        return 0;

    SDemo demo;
    demo.SetMission("play.txt");
    while (in.n > 0 && (int)demo.m_aFrames.size() < MAX_FRAMES)
    {
        int c = in.Byte();
        SFrameInput frame;
        frame.m_nLatches = c & 63;
        frame.m_bKeyK = (c & 64) != 0;
        frame.m_nHPresses = c >> 7;
        demo.m_aFrames.push_back(frame);
    }
    // Drawing is most of a frame's cost: every eighth frame is drawn, when any is.
    s_bDraw = bDraw;
    g_bDrawFrames = false;
    SDemoResult result;
    DemoRunHeadless(demo, &result, [](int nFrame) { g_bDrawFrames = s_bDraw && nFrame % 8 == 6; });
    g_bDrawFrames = true;
    // The game keeps the last level's things to its next level set-up; without one, an input
    // would look to the fuzzer as if it leaked them.
    GameFinalCleanup();
    if (result.m_Actual.m_nHealth < 0 || result.m_Actual.m_nHealth > 10 ||
        result.m_Actual.m_nThings > GAME_MAX_LEVEL_THINGS + 4 * MAX_FRAMES)
        abort();
    return 0;
}
