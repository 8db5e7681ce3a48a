// SPDX-License-Identifier: GPL-3.0-or-later
#include "leveledit.h"

#include <cstring>
#include <map>

#include "level.h"
#include "levelcheck.h"

// Keeps a level as a flat array of cell bytes, records edits as old and new byte pairs so that
// they can be undone, and turns a grid into legend-and-map text. An edit goes through Set, which
// changes the grid at once and notes the change in m_Pending; Commit then makes those notes one
// undo step and drops the redo steps. While a stroke is open Commit waits, so BeginStroke needs
// its EndStroke before the cells become a step. Load and Save pass through a temporary slot of
// apLevels, and Save leaves m_bChanged to MarkSaved.
static int PairOffset(int x, int y, ELevelLayer eLayer)
{
    // The foreground pair sits in bytes 0 and 1 of a cell and the background pair in bytes 2 and
    // 3, so the back pair of cell (1, 0) starts at LEVEL_BLOCK_BYTES + 2.
    return (y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES + (eLayer == LAYER_BACK ? 2 : 0);
}

static bool InLevel(int x, int y)
{
    return x >= 0 && x < LEVEL_WIDTH && y >= 0 && y < LEVEL_HEIGHT;
}

CLevelEdit::CLevelEdit() : m_aGrid(LEVEL_SIZE, 0), m_nStrokeDepth(0), m_bChanged(false) {}

void CLevelEdit::Clear()
{
    m_aGrid.assign(LEVEL_SIZE, 0);
    m_aUndo.clear();
    m_aRedo.clear();
    m_Pending.clear();
    m_nStrokeDepth = 0;
    m_bChanged = false;
}

int CLevelEdit::Load(const char* szFileName)
{
    // Clearing comes first, so a failed load leaves an empty level with no history instead of the
    // previous one.
    Clear();
    // One past the last slot, so the levels already in the list keep their numbers.
    int nSlot = (int)apLevels.size();
    unsigned char* pGrid = level_load(nSlot, szFileName);
    if (!pGrid)
        return -1;
    memcpy(m_aGrid.data(), pGrid, LEVEL_SIZE);
    level_delete(nSlot);
    return 0;
}

int CLevelEdit::Save(const char* szFileName) const
{
    // level_save writes a slot of the level list: the cells go there for the time it takes.
    int nSlot = (int)apLevels.size();
    unsigned char* pGrid = new unsigned char[LEVEL_SIZE];
    memcpy(pGrid, m_aGrid.data(), LEVEL_SIZE);
    apLevels.push_back(pGrid);
    int nResult = level_save(nSlot, szFileName);
    level_delete(nSlot);
    return nResult;
}

SSpritePair CLevelEdit::Get(int x, int y, ELevelLayer eLayer) const
{
    if (!InLevel(x, y))
        return SSpritePair{0, 0};
    const unsigned char* p = &m_aGrid[PairOffset(x, y, eLayer)];
    return SSpritePair{p[0], p[1]};
}

void CLevelEdit::Set(int x, int y, ELevelLayer eLayer, SSpritePair sprite)
{
    if (!InLevel(x, y))
        return;
    int nOffset = PairOffset(x, y, eLayer);
    unsigned char* p = &m_aGrid[nOffset];
    // The sprite is narrowed to bytes here, so the test below compares what would really be
    // stored.
    SChange change = {
        nOffset, {p[0], p[1]}, {(unsigned char)sprite.m_nSet, (unsigned char)sprite.m_nIndex}};
    if (change.m_anOld[0] == change.m_anNew[0] && change.m_anOld[1] == change.m_anNew[1])
        return;
    p[0] = change.m_anNew[0];
    p[1] = change.m_anNew[1];
    m_Pending.push_back(change);
}

void CLevelEdit::Commit()
{
    // With a stroke open the changes stay in m_Pending, and an edit that changed nothing adds no
    // step and keeps the redo steps.
    if (m_nStrokeDepth > 0 || m_Pending.empty())
        return;
    m_aUndo.push_back(m_Pending);
    // The 201st step pushes out the oldest one.
    if ((int)m_aUndo.size() > LEVEL_EDIT_HISTORY)
        m_aUndo.erase(m_aUndo.begin());
    m_Pending.clear();
    // The undone steps recorded old values that the new edit may have replaced, so they no longer
    // fit the grid.
    m_aRedo.clear();
    m_bChanged = true;
}

void CLevelEdit::Paint(int x, int y, ELevelLayer eLayer, SSpritePair sprite)
{
    Set(x, y, eLayer, sprite);
    Commit();
}

// Takes its corners in either order and includes both: x from 3 to 1 fills columns 1, 2 and 3. The
// single Commit makes the whole rectangle one step.
void CLevelEdit::FillRect(int x0, int y0, int x1, int y1, ELevelLayer eLayer, SSpritePair sprite)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            Set(x, y, eLayer, sprite);
    Commit();
}

void CLevelEdit::BeginStroke()
{
    // A count and not a flag, so strokes can nest and only the outermost EndStroke commits.
    m_nStrokeDepth++;
}

void CLevelEdit::EndStroke()
{
    if (m_nStrokeDepth > 0)
        m_nStrokeDepth--;
    Commit();
}

