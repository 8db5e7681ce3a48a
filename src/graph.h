#pragma once

#include "vxgraph.h"
#include "vximage.h"

extern vxVisual* pVisMain;   // the screen
extern vxVisual* pVisBack;   // back buffer that GraphFlip shows
extern vxVisual* pVisView;   // game view buffer
extern vxImage* g_pFont8x8;  // glyph c at ((c mod 32) x 8, (c div 32) x 8)

bool GraphInit(bool bFullScreen, int nWidth, int nHeight);
void GraphDrawString(vxVisual* pVisual, vxImage* pFont, int x, int y, const unsigned char* szText);
void GraphDrawString(vxVisual* pVisual, vxImage* pFont, int x, int y, const char* szText);
void GraphFlip();
void GraphFlipView(int nViewWidth);
void GraphDone();
