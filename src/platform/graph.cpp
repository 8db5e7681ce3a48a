// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <string>
#include <vector>

#include "paths.h"
#include "vxinput.h"
#include "vxtime.h"

vxVisual* pVisMain = nullptr;
vxVisual* pVisBack = nullptr;
vxVisual* pVisView = nullptr;
vxImage* g_pFont8x8 = nullptr;

int g_nGraphScale = 0;

static SDL_Surface* s_pIcon = nullptr;
// The frame's size and the screen asked for at start-up, for switching to and from full screen.
static int s_nFrameWidth = 320;
static int s_nFrameHeight = 200;
static bool s_bFullScreen = false;
// Known only before the first mode is set; 0 x 0 when SDL could not tell.
static int s_nDesktopWidth = 0;
static int s_nDesktopHeight = 0;
// With the view drawn in place, what lies over it while a menu is up is put aside here: only
// the view's rectangle, and only while it is kept, so that play carries no copy of it.
static vxVisual* s_pKeptView = nullptr;
static bool s_bViewKept = false;

static void DropKeptView()
{
    vxgCloseVisual(s_pKeptView);
    s_pKeptView = nullptr;
    s_bViewKept = false;
}
static float s_fFlipInterval = 0;
static float s_fLastShown = 0;
static bool s_bFlipPending = false;

// The frame the message box and the notice are laid out on, in 8 x 8 text cells.
static const int FRAME_COLUMNS = 40;
static const int FRAME_ROWS = 25;
// The box's frame and a blank column on either side leave 36 columns for its text.
static const int MESSAGE_COLUMNS = FRAME_COLUMNS - 4;
static const int MESSAGE_ROWS = FRAME_ROWS - 2;
static const vxColor MESSAGE_BACK(10, 40, 150);
// The notice sits in a strip at the bottom of the frame, below the view.
static const int NOTICE_HEIGHT = 12;
static const int NOTICE_Y = 200 - NOTICE_HEIGHT;
// A notice wider than the frame goes on in a second line, above which the first then sits.
static char s_aszNotice[2][FRAME_COLUMNS - 1];
static float s_fNoticeEnd = 0;
static vxVisual* s_pUnderNotice = nullptr;

static const int CAPTION_COLUMNS = VIEW_WIDTH / 8 - 2;
static const int CAPTION_Y = VIEW_Y + 8;
static char s_aszCaption[2][CAPTION_COLUMNS + 1];
static float s_fCaptionEnd = 0;
static vxVisual* s_pUnderCaption = nullptr;

int GraphParseScale(const char* szText)
{
    if (!szText || szText[0] < '1' || szText[0] > '0' + GRAPH_MAX_SCALE || szText[1] != 0)
        return 0;
    return szText[0] - '0';
}

int GraphScaleOption(const char* szValue)
{
    int nScale = GraphParseScale(szValue);
    if (nScale == 0)
    {
        printf("-s wants a factor from 1 to %d; the picture is fitted to the screen.\n",
               GRAPH_MAX_SCALE);
        return 0;
    }
    g_nGraphScale = nScale;
    return 1;
}

// The largest factor whose frame fits in the given area, at least 1.
static int FitScale(int nAreaWidth, int nAreaHeight, int nWidth, int nHeight)
{
    int nScale = 1;
    while ((nScale + 1) * nWidth <= nAreaWidth && (nScale + 1) * nHeight <= nAreaHeight)
        nScale++;
    return nScale;
}

