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

// ---- Input ------------------------------------------------------------------------------------

bool MapCell(int fx, int fy, int* pX, int* pY)
{
    // Which cell a frame position means depends on the view: two pixels a cell in the overview, 16
    // plus the scroll position on the map, and none in the checks panel. Callers must not use *pX
    // and *pY after false.
    SEditor& ed = *g_pEd;
    if (ed.m_bOverview)
    {
        *pX = fx / OVERVIEW_CELL;
        *pY = fy / OVERVIEW_CELL;
        // The position itself is tested for being negative, since division rounds toward zero: -1
        // / 2 is 0 and would pass for column 0.
        return fx >= 0 && *pX < LEVEL_WIDTH && fy >= 0 && *pY < LEVEL_HEIGHT;
    }
    if (ed.m_bChecks || fx < 0 || fy < 0 || fx >= MAP_WIDTH || fy >= MAP_HEIGHT)
        return false;
    *pX = ed.m_nScrollX + fx / 16;
    *pY = ed.m_nScrollY + fy / 16;
    return *pX < LEVEL_WIDTH && *pY < LEVEL_HEIGHT;
}

static void ScrollTo(int x, int y)
{
    SEditor& ed = *g_pEd;
    // Held so that the view stays inside the level; callers may pass any position, as a centred
    // jump near the left edge gives a negative one.
    ed.m_nScrollX = std::max(0, std::min(LEVEL_WIDTH - MAP_CELLS_WIDE, x));
    ed.m_nScrollY = std::max(0, std::min(LEVEL_HEIGHT - MAP_CELLS_HIGH, y));
}

// A hero start is moved rather than added: there is only one.
static void PaintCell(int x, int y, SSpritePair brush)
{
    SEditor& ed = *g_pEd;
    // Only a start on the foreground layer counts. The old one is cleared inside the stroke the
    // caller has begun, together with the painting of the new one.
    if (TypeOf(brush) == BLOCK_HERO_START && ed.m_eLayer == LAYER_FORE)
        for (int cy = 0; cy < LEVEL_HEIGHT; cy++)
            for (int cx = 0; cx < LEVEL_WIDTH; cx++)
                if (TypeOf(ed.m_Edit.Get(cx, cy, LAYER_FORE)) == BLOCK_HERO_START)
                    ed.m_Edit.Paint(cx, cy, LAYER_FORE, SSpritePair{0, 0});
    ed.m_Edit.Paint(x, y, ed.m_eLayer, brush);
}

static void MapPress(int x, int y, int nButtons)
{
    SEditor& ed = *g_pEd;
    if (ed.m_bOverview)
    {
        // Centres the map on the clicked cell: column 40 scrolls to 40 - 8 = 32.
        ScrollTo(x - MAP_CELLS_WIDE / 2, y - MAP_CELLS_HIGH / 2);
        ed.m_bOverview = false;
        return;
    }
    // The right button picks whatever the tool is, and only from the layer being edited.
    if ((nButtons & 2) || ed.m_eTool == TOOL_PICK)
    {
        ed.m_Brush = ed.m_Edit.Get(x, y, ed.m_eLayer);
        // Picking an empty cell gives the empty brush but leaves the palette on its set.
        if (ed.m_Brush.m_nSet || ed.m_Brush.m_nIndex)
            ed.m_nSet = ed.m_Brush.m_nSet;
        return;
    }
    // From here the stroke stays open until MapRelease; HandleMouse goes by m_bDragging to know
    // that it has to be carried on and closed.
    ed.m_bDragging = true;
    ed.m_nAnchorX = x;
    ed.m_nAnchorY = y;
    ed.m_nMarkX = ed.m_nMarkY = -1;
    ed.m_Edit.BeginStroke();
    // The rectangle tool changes nothing yet: DrawMap shows its outline from the anchor, and
    // MapRelease fills it.
    if (ed.m_eTool != TOOL_RECT)
        PaintCell(x, y, ed.m_eTool == TOOL_ERASE ? SSpritePair{0, 0} : ed.m_Brush);
}

