// SPDX-License-Identifier: GPL-3.0-or-later
#include "vxscale.h"

#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VX_WIDE_STORES 1
#endif

#include "vxgraph.h"

static const int FRAME_WIDTH = 320;
static const int FRAME_HEIGHT = 200;

// Rows are compared with the frame shown last in blocks of this many bytes (a 320-pixel row is
// at most 20 of them, so a row's changed blocks fit one 64-bit mask).
static const int BLOCK = 64;

static int s_nWide = -1; // unknown until first asked

static bool HasWideStores()
{
#ifdef VX_WIDE_STORES
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool vxgWideStores()
{
    if (s_nWide < 0)
        s_nWide = HasWideStores() ? 1 : 0;
    return s_nWide == 1;
}

void vxgSetWideStores(bool bWide)
{
    s_nWide = bWide && HasWideStores() ? 1 : 0;
}

static bool SameBlock(const Uint8* p, const Uint8* q)
{
    Uint64 a[BLOCK / 8], b[BLOCK / 8];
    memcpy(a, p, BLOCK);
    memcpy(b, q, BLOCK);
    Uint64 nDiff = 0;
    for (int i = 0; i < BLOCK / 8; ++i)
        nDiff |= a[i] ^ b[i];
    return nDiff == 0;
}

// Bit k set when block k of the nBlocks whole blocks differs.
static Uint64 ChangedBlocks(const Uint8* p, const Uint8* q, int nBlocks)
{
    Uint64 nMask = 0;
    for (int k = 0; k < nBlocks; ++k)
        nMask |= (Uint64)!SameBlock(p + k * BLOCK, q + k * BLOCK) << k;
    return nMask;
}

// Widens one row of w pixels nScale times; a fixed factor lets the compiler unroll the copies.
template <typename T, int S> static void WidenRow(T* pTo, const T* pFrom, int w)
{
    for (int i = 0; i < w; ++i)
        for (int k = 0; k < S; ++k)
            *pTo++ = pFrom[i];
}

template <typename T> static void WidenRow(T* pTo, const T* pFrom, int w, int nScale)
{
    switch (nScale)
    {
    case 2:
        WidenRow<T, 2>(pTo, pFrom, w);
        break;
    case 3:
        WidenRow<T, 3>(pTo, pFrom, w);
        break;
    case 4:
        WidenRow<T, 4>(pTo, pFrom, w);
        break;
    default:
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < nScale; ++k)
                *pTo++ = pFrom[i];
        break;
    }
}

// The plain path: the span widened into the block's first screen row, which is then copied down.
static void PaintPlain(Uint8* pRow, int nPitch, const Uint8* pFrom, int n, int nScale, int nBytes)
{
    if (nBytes == 4)
    {
        WidenRow((Uint32*)pRow, (const Uint32*)pFrom, n, nScale);
    }
    else if (nBytes == 2)
    {
        WidenRow((Uint16*)pRow, (const Uint16*)pFrom, n, nScale);
    }
    else
    {
        Uint8* pTo = pRow;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < nScale; ++k, pTo += nBytes)
                memcpy(pTo, pFrom + i * nBytes, nBytes);
    }
    for (int k = 1; k < nScale; ++k)
        memcpy(pRow + k * nPitch, pRow, (size_t)n * nScale * nBytes);
}

#ifdef VX_WIDE_STORES
// Each widened vector goes straight into all S screen rows of the block, so nothing is read back.
template <int S>
__attribute__((target("avx2"))) static void Store(Uint8* pOut, int nPitch, __m256i v)
{
#pragma GCC unroll 4
    for (int r = 0; r < S; ++r)
        _mm256_storeu_si256((__m256i*)(pOut + r * nPitch), v);
}

// Output vector o of eight source pixels widened S times takes source pixel (8 o + e) / S into
// its element e.
template <int S, int O> __attribute__((target("avx2"))) static __m256i Spread(__m256i v)
{
    return _mm256_permutevar8x32_epi32(
        v, _mm256_setr_epi32((O * 8 + 0) / S, (O * 8 + 1) / S, (O * 8 + 2) / S, (O * 8 + 3) / S,
                             (O * 8 + 4) / S, (O * 8 + 5) / S, (O * 8 + 6) / S, (O * 8 + 7) / S));
}

