// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing layer's fast paths give the pixels of the plain rules. vxgDrawVisual copies rows
// itself when SDL would copy the pixels unchanged; every other case, and every rectangle that
// needs clipping, goes to SDL, so the result is SDL's own. Alpha-keyed images on 32-bit visuals
// are drawn several pixels at a time, yet each pixel is written only when its alpha is not 0.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "vxgraph.h"
#include "vximage.h"

namespace
{

// Every pixel different, so a shifted or missed row shows.
void Pattern(SDL_Surface* s, unsigned int nSeed)
{
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
    {
        Uint8* pRow = (Uint8*)s->pixels + y * s->pitch;
        for (int i = 0; i < s->w * s->format->BytesPerPixel; ++i)
            pRow[i] = (Uint8)(nSeed + y * 31 + i * 7);
    }
    SDL_UnlockSurface(s);
}

SDL_Surface* Twin(SDL_Surface* s)
{
    return SDL_ConvertSurface(s, s->format, s->flags);
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b)
{
    if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != b->format->BytesPerPixel)
        return false;
    for (int y = 0; y < a->h; ++y)
        if (memcmp((Uint8*)a->pixels + y * a->pitch, (Uint8*)b->pixels + y * b->pitch,
                   (size_t)a->w * a->format->BytesPerPixel) != 0)
            return false;
    return true;
}

// Copies with vxgDrawVisual and, onto a twin of the destination, with SDL_UpperBlit.
void ExpectLikeSDL(vxVisual* pDest, vxVisual* pSrc, int x, int y, int xSrc, int ySrc, int w, int h)
{
    Pattern(pDest->m_pSurface, 3);
    SDL_Surface* pExpected = Twin(pDest->m_pSurface);
    SDL_Rect src = {(Sint16)xSrc, (Sint16)ySrc, (Uint16)w, (Uint16)h};
    SDL_Rect dest = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_UpperBlit(pSrc->m_pSurface, &src, pExpected, &dest);
    vxgDrawVisual(pDest, pSrc, x, y, xSrc, ySrc, w, h);
    EXPECT_TRUE(SamePixels(pDest->m_pSurface, pExpected));
    SDL_FreeSurface(pExpected);
}

class VxgCopy : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        SDL_Init(SDL_INIT_VIDEO);
        m_pScreen = vxgOpenVisual(nullptr, 64, 48, GetParam(), false);
        ASSERT_NE(m_pScreen, nullptr);
        m_pDest = vxgOpenVisual("memory", 64, 48, m_pScreen->m_nDepth, false);
        m_pSrc = vxgOpenVisual("memory", 40, 30, m_pScreen->m_nDepth, false);
        ASSERT_NE(m_pDest, nullptr);
        ASSERT_NE(m_pSrc, nullptr);
        Pattern(m_pSrc->m_pSurface, 100);
    }
    void TearDown() override
    {
        vxgCloseVisual(m_pSrc);
        vxgCloseVisual(m_pDest);
        vxgCloseVisual(m_pScreen);
        SDL_Quit();
    }
    vxVisual* m_pScreen = nullptr;
    vxVisual* m_pDest = nullptr;
    vxVisual* m_pSrc = nullptr;
};

TEST_P(VxgCopy, RectanglesInsideAndAcrossTheEdges)
{
    struct
    {
        int x, y, xSrc, ySrc, w, h;
    } aCases[] = {
        {16, 16, 0, 0, 40, 30},   // the whole source
        {0, 0, 3, 5, 7, 2},       // a piece into the corner
        {63, 47, 0, 0, 1, 1},     // the last pixel
        {50, 40, 0, 0, 40, 30},   // past the right and bottom of the destination
        {-5, -3, 0, 0, 20, 10},   // before its left and top
        {10, 10, 30, 25, 20, 20}, // past the source's right and bottom
        {10, 10, -4, -2, 8, 8},   // before the source's corner
        {64, 0, 0, 0, 4, 4},      // wholly outside
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " from " << c.xSrc << "," << c.ySrc
                                        << " " << c.w << "x" << c.h);
        ExpectLikeSDL(m_pDest, m_pSrc, c.x, c.y, c.xSrc, c.ySrc, c.w, c.h);
    }
}

TEST_P(VxgCopy, ColourKeysAndOtherFormatsStillGoThroughSDL)
{
    SDL_SetColorKey(m_pSrc->m_pSurface, SDL_SRCCOLORKEY,
                    SDL_MapRGB(m_pSrc->m_pSurface->format, 0, 0, 0));
    ExpectLikeSDL(m_pDest, m_pSrc, 4, 4, 0, 0, 20, 20);
    SDL_SetColorKey(m_pSrc->m_pSurface, 0, 0);

    // A source in another layout is converted, never copied byte for byte.
    vxVisual* pOther = new vxVisual(*m_pSrc);
    bool b16 = m_pSrc->m_pSurface->format->BitsPerPixel == 16;
    pOther->m_pSurface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, b16 ? 32 : 16, b16 ? 0xFF0000 : 0xF800,
                             b16 ? 0xFF00 : 0x07E0, b16 ? 0xFF : 0x001F, 0);
    ASSERT_NE(pOther->m_pSurface, nullptr);
    Pattern(pOther->m_pSurface, 7);
    ExpectLikeSDL(m_pDest, pOther, 8, 8, 0, 0, 20, 20);
    vxgCloseVisual(pOther);
}

TEST_P(VxgCopy, AlphaImagesWritePixelsWithAlphaOnly)
{
    // Groups of four that are wholly clear, wholly drawn and mixed, then a few left over.
    vxImage image(23, 3, 32);
    const unsigned int anAlpha[] = {0x00, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x80, 0xFF,
                                    0x00, 0xFF, 0x00, 0x01, 0xFF, 0x00, 0x00, 0x00};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 23; ++x)
            image.PutPixel(x, y,
                           (anAlpha[(x + 5 * y) % 16] << 24) | (unsigned)(x * 0x0A0B0C + y * 0x11));
    SDL_Surface* s = m_pDest->m_pSurface;
    for (int xSrc : {0, 3})
    {
        for (int x : {5, 50})
        {
            SCOPED_TRACE(testing::Message() << "from column " << xSrc << " at " << x);
            Pattern(s, 9);
            SDL_Surface* pBefore = Twin(s);
            vxgDrawImageAlpha(m_pDest, &image, xSrc, 0, x, 7, 23 - xSrc, 3);
            for (int j = 0; j < 3; ++j)
            {
                for (int i = 0; x + i < s->w && xSrc + i < 23; ++i)
                {
                    unsigned int p = image.GetPixel(xSrc + i, j);
                    unsigned int nWant = 0, nGot = 0;
                    int nBytes = s->format->BytesPerPixel;
                    const Uint8* pOld =
                        (const Uint8*)pBefore->pixels + (7 + j) * pBefore->pitch + (x + i) * nBytes;
                    const Uint8* pNew =
                        (const Uint8*)s->pixels + (7 + j) * s->pitch + (x + i) * nBytes;
                    memcpy(&nWant, pOld, nBytes);
                    memcpy(&nGot, pNew, nBytes);
                    if (p >> 24)
                        nWant =
                            nBytes == 4
                                ? p
                                : (((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p & 0xFF) >> 3));
                    ASSERT_EQ(nGot, nWant) << "pixel " << i << "," << j;
                }
            }
            EXPECT_EQ(memcmp((Uint8*)s->pixels + 6 * s->pitch,
                             (Uint8*)pBefore->pixels + 6 * s->pitch, s->pitch),
                      0);
            SDL_FreeSurface(pBefore);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, VxgCopy, testing::Values(16, 32));

}