SScreenMode GraphPickScreenMode(bool bFullScreen, int nScale, int nDesktopWidth, int nDesktopHeight,
                                bool bFrameMode, int nWidth, int nHeight)
{
    SScreenMode mode = {nWidth, nHeight, nScale > 0 ? nScale : 1};
    bool bKnown = nDesktopWidth > 0 && nDesktopHeight > 0;
    if (!bFullScreen)
    {
        // A window leaves a tenth of the desktop for panels and its own frame.
        if (nScale == 0 && bKnown)
        {
            mode.m_nScale =
                FitScale(nDesktopWidth * 9 / 10, nDesktopHeight * 9 / 10, nWidth, nHeight);
            if (mode.m_nScale > GRAPH_MAX_SCALE)
                mode.m_nScale = GRAPH_MAX_SCALE;
        }
        mode.m_nWidth = nWidth * mode.m_nScale;
        mode.m_nHeight = nHeight * mode.m_nScale;
        return mode;
    }
    // The frame's own mode when it exists or -s 1 asks for it; otherwise the desktop's own
    // resolution, so that the display is not switched into a mode it may not have.
    bool bOwnMode = nScale == 1 || (nScale == 0 && bFrameMode) || !bKnown ||
                    nDesktopWidth < nWidth || nDesktopHeight < nHeight;
    if (bOwnMode)
    {
        // Without a known desktop, -s is all there is to go by.
        if (bKnown)
            mode.m_nScale = 1;
        mode.m_nWidth = nWidth * mode.m_nScale;
        mode.m_nHeight = nHeight * mode.m_nScale;
        return mode;
    }
    int nFit = FitScale(nDesktopWidth, nDesktopHeight, nWidth, nHeight);
    mode.m_nWidth = nDesktopWidth;
    mode.m_nHeight = nDesktopHeight;
    mode.m_nScale = nScale > 0 && nScale < nFit ? nScale : nFit;
    return mode;
}

int GraphResizeScale(int nWidth, int nHeight)
{
    return FitScale(nWidth, nHeight, s_nFrameWidth, s_nFrameHeight);
}

// A window whose edge was dragged keeps that size, the frame centred in it.
static int s_nDraggedWidth = 0;
static int s_nDraggedHeight = 0;

// The window can be dragged larger or smaller. The mode is set again with the flag on the
// surface vxgOpenVisual made, which SDL keeps as the one screen surface when it is the
// display's own (a screen converted from another depth gets a new one: that is taken over).
static void MakeResizable(vxVisual* pScreen)
{
    SDL_Surface* pSurface = pScreen->m_pSurface;
    SDL_Surface* pResizable = SDL_SetVideoMode(
        pSurface->w, pSurface->h, pSurface->format->BitsPerPixel, pSurface->flags | SDL_RESIZABLE);
    if (pResizable && pResizable != pSurface)
    {
        pScreen->m_pSurface = pResizable;
        pScreen->m_nStride = pResizable->pitch;
    }
}

static bool OpenScreen(bool bFullScreen)
{
    SScreenMode mode =
        GraphPickScreenMode(bFullScreen, g_nGraphScale, s_nDesktopWidth, s_nDesktopHeight,
                            bFullScreen && vxgHasFullScreenMode(s_nFrameWidth, s_nFrameHeight),
                            s_nFrameWidth, s_nFrameHeight);
    if (!bFullScreen && s_nDraggedWidth > 0)
        mode = {s_nDraggedWidth, s_nDraggedHeight,
                GraphResizeScale(s_nDraggedWidth, s_nDraggedHeight)};
    // Pictures cannot be drawn in a palette: on a screen of fewer than 16 bits SDL is asked for
    // 32, which it converts to the screen's own format at each update.
    int nDesktopDepth = vxgDesktopDepth();
    int nDepth = nDesktopDepth > 0 && nDesktopDepth < 16 ? 32 : 0;
    pVisMain = vxgOpenVisual(bFullScreen ? "fullscreen" : nullptr, mode.m_nWidth, mode.m_nHeight,
                             nDepth, false);
    if (!pVisMain)
    {
        printf("GraphInit(): COULDNT OPEN GMAIN\n");
        return false;
    }
    if (pVisMain->m_nDepth < 16)
    {
        printf("The screen offers %d bits a pixel and no conversion to 16 or 32, which the game "
               "needs to show its pictures.\n",
               pVisMain->m_nDepth);
        return false;
    }
    s_bFullScreen = bFullScreen;
    // A screen SDL converts from 32 bits stays as it was opened.
    if (!bFullScreen && nDepth == 0)
        MakeResizable(pVisMain);
    vxgSetFrameScale(pVisMain, mode.m_nScale);
    return true;
}

// The buffers and the font, once the screen is open.
static bool OpenFrame(int nWidth, int nHeight)
{
    if (!GraphOpenBuffers(nWidth, nHeight))
        return false;
    // Without the font file text stays invisible; the game still runs.
    g_pFont8x8 = new vxImage;
    g_pFont8x8->Load(PathData("font.tga").c_str());
    return true;
}

