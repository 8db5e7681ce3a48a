// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores.h"

#include <cstdio>

#include "graph.h"
#include "hiscores.h"
#include "paths.h"
#include "vximage.h"

vxImage* pImgHighScores = nullptr;
CMenu HighScoresMenu;

static int s_nMarked = -1;

static void DrawTable()
{
    for (int i = 0; i < (int)g_aScores.size(); i++)
    {
        char text[512];
        snprintf(text, sizeof text, "%d  %d  %s", i, g_aScores[i].m_nScore, g_aScores[i].m_szName);
        GraphDrawString(pVisBack, g_pFont8x8, 24, 24 + 12 * i, text);
        // The menus' cursor glyph, in the margin of the table's box.
        if (i == s_nMarked)
            GraphDrawString(pVisBack, g_pFont8x8, 16, 24 + 12 * i, "\x80");
    }
}

void ShowHighScores(int nMarked)
{
    s_nMarked = nMarked;
    MenuInitOk(&HighScoresMenu, 220, 128, vxColor(0, 173, 173, 255));
    MenuPictureScreen(pImgHighScores, PathData("hiscores.tga").c_str(), &HighScoresMenu, DrawTable);
}