static void MapDrag(int x, int y)
{
    SEditor& ed = *g_pEd;
    if (ed.m_eTool == TOOL_PAINT || ed.m_eTool == TOOL_ERASE)
        PaintCell(x, y, ed.m_eTool == TOOL_ERASE ? SSpritePair{0, 0} : ed.m_Brush);
}

static void MapRelease(int x, int y)
{
    SEditor& ed = *g_pEd;
    // The fill comes before EndStroke, so it belongs to the stroke begun at the press.
    if (ed.m_eTool == TOOL_RECT)
        ed.m_Edit.FillRect(ed.m_nAnchorX, ed.m_nAnchorY, x, y, ed.m_eLayer, ed.m_Brush);
    ed.m_Edit.EndStroke();
    ed.m_bDragging = false;
    // The level is checked once a stroke, not for every cell painted.
    Recheck();
}

static void PalettePress(int fx, int fy)
{
    SEditor& ed = *g_pEd;
    int nIndex = (ed.m_nPaletteTop + fy / 16) * PALETTE_COLUMNS + (fx - PALETTE_X) / 16;
    if (nIndex >= 0 && nIndex < SPRITES_PER_SET && SetOf(ed.m_nSet))
    {
        ed.m_Brush = SSpritePair{ed.m_nSet, nIndex};
        // Choosing a sprite means to paint with it, so Pick and Erase give way to Paint. Rect
        // stays, as it uses the brush too.
        if (ed.m_eTool != TOOL_RECT)
            ed.m_eTool = TOOL_PAINT;
    }
}

static void ChecksPress(int fy)
{
    SEditor& ed = *g_pEd;
    int n = fy / 8 - 1;
    if (n < 0 || n >= (int)ed.m_aFaults.size())
        return;
    const SLevelFault& f = ed.m_aFaults[n];
    ed.m_bChecks = false;
    // A fault of the level as a whole has no cell to go to; the click just closes the panel.
    if (f.m_nX < 0)
        return;
    ScrollTo(f.m_nX - MAP_CELLS_WIDE / 2, f.m_nY - MAP_CELLS_HIGH / 2);
    ed.m_nMarkX = f.m_nX;
    ed.m_nMarkY = f.m_nY;
}

static void NextSet(int nDelta)
{
    SEditor& ed = *g_pEd;
    // Steps over numbers without a set. The last step comes round to the present set, so the
    // search ends even when there is no other.
    for (int k = 1; k <= MAX_SPRITE_SETS; k++)
    {
        // The remainder of a negative number is negative in C++: from set 0 with a delta of -1 it
        // is -1, and adding MAX_SPRITE_SETS makes it the last set.
        int n = ((ed.m_nSet + nDelta * k) % MAX_SPRITE_SETS + MAX_SPRITE_SETS) % MAX_SPRITE_SETS;
        if (SetOf(n))
        {
            ed.m_nSet = n;
            ed.m_nPaletteTop = 0;
            return;
        }
    }
}

static void NextBackground()
{
    SEditor& ed = *g_pEd;
    if (ed.m_asBackgrounds.empty())
        return;
    size_t i = 0;
    while (i < ed.m_asBackgrounds.size() && ed.m_asBackgrounds[i] != ed.m_sBackground)
        i++;
    ed.m_sBackground = ed.m_asBackgrounds[(i + 1) % ed.m_asBackgrounds.size()];
    // The background is not part of the grid, so the edit has to be told that there is something
    // to save.
    ed.m_Edit.MarkChanged();
    Notice("Background: " + ed.m_sBackground);
}

static void TitleEntry()
{
    SEditor& ed = *g_pEd;
    for (int c; (c = vxiTakeTyped()) >= 0;)
    {
        // Both keys end the entry and keep what was typed; Escape does not bring the old title
        // back.
        if (c == VX_TYPED_RETURN || c == VX_TYPED_ESCAPE)
        {
            ed.m_bTitleEntry = false;
            vxiEnableTyping(false);
            return;
        }
        if (c == VX_TYPED_BACKSPACE && !ed.m_sTitle.empty())
            ed.m_sTitle.pop_back();
        // The mission file has no quoting: a comma would end the field.
        else if (c >= 32 && c < 127 && c != ',' && ed.m_sTitle.size() < 31)
            ed.m_sTitle += (char)c;
    }
}