bool GraphInit(bool bFullScreen, int nWidth, int nHeight)
{
    // Without a display SDL 1.2 would go on to draw the game as text on the terminal.
    const char* szDisplay = getenv("DISPLAY");
    const char* szDriver = getenv("SDL_VIDEODRIVER");
    if ((!szDisplay || !*szDisplay) && (!szDriver || !*szDriver))
    {
        printf("no display: DISPLAY is not set, so there is no screen to open a window on.\n");
        return false;
    }
    if (vxgInit() != 0)
    {
        printf("GraphInit(): COULDNT OPEN GMAIN\n");
        return false;
    }
    SDL_WM_SetCaption("Murg Zapnor", nullptr);
    // A FIFO named like the icon would hold start-up up.
    std::string icon = PathData("icon.bmp");
    SDL_RWops* pIconFile =
        PathIsRegularFile(icon.c_str()) ? SDL_RWFromFile(icon.c_str(), "rb") : nullptr;
    if (pIconFile)
    {
        s_pIcon = SDL_LoadBMP_RW(pIconFile, 1);
        if (s_pIcon)
            SDL_WM_SetIcon(s_pIcon, nullptr);
    }
    SDL_ShowCursor(SDL_DISABLE);

    s_nFrameWidth = nWidth;
    s_nFrameHeight = nHeight;
    s_nDesktopWidth = s_nDesktopHeight = 0;
    vxgDesktopSize(&s_nDesktopWidth, &s_nDesktopHeight);
    return OpenScreen(bFullScreen) && OpenFrame(nWidth, nHeight);
}

bool GraphInitHeadless(int nWidth, int nHeight)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (vxgInit() != 0)
        return false;
    s_nFrameWidth = nWidth;
    s_nFrameHeight = nHeight;
    // Explicitly 32 bits: the dummy driver's default depth draws no pictures.
    pVisMain = vxgOpenVisual(nullptr, nWidth, nHeight, 32, false);
    return pVisMain && OpenFrame(nWidth, nHeight);
}

static bool OpenBackAndView(int nWidth, int nHeight)
{
    pVisBack = vxgOpenFrameBuffer(pVisMain, nWidth, nHeight);
    if (!pVisBack)
    {
        printf("GraphInit(): COULDNT OPEN GBACK\n");
        return false;
    }
    // The view is drawn straight into the back buffer, limited to its rectangle, so no view
    // copy is needed at every frame.
    pVisView = vxgOpenClippedView(pVisBack, VIEW_X, VIEW_Y, VIEW_WIDTH, VIEW_HEIGHT);
    if (!pVisView)
    {
        printf("GraphInit(): COULDNT OPEN GVIEW\n");
        return false;
    }
    return true;
}

bool GraphOpenBuffers(int nWidth, int nHeight)
{
    DropKeptView();
    return OpenBackAndView(nWidth, nHeight);
}

void GraphDrawString(vxVisual* pVisual, vxImage* pFont, int x, int y, const unsigned char* szText)
{
    if (x < 0 || y < 0 || !szText)
        return;
    for (int i = 0; szText[i]; ++i)
    {
        int c = szText[i];
        vxgDrawImageAlpha(pVisual, pFont, (c % 32) * 8, (c / 32) * 8, x + 8 * i, y, 8, 8);
    }
}

void GraphDrawString(vxVisual* pVisual, vxImage* pFont, int x, int y, const char* szText)
{
    GraphDrawString(pVisual, pFont, x, y, (const unsigned char*)szText);
}

// A box of text lines drawn over the back buffer, and what it covered to put back after the flip.
struct SOverlay
{
    int m_nX, m_nY, m_nWidth, m_nHeight;
    vxVisual* m_pUnder;
};

