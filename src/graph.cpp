#include "graph.h"

#include <SDL.h>
#include <cstdio>

vxVisual* pVisMain = nullptr;
vxVisual* pVisBack = nullptr;
vxVisual* pVisView = nullptr;
vxImage* g_pFont8x8 = nullptr;

static SDL_Surface* s_pIcon = nullptr;

bool GraphInit(bool bFullScreen, int nWidth, int nHeight)
{
    vxgInit();
    SDL_WM_SetCaption("Murg Zapnor", nullptr);
    SDL_RWops* pIconFile = SDL_RWFromFile("data/icon.bmp", "rb");
    if (pIconFile)
    {
        s_pIcon = SDL_LoadBMP_RW(pIconFile, 1);
        if (s_pIcon)
            SDL_WM_SetIcon(s_pIcon, nullptr);
    }
    SDL_ShowCursor(SDL_DISABLE);

    pVisMain = vxgOpenVisual(bFullScreen ? "fullscreen" : nullptr, nWidth, nHeight, 0, false);
    if (!pVisMain)
    {
        printf("GraphInit(): COULDNT OPEN GMAIN\n");
        return false;
    }
    int nDepth = pVisMain->m_nDepth;
    pVisBack = vxgOpenVisual("memory", nWidth, nHeight, nDepth, false);
    if (!pVisBack)
    {
        printf("GraphInit(): COULDNT OPEN GBACK\n");
        return false;
    }
    pVisView = vxgOpenVisual("memory", nWidth, nHeight, nDepth, false);
    if (!pVisView)
    {
        printf("GraphInit(): COULDNT OPEN GVIEW\n");
        return false;
    }
    // Without the font file text stays invisible; the game still runs.
    g_pFont8x8 = new vxImage;
    g_pFont8x8->Load("data/font.tga");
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
    vxgFlip(pVisMain, pVisBack);
}

void GraphFlipView(int nViewWidth)
{
    vxgDrawVisual(pVisBack, pVisView, 16, 16, 16, 16, nViewWidth * 16, 160);
}

void GraphDone()
{
    if (g_pFont8x8)
    {
        delete g_pFont8x8;
        g_pFont8x8 = nullptr;
    }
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
