// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu.h"

#include <algorithm>
#include <cstring>

#include "graph.h"
#include "settings.h"
#include "sfx.h"
#include "vximage.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxtime.h"

// Draws and runs the text menus in the back buffer. MenuInit turns rows into framed texts and ids;
// do_menu draws them and loops, with menu_input_pass reading the keys and menu_move placing the
// cursor, until a row is chosen or the menu is left; MenuChoose translates the row into its id.
// The frame's top and bottom count as rows 0 and m_nSize - 1, which is why choices start at row 1.
bool bkeyup = false;
bool bkeydown = false;

// Also serves as the redraw: with a delta of 0 the glyph changes while the row stays, so no sound
// plays.
void menu_move(CMenu* menu, int& row, int delta, unsigned char glyph)
{
    int nCursorX = menu->m_nX + 8;

    vxgSetColorFore(pVisBack, menu->m_clrBack);
    vxgDrawBox(pVisBack, nCursorX, menu->m_nY + 8 * row, 8, 8);

    int nOld = row;
    row += delta;
    if (row <= 0)
        row = 1;
    if (row > menu->m_nSize - 2)
        row = menu->m_nSize - 2;
    if (row != nOld)
        vxSoundPlay((unsigned int)menu->m_nSound);

    // The font image holds 32 glyphs a row: glyph 129 is cut from x 8, y 32.
    vxgDrawImageAlpha(pVisBack, g_pFont8x8, (glyph % 32) * 8, (glyph / 32) * 8, nCursorX,
                      menu->m_nY + 8 * row, 8, 8);
    if (menu->m_pfnShowRow)
        menu->m_pfnShowRow(row);
    GraphFlip();
}

// One look at the keyboard. Returns true when the menu closes, with the result in nResult.
static bool menu_input_pass(CMenu* menu, int& row, unsigned char glyph, int& nResult)
{
    vxTimeDelay(10);
    vxiPoll();
    if (vxiKeyPressed(VXKEY_M))
        SettingsToggleSound();

    bool bUp = g_iKeys[VXKEY_UP] != 0;
    // Only the change from up to down moves the cursor, so a held key moves it one row.
    if (bUp && !bkeyup)
        menu_move(menu, row, -1, glyph);
    bkeyup = bUp;

    bool bDown = g_iKeys[VXKEY_DOWN] != 0;
    if (bDown && !bkeydown)
        menu_move(menu, row, 1, glyph);
    bkeydown = bDown;

    // Home and End both aim one row past the choices and lean on menu_move's clamp: with 10 rows
    // and the cursor on 3, End adds 6 to reach 9 and lands on 8.
    if (g_iKeys[VXKEY_HOME])
        menu_move(menu, row, -row, glyph);
    if (g_iKeys[VXKEY_END])
        menu_move(menu, row, menu->m_nSize - row - 1, glyph);

    bool bClosed = false;
    if (g_iKeys[VXKEY_ENTER])
    {
        nResult = row;
        bClosed = true;
        SfxPlay(SFX_CHOOSE);
    }
    // Tested after Return, so Escape wins when both are down.
    if (g_iKeys[VXKEY_ESCAPE] || vxiQuitRequested())
    {
        nResult = -1;
        bClosed = true;
        SfxPlay(SFX_BACK);
    }
    return bClosed;
}

int do_menu(CMenu* menu)
{
    int nSize = 0;
    while (menu->m_pItems[nSize].m_szText)
        nSize++;
    menu->m_nSize = nSize;

    // The centred position replaces the -1 in the record, so later runs reuse it until MenuInit
    // fills the record again.
    if (menu->m_nX == -1)
    {
        // An empty table has no first row to measure.
        int nLength = nSize > 0 ? (int)strlen(menu->m_pItems[0].m_szText) : 0;
        menu->m_nX = (20 - nLength / 2) * 8;
    }
    if (menu->m_nY == -1)
        menu->m_nY = (12 - nSize / 2) * 8;

    for (int j = 0; j < nSize; j++)
    {
        const char* szText = menu->m_pItems[j].m_szText;
        vxgSetColorFore(pVisBack, menu->m_clrBack);
        vxgDrawBox(pVisBack, menu->m_nX, menu->m_nY + 8 * j, 8 * (int)strlen(szText), 8);
        GraphDrawString(pVisBack, g_pFont8x8, menu->m_nX, menu->m_nY + 8 * j, szText);
    }

    const unsigned char* pCursor = (const unsigned char*)menu->m_szCursor;
    int row = 1;
    menu_move(menu, row, 0, pCursor[0]);

    // An Escape still held from opening the menu must not cancel it.
    vxiWaitForKeyUp(VXKEY_ESCAPE);

    int nFrame = 0;
    float fNext = vxTimeGetTime();
    bool bOpen = true;
    int nResult = -1;
    while (true)
    {
        float t = vxTimeGetTime();
        // A late frame still gets one look at the keyboard; otherwise the keys are read over and
        // over until the next cursor step is due.
        if (t > fNext)
        {
            fNext = t;
            bOpen = !menu_input_pass(menu, row, pCursor[nFrame], nResult);
            t = vxTimeGetTime();
        }
        while (bOpen && t < fNext)
        {
            bOpen = !menu_input_pass(menu, row, pCursor[nFrame], nResult);
            t = vxTimeGetTime();
        }
        fNext = t + 0.1f;
        if (!bOpen)
            break;

        if (pCursor[nFrame])
            nFrame++;
        // The zero byte that ends the cursor string sends the animation back to its first glyph.
        if (!pCursor[nFrame])
            nFrame = 0;
        menu_move(menu, row, 0, pCursor[nFrame]);
    }

    // The closing key must not reach the next screen.
    vxiWaitForKeyUp(nResult == -1 ? VXKEY_ESCAPE : VXKEY_ENTER);
    return nResult;
}

