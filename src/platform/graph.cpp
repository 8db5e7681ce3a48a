// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// With the view drawn in place, what lies over it while a menu is up is put aside here.
static vxVisual* s_pKeptView = nullptr;
static bool s_bViewKept = false;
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
static char s_szNotice[FRAME_COLUMNS - 1];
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

static bool OpenScreen(bool bFullScreen)
{
    SScreenMode mode =
        GraphPickScreenMode(bFullScreen, g_nGraphScale, s_nDesktopWidth, s_nDesktopHeight,
                            bFullScreen && vxgHasFullScreenMode(s_nFrameWidth, s_nFrameHeight),
                            s_nFrameWidth, s_nFrameHeight);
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
    if (!OpenBackAndView(nWidth, nHeight))
        return false;
    s_pKeptView = vxgOpenVisual("memory", nWidth, nHeight, pVisBack->m_nDepth, false);
    s_bViewKept = false;
    if (!s_pKeptView)
    {
        printf("GraphInit(): COULDNT OPEN GVIEW\n");
        return false;
    }
    return true;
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
    if (s_szNotice[0] && fNow >= s_fNoticeEnd)
        s_szNotice[0] = 0;
    if ((s_aszCaption[0][0] || s_aszCaption[1][0]) && fNow >= s_fCaptionEnd)
        s_aszCaption[0][0] = s_aszCaption[1][0] = 0;

    const char* aszCaption[2] = {s_aszCaption[0], s_aszCaption[1]};
    const char* aszNotice[1] = {s_szNotice};
    SOverlay caption, notice;
    bool bCaption =
        DrawOverlay(&caption, s_pUnderCaption, aszCaption, 2, VIEW_X + VIEW_WIDTH / 2, CAPTION_Y);
    bool bNotice = DrawOverlay(&notice, s_pUnderNotice, aszNotice, 1, 160, NOTICE_Y);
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
    s_bViewKept = false;
    vxgDrawVisual(pVisBack, pVisView, VIEW_X, VIEW_Y, VIEW_X, VIEW_Y, nViewWidth * 16, VIEW_HEIGHT);
}

void GraphKeepView()
{
    if (!s_pKeptView || s_bViewKept || !pVisView || pVisView->m_pSurface != pVisBack->m_pSurface)
        return;
    vxgDrawVisual(s_pKeptView, pVisBack, VIEW_X, VIEW_Y, VIEW_X, VIEW_Y, VIEW_WIDTH, VIEW_HEIGHT);
    s_bViewKept = true;
}

void GraphRestoreView(int nViewWidth)
{
    if (!s_bViewKept)
    {
        GraphFlipView(nViewWidth);
        return;
    }
    s_bViewKept = false;
    vxgDrawVisual(pVisBack, s_pKeptView, VIEW_X, VIEW_Y, VIEW_X, VIEW_Y, nViewWidth * 16,
                  VIEW_HEIGHT);
}

bool GraphIsFullScreen()
{
    return s_bFullScreen;
}

bool GraphToggleFullScreen()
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
    bool bWanted = !s_bFullScreen;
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

bool GraphSaveFrame(const char* szFile)
{
    if (!pVisBack || !szFile)
        return false;
    vxVisual* pFrame = vxgOpenVisual("memory", s_nFrameWidth, s_nFrameHeight, 32, false);
    if (!pFrame)
        return false;
    vxgDrawVisual(pFrame, pVisBack, 0, 0, 0, 0, s_nFrameWidth, s_nFrameHeight);
    bool bOk = SDL_SaveBMP(pFrame->m_pSurface, szFile) == 0;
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
    snprintf(s_szNotice, sizeof(s_szNotice), "%s", szText ? szText : "");
    // A notice never spans lines.
    char* pNewLine = strchr(s_szNotice, '\n');
    if (pNewLine)
        *pNewLine = 0;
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
    s_szNotice[0] = 0;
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
    vxgCloseVisual(s_pKeptView);
    s_pKeptView = nullptr;
    s_bViewKept = false;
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
