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

// ---- Levels ---------------------------------------------------------------------------------

static std::string LevelFileName(int nLevel)
{
    // Levels count from 0 in the code and from 1 in file names: level 0 is level1.lvl.
    return "level" + std::to_string(nLevel + 1) + ".lvl";
}

void OpenLevel(int nLevel)
{
    // Replaces the grid, title and background being edited, so unsaved changes must be dealt with
    // before the call, as OpenMenu does.
    SEditor& ed = *g_pEd;
    ed.m_nLevel = nLevel;
    CLevel* pLevel = ed.m_pMission->GetLevel(nLevel);
    ed.m_sTitle = pLevel && pLevel->GetThirdText() ? pLevel->GetThirdText() : "";
    ed.m_sBackground = pLevel && pLevel->GetBackground() ? pLevel->GetBackground() : "";
    // The level's file name has no folder of its own; this must come before Load so that it is
    // looked for in this mission.
    PathSetMissionDir(ed.m_pMission->GetFolder());
    // A level that is missing or cannot be read opens empty instead of keeping the cells of the
    // level before it.
    if (!pLevel || ed.m_Edit.Load(pLevel->GetFilename()) != 0)
        ed.m_Edit.Clear();
    ed.m_nMarkX = ed.m_nMarkY = -1;
    Recheck();
}

bool SaveLevel();

