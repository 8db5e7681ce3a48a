// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor.h"
#include "editorstate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "block.h"
#include "demo.h"
#include "game.h"
#include "graph.h"
#include "level.h"
#include "levelcheck.h"
#include "leveledit.h"
#include "menu.h"
#include "mission.h"
#include "missionarchive.h"
#include "paths.h"
#include "usermission.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxtime.h"

namespace editor
{

// Draw indexes this by ETool, so the order must follow the enum: TOOL_PICK is 2 and gives "Pick".
const char* const c_aszTools[] = {"Paint", "Rect", "Pick", "Erase"};

// ---- Drawing ----------------------------------------------------------------------------------

static vxColor CellColour(const unsigned char* p)
{
    // A cell is two byte pairs, each a set and an index. The first pair with a loaded set decides
    // the colour, so the second layer shows only where the first is empty or cannot be drawn.
    for (int nLayer = 0; nLayer < 2; nLayer++)
    {
        int nSet = p[nLayer * 2], nIndex = p[nLayer * 2 + 1];
        const CSpriteData* pSet = SetOf(nSet);
        if ((nSet == 0 && nIndex == 0) || !pSet || !pSet->GetImage() || !pSet->GetImage()->m_pData)
            continue;
        // One pixel near the sprite's middle stands for the whole sprite.
        vxColor c = pSet->GetImage()->GetPixelColor(CSpriteData::SpriteX(nIndex) + 8,
                                                    CSpriteData::SpriteY(nIndex) + 8);
        // Tested before the pixel's transparency, so a sprite with a type is yellow whatever its
        // picture holds.
        if (pSet->GetType(nIndex) > 0)
            return vxColor(255, 255, 0); // things stand out
        // Grey keeps a cell whose middle pixel is transparent from looking like an empty, black
        // one.
        if (c.a == 0)
            c = vxColor(90, 90, 90);
        // The second layer is shown at half brightness: 200,100,50 becomes 100,50,25.
        return nLayer == 0 ? c : vxColor(c.r / 2, c.g / 2, c.b / 2);
    }
    return vxColor(0, 0, 0);
}

static void DrawOverview()
{
    SEditor& ed = *g_pEd;
    const unsigned char* pGrid = ed.m_Edit.Grid();
    for (int y = 0; y < LEVEL_HEIGHT; y++)
        for (int x = 0; x < LEVEL_WIDTH; x++)
            Box(x * OVERVIEW_CELL, y * OVERVIEW_CELL, OVERVIEW_CELL, OVERVIEW_CELL,
                CellColour(pGrid + (y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES), true);
    // The white frame is the part of the level DrawMap shows at the present scroll position.
    Box(ed.m_nScrollX * OVERVIEW_CELL, ed.m_nScrollY * OVERVIEW_CELL,
        MAP_CELLS_WIDE * OVERVIEW_CELL, MAP_CELLS_HIGH * OVERVIEW_CELL, vxColor(255, 255, 255),
        false);
    // A fault with a negative column belongs to no cell. The red box starts one pixel outside the
    // two-pixel cell, so the cell's own colour stays visible inside it.
    for (const SLevelFault& f : ed.m_aFaults)
        if (f.m_nX >= 0)
            Box(f.m_nX * OVERVIEW_CELL - 1, f.m_nY * OVERVIEW_CELL - 1, 4, 4, vxColor(255, 0, 0),
                false);
    GraphDrawString(pVisBack, g_pFont8x8, 258, 0, "Overview");
    GraphDrawString(pVisBack, g_pFont8x8, 258, 16, "Click:");
    GraphDrawString(pVisBack, g_pFont8x8, 258, 24, "go there");
}

static void DrawMap(int nCursorX, int nCursorY)
{
    // The cursor comes in level cells, not pixels, and is -1 when it is off the map.
    SEditor& ed = *g_pEd;
    for (int cy = 0; cy < MAP_CELLS_HIGH; cy++)
        for (int cx = 0; cx < MAP_CELLS_WIDE; cx++)
        {
            int x = ed.m_nScrollX + cx, y = ed.m_nScrollY + cy;
            SSpritePair back = ed.m_Edit.Get(x, y, LAYER_BACK);
            // Back is drawn before fore so that the foreground covers it. The pair 0,0 means an
            // empty cell and is not drawn.
            SSpritePair fore = ed.m_Edit.Get(x, y, LAYER_FORE);
            if (back.m_nSet || back.m_nIndex)
                GameDrawSprite(pVisBack, back.m_nSet, back.m_nIndex, cx * 16, cy * 16, false);
            if (fore.m_nSet || fore.m_nIndex)
                GameDrawSprite(pVisBack, fore.m_nSet, fore.m_nIndex, cx * 16, cy * 16, false);
        }
    // Takes level cells: at scroll 10, cell 12 lands at pixel 32. Only boxes wholly outside the
    // map are dropped. One that runs past the right or lower edge is painted over afterwards by
    // the palette and the text panel, so Draw must keep that order.
    auto Outline = [&](int x, int y, int w, int h, vxColor c)
    {
        int px = (x - ed.m_nScrollX) * 16, py = (y - ed.m_nScrollY) * 16;
        if (px + w * 16 > 0 && py + h * 16 > 0 && px < MAP_WIDTH && py < MAP_HEIGHT)
            Box(px, py, w * 16, h * 16, c, false);
    };
    for (const SLevelFault& f : ed.m_aFaults)
        if (f.m_nX >= 0)
            Outline(f.m_nX, f.m_nY, 1, 1, vxColor(255, 0, 0));
    if (ed.m_nMarkX >= 0)
        Outline(ed.m_nMarkX, ed.m_nMarkY, 1, 1, vxColor(255, 128, 0));
    // Both corners belong to the rectangle and may come in either order: anchor 7 and cursor 4
    // give left edge 4 and width 4.
    if (ed.m_bDragging && ed.m_eTool == TOOL_RECT && nCursorX >= 0)
        Outline(std::min(ed.m_nAnchorX, nCursorX), std::min(ed.m_nAnchorY, nCursorY),
                std::abs(nCursorX - ed.m_nAnchorX) + 1, std::abs(nCursorY - ed.m_nAnchorY) + 1,
                vxColor(0, 255, 255));
    else if (nCursorX >= 0)
        Outline(nCursorX, nCursorY, 1, 1, vxColor(255, 255, 255));
}

static void DrawPalette()
{
    SEditor& ed = *g_pEd;
    for (int r = 0; r < PALETTE_ROWS; r++)
        for (int c = 0; c < PALETTE_COLUMNS; c++)
        {
            // With the top row at 3, the slot in row 2, column 1 shows sprite (3 + 2) * 4 + 1 =
            // 21. Draw and PalettePress do the same sum for the mouse and must stay in step.
            int nIndex = (ed.m_nPaletteTop + r) * PALETTE_COLUMNS + c;
            int px = PALETTE_X + c * 16, py = r * 16;
            Box(px, py, 16, 16, vxColor(40, 40, 60), true);
            GameDrawSprite(pVisBack, ed.m_nSet, nIndex, px, py, false);
            // The brush may come from another set than the one shown; then no slot is framed.
            if (ed.m_Brush.m_nSet == ed.m_nSet && ed.m_Brush.m_nIndex == nIndex)
                Box(px, py, 16, 16, vxColor(255, 255, 0), false);
        }
}

static void DrawChecks()
{
    SEditor& ed = *g_pEd;
    GraphDrawString(pVisBack, g_pFont8x8, 0, 0,
                    ed.m_aFaults.empty() ? "No faults: the level can be played."
                                         : "Faults (click one to go there):");
    // The heading takes the first of the 20 text lines in the map's height, which leaves 19 for
    // faults. ChecksPress turns a click back into an index from this layout.
    for (size_t i = 0; i < ed.m_aFaults.size() && i < MAP_CELLS_HIGH * 2 - 1; i++)
    {
        std::string t = FaultText(ed.m_aFaults[i]).substr(0, TEXT_COLUMNS);
        GraphDrawString(pVisBack, g_pFont8x8, 0, 8 * (int)(i + 1), t.c_str());
    }
}

void Draw()
{
    SEditor& ed = *g_pEd;
    Box(0, 0, 320, 200, vxColor(0, 0, 0), true);
    int fx, fy, x = -1, y = -1;
    vxiScreenToFrame(mouse_x, mouse_y, &fx, &fy);
    // MapCell can write to x and y and still return false, so they are set back to -1, which
    // DrawMap takes as no cursor.
    bool bOver = MapCell(fx, fy, &x, &y);
    if (!bOver)
        x = y = -1;
    if (ed.m_bOverview)
        DrawOverview();
    else if (ed.m_bChecks)
        DrawChecks();
    else
    {
        DrawMap(x, y);
        DrawPalette();
    }
    std::string under = "Sheet " + std::to_string(ed.m_nSet);
    if (bOver)
        under = std::to_string(x) + "," + std::to_string(y) + " " +
                SpriteLabel(ed.m_Edit.Get(x, y, LAYER_FORE)) + " / " +
                SpriteLabel(ed.m_Edit.Get(x, y, LAYER_BACK));
    else if (fx >= PALETTE_X && fy >= 0 && fy < MAP_HEIGHT && !ed.m_bOverview && !ed.m_bChecks)
    {
        int nIndex = (ed.m_nPaletteTop + fy / 16) * PALETTE_COLUMNS + (fx - PALETTE_X) / 16;
        under = SpriteLabel(SSpritePair{ed.m_nSet, nIndex});
    }
    if (ed.m_bOverview)
    {
        // The whole level takes the frame's height: what is under the cursor goes beside it.
        const int nColumns = (320 - LEVEL_WIDTH * OVERVIEW_CELL) / 8;
        // Wraps the label at a fixed width, whatever the words, into the strip right of the
        // overview, for at most 16 lines.
        for (size_t i = 0; i * nColumns < under.size() && i < 16; i++)
            GraphDrawString(pVisBack, g_pFont8x8, LEVEL_WIDTH * OVERVIEW_CELL, 48 + 8 * (int)i,
                            under.substr(i * nColumns, nColumns).c_str());
        // The overview flips the frame itself and returns, because the text panel below would
        // cover the lower part of the level.
        GraphFlip();
        return;
    }
    Box(0, TEXT_Y, 320, 200 - TEXT_Y, vxColor(10, 40, 150), true);

    Text(0, 0,
         std::string(c_aszTools[ed.m_eTool]) + (ed.m_eLayer == LAYER_FORE ? " FG: " : " BG: ") +
             SpriteLabel(ed.m_Brush));
    Text(0, 1, under);
    // Levels count from 1 here. The star marks unsaved changes and the underscore is the cursor
    // while the title is typed, as in "3/12* Cave_".
    Text(0, 2,
         std::to_string(ed.m_nLevel + 1) + "/" + std::to_string(ed.m_pMission->NumLevels()) +
             (ed.m_Edit.Changed() ? "* " : "  ") + ed.m_sTitle + (ed.m_bTitleEntry ? "_" : ""));
    Text(0, 3, ed.m_sBackground);
    Text(0, 4,
         ed.m_aFaults.empty() ? std::string("No faults.  F1 help  F5 try it")
                              : std::to_string(ed.m_aFaults.size()) + " fault(s), C lists them");
    GraphFlip();
}

} // namespace editor