static bool DrawOverlay(SOverlay* pOverlay, vxVisual*& pUnder, const char* const* aszLines,
                        int nLines, int nCentreX, int nY)
{
    int nColumns = 0;
    int nShown = 0;
    for (int i = 0; i < nLines; i++)
        if (aszLines[i][0])
        {
            nColumns = SDL_max(nColumns, (int)strlen(aszLines[i]));
            nShown++;
        }
    if (nShown == 0 || !pVisBack)
        return false;
    if (!pUnder)
        pUnder = vxgOpenVisual("memory", 320, 10 * nLines + 2, pVisBack->m_nDepth, false);
    if (!pUnder)
        return false;
    pOverlay->m_nWidth = 8 * (nColumns + 2);
    pOverlay->m_nHeight = 10 * nShown + 2;
    pOverlay->m_nX = nCentreX - pOverlay->m_nWidth / 2;
    pOverlay->m_nY = nY;
    pOverlay->m_pUnder = pUnder;
    vxgDrawVisual(pUnder, pVisBack, 0, 0, pOverlay->m_nX, nY, pOverlay->m_nWidth,
                  pOverlay->m_nHeight);
    vxColor colFore = pVisBack->m_colFore;
    vxgSetColorFore(pVisBack, MESSAGE_BACK);
    vxgDrawBox(pVisBack, pOverlay->m_nX, nY, pOverlay->m_nWidth, pOverlay->m_nHeight);
    vxgSetColorFore(pVisBack, colFore);
    int y = nY + 2;
    for (int i = 0; i < nLines; i++)
        if (aszLines[i][0])
        {
            int nWidth = 8 * (int)strlen(aszLines[i]);
            GraphDrawString(pVisBack, g_pFont8x8, nCentreX - nWidth / 2, y, aszLines[i]);
            y += 10;
        }
    return true;
}

static void TakeOverlayAway(const SOverlay& overlay)
{
    vxgDrawVisual(pVisBack, overlay.m_pUnder, overlay.m_nX, overlay.m_nY, 0, 0, overlay.m_nWidth,
                  overlay.m_nHeight);
}

// Sends the back buffer to the display, with the caption and the notice over it while they are
// up.
static void ShowFrame()
{
    float fNow = vxTimeGetTime();
    if (s_aszNotice[0][0] && fNow >= s_fNoticeEnd)
        s_aszNotice[0][0] = s_aszNotice[1][0] = 0;
    if ((s_aszCaption[0][0] || s_aszCaption[1][0]) && fNow >= s_fCaptionEnd)
        s_aszCaption[0][0] = s_aszCaption[1][0] = 0;

    const char* aszCaption[2] = {s_aszCaption[0], s_aszCaption[1]};
    const char* aszNotice[2] = {s_aszNotice[0], s_aszNotice[1]};
    SOverlay caption, notice;
    bool bCaption =
        DrawOverlay(&caption, s_pUnderCaption, aszCaption, 2, VIEW_X + VIEW_WIDTH / 2, CAPTION_Y);
    bool bNotice = DrawOverlay(&notice, s_pUnderNotice, aszNotice, 2, 160,
                               s_aszNotice[1][0] ? NOTICE_Y - 10 : NOTICE_Y);
    vxgFlip(pVisMain, pVisBack);
    if (bNotice)
        TakeOverlayAway(notice);
    if (bCaption)
        TakeOverlayAway(caption);
}

void GraphFlip()
{
    if (s_fFlipInterval > 0)
    {
        float fNow = vxTimeGetTime();
        if (fNow - s_fLastShown < s_fFlipInterval && fNow >= s_fLastShown)
        {
            s_bFlipPending = true;
            return;
        }
        s_fLastShown = fNow;
    }
    s_bFlipPending = false;
    ShowFrame();
}

void GraphSetFlipInterval(float fSeconds)
{
    s_fFlipInterval = fSeconds > 0 ? fSeconds : 0;
    s_fLastShown = vxTimeGetTime() - s_fFlipInterval;
}

void GraphShowPendingFlip()
{
    if (!s_bFlipPending)
        return;
    s_bFlipPending = false;
    s_fLastShown = vxTimeGetTime();
    ShowFrame();
}

void GraphFlipView(int nViewWidth)
{
    DropKeptView();
    vxgDrawVisual(pVisBack, pVisView, VIEW_X, VIEW_Y, VIEW_X, VIEW_Y, nViewWidth * 16, VIEW_HEIGHT);
}

void GraphKeepView()
{
    if (s_bViewKept || !pVisView || pVisView->m_pSurface != pVisBack->m_pSurface)
        return;
    s_pKeptView = vxgOpenVisual("memory", VIEW_WIDTH, VIEW_HEIGHT, pVisBack->m_nDepth, false);
    if (!s_pKeptView)
        return;
    vxgDrawVisual(s_pKeptView, pVisBack, 0, 0, VIEW_X, VIEW_Y, VIEW_WIDTH, VIEW_HEIGHT);
    s_bViewKept = true;
}

void GraphRestoreView(int nViewWidth)
{
    if (!s_bViewKept)
    {
        GraphFlipView(nViewWidth);
        return;
    }
    vxgDrawVisual(pVisBack, s_pKeptView, VIEW_X, VIEW_Y, 0, 0, nViewWidth * 16, VIEW_HEIGHT);
    DropKeptView();
}