template <int S> static void StoreTail32(Uint8* pRow, int nPitch, const Uint32* pFrom, int i, int n)
{
    for (; i < n; ++i)
        for (int r = 0; r < S; ++r)
        {
            Uint32* pTo = (Uint32*)(pRow + r * nPitch) + i * S;
            for (int k = 0; k < S; ++k)
                pTo[k] = pFrom[i];
        }
}

template <int S>
__attribute__((target("avx2"))) static void PaintWide32(Uint8* pRow, int nPitch,
                                                        const Uint32* pFrom, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        __m256i v = _mm256_loadu_si256((const __m256i*)(pFrom + i));
        Uint8* pOut = pRow + i * S * 4;
        Store<S>(pOut, nPitch, Spread<S, 0>(v));
        Store<S>(pOut + 32, nPitch, Spread<S, 1>(v));
        if (S >= 3)
            Store<S>(pOut + 64, nPitch, Spread<S, 2>(v));
        if (S >= 4)
            Store<S>(pOut + 96, nPitch, Spread<S, 3>(v));
    }
    StoreTail32<S>(pRow, nPitch, pFrom, i, n);
}

// 16-bit pixels: each one doubled makes a 32-bit unit, so factor 2 stores the doubled pixels and
// factor 4 spreads the units as factor 2 spreads 32-bit pixels.
template <int S>
__attribute__((target("avx2"))) static void PaintWide16(Uint8* pRow, int nPitch,
                                                        const Uint16* pFrom, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        __m256i v = _mm256_cvtepu16_epi32(_mm_loadu_si128((const __m128i*)(pFrom + i)));
        v = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
        Uint8* pOut = pRow + i * S * 2;
        if (S == 2)
        {
            Store<S>(pOut, nPitch, v);
        }
        else
        {
            Store<S>(pOut, nPitch, Spread<2, 0>(v));
            Store<S>(pOut + 32, nPitch, Spread<2, 1>(v));
        }
    }
    for (; i < n; ++i)
        for (int r = 0; r < S; ++r)
        {
            Uint16* pTo = (Uint16*)(pRow + r * nPitch) + i * S;
            for (int k = 0; k < S; ++k)
                pTo[k] = pFrom[i];
        }
}

__attribute__((target("avx2"))) static Uint64 ChangedBlocksWide(const Uint8* p, const Uint8* q,
                                                                int nBlocks)
{
    Uint64 nMask = 0;
#pragma GCC unroll 4
    for (int k = 0; k < nBlocks; ++k)
    {
        const __m256i* pA = (const __m256i*)(p + k * BLOCK);
        const __m256i* pB = (const __m256i*)(q + k * BLOCK);
        __m256i nDiff = _mm256_or_si256(
            _mm256_xor_si256(_mm256_loadu_si256(pA), _mm256_loadu_si256(pB)),
            _mm256_xor_si256(_mm256_loadu_si256(pA + 1), _mm256_loadu_si256(pB + 1)));
        nMask |= (Uint64)!_mm256_testz_si256(nDiff, nDiff) << k;
    }
    return nMask;
}

// False where only the plain path can paint this factor and pixel size.
static bool PaintWide(Uint8* pRow, int nPitch, const Uint8* pFrom, int n, int nScale, int nBytes)
{
    int nCase = nBytes * 10 + nScale;
    switch (nCase)
    {
    case 42:
        PaintWide32<2>(pRow, nPitch, (const Uint32*)pFrom, n);
        return true;
    case 43:
        PaintWide32<3>(pRow, nPitch, (const Uint32*)pFrom, n);
        return true;
    case 44:
        PaintWide32<4>(pRow, nPitch, (const Uint32*)pFrom, n);
        return true;
    case 22:
        PaintWide16<2>(pRow, nPitch, (const Uint16*)pFrom, n);
        return true;
    case 24:
        PaintWide16<4>(pRow, nPitch, (const Uint16*)pFrom, n);
        return true;
    default:
        return false;
    }
}
#else
// Never called: without the wide stores vxgWideStores() is false.
static Uint64 ChangedBlocksWide(const Uint8* p, const Uint8* q, int nBlocks)
{
    return ChangedBlocks(p, q, nBlocks);
}

static bool PaintWide(Uint8*, int, const Uint8*, int, int, int)
{
    return false;
}
#endif

