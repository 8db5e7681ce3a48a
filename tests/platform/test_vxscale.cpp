// SPDX-License-Identifier: GPL-3.0-or-later
// The enlarging flip against a plain enlargement of the same frame: every screen pixel inside
// the frame is its frame pixel, every one around it stays black, over a run of frames that
// scroll, change in spots and at the rows' ends, or stay the same, for each factor the game
// offers on a desktop, at 16 and 32 bits, with and without the wide stores.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "vxgraph.h"
#include "vxscale.h"

namespace
{

struct SCase
{
    int m_nDepth;
    int m_nScale;
    bool m_bWide;
    int m_nBackWidth; // the back buffer; narrower than 320 leaves a part block at the row's end
    int m_nBackHeight;
};

void PrintTo(const SCase& c, std::ostream* pOut)
{
    *pOut << c.m_nDepth << " bits, x" << c.m_nScale << (c.m_bWide ? ", wide" : ", plain") << ", "
          << c.m_nBackWidth << " x " << c.m_nBackHeight;
}

std::string Name(const testing::TestParamInfo<SCase>& info)
{
    const SCase& c = info.param;
    return "d" + std::to_string(c.m_nDepth) + "_x" + std::to_string(c.m_nScale) +
           (c.m_bWide ? "_wide" : "_plain") + "_" + std::to_string(c.m_nBackWidth);
}

// A frame that draws on itself the way game frames change, from a fixed seed.
class CFrames
{
public:
    explicit CFrames(vxVisual* pBack) : m_pBack(pBack)
    {
        SDL_Surface* s = pBack->m_pSurface;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w * s->format->BytesPerPixel; ++x)
                Row(y)[x] = (Uint8)(x * 7 + y * 31 + 1);
    }
    // Frame n: a scroll of the view, spots, a row's first and last pixel, or nothing at all.
    void Next(int n)
    {
        SDL_Surface* s = m_pBack->m_pSurface;
        int nBytes = s->format->BytesPerPixel;
        switch (n % 4)
        {
        case 0: // the view scrolls by an odd number of pixels
            for (int y = 16; y < 176 && y < s->h; ++y)
                memmove(Row(y) + 16 * nBytes, Row(y) + 19 * nBytes, (size_t)(s->w - 19) * nBytes);
            break;
        case 1:
            for (int i = 0; i < 12; ++i)
            {
                int x = (int)(Random() % s->w), y = (int)(Random() % s->h);
                int w = 1 + (int)(Random() % 24), h = 1 + (int)(Random() % 6);
                SDL_Rect box = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
                SDL_FillRect(s, &box, Random());
            }
            break;
        case 2:
            for (int y = 0; y < s->h; y += 7)
            {
                Row(y)[0] ^= 0x5A;
                Row(y)[s->w * nBytes - 1] ^= 0xA5;
            }
            break;
        default:
            break;
        }
    }

private:
    Uint8* Row(int y)
    {
        return (Uint8*)m_pBack->m_pSurface->pixels + y * m_pBack->m_pSurface->pitch;
    }
    Uint32 Random()
    {
        m_nSeed = m_nSeed * 1103515245u + 12345u;
        return m_nSeed >> 8;
    }
    vxVisual* m_pBack;
    Uint32 m_nSeed = 7;
};

class VxgScaleFrame : public testing::TestWithParam<SCase>
{
protected:
    void SetUp() override
    {
        const SCase& c = GetParam();
        SDL_Init(SDL_INIT_VIDEO);
        vxgSetWideStores(c.m_bWide);
        if (c.m_bWide && !vxgWideStores())
            GTEST_SKIP() << "this processor has no AVX2";
        // A screen with an odd margin, so that the frame sits at no aligned address.
        m_pScreen =
            vxgOpenVisual(nullptr, 320 * c.m_nScale + 6, 200 * c.m_nScale + 4, c.m_nDepth, false);
        ASSERT_NE(m_pScreen, nullptr);
        ASSERT_EQ(m_pScreen->m_nDepth, c.m_nDepth);
        m_pBack = vxgOpenVisual("memory", c.m_nBackWidth, c.m_nBackHeight, c.m_nDepth, false);
        ASSERT_NE(m_pBack, nullptr);
        SDL_FillRect(m_pScreen->m_pSurface, nullptr, 0xFFFFFFFF);
        vxgSetFrameScale(m_pScreen, c.m_nScale);
        ASSERT_EQ(m_pScreen->m_nFrameX, 3);
        ASSERT_EQ(m_pScreen->m_nFrameY, 2);
    }
    void TearDown() override
    {
        vxgCloseVisual(m_pBack);
        vxgCloseVisual(m_pScreen);
        vxgSetWideStores(true);
        SDL_Quit();
    }

