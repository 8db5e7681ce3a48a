// SPDX-License-Identifier: GPL-3.0-or-later
// The Hall of Fame's rows and tagline, read back glyph by glyph from the back buffer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph.h"
#include "hiscores.h"
#include "mission.h"
#include "scores.h"

namespace
{

// Each glyph a solid cell whose red is its code, the space left transparent.
class HallOfFame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vxgInit();
        pVisMain = vxgOpenVisual(nullptr, 320, 200, 32, false);
        pVisBack = vxgOpenVisual("memory", 320, 200, 32, false);
        ASSERT_NE(pVisBack, nullptr);
        g_pFont8x8 = new vxImage(256, 64, 32);
        // The sheet holds 32 glyphs a row: A, code 65, lands in column 1 of row 2, at pixel (8,
        // 16), with the colour FF4100A5. The blue of A5 marks a pixel as part of a glyph and the
        // red tells which.
        for (int c = 0; c < 256; c++)
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++)
                    g_pFont8x8->PutPixel((c % 32) * 8 + x, (c / 32) * 8 + y,
                                         c == ' ' ? 0u : 0xFF0000A5u | (unsigned int)c << 16);
    }
    void TearDown() override
    {
        delete g_pFont8x8;
        g_pFont8x8 = nullptr;
        vxgCloseVisual(pVisBack);
        vxgCloseVisual(pVisMain);
        pVisBack = pVisMain = nullptr;
    }
    void FillBack(int r, int g, int b)
    {
        vxgSetColorFore(pVisBack, vxColor(r, g, b));
        vxgDrawBox(pVisBack, 0, 0, 320, 200);
    }
    // nLength cells from (x, y): a glyph as its character, the colour back as a space, else '?'.
    std::string TextAt(int x, int y, int nLength, const vxColor& back)
    {
        std::string text;
        SDL_Surface* s = pVisBack->m_pSurface;
        for (int k = 0; k < nLength; k++)
        {
            // One pixel inside the cell is enough because the glyphs are solid. The pitch counts
            // bytes and a pixel takes four.
            Uint32 p = *(Uint32*)((Uint8*)s->pixels + (y + 3) * s->pitch + (x + 8 * k + 3) * 4);
            Uint8 r, g, b;
            SDL_GetRGB(p, s->format, &r, &g, &b);
            // Blue is tested first, so a background with a blue of A5 would be read as a glyph.
            text += b == 0xA5 ? (char)r : (r == back.r && g == back.g && b == back.b) ? ' ' : '?';
        }
        return text;
    }
};

TEST_F(HallOfFame, RanksFromOneInAlignedColumnsAndNamesTheMission)
{
    // The score table is a global, set aside here and put back at the end.
    std::vector<SScore> saved = g_aScores;
    g_aScores.clear();
    // The rank takes two cells, the name is cut after "A name much", and the score ends at the
    // 22nd cell whatever its length.
    const struct
    {
        const char* m_szName;
        int m_nScore;
        const char* m_szRow; // as drawn from x 24, 22 glyphs
    } aRows[] = {
        {"Wisp", 1234567, " 1 Wisp        1234567"},
        {"A name much too long", 40000, " 2 A name much   40000"},
        {"", 5, " 3                   5"},
    };
    for (const auto& r : aRows)
        AddHighScore(r.m_szName, r.m_nScore);
    // Seven low scores fill the table to ten rows, so that the last rank needs both its digits.
    for (int i = 4; i <= 10; i++)
        AddHighScore("x", 1);
    // Kept so the global can be put back; it would otherwise point at the local mission after the
    // test has ended.
    CMission* pBefore = g_pCurMission;
    CMission mission;
    mission.SetName("Deep Core");
    for (CMission* pCurrent : {&mission, (CMission*)nullptr})
    {
        g_pCurMission = pCurrent;
        // Wipes the first pass's tagline, which is longer than the second's and would show behind
        // it.
        FillBack(1, 2, 3);
        HighScoresDrawOver();
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(TextAt(24, 24 + 12 * i, 22, vxColor(1, 2, 3)), aRows[i].m_szRow) << i;
        // Rows are 12 pixels apart, so the tenth starts at y 132.
        EXPECT_EQ(TextAt(24, 24 + 12 * 9, 22, vxColor(1, 2, 3)), "10 x                 1");
        EXPECT_EQ(TextAt(16, 143, 25, vxColor(1, 2, 3)),
                  pCurrent ? "AGENTS OF THE DEEP CORE  " : "THE BEST AGENTS          ");
    }
    g_pCurMission = pBefore;
    g_aScores = saved;
}

} // namespace