void CLevelEdit::Apply(std::vector<unsigned char>& grid, const SStep& step, bool bForward)
{
    // Backwards in reverse, so a cell changed twice in one step gets its first value back.
    for (size_t i = 0; i < step.size(); i++)
    {
        // For a cell changed 1 to 2 and then 2 to 3, going back writes 2 and then 1.
        const SChange& c = bForward ? step[i] : step[step.size() - 1 - i];
        const unsigned char* v = bForward ? c.m_anNew : c.m_anOld;
        grid[c.m_nOffset] = v[0];
        grid[c.m_nOffset + 1] = v[1];
    }
}

bool CLevelEdit::Undo()
{
    if (m_aUndo.empty())
        return false;
    Apply(m_aGrid, m_aUndo.back(), false);
    m_aRedo.push_back(m_aUndo.back());
    m_aUndo.pop_back();
    // Undo counts as a change too, even when it brings back the cells as they were saved.
    m_bChanged = true;
    return true;
}

bool CLevelEdit::Redo()
{
    if (m_aRedo.empty())
        return false;
    Apply(m_aGrid, m_aRedo.back(), true);
    m_aUndo.push_back(m_aRedo.back());
    m_aRedo.pop_back();
    m_bChanged = true;
    return true;
}

SSpritePair LevelEditNextNumber(const CSpriteLookup& sprites, SSpritePair sprite, int nDelta)
{
    int nType = sprites.Type(sprite.m_nSet, sprite.m_nIndex);
    int nNumber = sprites.Extra(sprite.m_nSet, sprite.m_nIndex, 0);
    // The nearest number past this one in the asked direction, else the farthest the other way.
    SSpritePair best = sprite, wrap = sprite;
    int nBest = 0, nWrap = 0;
    bool bBest = false, bWrap = false;
    for (int i = 0; i < 128; i++)
    {
        if (sprites.Type(sprite.m_nSet, i) != nType || i == sprite.m_nIndex)
            continue;
        int n = sprites.Extra(sprite.m_nSet, i, 0);
        // Multiplying by nDelta makes a positive d mean the asked direction. From number 5 going
        // up with 1, 2 and 7 present, d is -4, -3 and 2, so 7 wins; without 7, the lowest d picks
        // number 1. Equal numbers give 0 and are passed over.
        int d = (n - nNumber) * nDelta;
        if (d > 0 && (!bBest || d < nBest))
        {
            best = SSpritePair{sprite.m_nSet, i};
            nBest = d;
            bBest = true;
        }
        else if (d < 0 && (!bWrap || d < nWrap))
        {
            wrap = SSpritePair{sprite.m_nSet, i};
            nWrap = d;
            bWrap = true;
        }
    }
    return bBest ? best : wrap;
}

// Legend characters: printable, not blank, not ';' (a comment).
static const char* const LEGEND_CHARS =
    "#.=-+*@%&$!?^~:|/\\<>_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijk"
    "lmnopqrstuvwxyz0123456789()[]{},'\"`";

static std::string PairName(int nSet, int nIndex)
{
    if (nSet == 0 && nIndex == 0)
        return "-";
    return std::to_string(nSet) + ":" + std::to_string(nIndex);
}

bool LevelEditExportText(const unsigned char* pGrid, const char* szTitle, const char* szBackground,
                         std::string* pText, std::string* pError)
{
    std::map<unsigned, char> legend;
    std::string map;
    size_t nChars = strlen(LEGEND_CHARS);
    for (int y = 0; y < LEVEL_HEIGHT; y++)
    {
        for (int x = 0; x < LEVEL_WIDTH; x++)
        {
            const unsigned char* p = pGrid + (y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES;
            // Packs both pairs into one key: foreground 1:2 over background 0:5 becomes
            // 0x01020005. Cells with equal keys share one legend character.
            unsigned nKey = (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | p[2] << 8 | p[3];
            auto it = legend.find(nKey);
            if (it == legend.end())
            {
                if (legend.size() == nChars)
                {
                    *pError = "the level holds more than " + std::to_string(nChars) +
                              " different cells, more than a legend can name";
                    return false;
                }
                // Characters are handed out in the order in which new cells turn up, while the
                // legend is written in key order.
                it = legend.emplace(nKey, LEGEND_CHARS[legend.size()]).first;
            }
            map += it->second;
        }
        map += "\n";
    }
    std::string text = "title " + std::string(szTitle ? szTitle : "") + "\n";
    text += "background " + std::string(szBackground ? szBackground : "") + "\n";
    // The border is the foreground pair of the top left cell.
    text += "border " + PairName(pGrid[0], pGrid[1]) + "\n";
    text += "legend\n";
    for (const auto& e : legend)
    {
        unsigned k = e.first;
        text += std::string(1, e.second) + " " + PairName(k >> 24, (k >> 16) & 255);
        // An empty background is left out, but an empty foreground is still written as "-" to hold
        // its place.
        if ((k & 0xFFFF) != 0)
            text += " " + PairName((k >> 8) & 255, k & 255);
        text += "\n";
    }
    text += "map\n" + map + "end\n";
    *pText = text;
    return true;
}
