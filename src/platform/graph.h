// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vxgraph.h"
#include "vximage.h"

extern vxVisual* pVisMain;  // the screen
extern vxVisual* pVisBack;  // back buffer that GraphFlip shows
extern vxVisual* pVisView;  // game view buffer
extern vxImage* g_pFont8x8; // glyph c at ((c mod 32) x 8, (c div 32) x 8)

// The game view's rectangle of the frame: 12 x 10 cells of 16 pixels at (16, 16).
const int VIEW_X = 16;
const int VIEW_Y = 16;
const int VIEW_CELLS_WIDE = 12;
const int VIEW_CELLS_HIGH = 10;
const int VIEW_WIDTH = VIEW_CELLS_WIDE * 16;
const int VIEW_HEIGHT = VIEW_CELLS_HIGH * 16;

// The whole factor -s asked the frame to be enlarged by; 0 fits it to the desktop.
extern int g_nGraphScale;
const int GRAPH_MAX_SCALE = 8;
const float GRAPH_NOTICE_SECONDS = 4.0f;

// The factor a -s argument names (1 to GRAPH_MAX_SCALE), or 0 when it names none.
int GraphParseScale(const char* szText);

// Reads the value after -s (null when there is none) into g_nGraphScale and returns 1, the
// arguments it used up; a value that is no factor is reported, left unread, and 0 returned.
int GraphScaleOption(const char* szValue);

// A screen of m_nWidth x m_nHeight that shows the frame enlarged m_nScale times.
struct SScreenMode
{
    int m_nWidth;
    int m_nHeight;
    int m_nScale;
};

// Picks the screen for a frame of nWidth x nHeight. nScale is the factor asked for (0 to fit);
// a desktop size of 0 x 0 is unknown; bFrameMode tells whether full screen has a mode of the
// frame's own size.
SScreenMode GraphPickScreenMode(bool bFullScreen, int nScale, int nDesktopWidth, int nDesktopHeight,
                                bool bFrameMode, int nWidth, int nHeight);

// Opens the screen (enlarged as g_nGraphScale and the desktop allow) and the frame-sized buffers.
bool GraphInit(bool bFullScreen, int nWidth, int nHeight);
// GraphInit without a window, for the headless runner: SDL's dummy driver at 32 bits.
bool GraphInitHeadless(int nWidth, int nHeight);
// Opens the back buffer and the view for the screen pVisMain (GraphInit's second half, also
// for screens opened another way); false, with the message printed, when one cannot be made.
bool GraphOpenBuffers(int nWidth, int nHeight);
void GraphDrawString(vxVisual* pVisual, vxImage* pFont, int x, int y, const unsigned char* szText);
void GraphDrawString(vxVisual* pVisual, vxImage* pFont, int x, int y, const char* szText);
void GraphFlip();
// Frames drawn faster than a display can show them need not each be sent to it. With an
// interval set, a flip less than fSeconds after the last one shown leaves its frame in the back
// buffer, where the next flip or GraphShowPendingFlip shows it; 0 (the start) shows every flip.
void GraphSetFlipInterval(float fSeconds);
void GraphShowPendingFlip();
// Shows the view just drawn in the back buffer: a view drawn in place is there already; one
// drawn apart is copied over. Whatever GraphKeepView put aside is dropped, being out of date.
void GraphFlipView(int nViewWidth);
// Before something draws over the view in the back buffer (a menu, the skin): puts the view
// aside, unless it is already; GraphRestoreView puts it back (or shows a view drawn apart).
void GraphKeepView();
void GraphRestoreView(int nViewWidth);
// Whether the screen is full screen; GraphToggleFullScreen reopens it the other way, with the
// picture it showed, and returns false (keeping or restoring a usable screen where it can) when
// that mode cannot be had. The globals pVisMain, pVisBack and pVisView change.
bool GraphIsFullScreen();
bool GraphToggleFullScreen();
// Makes nScale (0 fits the desktop) the window's factor and opens the window so; false when it
// cannot be had. In full screen only the factor is noted, for the window to come.
bool GraphSetScale(int nScale);
// The factor a window of nWidth x nHeight shows the frame at: the largest whole one that fits.
int GraphResizeScale(int nWidth, int nHeight);
// The window's edge was dragged to nWidth x nHeight: the window keeps that size with the frame
// at GraphResizeScale, centred, black around it, and g_nGraphScale says the factor. False in
// full screen or when the window cannot be opened so.
bool GraphResizeWindow(int nWidth, int nHeight);
// Writes a PNG file of the frame as the back buffer holds it (nWidth x nHeight of GraphInit), or
// with bScreenSize of the screen as the last flip left it, enlarged and with its black border.
bool GraphSaveFrame(const char* szFile, bool bScreenSize = false);
void GraphDone();

// Messages a player must see, since standard output is lost when the game is started from a
// desktop menu. Both draw in the game's font; callers print their message as well.
//
// GraphShowMessage shows szText in a framed box over the current picture and waits until the
// player presses Return or Escape or the window's close button, then puts the picture back.
// '\n' starts a new line; a line wider than the screen is wrapped at a space (or cut where it has
// none), and lines past the screen's height are left out. Without a screen, and on SDL's dummy
// driver (headless runs, where nobody could see or answer it), it returns at once.
void GraphShowMessage(const char* szText);
// True without a screen or on SDL's dummy driver: nobody sees the pictures or answers them.
bool GraphHeadless();
// The box of GraphShowMessage, drawn centred into pVisual (a 320 x 200 frame).
void GraphDrawMessage(vxVisual* pVisual, const char* szText);
// GraphShowMessage's wait: a Return or Escape held from before must be pressed again; the key
// that answers is waited on to be let go, so that it does not reach the next screen.
void GraphWaitForAnswer();
// A notice shown at the bottom of every frame flipped in the next fSeconds, without waiting. It
// is drawn over the finished frame at the flip and taken away again after it, so the back
// buffer, the view and the game never see it. Only the text's first line counts; wider than
// the frame, it goes on in a second line from its last space that fits (a word wider than the
// frame is cut). A new notice replaces the one showing.
void GraphNotice(const char* szText, float fSeconds = GRAPH_NOTICE_SECONDS);
// A caption of one or two centred lines over the top of the view, on every frame flipped in the
// next fSeconds, drawn and taken away as a notice is (the game never sees it). An empty line is
// left out; a new caption replaces the one showing.
void GraphCaption(const char* szLine1, const char* szLine2, float fSeconds);
// The beat after a killing blow: the view of the back buffer fades to a dark red over fSeconds,
// flipped as it goes, before the game goes on. At once when headless.
void GraphDeathBeat(float fSeconds);
