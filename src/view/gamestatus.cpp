// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamestatus.h"

#include <cstdio>

#include "block.h"
#include "game.h"
#include "graph.h"
#include "inventory.h"
#include "thing.h"
#include "vxgraph.h"

// Restores a rectangle of the back buffer from the skin.
static void RestoreSkin(int px, int py, int w, int h)
{
    // Source and target positions are the same, so the skin has to be laid out like the 320 by 200
    // screen.
    if (pSkinGame)
        vxgDrawImage(pVisBack, pSkinGame, px, py, px, py, w, h);
}

void GameDrawSkin()
{
    if (pSkinGame)
        vxgDrawImage(pVisBack, pSkinGame, 0, 0, 320, 200);
}

void GameDrawFirepower()
{
    // Clears a strip five icons wide first, so that icons disappear when the firepower drops.
    RestoreSkin(224, 96, 80, 16);
    for (int i = 0; i < g_nFirepower; i++)
        GameDrawSprite(pVisBack, SET_EFFECTS, 0, 224 + 16 * i, 96, false);
}

static const int SLOTS_PER_ROW = 5;

void InvDraw()
{
    // Items 0 to 4 fill the upper row and 5 to 9 the lower. With 7 items, columns 0 and 1 have one
    // in both rows. The opaque slot sprites go first and cover what was drawn there before.
    int nSize = InvGetSize();
    for (int c = 0; c < SLOTS_PER_ROW; c++)
    {
        int px = 224 + 16 * c;
        GameDrawSprite(pVisBack, SET_BLOCKS, 1, px, 136, true);
        GameDrawSprite(pVisBack, SET_BLOCKS, 1, px, 152, true);
        if (c < nSize)
            GameDrawSprite(pVisBack, g_apInventory[c]->m_nSpriteSet,
                           g_apInventory[c]->m_nSpriteIndex, px, 136, false);
        if (c + SLOTS_PER_ROW < nSize)
        {
            CThing* pItem = g_apInventory[c + SLOTS_PER_ROW];
            GameDrawSprite(pVisBack, pItem->m_nSpriteSet, pItem->m_nSpriteIndex, px, 152, false);
        }
    }
}

void GameDrawStatus()
{
    char szText[32];
    // Ten characters of 8 pixels fill exactly the 80 pixels restored below.
    snprintf(szText, sizeof(szText), "%10d", score);
    RestoreSkin(224, 24, 80, 8);
    GraphDrawString(pVisBack, g_pFont8x8, 224, 24, szText);

    // Filled from the right: a health bar of 3 puts 170 in places 9, 8 and 7 and 169 in the other
    // seven.
    unsigned char szBar[11];
    for (int i = 0; i < 10; i++)
        szBar[9 - i] = i < g_GameShown.m_nHealthBar ? 170 : 169;
    szBar[10] = 0;
    GraphDrawString(pVisBack, g_pFont8x8, 224, 56, szBar);

    GameDrawFirepower();
    InvDraw();
}