// Shown by F1. It is plain text, so a key changed in HandleKeys has to be changed here by hand.
const char* const c_szHelp = "Mouse: left paints, right picks.\n"
                             "P paint  R rectangle  K pick  E erase\n"
                             "B foreground/background layer\n"
                             "PgUp/PgDn sheet, Home/End scroll it\n"
                             "H hero start  X exit\n"
                             "N/M next/previous number (doors,\n"
                             "  keys, teleporters)\n"
                             "U undo  Y redo  Arrows scroll\n"
                             "O overview  C checks  F4 open level\n"
                             "T title  G background\n"
                             "S save  W export text  F5 try it\n"
                             "Escape leaves";

// False when the editor is to be left.
bool HandleKeys()
{
    SEditor& ed = *g_pEd;
    // While a title is typed the letters belong to it; otherwise a P in the title would also
    // change the tool.
    if (ed.m_bTitleEntry)
    {
        TitleEntry();
        return true;
    }
    bool bCtrl = vxiKeyDown(VXKEY_CTRL);
    // Escape and the close button take the same path: the first closes an open panel, and with
    // unsaved changes the next only warns. Leaving takes another one while m_bLeaveAsked still
    // stands.
    if (vxiKeyPressed(VXKEY_ESCAPE) || g_bCloseAsked)
    {
        g_bCloseAsked = false;
        if (ed.m_bOverview || ed.m_bChecks)
            ed.m_bOverview = ed.m_bChecks = false;
        else if (!ed.m_Edit.Changed() || ed.m_bLeaveAsked)
            return false;
        else
        {
            ed.m_bLeaveAsked = true;
            Notice("Not saved: S saves, Escape again leaves.");
        }
        return true;
    }
    struct
    {
        int m_nKey;
        int m_nDX, m_nDY;
    } const aScroll[] = {
        {VXKEY_LEFT, -1, 0}, {VXKEY_RIGHT, 1, 0}, {VXKEY_UP, 0, -1}, {VXKEY_DOWN, 0, 1}};
    // With Ctrl a step is half the view, 8 of 16 columns or 5 of 10 rows.
    for (const auto& s : aScroll)
        if (vxiKeyPressed(s.m_nKey))
            ScrollTo(ed.m_nScrollX + s.m_nDX * (bCtrl ? 8 : 1),
                     ed.m_nScrollY + s.m_nDY * (bCtrl ? 5 : 1));
    if (vxiKeyPressed(VXKEY_P))
        ed.m_eTool = TOOL_PAINT;
    if (vxiKeyPressed(VXKEY_R))
        ed.m_eTool = TOOL_RECT;
    if (vxiKeyPressed(VXKEY_K))
        ed.m_eTool = TOOL_PICK;
    if (vxiKeyPressed(VXKEY_E))
        ed.m_eTool = TOOL_ERASE;
    if (vxiKeyPressed(VXKEY_B))
        ed.m_eLayer = ed.m_eLayer == LAYER_FORE ? LAYER_BACK : LAYER_FORE;
    if (vxiKeyPressed(VXKEY_PAGEDOWN))
        NextSet(1);
    if (vxiKeyPressed(VXKEY_PAGEUP))
        NextSet(-1);
    if (vxiKeyPressed(VXKEY_HOME) && ed.m_nPaletteTop > 0)
        ed.m_nPaletteTop--;
    // The top row stops where the set's last row is at the bottom of the palette.
    if (vxiKeyPressed(VXKEY_END) &&
        ed.m_nPaletteTop < SPRITES_PER_SET / PALETTE_COLUMNS - PALETTE_ROWS)
        ed.m_nPaletteTop++;
    if (vxiKeyPressed(VXKEY_H) || vxiKeyPressed(VXKEY_X))
    {
        // The layer is switched as well, because PaintCell looks for a hero start only in the
        // foreground.
        ed.m_Brush = FindType(vxiKeyPressed(VXKEY_H) ? BLOCK_HERO_START : BLOCK_EXIT);
        ed.m_eLayer = LAYER_FORE;
        ed.m_eTool = TOOL_PAINT;
    }
    if (vxiKeyPressed(VXKEY_N) || vxiKeyPressed(VXKEY_M))
    {
        CMissionSprites sprites(ed.m_pMission);
        ed.m_Brush = LevelEditNextNumber(sprites, ed.m_Brush, vxiKeyPressed(VXKEY_N) ? 1 : -1);
    }
    if (vxiKeyPressed(VXKEY_U) || (bCtrl && vxiKeyPressed(VXKEY_Z)))
    {
        if (!ed.m_Edit.Undo())
            Notice("Nothing to undo.");
        // Undo and redo change cells outside a stroke, so the fault list has to be made again
        // here.
        Recheck();
    }
    if (vxiKeyPressed(VXKEY_Y))
    {
        if (!ed.m_Edit.Redo())
            Notice("Nothing to redo.");
        Recheck();
    }
    if (vxiKeyPressed(VXKEY_O))
        ed.m_bOverview = !ed.m_bOverview;
    if (vxiKeyPressed(VXKEY_C))
        ed.m_bChecks = !ed.m_bChecks;
    if (vxiKeyPressed(VXKEY_T))
    {
        ed.m_bTitleEntry = true;
        vxiEnableTyping(true);
        // Drops what was typed before, so the entry begins with fresh input.
        vxiClearTyped();
        ed.m_Edit.MarkChanged();
    }
    if (vxiKeyPressed(VXKEY_G))
        NextBackground();
    if (vxiKeyPressed(VXKEY_S))
        SaveLevel();
    if (vxiKeyPressed(VXKEY_W))
        ExportText();
    if (vxiKeyPressed(VXKEY_F1))
        GraphShowMessage(c_szHelp);
    if (vxiKeyPressed(VXKEY_F4))
        OpenMenu();
    if (vxiKeyPressed(VXKEY_F5))
        TryIt();
    // Any other key withdraws the question about leaving. Escape is left out because it may still
    // be held from the press that asked, and would cancel its own question in the next frame.
    if (!vxiKeyDown(VXKEY_ESCAPE) && vxiAnyKeyDown())
        ed.m_bLeaveAsked = false;
    return true;
}