bool GraphIsFullScreen()
{
    return s_bFullScreen;
}

// Opens the screen again as bWanted, or else as it was, with the picture it showed.
static bool Reopen(bool bWanted)
{
    if (!pVisMain || !pVisBack)
        return false;
    // The back buffer may be the screen's own pixels, which the new mode replaces: the picture
    // waits in memory meanwhile. What a menu covers stays put aside as it is.
    vxVisual* pPicture =
        vxgOpenVisual("memory", s_nFrameWidth, s_nFrameHeight, pVisBack->m_nDepth, false);
    if (!pPicture)
        return false;
    vxgDrawVisual(pPicture, pVisBack, 0, 0, 0, 0, s_nFrameWidth, s_nFrameHeight);
    vxgCloseVisual(pVisView);
    vxgCloseVisual(pVisBack);
    vxgCloseVisual(pVisMain);
    pVisView = pVisBack = pVisMain = nullptr;
    bool bOk = OpenScreen(bWanted) || OpenScreen(!bWanted);
    bOk = bOk && OpenBackAndView(s_nFrameWidth, s_nFrameHeight);
    if (bOk)
    {
        vxgDrawVisual(pVisBack, pPicture, 0, 0, 0, 0, s_nFrameWidth, s_nFrameHeight);
        vxgFlip(pVisMain, pVisBack);
        g_pVisInput = pVisMain;
    }
    vxgCloseVisual(pPicture);
    return bOk && s_bFullScreen == bWanted;
}

bool GraphToggleFullScreen()
{
    return Reopen(!s_bFullScreen);
}

bool GraphResizeWindow(int nWidth, int nHeight)
{
    if (s_bFullScreen || !pVisMain)
        return false;
    // Smaller than the frame, the window shows it whole at 1.
    nWidth = std::max(nWidth, s_nFrameWidth);
    nHeight = std::max(nHeight, s_nFrameHeight);
    // The window's own answer to being opened again at the size it has changes nothing.
    if (pVisMain->m_pSurface->w == nWidth && pVisMain->m_pSurface->h == nHeight)
        return true;
    s_nDraggedWidth = nWidth;
    s_nDraggedHeight = nHeight;
    g_nGraphScale = GraphResizeScale(s_nDraggedWidth, s_nDraggedHeight);
    return Reopen(false);
}

bool GraphSetScale(int nScale)
{
    if (nScale < 0 || nScale > GRAPH_MAX_SCALE)
        return false;
    g_nGraphScale = nScale;
    s_nDraggedWidth = s_nDraggedHeight = 0;
    // Full screen keeps its factor, which the desktop decides; the window takes it when it comes back.
    return s_bFullScreen || Reopen(false);
}

// The surface as an 8-bit RGB PNG file, whatever its pixel format.
static bool WritePng(const char* szFile, SDL_Surface* pSurface)
{
    FILE* pFile = fopen(szFile, "wb");
    if (!pFile)
        return false;
    std::vector<png_byte> row(3 * (size_t)pSurface->w);
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    bool bLocked = SDL_LockSurface(pSurface) == 0;
    bool bOk = pInfo && bLocked;
    // libpng reports its faults by jumping back here.
    if (bOk && setjmp(png_jmpbuf(pPng)) == 0)
    {
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, pSurface->w, pSurface->h, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        int nBytes = pSurface->format->BytesPerPixel;
        for (int y = 0; y < pSurface->h; y++)
        {
            const Uint8* pLine = (const Uint8*)pSurface->pixels + (size_t)y * pSurface->pitch;
            for (int x = 0; x < pSurface->w; x++)
            {
                Uint32 nPixel = 0;
                memcpy(&nPixel, pLine + (size_t)x * nBytes, (size_t)nBytes);
                SDL_GetRGB(nPixel, pSurface->format, &row[3 * x], &row[3 * x + 1], &row[3 * x + 2]);
            }
            png_write_row(pPng, row.data());
        }
        png_write_end(pPng, nullptr);
    }
    else
        bOk = false;
    if (bLocked)
        SDL_UnlockSurface(pSurface);
    png_destroy_write_struct(&pPng, &pInfo);
    if (fclose(pFile) != 0)
        bOk = false;
    return bOk;
}

