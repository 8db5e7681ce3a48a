#include "graph.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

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
// The view's rectangle of the frame.
static const int VIEW_X = 16;
static const int VIEW_Y = 16;
static const int VIEW_WIDTH = 192;
static const int VIEW_HEIGHT = 160;
// With the view drawn in place, what lies over it while a menu is up is put aside here.
static vxVisual* s_pKeptView = nullptr;
static bool s_bViewKept = false;
static float s_fFlipInterval = 0;
static float s_fLastShown = 0;
static bool s_bFlipPending = false;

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
    pVisMain = vxgOpenVisual(bFullScreen ? "fullscreen" : nullptr, mode.m_nWidth, mode.m_nHeight, 0,
                             false);
    if (!pVisMain)
    {
        printf("GraphInit(): COULDNT OPEN GMAIN\n");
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
    if (vxgInit() != 0)
    {
        printf("GraphInit(): COULDNT OPEN GMAIN\n");
        return false;
    }
    SDL_WM_SetCaption("Murg Zapnor", nullptr);
    SDL_RWops* pIconFile = SDL_RWFromFile(PathData("icon.bmp").c_str(), "rb");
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
    vxgFlip(pVisMain, pVisBack);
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
    vxgFlip(pVisMain, pVisBack);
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

void GraphDone()
{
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
