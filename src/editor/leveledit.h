// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

class CSpriteLookup;

// Which pair of a cell an edit touches: the foreground is drawn over the background.
enum ELevelLayer
{
    LAYER_FORE = 0,
    LAYER_BACK = 1
};

// A sprite as a level cell names it; (0, 0) is empty.
struct SSpritePair
{
    int m_nSet;
    int m_nIndex;
};

// One level being edited: its cells and the history of changes to them. Every edit is one step
// of the history (a stroke of painted cells counts as one when it is bracketed by BeginStroke and
// EndStroke); at least LEVEL_EDIT_HISTORY steps can be undone and redone.
const int LEVEL_EDIT_HISTORY = 200;

class CLevelEdit
{
public:
    CLevelEdit();

    // Reads a level file (as level_load finds it) or clears to an empty level; 0 or -1.
    int Load(const char* szFileName);
    void Clear();
    // Writes the cells with level_save; its result.
    int Save(const char* szFileName) const;

    const unsigned char* Grid() const { return m_aGrid.data(); }
    SSpritePair Get(int x, int y, ELevelLayer eLayer) const;

    // Each of these is one step of the history unless it changes nothing. Cells outside the
    // level are left out.
    void Paint(int x, int y, ELevelLayer eLayer, SSpritePair sprite);
    void FillRect(int x0, int y0, int x1, int y1, ELevelLayer eLayer, SSpritePair sprite);
    void BeginStroke();
    void EndStroke();

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !m_aUndo.empty(); }
    bool CanRedo() const { return !m_aRedo.empty(); }
    // Edits since the last Load, Clear, Save or MarkSaved.
    bool Changed() const { return m_bChanged; }
    void MarkSaved() { m_bChanged = false; }
    // Something kept beside the cells (the level's title, its background) changed.
    void MarkChanged() { m_bChanged = true; }

private:
    struct SChange
    {
        int m_nOffset; // of the pair's first byte in the grid
        unsigned char m_anOld[2];
        unsigned char m_anNew[2];
    };
    typedef std::vector<SChange> SStep;

    void Set(int x, int y, ELevelLayer eLayer, SSpritePair sprite);
    void Commit();
    static void Apply(std::vector<unsigned char>& grid, const SStep& step, bool bForward);

    std::vector<unsigned char> m_aGrid;
    std::vector<SStep> m_aUndo;
    std::vector<SStep> m_aRedo;
    SStep m_Pending;
    int m_nStrokeDepth;
    bool m_bChanged;
};

// The sprite of the same set and type as sprite whose number (extra 0: a door's, key's,
// activator's or teleporter's) is the next one up (nDelta 1) or down (-1), wrapping round; the
// sprite itself when no other carries a different number.
SSpritePair LevelEditNextNumber(const CSpriteLookup& sprites, SSpritePair sprite, int nDelta);

// The level in the text form of assets/levels/ (title, background, border, legend, map), every
// sprite written as its "set:index" pair, so mkdata compiles it back to the same cells. False
// with sError set when the level uses more different cells than the legend has characters.
bool LevelEditExportText(const unsigned char* pGrid, const char* szTitle, const char* szBackground,
                         std::string* pText, std::string* pError);