SDL_Rect vxgScaleFrame(vxVisual* pScreen, SDL_Surface* pSrc, bool bRepaintAll)
{
    SDL_Surface* pDest = pScreen->m_pSurface;
    int nScale = pScreen->m_nScale, x0 = pScreen->m_nFrameX, y0 = pScreen->m_nFrameY;
    int nBytes = pSrc->format->BytesPerPixel;
    SDL_Rect changed = {0, 0, 0, 0};
    int w = pSrc->w < FRAME_WIDTH ? pSrc->w : FRAME_WIDTH;
    int h = pSrc->h < FRAME_HEIGHT ? pSrc->h : FRAME_HEIGHT;
    if ((pDest->w - x0) / nScale < w)
        w = (pDest->w - x0) / nScale;
    if ((pDest->h - y0) / nScale < h)
        h = (pDest->h - y0) / nScale;
    if (w <= 0 || h <= 0)
        return changed;
    size_t nShownRow = (size_t)FRAME_WIDTH * nBytes;
    if (!pScreen->m_pShown)
    {
        pScreen->m_pShown = new unsigned char[nShownRow * FRAME_HEIGHT];
        bRepaintAll = true;
    }
    bool bWide = vxgWideStores();
    int nRowBytes = w * nBytes;
    int nBlocks = nRowBytes / BLOCK;
    int nTail = nBlocks * BLOCK;
    // Bit nBlocks stands for the bytes after the whole blocks, if there are any.
    Uint64 nAll = ((Uint64)1 << (nBlocks + (nTail < nRowBytes))) - 1;

    int nLeft = w, nRight = -1, nTop = -1, nBottom = -1;
    SDL_LockSurface(pSrc);
    SDL_LockSurface(pDest);
    for (int j = 0; j < h; ++j)
    {
        const Uint8* pIn = (const Uint8*)pSrc->pixels + j * pSrc->pitch;
        Uint8* pShown = pScreen->m_pShown + j * nShownRow;
        Uint64 nMask = nAll;
        if (!bRepaintAll)
        {
            if (memcmp(pIn, pShown, nRowBytes) == 0)
                continue;
            nMask = bWide ? ChangedBlocksWide(pIn, pShown, nBlocks)
                          : ChangedBlocks(pIn, pShown, nBlocks);
            if (nTail < nRowBytes && memcmp(pIn + nTail, pShown + nTail, nRowBytes - nTail) != 0)
                nMask |= (Uint64)1 << nBlocks;
        }
        Uint8* pRow = (Uint8*)pDest->pixels + (y0 + j * nScale) * pDest->pitch + x0 * nBytes;
        int nFirst = -1, nLast = -1;
        // A run of changed blocks goes on over single unchanged blocks between them.
        Uint64 nRuns = nMask | (nMask >> 1 & nMask << 1);
        while (nRuns)
        {
            int k = __builtin_ctzll(nRuns);
            Uint64 nAfter = ~(nRuns >> k);
            int nEnd = k + (nAfter ? __builtin_ctzll(nAfter) : 64 - k);
            nRuns &= nEnd >= 64 ? 0 : ~(((Uint64)1 << nEnd) - 1);
            // The run's blocks, as whole pixels within the row.
            int a = k * BLOCK / nBytes;
            int b = (nEnd * BLOCK + nBytes - 1) / nBytes;
            if (b > w)
                b = w;
            memcpy(pShown + a * nBytes, pIn + a * nBytes, (size_t)(b - a) * nBytes);
            Uint8* pTo = pRow + a * nScale * nBytes;
            const Uint8* pFrom = pIn + a * nBytes;
            if (!bWide || !PaintWide(pTo, pDest->pitch, pFrom, b - a, nScale, nBytes))
                PaintPlain(pTo, pDest->pitch, pFrom, b - a, nScale, nBytes);
            if (nFirst < 0)
                nFirst = a;
            nLast = b - 1;
        }
        if (nFirst < 0)
            continue;
        if (nFirst < nLeft)
            nLeft = nFirst;
        if (nLast > nRight)
            nRight = nLast;
        if (nTop < 0)
            nTop = j;
        nBottom = j;
    }
    SDL_UnlockSurface(pDest);
    SDL_UnlockSurface(pSrc);
    if (nTop >= 0)
    {
        changed.x = (Sint16)(x0 + nLeft * nScale);
        changed.y = (Sint16)(y0 + nTop * nScale);
        changed.w = (Uint16)((nRight - nLeft + 1) * nScale);
        changed.h = (Uint16)((nBottom - nTop + 1) * nScale);
    }
    return changed;
}
