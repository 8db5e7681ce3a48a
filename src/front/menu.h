#pragma once
#include "vxgraph.h"

// One row of a menu. A table of rows ends with a row whose text is null.
struct SMenuItem
{
    unsigned char m_bSelectable; // informative only: the first and last rows are never selectable
    const char* m_szText;        // drawn as is, one font glyph per byte
};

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
};

// Fills a menu record; the row count is left to do_menu.
void MenuInit(CMenu* pMenu, SMenuItem* pItems, const char* szCursor, int nX, int nY,
              const vxColor& clrBack, int nSound = -1);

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