// A new level at the end of the mission, holding pGrid's cells (an empty level when null).
void AddLevel(const unsigned char* pGrid, const char* szBackground, const char* szTitle)
{
    SEditor& ed = *g_pEd;
    // Tested before anything is changed, so a refused level leaves the one being edited as it was.
    if (ed.m_pMission->NumLevels() >= USER_MISSION_MAX_LEVELS)
    {
        Notice("A mission holds at most " + std::to_string(USER_MISSION_MAX_LEVELS) + " levels.");
        return;
    }
    CLevel* pLevel = new CLevel();
    // The count before the level is added is also the new level's index: with three levels it is
    // 3, and the file is level4.lvl.
    int n = ed.m_pMission->NumLevels();
    pLevel->SetFilename(LevelFileName(n).c_str());
    // The background asked for comes first, then the first one collected, then none.
    pLevel->SetBackground(szBackground && *szBackground ? szBackground
                          : ed.m_asBackgrounds.empty()  ? nullptr
                                                        : ed.m_asBackgrounds[0].c_str());
    pLevel->SetThirdText(szTitle ? szTitle : "New level");
    ed.m_pMission->AddLevel(pLevel);
    ed.m_Edit.Clear();
    if (pGrid)
    {
        // The copied cells are painted as one stroke onto the cleared grid.
        ed.m_Edit.BeginStroke();
        for (int y = 0; y < LEVEL_HEIGHT; y++)
            for (int x = 0; x < LEVEL_WIDTH; x++)
                for (int nLayer = 0; nLayer < 2; nLayer++)
                {
                    const unsigned char* p =
                        pGrid + (y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES + nLayer * 2;
                    // The cast relies on the layer values 0 and 1 following the order of the byte
                    // pairs in a cell.
                    ed.m_Edit.Paint(x, y, (ELevelLayer)nLayer, SSpritePair{p[0], p[1]});
                }
        ed.m_Edit.EndStroke();
    }
    // SaveLevel works from the editor's state, so the number, title and background must be those
    // of the new level before it is called.
    ed.m_nLevel = n;
    ed.m_sTitle = pLevel->GetThirdText();
    ed.m_sBackground = pLevel->GetBackground() ? pLevel->GetBackground() : "";
    Recheck();
    // Written at once, so the mission file never names a level that has no file.
    SaveLevel();
}

bool SaveLevel()
{
    SEditor& ed = *g_pEd;
    CLevel* pLevel = ed.m_pMission->GetLevel(ed.m_nLevel);
    if (!pLevel)
        return false;
    // The title and background live in the editor's state while edited; they go into the mission's
    // level here, before UserMissionWrite is given the mission.
    pLevel->SetThirdText(ed.m_sTitle.c_str());
    pLevel->SetBackground(ed.m_sBackground.empty() ? nullptr : ed.m_sBackground.c_str());
    PathSetMissionDir(ed.m_pMission->GetFolder());
    // The level is written first, and the mission file only when that worked.
    if (ed.m_Edit.Save(pLevel->GetFilename()) != 0 || UserMissionWrite(ed.m_pMission) != 0)
    {
        Notice("Could not save into " + std::string(ed.m_pMission->GetFolder()) + ".");
        return false;
    }
    // Reached only when both files are written, so after a failure the level still counts as
    // changed.
    ed.m_Edit.MarkSaved();
    // Faults do not stop a save, so unfinished work can be kept; it is TryIt that refuses them.
    Notice(ed.m_aFaults.empty() ? "Saved." : "Saved, with faults: it cannot be played yet.");
    return true;
}

void ExportText()
{
    SEditor& ed = *g_pEd;
    std::string text, error;
    // Exports the grid as it stands in the editor, unsaved changes included.
    if (!LevelEditExportText(ed.m_Edit.Grid(), ed.m_sTitle.c_str(), ed.m_sBackground.c_str(), &text,
                             &error))
    {
        Notice("Not exported: " + error + ".");
        return;
    }
    // The name without its four last characters gives the text file's: level3.lvl becomes
    // level3.txt.
    std::string name = LevelFileName(ed.m_nLevel);
    std::string path =
        std::string(ed.m_pMission->GetFolder()) + "/" + name.substr(0, name.size() - 4) + ".txt";
    FILE* f = fopen(path.c_str(), "w");
    bool bOk = f && fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing writes out what is still buffered, so a full disk may show only here.
    if (f && fclose(f) != 0)
        bOk = false;
    Notice(bOk ? "Exported " + path : "Could not write " + path);
}

// The archive goes beside the mission folders, where the listing passes it by.
static void ShareMission()
{
    SEditor& ed = *g_pEd;
    // The mission's folder is what gets packed, which is why OpenMenu saves changed edits before
    // it calls this.
    std::string dir = ed.m_pMission->GetFolder();
    std::string archive = dir + ".tar.gz", error;
    if (MissionArchiveExport(dir.c_str(), archive.c_str(), &error) == 0)
        Notice("Written to " + archive);
    else
        Notice("Not written: " + error);
}

// A menu of rows; the chosen row's index or -1.
int ChooseFrom(const std::vector<std::string>& rows)
{
    std::vector<SMenuRow> items;
    // Each row's number is its index, so what MenuChoose returns can be used on the caller's list.
    // Rows are cut to 32 characters to fit the menu's width.
    for (size_t i = 0; i < rows.size(); i++)
        items.push_back({(int)i, rows[i].substr(0, 32)});
    CMenu menu;
    MenuInit(&menu, items, {36, 1, true}, g_szMenuCursor, -1, -1, vxColor(129, 0, 129, 255));
    return MenuChoose(&menu);
}

// Another level of this mission, a new one, or a copy of a shipped level.
void OpenMenu()
{
    SEditor& ed = *g_pEd;
    // The order of the rows is what the choice is decoded by below: new, share, one row for each
    // shipped mission, then this mission's levels. With two shipped missions, row 4 is level 4 - 2
    // - 2 = 0.
    std::vector<std::string> rows;
    std::vector<CMission*> shipped;
    // A mission without a folder is taken as a shipped one; those without levels have nothing to
    // copy.
    for (CMission* p : g_apMissions)
        if (!p->GetFolder() && p->NumLevels() > 0)
            shipped.push_back(p);
    rows.push_back("New empty level");
    rows.push_back("Share: write an archive");
    for (CMission* p : shipped)
        rows.push_back(std::string("Copy from ") + (p->GetName() ? p->GetName() : "?"));
    for (int i = 0; i < ed.m_pMission->NumLevels() && rows.size() < 20; i++)
    {
        const char* szTitle = ed.m_pMission->GetLevel(i)->GetThirdText();
        rows.push_back(std::to_string(i + 1) + ". " + (szTitle ? szTitle : ""));
    }
    int r = ChooseFrom(rows);
    if (r < 0)
        return;
    // Done before the choice is carried out, since opening or adding a level replaces the grid.
    if (ed.m_Edit.Changed())
        SaveLevel();
    if (r == 0)
    {
        AddLevel(nullptr, nullptr, nullptr);
        return;
    }
    if (r == 1)
    {
        ShareMission();
        return;
    }
    if (r > 1 + (int)shipped.size())
    {
        OpenLevel(r - 2 - (int)shipped.size());
        return;
    }
    CMission* pFrom = shipped[r - 2];
    std::vector<std::string> levels;
    for (int i = 0; i < pFrom->NumLevels() && i < 20; i++)
    {
        const char* szTitle = pFrom->GetLevel(i)->GetThirdText();
        levels.push_back(std::to_string(i + 1) + ". " + (szTitle ? szTitle : ""));
    }
    int nLevel = ChooseFrom(levels);
    if (nLevel < 0)
        return;
    CLevel* pLevel = pFrom->GetLevel(nLevel);
    // The shipped level is read from the data folder, not from a file of the same name here.
    PathSetMissionDir(nullptr);
    // Read into an edit of its own, so a failed read leaves the level in the editor alone.
    CLevelEdit from;
    bool bRead = from.Load(pLevel->GetFilename()) == 0;
    // Set back before the result is looked at, so both outcomes leave the paths on the player's
    // mission.
    PathSetMissionDir(ed.m_pMission->GetFolder());
    if (!bRead)
    {
        Notice(std::string("Cannot read ") + pLevel->GetFilename() + ".");
        return;
    }
    AddLevel(from.Grid(), pLevel->GetBackground(), pLevel->GetThirdText());
}
// ---- Trying -----------------------------------------------------------------------------------

static void TryBegin()
{
    DemoWatchLevel();
}

// Tells EditorTryLevel, once the game has returned, that a death ended it; cleared before each
// try.
static bool s_bTryDied = false;

// A death sets the level up again; the try ends there instead of starting over.
static void TryFrame(const SFrameInput&)
{
    // Stopping the game here ends the loop in game_startup. The test of g_bGameRunning keeps a
    // game that is already ending from being counted as a death.
    if (g_bGameRunning && DemoLevelSetUpAgain())
    {
        s_bTryDied = true;
        g_bGameRunning = false;
    }
}

static void TryEnd() {}

// Stands in for the game's recorder during a try, which is how TryFrame gets called without a
// change to the game loop.
static SGameRecorder s_TryWatch = {TryBegin, TryFrame, TryEnd};

void TryIt()
{
    SEditor& ed = *g_pEd;
    if (!ed.m_aFaults.empty())
    {
        Notice("Mend the faults first (C lists them): " + FaultText(ed.m_aFaults[0]));
        return;
    }
    PathSetMissionDir(ed.m_pMission->GetFolder());
    // The grid goes to a file of its own, so unsaved edits can be tried while the level's file and
    // its changed mark stay as they are.
    if (ed.m_Edit.Save(EDITOR_TRY_FILE) != 0)
    {
        Notice("Cannot write the level to try.");
        return;
    }
    EditorTryLevel(ed.m_pMission, EDITOR_TRY_FILE, ed.m_sBackground.c_str(), ed.m_sTitle.c_str());
    remove((std::string(ed.m_pMission->GetFolder()) + "/" + EDITOR_TRY_FILE).c_str());
    ed.m_pMission->LoadSprites();
    // The Escape that left the try may still be down; without the wait the editor could take it as
    // a wish to leave.
    vxiWaitForKeyUp(VXKEY_ESCAPE);
}

} // namespace editor