void HandleMouse()
{
    SEditor& ed = *g_pEd;
    int fx, fy, x, y;
    if (mouse_pressed)
    {
        // The place of the press is used, not the present one, as the mouse may have moved on
        // since.
        vxiScreenToFrame(mouse_press_x, mouse_press_y, &fx, &fy);
        // MapCell is false for the whole checks panel, so clicks there fall through to
        // ChecksPress, which is tried before the palette because the panel's lines cover that area
        // too.
        if (MapCell(fx, fy, &x, &y))
            MapPress(x, y, mouse_pressed);
        else if (ed.m_bChecks && fy >= 0 && fy < MAP_HEIGHT)
            ChecksPress(fy);
        else if (!ed.m_bOverview && fx >= PALETTE_X && fy >= 0 && fy < MAP_HEIGHT)
            PalettePress(fx, fy);
    }
    // A press that began a stroke goes on below in the same frame, so even a click already let go
    // is closed by MapRelease.
    if (!ed.m_bDragging)
        return;
    vxiScreenToFrame(mouse_x, mouse_y, &fx, &fy);
    bool bIn = MapCell(fx, fy, &x, &y);
    if (!bIn)
    {
        // A stroke let go outside the map still needs a cell to end on. The position is held to
        // the level, not to the visible part, so a rectangle can end beyond the map's edge. While
        // the button is held, nothing is painted out there.
        x = std::max(0, std::min(LEVEL_WIDTH - 1, ed.m_nScrollX + fx / 16));
        y = std::max(0, std::min(LEVEL_HEIGHT - 1, ed.m_nScrollY + fy / 16));
    }
    if (mouse_b & 1)
    {
        if (bIn)
            MapDrag(x, y);
    }
    else
        MapRelease(x, y);
}

} // namespace editor
