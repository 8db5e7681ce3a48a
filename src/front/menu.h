// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "vxgraph.h"

// One row of a menu. A table of rows ends with a row whose text is null.
struct SMenuItem
{
    unsigned char m_bSelectable; // informative only: the first and last rows are never selectable
    const char* m_szText;        // drawn as is, one font glyph per byte
};

// A row as the screens define it: what choosing it means and what it says. The menu code frames
// the labels; MenuChoose gives the caller the chosen row's id, never its position.
struct SMenuRow
{
    int m_nId;
    std::string m_label;
};

// How the menu code frames a menu's rows: at least m_nColumns glyphs wide (wider when a label
// needs it), each label m_nIndent spaces in from the frame, which is drawn in the font's frame
// glyphs ("{~}", "| |", "[~]") or left blank.
struct SMenuFrame
{
    int m_nColumns = 0;
    int m_nIndent = 2;
    bool m_bGlyphs = true;
};

// MenuChoose's answer to Escape (and to a menu without a choice).
const int MENU_BACK = -1;

// A menu record run by do_menu. Position -1 asks the engine to centre the menu; the engine
// stores the centred position and the row count back into the record.
struct CMenu
{
    SMenuItem* m_pItems = nullptr;
    const char* m_szCursor = nullptr; // font glyph codes of the cursor animation frames
    int m_nX = -1;
    int m_nY = -1;
    int m_nSize = -1;
    vxColor m_clrBack; // boxes behind the rows and the cursor
    int m_nSound = -1; // played whenever the selected row changes
    // When set, draws what goes with the selected row into the back buffer before each showing.
    void (*m_pfnShowRow)(int nRow) = nullptr;
    // What MenuSetRows made: the framed texts m_pItems points into, and each choice row's id.
    std::vector<std::string> m_aTexts;
    std::vector<SMenuItem> m_aItems;
    std::vector<int> m_aIds;
};

// Fills a menu record with its rows framed as frame says; the row count is left to do_menu.
void MenuInit(CMenu* pMenu, const std::vector<SMenuRow>& rows, const SMenuFrame& frame,
              const char* szCursor, int nX, int nY, const vxColor& clrBack, int nSound = -1);
// The frame's rows as do_menu draws them, top and bottom included.
std::vector<std::string> MenuFrameRows(const std::vector<SMenuRow>& rows, const SMenuFrame& frame);

// The one-row menu of the picture screens: "OK" in a frame 8 glyphs wide at (nX, nY).
extern const SMenuFrame c_okFrame;
void MenuInitOk(CMenu* pMenu, int nX, int nY, const vxColor& clrBack, bool bFramed = true);

// Runs the menu (do_menu) and returns the id of the chosen row, or MENU_BACK.
int MenuChoose(CMenu* pMenu);

// The cursor animation every menu uses.
extern const char g_szMenuCursor[];

class vxImage;
// A picture screen with its one-choice menu (credits, instructions, high scores): the picture,
// read from szFile on the first showing and kept, over the back buffer, then what pfnDrawOver
// adds, the flip and the menu. A picture that failed to load stays empty and draws nothing.
void MenuPictureScreen(vxImage*& pPicture, const char* szFile, CMenu* pMenu,
                       void (*pfnDrawOver)() = nullptr);

// Whether cursor up / down were down at the previous input pass; kept across menus so a key
// held from one menu into the next does not move the cursor again.
extern bool bkeyup;
extern bool bkeydown;

// Runs the menu modally. Returns the chosen row (1 .. m_nSize - 2) or -1 for Escape.
int do_menu(CMenu* menu);

// Moves the selection by delta rows within the selectable range, draws the cursor glyph there
// and shows the back buffer.
void menu_move(CMenu* menu, int& row, int delta, unsigned char glyph);