using namespace editor;

void EditorTryLevel(const CMission* pMission, const char* szFile, const char* szBackground,
                    const char* szTitle)
{
    // A passing mission with this one level, in the same folder so that the level file is found
    // there.
    CMission* pTry = new CMission();
    pTry->SetFolder(pMission->GetFolder());
    pTry->SetName(pMission->GetName());
    CLevel* pLevel = new CLevel();
    pLevel->SetFilename(szFile);
    pLevel->SetBackground(szBackground && *szBackground ? szBackground : nullptr);
    pLevel->SetThirdText(szTitle);
    pTry->AddLevel(pLevel);
    // Each set is made anew from its file names, so pTry shares no set object with pMission when
    // it is deleted.
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (const CSpriteData* pSet = pMission->GetSpriteData(n))
        {
            CSpriteData* pCopy = new CSpriteData();
            pCopy->m_nSetNumber = n;
            pCopy->SetImageFile(pSet->GetImageFile());
            pCopy->SetDataFile(pSet->GetDataFile());
            pTry->AddSpriteData(n, pCopy);
        }
    // Both globals are kept and put back after the game, so whatever ran before the try finds its
    // own mission and recorder again.
    CMission* pBefore = g_pCurMission;
    SGameRecorder* pRecorder = g_pGameRecorder;
    g_pCurMission = pTry;
    g_pGameRecorder = &s_TryWatch;
    s_bTryDied = false;
    game_startup();
    g_pGameRecorder = pRecorder;
    // A death is asked about first. The mission has only level 0, so an ilevel of 1 or more means
    // the hero got past it.
    const char* szEnd = s_bTryDied    ? "The try ended: the hero died."
                        : ilevel >= 1 ? "The try ended: the hero reached the exit."
                                      : "The try ended.";
    printf("%s\n", szEnd);
    GraphNotice(szEnd);
    // Put back before pTry is deleted, so the global does not point at a mission that is gone.
    g_pCurMission = pBefore;
    vxSoundMusic(nullptr);
    delete pTry;
}
