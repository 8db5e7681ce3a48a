// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing surfaces over SDL and the primitives that draw on them.

struct SDL_Surface;
class vxImage;

struct vxColor
{
    unsigned short r;
    unsigned short g;
    unsigned short b;
    unsigned short a;

    vxColor() : r(0), g(0), b(0), a(255) {}
    vxColor(int red, int green, int blue, int alpha = 255)
        : r((unsigned short)red), g((unsigned short)green), b((unsigned short)blue),
          a((unsigned short)alpha)
    {
    }
};

struct vxVisual
{
    SDL_Surface* m_pSurface; // owned, unless m_bBorrowed
    bool m_bBorrowed;        // draws into another visual's pixels, which closing it leaves
    vxColor m_colFore;
    vxColor m_colBack;
    int m_nWidth;
    int m_nHeight;
    int m_nStride; // bytes per pixel row as the pixel routines address it
    int m_nDepth;  // bits per pixel of the surface actually made
    int m_nBytesPerPixel;
    bool m_bFullScreen;
    // Where a flip puts the 320 x 200 frame on a screen visual, and by what whole factor it is
    // enlarged; 1 at the origin unless vxgSetFrameScale says otherwise.
    int m_nScale;
    int m_nFrameX;
    int m_nFrameY;
    unsigned char* m_pShown; // owned: the frame an enlarging flip last showed, so the next
                             // repaints only what changed; null until then
    // Drawing lands only inside this rectangle: the whole visual, unless it is a clipped view.
    int m_nClipX;
    int m_nClipY;
    int m_nClipRight;
    int m_nClipBottom;
};

int vxgInit();
int vxgDone();

// kind: null for a window, "fullscreen" or "memory"; null result when no surface could be made.
vxVisual* vxgOpenVisual(const char* szKind, int nWidth, int nHeight, int nDepth,
                        bool bDoubleBuffer);
void vxgCloseVisual(vxVisual* pVisual);
// The buffer frames are drawn in before a flip shows them on pScreen. Where the frame is shown
// unscaled at the origin of a screen held in plain memory, the buffer is the screen's own pixels,
// so a flip only hands them to the display instead of copying them over first; otherwise it is a
// memory visual of the screen's depth. Null when neither can be made.
vxVisual* vxgOpenFrameBuffer(vxVisual* pScreen, int nWidth, int nHeight);
// A visual that draws into pParent's pixels, in pParent's coordinates, but only inside the
// rectangle (x, y, w, h) of it. Null without a parent.
vxVisual* vxgOpenClippedView(vxVisual* pParent, int x, int y, int w, int h);

// The desktop's size as SDL reports it before a video mode is set; false when it is not known.
bool vxgDesktopSize(int* pWidth, int* pHeight);
// Bits per pixel of the desktop as SDL reports it before a video mode is set; 0 when not known.
int vxgDesktopDepth();
// Whether full screen offers a mode of exactly this size.
bool vxgHasFullScreenMode(int nWidth, int nHeight);
// Makes flips onto the screen show the frame enlarged nScale times (at least 1), centred on
// a black screen.
void vxgSetFrameScale(vxVisual* pScreen, int nScale);

void vxgSetColorFore(vxVisual* pVisual, vxColor colour);
void vxgSetColorBack(vxVisual* pVisual, vxColor colour);
void vxgSetColor(vxVisual* pVisual, vxColor fore, vxColor back);
unsigned int vxgMapColor(vxVisual* pVisual, vxColor colour);

void vxgClear(vxVisual* pVisual);
void vxgDrawBox(vxVisual* pVisual, int x, int y, int w, int h);
void vxgDrawRectangle(vxVisual* pVisual, int x, int y, int w, int h);
void vxgDrawHLine(vxVisual* pVisual, int x, int y, int nLength);
void vxgDrawVLine(vxVisual* pVisual, int x, int y, int nLength);
void vxgPutPixel(vxVisual* pVisual, int x, int y, vxColor colour);
void vxgPutPixel(vxVisual* pVisual, int x, int y, int r, int g, int b);

void vxgDrawImage(vxVisual* pVisual, vxImage* pImage, int xSrc, int ySrc, int x, int y, int w,
                  int h);
void vxgDrawImage(vxVisual* pVisual, vxImage* pImage, int x, int y, int w, int h);
// Draws only the pixels whose alpha byte is not 0; no blending.
void vxgDrawImageAlpha(vxVisual* pVisual, vxImage* pImage, int xSrc, int ySrc, int x, int y, int w,
                       int h);
void vxgDrawVisual(vxVisual* pDest, vxVisual* pSrc, int x, int y, int xSrc, int ySrc, int w, int h);

// Copies the 320 x 200 rectangle at the origin of back (if any) to the screen's frame, enlarged
// by its factor, and shows it.
void vxgFlip(vxVisual* pScreen, vxVisual* pBack);

// Reads the w x h rectangle at (x, y), which must lie inside the visual's surface, as 8-bit red,
// green, blue triples, row by row, into pRGB (3 x w x h bytes).
void vxgReadRGB(vxVisual* pVisual, int x, int y, int w, int h, unsigned char* pRGB);

void vxgLock(vxVisual* pVisual);
void vxgUnlock(vxVisual* pVisual);
void vxgFlush(vxVisual* pVisual);
