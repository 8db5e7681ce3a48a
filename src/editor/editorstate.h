// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's parts share its state and a few helpers; nothing outside src/editor uses them.
#include <string>
#include <vector>

#include "levelcheck.h"
#include "leveledit.h"
#include "mission.h"
#include "vxgraph.h"

namespace editor
{

// The frame: the map of 16 x 10 cells at the top left, the palette of 4 x 10 sprites beside it,
// five lines of text below.
const int MAP_CELLS_WIDE = 16;
const int MAP_CELLS_HIGH = 10;
const int MAP_WIDTH = MAP_CELLS_WIDE * 16;
const int MAP_HEIGHT = MAP_CELLS_HIGH * 16;
const int PALETTE_X = MAP_WIDTH;
const int PALETTE_COLUMNS = 4;
const int PALETTE_ROWS = 10;
const int TEXT_Y = MAP_HEIGHT;
const int TEXT_COLUMNS = 40;
// The overview shows the whole level at two pixels a cell.
const int OVERVIEW_CELL = 2;
const float EDITOR_FRAME_SECONDS = 1.0f / 60;

enum ETool
{
    TOOL_PAINT,
    TOOL_RECT,
    TOOL_PICK,
    TOOL_ERASE
};

struct SEditor
{
    CMission* m_pMission = nullptr;
    int m_nLevel = 0;
    CLevelEdit m_Edit;
    std::string m_sTitle;
    std::string m_sBackground;
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    bool m_bOverview = false;
    bool m_bChecks = false;
    int m_nSet = 0;
    int m_nPaletteTop = 0; // first row of the set shown
    ELevelLayer m_eLayer = LAYER_FORE;
    ETool m_eTool = TOOL_PAINT;
    SSpritePair m_Brush = {0, 0};
    bool m_bDragging = false;
    int m_nAnchorX = 0;
    int m_nAnchorY = 0;
    int m_nMarkX = -1; // a cell the checks panel jumped to, outlined until the next edit
    int m_nMarkY = -1;
    bool m_bTitleEntry = false;
    bool m_bLeaveAsked = false;
    std::vector<SLevelFault> m_aFaults;
    std::vector<std::string> m_asNames[MAX_SPRITE_SETS];
    std::vector<std::string> m_asBackgrounds;
};

extern SEditor* g_pEd; // the editor that runs, null when none does

void Notice(const std::string& text);
// Text at a column and line of the five lines below the map.
void Text(int nColumn, int nLine, const std::string& text);
void Box(int x, int y, int w, int h, vxColor colour, bool bFilled);
const CSpriteData* SetOf(int nSet);
int FirstSet();
std::string SpriteLabel(SSpritePair p);
void LoadNames(int nSet);
void Recheck();
std::string FaultText(const SLevelFault& f);
SSpritePair FindType(int nType);
int TypeOf(SSpritePair p);

// editorlevels.cpp: the mission's levels, its archive and trying a level.
void OpenLevel(int nLevel);
void AddLevel(const unsigned char* pGrid, const char* szBackground, const char* szTitle);
bool SaveLevel();
void ExportText();
void OpenMenu();
void TryIt();

// A menu of rows; the chosen row's index or MENU_BACK.
int ChooseFrom(const std::vector<std::string>& rows);
// editorrecovery.cpp: unsaved edits kept when the editor is ended from outside, and offered back.
void KeepRecovery();
void OfferRecovery();
// editorinput.cpp
bool MapCell(int fx, int fy, int* pX, int* pY);
// False when the editor is to be left.
bool HandleKeys();
void HandleMouse();

// editordraw.cpp
void Draw();

// editor.cpp
void CollectBackgrounds();
CMission* FindOrMakeMission(const char* szName);

} // namespace editor