    // Rows of the screen as a plain enlargement of the back buffer draws them.
    std::vector<Uint8> Expected()
    {
        SDL_Surface* pScreen = m_pScreen->m_pSurface;
        SDL_Surface* pBack = m_pBack->m_pSurface;
        int nBytes = pScreen->format->BytesPerPixel, nScale = m_pScreen->m_nScale;
        std::vector<Uint8> expected((size_t)pScreen->h * pScreen->pitch, 0);
        for (int y = 0; y < pBack->h * nScale; ++y)
            for (int x = 0; x < pBack->w * nScale; ++x)
                memcpy(&expected[(size_t)(y + 2) * pScreen->pitch + (x + 3) * nBytes],
                       (Uint8*)pBack->pixels + y / nScale * pBack->pitch + x / nScale * nBytes,
                       nBytes);
        return expected;
    }
    // Rows compared whole; the first few that differ are named.
    void ExpectEnlarged(const char* szWhen)
    {
        SDL_Surface* s = m_pScreen->m_pSurface;
        std::vector<Uint8> expected = Expected();
        int nWrong = 0;
        for (int y = 0; y < s->h; ++y)
            if (memcmp((Uint8*)s->pixels + y * s->pitch, &expected[(size_t)y * s->pitch],
                       (size_t)s->w * s->format->BytesPerPixel) != 0 &&
                nWrong++ < 3)
                ADD_FAILURE() << szWhen << ": screen row " << y << " is not the enlargement";
        EXPECT_EQ(nWrong, 0) << szWhen;
    }

    vxVisual* m_pScreen = nullptr;
    vxVisual* m_pBack = nullptr;
};

TEST_P(VxgScaleFrame, EveryFlipShowsThePlainEnlargement)
{
    CFrames frames(m_pBack);
    vxgFlip(m_pScreen, m_pBack);
    ExpectEnlarged("first flip");
    for (int n = 0; n < 12; ++n)
    {
        frames.Next(n);
        vxgFlip(m_pScreen, m_pBack);
        ExpectEnlarged(("frame " + std::to_string(n)).c_str());
    }
}

// Where it enlarges, the repainted rectangle it reports (what goes to the display) holds every
// screen pixel that changed, and an unchanged frame reports none.
TEST_P(VxgScaleFrame, TheReportedRectangleHoldsEveryChange)
{
    if (GetParam().m_nScale == 1)
        GTEST_SKIP() << "an unscaled flip sends the whole frame";
    CFrames frames(m_pBack);
    vxgScaleFrame(m_pScreen, m_pBack->m_pSurface, false);
    SDL_Surface* s = m_pScreen->m_pSurface;
    for (int n = 0; n < 8; ++n)
    {
        frames.Next(n);
        std::vector<Uint8> before((Uint8*)s->pixels, (Uint8*)s->pixels + (size_t)s->h * s->pitch);
        SDL_Rect r = vxgScaleFrame(m_pScreen, m_pBack->m_pSurface, false);
        int nOutside = 0, nChanged = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
            {
                size_t i = (size_t)y * s->pitch + x * s->format->BytesPerPixel;
                if (memcmp(&before[i], (Uint8*)s->pixels + i, s->format->BytesPerPixel) == 0)
                    continue;
                nChanged++;
                if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h)
                    nOutside++;
            }
        EXPECT_EQ(nOutside, 0) << "frame " << n;
        if (n % 4 == 3)
            EXPECT_EQ(r.w, 0) << "an unchanged frame";
        else
            EXPECT_GT(nChanged, 0) << "frame " << n;
    }
}

std::vector<SCase> Cases()
{
    std::vector<SCase> cases;
    for (int nDepth : {16, 32})
        for (int nScale : {1, 2, 3, 4})
            for (bool bWide : {false, true})
                cases.push_back(SCase{nDepth, nScale, bWide, 320, 200});
    // A frame narrower than a row of whole blocks, and a factor beyond the unrolled ones.
    for (bool bWide : {false, true})
    {
        cases.push_back(SCase{32, 4, bWide, 203, 150});
        cases.push_back(SCase{16, 2, bWide, 203, 150});
        cases.push_back(SCase{32, 5, bWide, 320, 200});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, VxgScaleFrame, testing::ValuesIn(Cases()), Name);

} // namespace