bool GraphSaveFrame(const char* szFile, bool bScreenSize)
{
    if (!pVisBack || !pVisMain || !szFile)
        return false;
    // The screen holds the frame as the flip enlarged and placed it.
    if (bScreenSize)
        return WritePng(szFile, pVisMain->m_pSurface);
    vxVisual* pFrame = vxgOpenVisual("memory", s_nFrameWidth, s_nFrameHeight, 32, false);
    if (!pFrame)
        return false;
    vxgDrawVisual(pFrame, pVisBack, 0, 0, 0, 0, s_nFrameWidth, s_nFrameHeight);
    bool bOk = WritePng(szFile, pFrame->m_pSurface);
    vxgCloseVisual(pFrame);
    return bOk;
}

// szText in lines of at most nColumns: a new line at '\n', else after the last space that fits,
// else where the line is full.
static std::vector<std::string> WrapText(const char* szText, int nColumns)
{
    std::vector<std::string> aLines;
    const char* p = szText;
    while (*p)
    {
        const char* pEnd = strchr(p, '\n');
        int nLength = pEnd ? (int)(pEnd - p) : (int)strlen(p);
        if (nLength > nColumns)
        {
            nLength = nColumns;
            for (int i = nColumns; i > 0; --i)
            {
                if (p[i] == ' ')
                {
                    nLength = i;
                    break;
                }
            }
            pEnd = p + nLength;
        }
        aLines.emplace_back(p, (size_t)nLength);
        p += nLength;
        if (*p == '\n' || (*p == ' ' && p == pEnd))
            p++;
    }
    return aLines;
}

void GraphDrawMessage(vxVisual* pVisual, const char* szText)
{
    std::vector<std::string> aLines = WrapText(szText ? szText : "", MESSAGE_COLUMNS);
    if (aLines.size() > (size_t)MESSAGE_ROWS)
        aLines.resize(MESSAGE_ROWS);
    int nColumns = 0;
    for (const std::string& line : aLines)
        nColumns = SDL_max(nColumns, (int)line.size());
    // The frame's rows as the menus draw theirs, with the answer in the bottom row.
    const char szAnswer[] = " Return ";
    int nInner = SDL_max(nColumns + 2, (int)sizeof(szAnswer) + 1);
    int nRows = (int)aLines.size() + 2;
    int x = (FRAME_COLUMNS - nInner - 2) / 2 * 8;
    int y = (FRAME_ROWS - nRows) / 2 * 8;

    vxColor colFore = pVisual->m_colFore;
    vxgSetColorFore(pVisual, MESSAGE_BACK);
    vxgDrawBox(pVisual, x, y, (nInner + 2) * 8, nRows * 8);
    vxgSetColorFore(pVisual, colFore);
    std::string top = "{" + std::string((size_t)nInner, '~') + "}";
    std::string bottom = "[" + std::string((size_t)nInner, '~') + "]";
    bottom.replace((size_t)nInner + 1 - sizeof(szAnswer), sizeof(szAnswer) - 1, szAnswer);
    GraphDrawString(pVisual, g_pFont8x8, x, y, top.c_str());
    for (size_t i = 0; i < aLines.size(); ++i)
    {
        std::string row = "| " + aLines[i];
        row.resize((size_t)nInner + 1, ' ');
        row += "|";
        GraphDrawString(pVisual, g_pFont8x8, x, y + 8 * (int)(i + 1), row.c_str());
    }
    GraphDrawString(pVisual, g_pFont8x8, x, y + 8 * (nRows - 1), bottom.c_str());
}

void GraphWaitForAnswer()
{
    g_iKeys[VXKEY_ENTER] = 0;
    g_iKeys[VXKEY_ESCAPE] = 0;
    g_bCloseAsked = false;
    for (;;)
    {
        vxiWaitForInput(0.1f);
        vxiPoll();
        if (g_bCloseAsked || vxiQuitRequested())
            break;
        if (g_iKeys[VXKEY_ENTER] || g_iKeys[VXKEY_ESCAPE])
        {
            vxiWaitForKeyUp(g_iKeys[VXKEY_ENTER] ? VXKEY_ENTER : VXKEY_ESCAPE);
            break;
        }
    }
    g_bCloseAsked = false;
}

static bool Headless()
{
    char szDriver[32] = "";
    return !SDL_VideoDriverName(szDriver, sizeof(szDriver)) || strcmp(szDriver, "dummy") == 0;
}

