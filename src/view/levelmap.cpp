// SPDX-License-Identifier: GPL-3.0-or-later
#include "levelmap.h"

#include <map>

#include "block.h"
#include "checkpoint.h"
#include "game.h"
#include "graph.h"
#include "hero.h"
#include "level.h"
#include "mission.h"
#include "thing.h"
#include "thing_checkpoint.h"
#include "vxgraph.h"

static const vxColor c_clrUnseen(0, 0, 0);
static const vxColor c_clrOpen(20, 24, 44); // a seen cell the view draws nothing on

// Splits the screen width left over by the map evenly between both sides; GameMapY does the same
// with the height.
int GameMapX(int cx)
{
    return (320 - LEVEL_WIDTH * MAP_CELL_PIXELS) / 2 + cx * MAP_CELL_PIXELS;
}

int GameMapY(int cy)
{
    return (200 - LEVEL_HEIGHT * MAP_CELL_PIXELS) / 2 + cy * MAP_CELL_PIXELS;
}

// The mean colour of a cell's two sprites as the view draws them over the open colour, by the
// view's own sprite drawing into a cell-sized visual.
class CCellColors
{
public:
    // An off-screen visual the size of one cell. If it can't be opened, Mean gives the open colour
    // for each cell.
    CCellColors() : m_pCell(vxgOpenVisual("memory", 16, 16, 32, false)) {}
    ~CCellColors()
    {
        if (m_pCell)
            vxgCloseVisual(m_pCell);
    }
    vxColor Get(const unsigned char* pBlock)
    {
        // Packs the four bytes into one key, so 1, 2, 3, 4 becomes 0x01020304, and each different
        // combination is drawn and averaged just once. GameDrawMap makes a new object each time,
        // so no colour outlives a drawing of the map.
        unsigned int nKey = pBlock[0] << 24 | pBlock[1] << 16 | pBlock[2] << 8 | pBlock[3];
        auto found = m_aKnown.find(nKey);
        if (found != m_aKnown.end())
            return found->second;
        vxColor colour = Mean(pBlock);
        m_aKnown[nKey] = colour;
        return colour;
    }

private:
    vxColor Mean(const unsigned char* pBlock)
    {
        if (!m_pCell)
            return c_clrOpen;
        // The visual is reused, so it must be filled first; otherwise the previous cell would show
        // where the new sprites leave gaps.
        vxgSetColorFore(m_pCell, c_clrOpen);
        vxgDrawBox(m_pCell, 0, 0, 16, 16);
        DrawPair(pBlock[2], pBlock[3]);
        DrawPair(pBlock[0], pBlock[1]);
        unsigned char aRGB[16 * 16 * 3];
        vxgReadRGB(m_pCell, 0, 0, 16, 16, aRGB);
        // Each sum is at most 256 * 255 = 65280. Division by the 256 pixels drops the fraction:
        // half the pixels at 200 and half at 101 give 150.
        int anSum[3] = {0, 0, 0};
        for (int i = 0; i < 16 * 16; i++)
            for (int k = 0; k < 3; k++)
                anSum[k] += aRGB[i * 3 + k];
        return vxColor(anSum[0] / 256, anSum[1] / 256, anSum[2] / 256);
    }
    // Unlike the view, this adds no animation frame, so the colour of an animated block doesn't
    // depend on the moment the map is opened.
    void DrawPair(unsigned char set, unsigned char index)
    {
        if ((set != 0 || index != 0) && index < SPRITES_PER_SET)
            GameDrawSprite(m_pCell, set, index, 0, 0, false);
    }

    vxVisual* m_pCell;
    std::map<unsigned int, vxColor> m_aKnown;
};

// The things a player steers by, in colours of their own.
static bool MarkerColor(const CThing* pThing, vxColor* pColour)
{
    // For other types the result is false and pColour is left alone. The cast below relies on each
    // thing of type BLOCK_CHECKPOINT being a CCheckpoint.
    switch (pThing->m_nType)
    {
    case BLOCK_EXIT:
        *pColour = vxColor(60, 230, 90);
        return true;
    case BLOCK_DOOR:
        *pColour = vxColor(220, 60, 40);
        return true;
    case BLOCK_DOOR_ACTIVATOR:
        *pColour = vxColor(240, 150, 30);
        return true;
    case BLOCK_TELEPORTER:
        *pColour = vxColor(80, 220, 240);
        return true;
    case BLOCK_KEY:
        *pColour = vxColor(255, 220, 60);
        return true;
    case BLOCK_CHECKPOINT:
        *pColour = static_cast<const CCheckpoint*>(pThing)->m_bLit ? vxColor(255, 250, 170)
                                                                   : vxColor(200, 90, 230);
        return true;
    default:
        return false;
    }
}

// Reaches one pixel past the cell on each side, over its neighbours, so marks must be drawn after
// all the cells.
static void Mark(vxVisual* pVisual, int cx, int cy, const vxColor& colour)
{
    vxgSetColorFore(pVisual, colour);
    vxgDrawBox(pVisual, GameMapX(cx) - 1, GameMapY(cy) - 1, MAP_CELL_PIXELS + 2,
               MAP_CELL_PIXELS + 2);
}

// Draws the seen cells, then the markers, then the hero, so that he stays visible on top of a
// marker. Without a level the screen is left in the unseen colour, with no label.
void GameDrawMap(vxVisual* pVisual)
{
    vxgSetColorFore(pVisual, c_clrUnseen);
    vxgDrawBox(pVisual, 0, 0, 320, 200);
    if (!g_pLevel)
        return;
    CCellColors colours;
    for (int cy = 0; cy < LEVEL_HEIGHT; cy++)
        for (int cx = 0; cx < LEVEL_WIDTH; cx++)
        {
            // Skipped cells keep the colour of the first fill.
            if (!CheckpointCellSeen(cx, cy))
                continue;
            vxgSetColorFore(pVisual,
                            colours.Get(g_pLevel + (cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES));
            vxgDrawBox(pVisual, GameMapX(cx), GameMapY(cy), MAP_CELL_PIXELS, MAP_CELL_PIXELS);
        }
    for (const CThing* pThing : g_apThings)
    {
        vxColor colour;
        // The thing's present cell must have been seen, so the map doesn't give away doors or keys
        // the player hasn't reached. Where marks overlap, the later thing in the list wins.
        if (MarkerColor(pThing, &colour) && CheckpointCellSeen(pThing->m_x, pThing->m_y))
            Mark(pVisual, pThing->m_x, pThing->m_y, colour);
    }
    // The hero is two cells high, his cell the lower one.
    vxgSetColorFore(pVisual, vxColor(255, 255, 255));
    // Starts at the upper cell, y - 1, and spans two cells plus a border of one pixel all round.
    // An x_small of 1 moves the box one map pixel to the right.
    vxgDrawBox(pVisual, GameMapX(x) + x_small - 1, GameMapY(y - 1) - 1, MAP_CELL_PIXELS + 2,
               2 * MAP_CELL_PIXELS + 2);
    GraphDrawString(pVisual, g_pFont8x8, 4, 4, "Map");
}
