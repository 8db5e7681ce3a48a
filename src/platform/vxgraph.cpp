// SPDX-License-Identifier: GPL-3.0-or-later
#include "vxgraph.h"

#include <SDL.h>

#include <csignal>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "vximage.h"
#include "vxinput.h"
#include "vxscale.h"

// Every picture is composed at this size; flips show exactly this rectangle of the back buffer.
static const int FRAME_WIDTH = 320;
static const int FRAME_HEIGHT = 200;

static unsigned int MapColor(int nDepth, vxColor colour)
{
    unsigned int r = colour.r, g = colour.g, b = colour.b;
    if (nDepth == 16)
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    if (nDepth == 24 || nDepth == 32)
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    return 0;
}

static unsigned int Pixel32To16(unsigned int p)
{
    return ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p & 0xFF) >> 3);
}

static void StorePixel(unsigned char* pDest, unsigned int nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        pDest[i] = (unsigned char)(nValue >> (8 * i));
}

static unsigned char* PixelAddress(vxVisual* pVisual, int x, int y)
{
    return (unsigned char*)pVisual->m_pSurface->pixels + y * pVisual->m_nStride +
           x * pVisual->m_nBytesPerPixel;
}

int vxgInit()
{
    // Without a video driver every later SDL window call would dereference a null device.
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return -1;
    // SDL turns Ctrl+C and kill into a quit event from inside its signal handler; until vxiInit
    // catches them for the program's own shut-down, they end the process (or are noted, when the
    // program keeps them).
    vxiReclaimQuitSignals();
    return 0;
}

int vxgDone()
{
    SDL_Quit();
    return 0;
}

// Never past the surface, even where it came out smaller than asked for.
static void ClipToWhole(vxVisual* pVisual)
{
    pVisual->m_nClipX = 0;
    pVisual->m_nClipY = 0;
    pVisual->m_nClipRight = SDL_min(pVisual->m_nWidth, pVisual->m_pSurface->w);
    pVisual->m_nClipBottom = SDL_min(pVisual->m_nHeight, pVisual->m_pSurface->h);
}

