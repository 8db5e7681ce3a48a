// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameview.h"

#include <cstdio>

#include "block.h"
#include "game.h"
#include "gamestatus.h"
#include "graph.h"
#include "hero.h"
#include "level.h"
#include "mission.h"
#include "thing.h"
#include "vxgraph.h"

// Draws one set and index pair of a level cell; the pair 0, 0 means that there is nothing to draw.
static void DrawPair(unsigned char set, unsigned char index, int vx, int vy)
{
    if (set == 0 && index == 0)
        return;
    CSpriteData* pSet = g_pCurMission ? g_pCurMission->GetSpriteData(set) : nullptr;
    if (!pSet || index >= SPRITES_PER_SET)
        return;
    // The frames of an animated sprite follow it in its set: index 20 with anim4_count 2 draws
    // sprite 22.
    int nFrame = (pSet->GetFlags(index) & SPRITE_ANIMATED) ? anim4_count : 0;
    GameDrawSprite(pVisView, set, index + nFrame, vx, vy, false);
}

static void DrawBlocks()
{
    if (!g_pLevel)
        return;
    for (int r = 0; r < VIEW_CELLS_HIGH; r++)
    {
        // A view between two cells shows a part of one column more.
        for (int c = 0; c < VIEW_CELLS_WIDE + xo_small; c++)
        {
            int cx = xo + c;
            int cy = yo + r;
            // The view may reach past the level's edge; skipping those cells keeps the offset
            // below inside the level data.
            if (cx < 0 || cx >= LEVEL_WIDTH || cy < 0 || cy >= LEVEL_HEIGHT)
                continue;
            const unsigned char* pBlock = g_pLevel + (cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES;
            int vx = ThingViewX(cx);
            int vy = ThingViewY(cy);
            // Bytes 2 and 3 hold the rear sprite and bytes 0 and 1 the front one, so this order
            // lets the front sprite cover the rear.
            DrawPair(pBlock[2], pBlock[3], vx, vy);
            DrawPair(pBlock[0], pBlock[1], vx, vy);
        }
    }
}

static void DrawHero()
{
    // Makes the hero blink while hurt: he is left out at counts such as 9, 6 and 3, drawn at those
    // between, and always drawn at 0.
    int nHurt = g_GameShown.m_nHurtCounter;
    if (nHurt != 0 && nHurt % 3 == 0)
        return;
    // Each direction has 16 sprites, four to a pose. Direction 1 with hero_picoffs 2 gives 24:
    // sprites 24 and 25 are the upper half, 26 and 27 the lower.
    int nBase = hero_dir * 16 + hero_picoffs * 4;
    // Two sprites wide, centred on the hero's box.
    int sx = GameViewX(GameHeroPixelX()) - 8;
    int sy = GameViewY(GameHeroPixelY());
    GameDrawSprite(pVisView, SET_HERO, nBase, sx, sy, false);
    GameDrawSprite(pVisView, SET_HERO, nBase + 2, sx, sy + 16, false);
    GameDrawSprite(pVisView, SET_HERO, nBase + 1, sx + 16, sy, false);
    GameDrawSprite(pVisView, SET_HERO, nBase + 3, sx + 16, sy + 16, false);
}

// Within a layer, things are drawn in list order, so a later one covers an earlier one.
void DrawThingsAtLayer(EvxLayer layer)
{
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->m_eLayer == layer && GameThingInView(pThing))
            pThing->Draw(pVisView);
    }
}

void DrawBullets()
{
    for (size_t i = 0; i < g_apBullets.size(); i++)
    {
        CBullet* pBullet = g_apBullets[i];
        // A bullet out of view keeps bDrawn as it was, so its first sprite is still to come when
        // it enters the view.
        if (!GameOverlapsView(pBullet->px, pBullet->py, pBullet->px + 16, pBullet->py + 8))
            continue;
        // The first picture depends on direction, 4 for leftward and 5 otherwise; after that
        // nAnimFrame decides. Drawing therefore changes the bullet, and a second call for the same
        // frame may show another sprite.
        int nSprite = pBullet->bDrawn ? pBullet->nAnimFrame : (pBullet->dx < 0 ? 4 : 5);
        GameDrawSprite(pVisView, SET_EFFECTS, nSprite, GameViewX(pBullet->px),
                       GameViewY(pBullet->py) - 4, false);
        pBullet->bDrawn = true;
    }
}

// A box of a thing outlined at its cell's view position.
static void OutlineThingBox(const CThing* pThing, const SBounds& b, int nInset)
{
    // The inset moves all four edges inwards, so each size loses twice its value: a box from 0 to
    // 15 with inset 1 is 14 pixels wide. Insets 0 and 1 together make a frame two pixels thick.
    int vx = ThingViewX(pThing->m_x) + b.x1 + nInset;
    int vy = ThingViewY(pThing->m_y) + b.y1 + nInset;
    vxgDrawRectangle(pVisView, vx, vy, b.x2 - b.x1 + 1 - 2 * nInset, b.y2 - b.y1 + 1 - 2 * nInset);
}

