// SPDX-License-Identifier: GPL-3.0-or-later
#include "nameentry.h"

#include "graph.h"
#include "hiscores.h"
#include "vxinput.h"
#include "vxtime.h"

// Keeps the name being typed in an SNameEntry, which NameEntryStart fills and NameEntryType
// changes one code at a time. NameEntryRun is the loop around them: it draws, waits, feeds in the
// typed codes and stops once m_bDone is set, when m_result holds the answer. NameEntryDraw paints
// only its box, so the picture behind stays.
static const int BOX_X = (320 - 8 * (NAME_ENTRY_COLUMNS + 4)) / 2;
static const int BOX_Y = 72;
// 34 columns of 8 make 272, leaving 24 at each side of 320; the inner field, 32 narrower, is 240
// or 30 columns.
static const int BOX_WIDTH = 8 * (NAME_ENTRY_COLUMNS + 4);
static const int BOX_HEIGHT = 48;
static const unsigned char CURSOR_GLYPH = '_';

void NameEntryStart(SNameEntry* pEntry, const std::string& proposal)
{
    *pEntry = SNameEntry();
    pEntry->m_proposal = proposal.substr(0, HIGH_SCORE_NAME_SIZE - 1);
    pEntry->m_text = pEntry->m_proposal;
}

void NameEntryType(SNameEntry* pEntry, int c)
{
    // The first answer stands: later codes can't change m_result.
    if (pEntry->m_bDone)
        return;
    if (c == VX_TYPED_RETURN)
    {
        pEntry->m_bDone = true;
        pEntry->m_result = pEntry->m_text.empty() ? pEntry->m_proposal : pEntry->m_text;
    }
    else if (c == VX_TYPED_ESCAPE)
    {
        pEntry->m_bDone = true;
        pEntry->m_result = pEntry->m_proposal;
    }
    else if (c == VX_TYPED_BACKSPACE)
    {
        if (!pEntry->m_text.empty())
            pEntry->m_text.erase(pEntry->m_text.size() - 1);
    }
    else if (c >= 32 && c < 127 && (int)pEntry->m_text.size() < HIGH_SCORE_NAME_SIZE - 1)
        pEntry->m_text += (char)c;
}

std::string NameEntryShown(const SNameEntry& entry)
{
    // One column stays for the cursor.
    size_t nFits = NAME_ENTRY_COLUMNS - 1;
    return entry.m_text.size() <= nFits ? entry.m_text
                                        : entry.m_text.substr(entry.m_text.size() - nFits);
}

void NameEntryDraw(vxVisual* pVisual, const SNameEntry& entry)
{
    vxColor colFore = pVisual->m_colFore;
    vxgSetColorFore(pVisual, vxColor(10, 40, 150));
    vxgDrawBox(pVisual, BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT);
    vxgSetColorFore(pVisual, vxColor(0, 0, 40));
    vxgDrawBox(pVisual, BOX_X + 16, BOX_Y + 24, BOX_WIDTH - 32, 12);
    vxgSetColorFore(pVisual, colFore);
    GraphDrawString(pVisual, g_pFont8x8, BOX_X + 16, BOX_Y + 8, "A new high score! Your name:");
    std::string shown = NameEntryShown(entry) + (char)CURSOR_GLYPH;
    GraphDrawString(pVisual, g_pFont8x8, BOX_X + 16, BOX_Y + 26, shown.c_str());
}

std::string NameEntryRun(const std::string& proposal)
{
    SNameEntry entry;
    NameEntryStart(&entry, proposal);
    vxiEnableTyping(true);
    vxiClearTyped();
    // A close request from before the box opened must not answer it.
    g_bCloseAsked = false;
    while (!entry.m_bDone)
    {
        NameEntryDraw(pVisBack, entry);
        GraphFlip();
        vxiWaitForInput(0.1f);
        vxiPoll();
        if (g_bCloseAsked || vxiQuitRequested())
            NameEntryType(&entry, VX_TYPED_ESCAPE);
        // Codes typed after the answer stay queued here; the vxiClearTyped below drops them.
        for (int c = vxiTakeTyped(); c >= 0 && !entry.m_bDone; c = vxiTakeTyped())
            NameEntryType(&entry, c);
    }
    // The request was spent as an Escape, so it is not left for the next screen.
    g_bCloseAsked = false;
    vxiClearTyped();
    vxiEnableTyping(false);
    // The answering key must not reach the next screen.
    vxiWaitForKeyUp(VXKEY_ENTER);
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    return entry.m_result;
}