bool GraphHeadless()
{
    return Headless();
}

void GraphShowMessage(const char* szText)
{
    if (!pVisMain || !pVisBack || Headless())
        return;
    vxVisual* pUnder = vxgOpenVisual("memory", 320, 200, pVisBack->m_nDepth, false);
    if (pUnder)
        vxgDrawVisual(pUnder, pVisBack, 0, 0, 0, 0, 320, 200);
    GraphDrawMessage(pVisBack, szText);
    ShowFrame();
    GraphWaitForAnswer();
    if (pUnder)
        vxgDrawVisual(pVisBack, pUnder, 0, 0, 0, 0, 320, 200);
    vxgCloseVisual(pUnder);
    ShowFrame();
}

void GraphNotice(const char* szText, float fSeconds)
{
    // A notice never spans the lines it is given: the first one counts.
    std::string text = szText ? szText : "";
    text = text.substr(0, text.find('\n'));
    const size_t nColumns = sizeof s_aszNotice[0] - 1;
    std::string second;
    size_t nBreak = text.size() > nColumns ? text.rfind(' ', nColumns) : std::string::npos;
    // Broken at a space; a word longer than the frame is cut.
    if (nBreak != std::string::npos && nBreak > 0)
    {
        second = text.substr(nBreak + 1);
        text.erase(nBreak);
    }
    snprintf(s_aszNotice[0], sizeof s_aszNotice[0], "%s", text.c_str());
    snprintf(s_aszNotice[1], sizeof s_aszNotice[1], "%s", second.c_str());
    s_fNoticeEnd = vxTimeGetTime() + fSeconds;
}

void GraphCaption(const char* szLine1, const char* szLine2, float fSeconds)
{
    snprintf(s_aszCaption[0], sizeof(s_aszCaption[0]), "%s", szLine1 ? szLine1 : "");
    snprintf(s_aszCaption[1], sizeof(s_aszCaption[1]), "%s", szLine2 ? szLine2 : "");
    s_fCaptionEnd = vxTimeGetTime() + fSeconds;
}

void GraphDeathBeat(float fSeconds)
{
    if (Headless() || !pVisBack || fSeconds <= 0)
        return;
    static unsigned char s_aView[VIEW_WIDTH * VIEW_HEIGHT * 3];
    vxgReadRGB(pVisBack, VIEW_X, VIEW_Y, VIEW_WIDTH, VIEW_HEIGHT, s_aView);
    const int nSteps = 12;
    float fStart = vxTimeGetTime();
    for (int n = 1; n <= nSteps; n++)
    {
        // Red holds longest, so the picture sinks into it.
        int nKeep = 256 - n * 256 / nSteps;
        int nRed = 256 - n * 160 / nSteps;
        for (int y = 0; y < VIEW_HEIGHT; y++)
            for (int x = 0; x < VIEW_WIDTH; x++)
            {
                const unsigned char* p = &s_aView[(y * VIEW_WIDTH + x) * 3];
                int r = (p[0] * nRed + 40 * (256 - nRed)) >> 8;
                vxgPutPixel(pVisBack, VIEW_X + x, VIEW_Y + y, r, p[1] * nKeep >> 8,
                            p[2] * nKeep >> 8);
            }
        GraphFlip();
        float fDue = fStart + fSeconds * n / nSteps;
        while (vxTimeGetTime() < fDue && !vxiQuitRequested())
        {
            vxiPoll();
            vxiWaitForInput(fDue - vxTimeGetTime());
        }
    }
}

void GraphDone()
{
    s_aszNotice[0][0] = s_aszNotice[1][0] = 0;
    s_aszCaption[0][0] = s_aszCaption[1][0] = 0;
    vxgCloseVisual(s_pUnderNotice);
    s_pUnderNotice = nullptr;
    vxgCloseVisual(s_pUnderCaption);
    s_pUnderCaption = nullptr;
    if (g_pFont8x8)
    {
        delete g_pFont8x8;
        g_pFont8x8 = nullptr;
    }
    DropKeptView();
    vxgCloseVisual(pVisView);
    vxgCloseVisual(pVisBack);
    vxgCloseVisual(pVisMain);
    pVisView = nullptr;
    pVisBack = nullptr;
    pVisMain = nullptr;
    if (s_pIcon)
    {
        SDL_FreeSurface(s_pIcon);
        s_pIcon = nullptr;
    }
    vxgDone();
}