const char g_szMenuCursor[] = "\x80\x81\x82\x83";

std::vector<std::string> MenuFrameRows(const std::vector<SMenuRow>& rows, const SMenuFrame& frame)
{
    int nColumns = frame.m_nColumns;
    for (const SMenuRow& row : rows)
        nColumns = std::max(nColumns, 2 + frame.m_nIndent + (int)row.m_label.size());
    // With c_okFrame, "OK" needs only 6 columns, so the minimum of 8 stands and 6 glyphs remain
    // inside: "|  OK  |".
    int nInside = nColumns - 2;
    char cSide = frame.m_bGlyphs ? '|' : ' ';
    std::vector<std::string> texts;
    texts.push_back(frame.m_bGlyphs ? "{" + std::string(nInside, '~') + "}"
                                    : std::string(nColumns, ' '));
    for (const SMenuRow& row : rows)
    {
        std::string inside = std::string(frame.m_nIndent, ' ') + row.m_label;
        inside.resize(nInside, ' ');
        texts.push_back(cSide + inside + cSide);
    }
    texts.push_back(frame.m_bGlyphs ? "[" + std::string(nInside, '~') + "]"
                                    : std::string(nColumns, ' '));
    return texts;
}

void MenuInit(CMenu* pMenu, const std::vector<SMenuRow>& rows, const SMenuFrame& frame,
              const char* szCursor, int nX, int nY, const vxColor& clrBack, int nSound)
{
    // The items point into m_aTexts, so it is filled completely first and must not change
    // afterwards. A copied CMenu would still point into the original's rows.
    pMenu->m_aTexts = MenuFrameRows(rows, frame);
    pMenu->m_aIds.clear();
    for (const SMenuRow& row : rows)
        pMenu->m_aIds.push_back(row.m_nId);
    pMenu->m_aItems.clear();
    for (size_t i = 0; i < pMenu->m_aTexts.size(); i++)
    {
        bool bChoice = i > 0 && i + 1 < pMenu->m_aTexts.size();
        pMenu->m_aItems.push_back({(unsigned char)bChoice, pMenu->m_aTexts[i].c_str()});
    }
    pMenu->m_aItems.push_back({0, nullptr});
    // Taken only after the last push_back, since growing the vector can move its rows.
    pMenu->m_pItems = pMenu->m_aItems.data();
    pMenu->m_szCursor = szCursor;
    pMenu->m_nX = nX;
    pMenu->m_nY = nY;
    pMenu->m_nSize = 0;
    pMenu->m_clrBack = clrBack;
    pMenu->m_nSound = nSound;
    pMenu->m_pfnShowRow = nullptr;
}

const SMenuFrame c_okFrame = {8, 2, true};

void MenuInitOk(CMenu* pMenu, int nX, int nY, const vxColor& clrBack, bool bFramed)
{
    SMenuFrame frame = c_okFrame;
    frame.m_bGlyphs = bFramed;
    MenuInit(pMenu, {{1, "OK"}}, frame, g_szMenuCursor, nX, nY, clrBack);
}

int MenuChoose(CMenu* pMenu)
{
    int nRow = do_menu(pMenu);
    // Row 1 is the first choice and has index 0 in m_aIds. Escape's -1 and the row 0 of a menu
    // without choices both give MENU_BACK.
    if (nRow < 1 || nRow > (int)pMenu->m_aIds.size())
        return MENU_BACK;
    return pMenu->m_aIds[(size_t)nRow - 1];
}

void MenuPictureScreen(vxImage*& pPicture, const char* szFile, CMenu* pMenu, void (*pfnDrawOver)())
{
    // pPicture is a reference, so the image made here stays in the caller's pointer for later
    // showings.
    if (!pPicture)
    {
        pPicture = new vxImage();
        pPicture->LoadTGA(szFile);
    }
    vxgDrawImage(pVisBack, pPicture, 0, 0, pPicture->m_nWidth, pPicture->m_nHeight);
    if (pfnDrawOver)
        pfnDrawOver();
    GraphFlip();
    do_menu(pMenu);
}