static void DrawDebugOverlay()
{
    vxgSetColorFore(pVisView, vxColor(255, 50, 255));
    for (size_t i = 0; i < g_apBullets.size(); i++)
    {
        const CBullet* pBullet = g_apBullets[i];
        if (GameOverlapsView(pBullet->px, pBullet->py, pBullet->px + 8, pBullet->py + 8))
            vxgDrawRectangle(pVisView, GameViewX(pBullet->px), GameViewY(pBullet->py), 16, 8);
    }

    vxgSetColorFore(pVisView, vxColor(150, 150, 150));
    // Scale lines for the bars below, at 2 pixels a unit: value 0 is at height 170 and value 40 at
    // 90.
    for (int v = 0; v <= 40; v += 10)
        vxgDrawRectangle(pVisView, 10, 170 - 2 * v, 128, 1);

    vxgSetColorFore(pVisView, vxColor(0, 255, 0));
    for (size_t i = 0; i < afTimeTaken.size(); i++)
    {
        // One column for each entry, growing upwards from 170: a time of 15 gives a bar 30 pixels
        // high that starts at 140.
        int t = (int)(afTimeTaken[i] * 2);
        vxgDrawRectangle(pVisView, 10 + (int)i, 170 - t, 1, t);
    }

    int nVisible = 0;
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        vxgSetColorFore(pVisView, vxColor(255, 0, 0));
        if (GameThingInView(pThing))
        {
            nVisible++;
            OutlineThingBox(pThing, pThing->m_VisibleBounds, 0);
            OutlineThingBox(pThing, pThing->m_VisibleBounds, 1);
        }

        // White means that the boxes overlap and m_bHeroInside is set, cyan that they overlap
        // without it, and yellow that they don't overlap. This runs for things outside the view
        // too; only the visible box and its count depend on GameThingInView.
        if (pThing->OverlapsBounds(GameHeroPixelX(), GameHeroPixelY()))
            pThing->DrawActionBounds(pThing->m_bHeroInside ? vxColor(255, 255, 255)
                                                           : vxColor(0, 255, 255));
        else
            pThing->DrawActionBounds(vxColor(255, 255, 0));

        if (pThing->m_bSolid)
        {
            // The colour must be set again here, as drawing the action box changes the foreground
            // colour.
            vxgSetColorFore(pVisView, vxColor(0, 255, 0));
            OutlineThingBox(pThing, pThing->m_SolidBounds, 0);
        }
    }

    char szText[64];
    GraphDrawString(pVisView, g_pFont8x8, 32, 16, "Debug info on (D)");
    snprintf(szText, sizeof(szText), "%d things", (int)g_apThings.size());
    GraphDrawString(pVisView, g_pFont8x8, 32, 24, szText);
    snprintf(szText, sizeof(szText), "%d visible", nVisible);
    GraphDrawString(pVisView, g_pFont8x8, 32, 32, szText);
    snprintf(szText, sizeof(szText), "[%d,%d] [%d firepower]", x, y, g_nFirepower);
    GraphDrawString(pVisView, g_pFont8x8, 32, 40, szText);
}

// Paints from back to front, so the order decides what covers what: things in layers 3 and 4 hide
// the hero, and bullets lie over all the layers. The copy to the back buffer comes last, so that
// it includes the debug overlay.
void GameDrawView()
{
    if (pBackground)
        vxgDrawImage(pVisView, pBackground, 0, 0, VIEW_X, VIEW_Y, VIEW_WIDTH, VIEW_HEIGHT);
    else
        vxgClear(pVisView);

    DrawBlocks();
    DrawThingsAtLayer(LAYER_0);
    DrawThingsAtLayer(LAYER_1);
    DrawThingsAtLayer(LAYER_2);
    DrawHero();
    DrawThingsAtLayer(LAYER_3);
    DrawThingsAtLayer(LAYER_4);
    DrawBullets();
    if (bShowDebugInfo)
        DrawDebugOverlay();
    GraphFlipView(VIEW_CELLS_WIDE);
}

void GameRedrawScreen()
{
    // The skin covers the whole back buffer, the view's area included, so the view is kept before
    // and put back after. Nothing in the view is drawn anew, which leaves the bullets' bDrawn
    // untouched.
    GraphKeepView();
    GameDrawSkin();
    GraphRestoreView(VIEW_CELLS_WIDE);
    GameDrawStatus();
    GraphFlip();
}

// The skin alone is shown first, as the level is set up behind it.
static void DrawBegin()
{
    GameDrawSkin();
    GraphFlip();
    GameDrawView();
    GameDrawStatus();
    GraphFlip();
}

void GameDrawFrame()
{
    // Drawn even when no view is due; the new status then stays in the back buffer until a later
    // flip.
    GameDrawStatus();
    // A frame whose steps ended early (a death, the exit) has always shown no picture of its own.
    if (!g_GameShown.m_bViewDue)
        return;
    GameDrawView();
    GraphFlip();
}

static void DrawFrame(const char* szRate)
{
    // The rate has to be drawn before GameDrawFrame, which does the flip. The strip of skin is
    // restored first to remove the previous text.
    if (g_bShowFrameRate)
    {
        if (pSkinGame)
            vxgDrawImage(pVisBack, pSkinGame, 0, 0, 0, 0, 196, 8);
        GraphDrawString(pVisBack, g_pFont8x8, 0, 0, szRate);
    }
    GameDrawFrame();
}

// The functions are matched to the fields of SGameDrawer by position, so their order here must
// follow that of the struct. The table is static, so the pointer that GameViewInstall hands out
// stays valid.
static const SGameDrawer c_Drawer = {DrawBegin, GameRedrawScreen, DrawFrame};

void GameViewInstall()
{
    g_pGameDrawer = &c_Drawer;
}