vxVisual* vxgOpenVisual(const char* szKind, int nWidth, int nHeight, int nDepth, bool bDoubleBuffer)
{
    vxVisual* pVisual = new vxVisual;
    pVisual->m_pSurface = nullptr;
    pVisual->m_bBorrowed = false;
    pVisual->m_colFore = vxColor(255, 255, 255);
    pVisual->m_colBack = vxColor(0, 0, 0);
    pVisual->m_nWidth = 0;
    pVisual->m_nHeight = 0;
    pVisual->m_nStride = 0;
    pVisual->m_nDepth = 0;
    pVisual->m_nBytesPerPixel = 0;
    pVisual->m_bFullScreen = false;
    pVisual->m_nScale = 1;
    pVisual->m_nFrameX = 0;
    pVisual->m_nFrameY = 0;
    pVisual->m_pShown = nullptr;

    Uint32 nBufferFlag = bDoubleBuffer ? SDL_DOUBLEBUF : 0;
    if (!szKind)
    {
        pVisual->m_pSurface =
            SDL_SetVideoMode(nWidth, nHeight, nDepth, SDL_HWSURFACE | nBufferFlag);
    }
    else if (strcmp(szKind, "memory") == 0)
    {
        SDL_Surface* pMade = SDL_CreateRGBSurface(SDL_HWSURFACE, nWidth, nHeight, nDepth,
                                                  0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
        if (pMade)
        {
            pVisual->m_pSurface = SDL_DisplayFormat(pMade);
            SDL_FreeSurface(pMade);
        }
    }
    else if (strcmp(szKind, "fullscreen") == 0)
    {
        pVisual->m_pSurface =
            SDL_SetVideoMode(nWidth, nHeight, nDepth, SDL_FULLSCREEN | SDL_HWSURFACE | nBufferFlag);
        pVisual->m_bFullScreen = true;
    }

    if (!pVisual->m_pSurface)
    {
        delete pVisual;
        return nullptr;
    }
    pVisual->m_nDepth = pVisual->m_pSurface->format->BitsPerPixel;
    pVisual->m_nWidth = nWidth;
    pVisual->m_nHeight = nHeight;
    pVisual->m_nBytesPerPixel = vxImage::CalculatePixelWidth(pVisual->m_nDepth);
    // Rows are addressed by the surface's own pitch: it is width x bytes per pixel whenever
    // that is aligned, and stays right for padded rows or a depth other than the one asked for.
    pVisual->m_nStride = pVisual->m_pSurface->pitch;
    ClipToWhole(pVisual);
    return pVisual;
}

void vxgCloseVisual(vxVisual* pVisual)
{
    if (!pVisual)
        return;
    if (!pVisual->m_bBorrowed)
        SDL_FreeSurface(pVisual->m_pSurface);
    delete[] pVisual->m_pShown;
    delete pVisual;
}

vxVisual* vxgOpenFrameBuffer(vxVisual* pScreen, int nWidth, int nHeight)
{
    if (!pScreen)
        return nullptr;
    SDL_Surface* pSurface = pScreen->m_pSurface;
    bool bShare = pScreen->m_nScale == 1 && pScreen->m_nFrameX == 0 && pScreen->m_nFrameY == 0 &&
                  pSurface->w == nWidth && pSurface->h == nHeight &&
                  !(pSurface->flags & (SDL_HWSURFACE | SDL_DOUBLEBUF)) && !SDL_MUSTLOCK(pSurface);
    if (!bShare)
        return vxgOpenVisual("memory", nWidth, nHeight, pScreen->m_nDepth, false);
    vxVisual* pVisual = new vxVisual(*pScreen);
    pVisual->m_bBorrowed = true;
    pVisual->m_bFullScreen = false;
    pVisual->m_pShown = nullptr;
    ClipToWhole(pVisual);
    return pVisual;
}

vxVisual* vxgOpenClippedView(vxVisual* pParent, int x, int y, int w, int h)
{
    if (!pParent)
        return nullptr;
    vxVisual* pVisual = new vxVisual(*pParent);
    pVisual->m_bBorrowed = true;
    pVisual->m_bFullScreen = false;
    pVisual->m_nScale = 1;
    pVisual->m_nFrameX = 0;
    pVisual->m_nFrameY = 0;
    pVisual->m_pShown = nullptr;
    pVisual->m_nClipX = SDL_max(x, pParent->m_nClipX);
    pVisual->m_nClipY = SDL_max(y, pParent->m_nClipY);
    pVisual->m_nClipRight = SDL_max(pVisual->m_nClipX, SDL_min(x + w, pParent->m_nClipRight));
    pVisual->m_nClipBottom = SDL_max(pVisual->m_nClipY, SDL_min(y + h, pParent->m_nClipBottom));
    return pVisual;
}

bool vxgDesktopSize(int* pWidth, int* pHeight)
{
    const SDL_VideoInfo* pInfo = SDL_GetVideoInfo();
    if (!pInfo || pInfo->current_w <= 0 || pInfo->current_h <= 0)
        return false;
    *pWidth = pInfo->current_w;
    *pHeight = pInfo->current_h;
    return true;
}

int vxgDesktopDepth()
{
    const SDL_VideoInfo* pInfo = SDL_GetVideoInfo();
    return pInfo && pInfo->vfmt ? pInfo->vfmt->BitsPerPixel : 0;
}

bool vxgHasFullScreenMode(int nWidth, int nHeight)
{
    // SDL's mode list is not safe to ask for when video did not start.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_Rect** apModes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_HWSURFACE);
    if (apModes == (SDL_Rect**)-1)
        return true;
    for (int i = 0; apModes && apModes[i]; ++i)
    {
        if (apModes[i]->w == nWidth && apModes[i]->h == nHeight)
            return true;
    }
    return false;
}

void vxgSetFrameScale(vxVisual* pScreen, int nScale)
{
    if (!pScreen)
        return;
    pScreen->m_nScale = nScale < 1 ? 1 : nScale;
    SDL_Surface* pSurface = pScreen->m_pSurface;
    int nSpareX = pSurface->w - FRAME_WIDTH * pScreen->m_nScale;
    int nSpareY = pSurface->h - FRAME_HEIGHT * pScreen->m_nScale;
    pScreen->m_nFrameX = nSpareX > 0 ? nSpareX / 2 : 0;
    pScreen->m_nFrameY = nSpareY > 0 ? nSpareY / 2 : 0;
    delete[] pScreen->m_pShown;
    pScreen->m_pShown = nullptr;
    // Flips only ever repaint the frame, so what lies around it is made black once, here.
    SDL_FillRect(pSurface, nullptr, SDL_MapRGB(pSurface->format, 0, 0, 0));
    SDL_UpdateRect(pSurface, 0, 0, 0, 0);
}

void vxgSetColorFore(vxVisual* pVisual, vxColor colour)
{
    if (!pVisual)
        return;
    pVisual->m_colFore.r = colour.r;
    pVisual->m_colFore.g = colour.g;
    pVisual->m_colFore.b = colour.b;
}

void vxgSetColorBack(vxVisual* pVisual, vxColor colour)
{
    if (!pVisual)
        return;
    pVisual->m_colBack.r = colour.r;
    pVisual->m_colBack.g = colour.g;
    pVisual->m_colBack.b = colour.b;
}

void vxgSetColor(vxVisual* pVisual, vxColor fore, vxColor back)
{
    vxgSetColorFore(pVisual, fore);
    vxgSetColorBack(pVisual, back);
}

unsigned int vxgMapColor(vxVisual* pVisual, vxColor colour)
{
    return pVisual ? MapColor(pVisual->m_nDepth, colour) : 0;
}

// Clips in int before handing SDL its 16-bit rectangle, so far-off or negative sizes stay empty.
static void FillRect(vxVisual* pVisual, int x, int y, int w, int h, unsigned int nValue)
{
    if (!pVisual || w <= 0 || h <= 0)
        return;
    int x2 = x + w, y2 = y + h;
    if (x < pVisual->m_nClipX)
        x = pVisual->m_nClipX;
    if (y < pVisual->m_nClipY)
        y = pVisual->m_nClipY;
    if (x2 > pVisual->m_nClipRight)
        x2 = pVisual->m_nClipRight;
    if (y2 > pVisual->m_nClipBottom)
        y2 = pVisual->m_nClipBottom;
    if (x2 <= x || y2 <= y)
        return;
    SDL_Rect rect;
    rect.x = (Sint16)x;
    rect.y = (Sint16)y;
    rect.w = (Uint16)(x2 - x);
    rect.h = (Uint16)(y2 - y);
    SDL_FillRect(pVisual->m_pSurface, &rect, nValue);
}

void vxgClear(vxVisual* pVisual)
{
    if (!pVisual)
        return;
    FillRect(pVisual, pVisual->m_nClipX, pVisual->m_nClipY,
             pVisual->m_nClipRight - pVisual->m_nClipX, pVisual->m_nClipBottom - pVisual->m_nClipY,
             vxgMapColor(pVisual, vxColor()));
}

void vxgDrawBox(vxVisual* pVisual, int x, int y, int w, int h)
{
    if (!pVisual)
        return;
    FillRect(pVisual, x, y, w, h, vxgMapColor(pVisual, pVisual->m_colFore));
}

void vxgDrawRectangle(vxVisual* pVisual, int x, int y, int w, int h)
{
    vxgDrawHLine(pVisual, x, y, w);
    vxgDrawHLine(pVisual, x, y + h - 1, w);
    vxgDrawVLine(pVisual, x, y, h);
    vxgDrawVLine(pVisual, x + w - 1, y, h);
}

// A run of pixels along one axis: (x, y) is the start, bHorizontal picks the axis.
static void DrawLine(vxVisual* pVisual, int x, int y, int nLength, bool bHorizontal)
{
    if (!pVisual)
        return;
    int nAcross = bHorizontal ? y : x;
    int nAlong = bHorizontal ? x : y;
    int nAcrossFirst = bHorizontal ? pVisual->m_nClipY : pVisual->m_nClipX;
    int nAcrossLimit = bHorizontal ? pVisual->m_nClipBottom : pVisual->m_nClipRight;
    int nAlongFirst = bHorizontal ? pVisual->m_nClipX : pVisual->m_nClipY;
    int nAlongLimit = bHorizontal ? pVisual->m_nClipRight : pVisual->m_nClipBottom;
    if (nAcross < nAcrossFirst || nAcross >= nAcrossLimit)
        return;
    if (nAlong < nAlongFirst)
    {
        nLength -= nAlongFirst - nAlong;
        nAlong = nAlongFirst;
        if (nLength <= 0)
            return;
    }
    if (nAlong + nLength > nAlongLimit)
        nLength = nAlongLimit - nAlong;
    if (nLength <= 0)
        return;

    unsigned int nValue = vxgMapColor(pVisual, pVisual->m_colFore);
    int nBytes = pVisual->m_nBytesPerPixel;
    int nStep = bHorizontal ? nBytes : pVisual->m_nStride;
    vxgLock(pVisual);
    unsigned char* pDest = bHorizontal ? PixelAddress(pVisual, nAlong, nAcross)
                                       : PixelAddress(pVisual, nAcross, nAlong);
    for (int i = 0; i < nLength; ++i, pDest += nStep)
        StorePixel(pDest, nValue, nBytes);
    vxgUnlock(pVisual);
}

void vxgDrawHLine(vxVisual* pVisual, int x, int y, int nLength)
{
    DrawLine(pVisual, x, y, nLength, true);
}

void vxgDrawVLine(vxVisual* pVisual, int x, int y, int nLength)
{
    DrawLine(pVisual, x, y, nLength, false);
}

void vxgPutPixel(vxVisual* pVisual, int x, int y, vxColor colour)
{
    FillRect(pVisual, x, y, 1, 1, vxgMapColor(pVisual, colour));
}

void vxgPutPixel(vxVisual* pVisual, int x, int y, int r, int g, int b)
{
    vxgPutPixel(pVisual, x, y, vxColor(r, g, b));
}

// Clips a rectangle drawn at (x, y) from (xSrc, ySrc) of its source to the visual's clip
// rectangle; false when nothing is left.
static bool ClipToVisual(const vxVisual* pVisual, int& xSrc, int& ySrc, int& x, int& y, int& w,
                         int& h)
{
    if (x < pVisual->m_nClipX)
    {
        int nCut = pVisual->m_nClipX - x;
        w -= nCut;
        xSrc += nCut;
        x = pVisual->m_nClipX;
    }
    if (y < pVisual->m_nClipY)
    {
        int nCut = pVisual->m_nClipY - y;
        h -= nCut;
        ySrc += nCut;
        y = pVisual->m_nClipY;
    }
    if (x + w > pVisual->m_nClipRight)
        w = pVisual->m_nClipRight - x;
    if (y + h > pVisual->m_nClipBottom)
        h = pVisual->m_nClipBottom - y;
    return w > 0 && h > 0;
}

// Clips an image rectangle to the visual and to the image; false when nothing is left.
static bool ClipImage(vxVisual* pVisual, vxImage* pImage, int& xSrc, int& ySrc, int& x, int& y,
                      int& w, int& h)
{
    if (!pVisual || !pImage || !pImage->m_pData || pImage->m_nBytesPerPixel == 0)
        return false;
    if (xSrc < 0 || ySrc < 0 || w <= 0 || h <= 0)
        return false;
    if (!ClipToVisual(pVisual, xSrc, ySrc, x, y, w, h))
        return false;
    // Callers may reach past the image's right or bottom edge; only pixels inside it are read.
    int nImageWidth = pImage->m_nWidth;
    if (pImage->m_nPitch / pImage->m_nBytesPerPixel < nImageWidth)
        nImageWidth = pImage->m_nPitch / pImage->m_nBytesPerPixel;
    if (xSrc + w > nImageWidth)
        w = nImageWidth - xSrc;
    if (ySrc + h > pImage->m_nHeight)
        h = pImage->m_nHeight - ySrc;
    return w > 0 && h > 0;
}

static const unsigned char* ImageAddress(vxImage* pImage, int x, int y)
{
    return pImage->m_pData + y * pImage->m_nPitch + x * pImage->m_nBytesPerPixel;
}

static unsigned int LoadPixel32(const unsigned char* p)
{
    return (unsigned int)p[0] | ((unsigned int)p[1] << 8) | ((unsigned int)p[2] << 16) |
           ((unsigned int)p[3] << 24);
}

static void DrawImage(vxVisual* pVisual, vxImage* pImage, int xSrc, int ySrc, int x, int y, int w,
                      int h, bool bAlpha)
{
    if (!ClipImage(pVisual, pImage, xSrc, ySrc, x, y, w, h))
        return;
    int nDepth = pVisual->m_nDepth;
    if (nDepth != 16 && nDepth != 32)
        return;
    bool bSameDepth = nDepth == pImage->m_nBitsPerPixel;
    bool bFrom32 = pImage->m_nBitsPerPixel == 32;
    if (bAlpha ? !bFrom32 : !(bSameDepth || bFrom32))
        return;

    vxgLock(pVisual);
    for (int j = 0; j < h; ++j)
    {
        const unsigned char* pSrc = ImageAddress(pImage, xSrc, ySrc + j);
        unsigned char* pDest = PixelAddress(pVisual, x, y + j);
        if (bSameDepth && !bAlpha)
        {
            memcpy(pDest, pSrc, (size_t)w * pVisual->m_nBytesPerPixel);
            continue;
        }
        // One loop per depth, so each pixel moves as a whole word.
        if (nDepth == 32)
        {
            int i = 0;
#ifdef __SSE2__
            // Four pixels at a time: a group with no alpha at all is left alone, an opaque one
            // stored as it is, a mixed one merged with what is already there.
            const __m128i alphaBits = _mm_set1_epi32((int)0xFF000000u);
            for (; i + 4 <= w; i += 4, pSrc += 16, pDest += 16)
            {
                __m128i source = _mm_loadu_si128((const __m128i*)pSrc);
                __m128i clear =
                    _mm_cmpeq_epi32(_mm_and_si128(source, alphaBits), _mm_setzero_si128());
                int nClear = _mm_movemask_epi8(clear);
                if (nClear == 0xFFFF)
                    continue;
                if (nClear != 0)
                    source =
                        _mm_or_si128(_mm_and_si128(clear, _mm_loadu_si128((const __m128i*)pDest)),
                                     _mm_andnot_si128(clear, source));
                _mm_storeu_si128((__m128i*)pDest, source);
            }
#endif
            for (; i < w; ++i, pSrc += 4, pDest += 4)
            {
                unsigned int p = LoadPixel32(pSrc);
                if ((p >> 24) != 0)
                    StorePixel(pDest, p, 4);
            }
            continue;
        }
        for (int i = 0; i < w; ++i, pSrc += 4, pDest += 2)
        {
            unsigned int p = LoadPixel32(pSrc);
            if (bAlpha && (p >> 24) == 0)
                continue;
            StorePixel(pDest, Pixel32To16(p), 2);
        }
    }
    vxgUnlock(pVisual);
}

void vxgDrawImage(vxVisual* pVisual, vxImage* pImage, int xSrc, int ySrc, int x, int y, int w,
                  int h)
{
    DrawImage(pVisual, pImage, xSrc, ySrc, x, y, w, h, false);
}

void vxgDrawImage(vxVisual* pVisual, vxImage* pImage, int x, int y, int w, int h)
{
    DrawImage(pVisual, pImage, 0, 0, x, y, w, h, false);
}

void vxgDrawImageAlpha(vxVisual* pVisual, vxImage* pImage, int xSrc, int ySrc, int x, int y, int w,
                       int h)
{
    DrawImage(pVisual, pImage, xSrc, ySrc, x, y, w, h, true);
}

// SDL copies between surfaces of one pixel format eight bytes a step with streaming stores; a
// row copy of our own is several times cheaper. Taken only where SDL would copy the pixels as
// they are: one layout, no colour key, no blending, plain memory, and nothing to clip.
static bool CopyAsIs(SDL_Surface* pDest, SDL_Surface* pSrc, int x, int y, int xSrc, int ySrc, int w,
                     int h)
{
    const SDL_PixelFormat* pFrom = pSrc->format;
    const SDL_PixelFormat* pTo = pDest->format;
    if (pSrc == pDest || pFrom->BytesPerPixel < 2 || pFrom->BitsPerPixel != pTo->BitsPerPixel ||
        pFrom->Rmask != pTo->Rmask || pFrom->Gmask != pTo->Gmask || pFrom->Bmask != pTo->Bmask ||
        pFrom->Amask != pTo->Amask)
        return false;
    if ((pSrc->flags & (SDL_SRCCOLORKEY | SDL_RLEACCEL)) || SDL_MUSTLOCK(pSrc) ||
        SDL_MUSTLOCK(pDest) || ((pSrc->flags | pDest->flags) & SDL_HWSURFACE))
        return false;
    if ((pSrc->flags & SDL_SRCALPHA) && (pFrom->Amask != 0 || pFrom->alpha != SDL_ALPHA_OPAQUE))
        return false;
    const SDL_Rect& clip = pDest->clip_rect;
    if (xSrc < 0 || ySrc < 0 || xSrc + w > pSrc->w || ySrc + h > pSrc->h || x < clip.x ||
        y < clip.y || x + w > clip.x + clip.w || y + h > clip.y + clip.h)
        return false;
    if (!pSrc->pixels || !pDest->pixels)
        return false;

    int nBytes = pFrom->BytesPerPixel;
    for (int j = 0; j < h; ++j)
        memcpy((Uint8*)pDest->pixels + (y + j) * pDest->pitch + x * nBytes,
               (const Uint8*)pSrc->pixels + (ySrc + j) * pSrc->pitch + xSrc * nBytes,
               (size_t)w * nBytes);
    return true;
}

void vxgDrawVisual(vxVisual* pDest, vxVisual* pSrc, int x, int y, int xSrc, int ySrc, int w, int h)
{
    if (!pDest || !pSrc || w <= 0 || h <= 0)
        return;
    if (pSrc->m_pSurface == pDest->m_pSurface && x == xSrc && y == ySrc)
        return;
    // A clipped view is clipped here; SDL clips to the whole surface by itself.
    if (!ClipToVisual(pDest, xSrc, ySrc, x, y, w, h))
        return;
    if (CopyAsIs(pDest->m_pSurface, pSrc->m_pSurface, x, y, xSrc, ySrc, w, h))
        return;
    SDL_Rect src;
    src.x = (Sint16)xSrc;
    src.y = (Sint16)ySrc;
    src.w = (Uint16)w;
    src.h = (Uint16)h;
    SDL_Rect dest;
    dest.x = (Sint16)x;
    dest.y = (Sint16)y;
    dest.w = (Uint16)w;
    dest.h = (Uint16)h;
    SDL_UpperBlit(pSrc->m_pSurface, &src, pDest->m_pSurface, &dest);
}

void vxgFlip(vxVisual* pScreen, vxVisual* pBack)
{
    if (!pScreen)
        return;
    SDL_Surface* pSurface = pScreen->m_pSurface;
    // Page-flipped screens alternate between buffers, so neither may be patched from the last.
    bool bPageFlip = (pSurface->flags & SDL_DOUBLEBUF) != 0;
    // Enlarging copies raw pixels, so it needs the screen's pixel size; the buffers made for the
    // screen always have it, anything else is shown unscaled.
    if (pBack && pScreen->m_nScale > 1 &&
        pBack->m_pSurface->format->BytesPerPixel == pSurface->format->BytesPerPixel)
    {
        SDL_Rect changed = vxgScaleFrame(pScreen, pBack->m_pSurface, bPageFlip);
        if (bPageFlip)
            SDL_Flip(pSurface);
        else if (changed.w > 0)
            SDL_UpdateRect(pSurface, changed.x, changed.y, changed.w, changed.h);
        return;
    }
    if (pBack && pBack->m_pSurface != pSurface)
        vxgDrawVisual(pScreen, pBack, pScreen->m_nFrameX, pScreen->m_nFrameY, 0, 0, FRAME_WIDTH,
                      FRAME_HEIGHT);
    // A frame smaller than a full screen needs only its own rectangle sent to the display.
    bool bFramed = pScreen->m_nScale > 1 || pScreen->m_nFrameX > 0 || pScreen->m_nFrameY > 0;
    if (bFramed && !bPageFlip)
    {
        int w = FRAME_WIDTH, h = FRAME_HEIGHT;
        if (pScreen->m_nFrameX + w > pSurface->w)
            w = pSurface->w - pScreen->m_nFrameX;
        if (pScreen->m_nFrameY + h > pSurface->h)
            h = pSurface->h - pScreen->m_nFrameY;
        SDL_UpdateRect(pSurface, pScreen->m_nFrameX, pScreen->m_nFrameY, w, h);
    }
    else
    {
        SDL_Flip(pSurface);
    }
}

void vxgReadRGB(vxVisual* pVisual, int x, int y, int w, int h, unsigned char* pRGB)
{
    SDL_Surface* pSurface = pVisual->m_pSurface;
    SDL_LockSurface(pSurface);
    for (int row = 0; row < h; row++)
    {
        const unsigned char* p = PixelAddress(pVisual, x, y + row);
        for (int col = 0; col < w; col++, p += pVisual->m_nBytesPerPixel, pRGB += 3)
        {
            Uint32 nValue = 0;
            for (int i = 0; i < pVisual->m_nBytesPerPixel; i++)
                nValue |= (Uint32)p[i] << (8 * i);
            SDL_GetRGB(nValue, pSurface->format, &pRGB[0], &pRGB[1], &pRGB[2]);
        }
    }
    SDL_UnlockSurface(pSurface);
}

void vxgLock(vxVisual* pVisual)
{
    if (pVisual)
        SDL_LockSurface(pVisual->m_pSurface);
}

void vxgUnlock(vxVisual* pVisual)
{
    if (pVisual)
        SDL_UnlockSurface(pVisual->m_pSurface);
}

void vxgFlush(vxVisual*) {}
