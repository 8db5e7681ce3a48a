#include "editor.h"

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

namespace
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
const char* const c_aszTools[] = {"Paint", "Rect", "Pick", "Erase"};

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

SEditor* s_pEd = nullptr;

void Notice(const std::string& text)
{
    printf("%s\n", text.c_str());
    GraphNotice(text.c_str());
}

void Text(int nColumn, int nLine, const std::string& text)
{
    std::string cut = text.substr(0, TEXT_COLUMNS - nColumn);
    GraphDrawString(pVisBack, g_pFont8x8, nColumn * 8, TEXT_Y + nLine * 8, cut.c_str());
}

void Box(int x, int y, int w, int h, vxColor colour, bool bFilled)
{
    vxgSetColorFore(pVisBack, colour);
    if (bFilled)
        vxgDrawBox(pVisBack, x, y, w, h);
    else
        vxgDrawRectangle(pVisBack, x, y, w, h);
}

const CSpriteData* SetOf(int nSet)
{
    return s_pEd->m_pMission->GetSpriteData(nSet);
}

int FirstSet()
{
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (SetOf(n))
            return n;
    return 0;
}

std::string SpriteName(SSpritePair p)
{
    const std::vector<std::string>& names = s_pEd->m_asNames[p.m_nSet];
    return p.m_nIndex < (int)names.size() ? names[p.m_nIndex] : std::string();
}

// "girder" or "0:17", with its kind and number when it has them: "key 2 (Key)".
std::string SpriteLabel(SSpritePair p)
{
    if (p.m_nSet == 0 && p.m_nIndex == 0)
        return "-";
    const CSpriteData* pSet = SetOf(p.m_nSet);
    std::string name = SpriteName(p);
    if (name.empty())
        name = std::to_string(p.m_nSet) + ":" + std::to_string(p.m_nIndex);
    if (!pSet)
        return name + " (no set)";
    int nType = pSet->GetType(p.m_nIndex);
    std::string kind = nType > 0 && nType < NUM_BLOCK_TYPES ? block_type_names[nType] + 3 : "";
    if (nType == BLOCK_DOOR || nType == BLOCK_KEY || nType == BLOCK_DOOR_ACTIVATOR ||
        nType == BLOCK_TELEPORTER)
        kind += " " + std::to_string(pSet->GetExtra(p.m_nIndex, 0));
    if (pSet->GetFlags(p.m_nIndex) & SPRITE_SOLID)
        kind += kind.empty() ? "solid" : " solid";
    return kind.empty() ? name : name + " (" + kind + ")";
}

// Sprite names from the ".names" file mkdata writes beside each set's data.
void LoadNames(int nSet)
{
    std::vector<std::string>& names = s_pEd->m_asNames[nSet];
    names.clear();
    const CSpriteData* pSet = SetOf(nSet);
    if (!pSet || !pSet->GetDataFile())
        return;
    std::string file = pSet->GetDataFile();
    size_t dot = file.rfind('.');
    file = (dot == std::string::npos ? file : file.substr(0, dot)) + ".names";
    std::string path = PathContentFile(file.c_str());
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "r");
    if (!f)
        return;
    char line[128];
    while ((int)names.size() < SPRITES_PER_SET && fgets(line, sizeof line, f))
    {
        line[strcspn(line, "\r\n")] = 0;
        names.push_back(line);
    }
    fclose(f);
}

void Recheck()
{
    CMissionSprites sprites(s_pEd->m_pMission);
    s_pEd->m_aFaults = LevelCheck(s_pEd->m_Edit.Grid(), sprites);
}

std::string FaultText(const SLevelFault& f)
{
    std::string text =
        LevelFaultText(f, "at " + std::to_string(f.m_nFirstX) + "," + std::to_string(f.m_nFirstY));
    if (f.m_nX >= 0)
        text = std::to_string(f.m_nX) + "," + std::to_string(f.m_nY) + ": " + text;
    return text;
}

SSpritePair FindType(int nType)
{
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (const CSpriteData* pSet = SetOf(n))
            for (int i = 0; i < SPRITES_PER_SET; i++)
                if (pSet->GetType(i) == nType)
                    return SSpritePair{n, i};
    return SSpritePair{0, 0};
}

int TypeOf(SSpritePair p)
{
    const CSpriteData* pSet = SetOf(p.m_nSet);
    return pSet && (p.m_nSet || p.m_nIndex) ? pSet->GetType(p.m_nIndex) : 0;
}

// ---- Levels ---------------------------------------------------------------------------------

std::string LevelFileName(int nLevel)
{
    return "level" + std::to_string(nLevel + 1) + ".lvl";
}

void OpenLevel(int nLevel)
{
    SEditor& ed = *s_pEd;
    ed.m_nLevel = nLevel;
    CLevel* pLevel = ed.m_pMission->GetLevel(nLevel);
    ed.m_sTitle = pLevel && pLevel->GetThirdText() ? pLevel->GetThirdText() : "";
    ed.m_sBackground = pLevel && pLevel->GetBackground() ? pLevel->GetBackground() : "";
    PathSetMissionDir(ed.m_pMission->GetFolder());
    if (!pLevel || ed.m_Edit.Load(pLevel->GetFilename()) != 0)
        ed.m_Edit.Clear();
    ed.m_nMarkX = ed.m_nMarkY = -1;
    Recheck();
}

bool SaveLevel();

// A new level at the end of the mission, holding pGrid's cells (an empty level when null).
void AddLevel(const unsigned char* pGrid, const char* szBackground, const char* szTitle)
{
    SEditor& ed = *s_pEd;
    CLevel* pLevel = new CLevel();
    int n = ed.m_pMission->NumLevels();
    pLevel->SetFilename(LevelFileName(n).c_str());
    pLevel->SetBackground(szBackground && *szBackground ? szBackground
                          : ed.m_asBackgrounds.empty()  ? nullptr
                                                        : ed.m_asBackgrounds[0].c_str());
    pLevel->SetThirdText(szTitle ? szTitle : "New level");
    ed.m_pMission->AddLevel(pLevel);
    ed.m_Edit.Clear();
    if (pGrid)
    {
        ed.m_Edit.BeginStroke();
        for (int y = 0; y < LEVEL_HEIGHT; y++)
            for (int x = 0; x < LEVEL_WIDTH; x++)
                for (int nLayer = 0; nLayer < 2; nLayer++)
                {
                    const unsigned char* p =
                        pGrid + (y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES + nLayer * 2;
                    ed.m_Edit.Paint(x, y, (ELevelLayer)nLayer, SSpritePair{p[0], p[1]});
                }
        ed.m_Edit.EndStroke();
    }
    ed.m_nLevel = n;
    ed.m_sTitle = pLevel->GetThirdText();
    ed.m_sBackground = pLevel->GetBackground() ? pLevel->GetBackground() : "";
    Recheck();
    // Written at once, so the mission file never names a level that has no file.
    SaveLevel();
}

bool SaveLevel()
{
    SEditor& ed = *s_pEd;
    CLevel* pLevel = ed.m_pMission->GetLevel(ed.m_nLevel);
    if (!pLevel)
        return false;
    pLevel->SetThirdText(ed.m_sTitle.c_str());
    pLevel->SetBackground(ed.m_sBackground.empty() ? nullptr : ed.m_sBackground.c_str());
    PathSetMissionDir(ed.m_pMission->GetFolder());
    if (ed.m_Edit.Save(pLevel->GetFilename()) != 0 || UserMissionWrite(ed.m_pMission) != 0)
    {
        Notice("Could not save into " + std::string(ed.m_pMission->GetFolder()) + ".");
        return false;
    }
    ed.m_Edit.MarkSaved();
    Notice(ed.m_aFaults.empty() ? "Saved." : "Saved, with faults: it cannot be played yet.");
    return true;
}

void ExportText()
{
    SEditor& ed = *s_pEd;
    std::string text, error;
    if (!LevelEditExportText(ed.m_Edit.Grid(), ed.m_sTitle.c_str(), ed.m_sBackground.c_str(), &text,
                             &error))
    {
        Notice("Not exported: " + error + ".");
        return;
    }
    std::string name = LevelFileName(ed.m_nLevel);
    std::string path =
        std::string(ed.m_pMission->GetFolder()) + "/" + name.substr(0, name.size() - 4) + ".txt";
    FILE* f = fopen(path.c_str(), "w");
    bool bOk = f && fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && fclose(f) != 0)
        bOk = false;
    Notice(bOk ? "Exported " + path : "Could not write " + path);
}

// The archive goes beside the mission folders, where the listing passes it by.
void ShareMission()
{
    SEditor& ed = *s_pEd;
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
    for (size_t i = 0; i < rows.size(); i++)
        items.push_back({(int)i, rows[i].substr(0, 32)});
    CMenu menu;
    MenuInit(&menu, items, {36, 1, true}, g_szMenuCursor, -1, -1, vxColor(129, 0, 129, 255));
    return MenuChoose(&menu);
}

// Another level of this mission, a new one, or a copy of a shipped level.
void OpenMenu()
{
    SEditor& ed = *s_pEd;
    std::vector<std::string> rows;
    std::vector<CMission*> shipped;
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
    CLevelEdit from;
    bool bRead = from.Load(pLevel->GetFilename()) == 0;
    PathSetMissionDir(ed.m_pMission->GetFolder());
    if (!bRead)
    {
        Notice(std::string("Cannot read ") + pLevel->GetFilename() + ".");
        return;
    }
    AddLevel(from.Grid(), pLevel->GetBackground(), pLevel->GetThirdText());
}

// ---- Trying -----------------------------------------------------------------------------------

void TryBegin()
{
    DemoWatchLevel();
}

bool s_bTryDied = false;

// A death sets the level up again; the try ends there instead of starting over.
void TryFrame(const SFrameInput&)
{
    if (g_bGameRunning && DemoLevelSetUpAgain())
    {
        s_bTryDied = true;
        g_bGameRunning = false;
    }
}

void TryEnd() {}

SGameRecorder s_TryWatch = {TryBegin, TryFrame, TryEnd};

void TryIt()
{
    SEditor& ed = *s_pEd;
    if (!ed.m_aFaults.empty())
    {
        Notice("Mend the faults first (C lists them): " + FaultText(ed.m_aFaults[0]));
        return;
    }
    PathSetMissionDir(ed.m_pMission->GetFolder());
    if (ed.m_Edit.Save(EDITOR_TRY_FILE) != 0)
    {
        Notice("Cannot write the level to try.");
        return;
    }
    EditorTryLevel(ed.m_pMission, EDITOR_TRY_FILE, ed.m_sBackground.c_str(), ed.m_sTitle.c_str());
    remove((std::string(ed.m_pMission->GetFolder()) + "/" + EDITOR_TRY_FILE).c_str());
    ed.m_pMission->LoadSprites();
    vxiWaitForKeyUp(VXKEY_ESCAPE);
}

// ---- Input ------------------------------------------------------------------------------------

bool MapCell(int fx, int fy, int* pX, int* pY)
{
    SEditor& ed = *s_pEd;
    if (ed.m_bOverview)
    {
        *pX = fx / OVERVIEW_CELL;
        *pY = fy / OVERVIEW_CELL;
        return fx >= 0 && *pX < LEVEL_WIDTH && fy >= 0 && *pY < LEVEL_HEIGHT;
    }
    if (ed.m_bChecks || fx < 0 || fy < 0 || fx >= MAP_WIDTH || fy >= MAP_HEIGHT)
        return false;
    *pX = ed.m_nScrollX + fx / 16;
    *pY = ed.m_nScrollY + fy / 16;
    return *pX < LEVEL_WIDTH && *pY < LEVEL_HEIGHT;
}

void ScrollTo(int x, int y)
{
    SEditor& ed = *s_pEd;
    ed.m_nScrollX = std::max(0, std::min(LEVEL_WIDTH - MAP_CELLS_WIDE, x));
    ed.m_nScrollY = std::max(0, std::min(LEVEL_HEIGHT - MAP_CELLS_HIGH, y));
}

// A hero start is moved rather than added: there is only one.
void PaintCell(int x, int y, SSpritePair brush)
{
    SEditor& ed = *s_pEd;
    if (TypeOf(brush) == BLOCK_HERO_START && ed.m_eLayer == LAYER_FORE)
        for (int cy = 0; cy < LEVEL_HEIGHT; cy++)
            for (int cx = 0; cx < LEVEL_WIDTH; cx++)
                if (TypeOf(ed.m_Edit.Get(cx, cy, LAYER_FORE)) == BLOCK_HERO_START)
                    ed.m_Edit.Paint(cx, cy, LAYER_FORE, SSpritePair{0, 0});
    ed.m_Edit.Paint(x, y, ed.m_eLayer, brush);
}

void MapPress(int x, int y, int nButtons)
{
    SEditor& ed = *s_pEd;
    if (ed.m_bOverview)
    {
        ScrollTo(x - MAP_CELLS_WIDE / 2, y - MAP_CELLS_HIGH / 2);
        ed.m_bOverview = false;
        return;
    }
    if ((nButtons & 2) || ed.m_eTool == TOOL_PICK)
    {
        ed.m_Brush = ed.m_Edit.Get(x, y, ed.m_eLayer);
        if (ed.m_Brush.m_nSet || ed.m_Brush.m_nIndex)
            ed.m_nSet = ed.m_Brush.m_nSet;
        return;
    }
    ed.m_bDragging = true;
    ed.m_nAnchorX = x;
    ed.m_nAnchorY = y;
    ed.m_nMarkX = ed.m_nMarkY = -1;
    ed.m_Edit.BeginStroke();
    if (ed.m_eTool != TOOL_RECT)
        PaintCell(x, y, ed.m_eTool == TOOL_ERASE ? SSpritePair{0, 0} : ed.m_Brush);
}

void MapDrag(int x, int y)
{
    SEditor& ed = *s_pEd;
    if (ed.m_eTool == TOOL_PAINT || ed.m_eTool == TOOL_ERASE)
        PaintCell(x, y, ed.m_eTool == TOOL_ERASE ? SSpritePair{0, 0} : ed.m_Brush);
}

void MapRelease(int x, int y)
{
    SEditor& ed = *s_pEd;
    if (ed.m_eTool == TOOL_RECT)
        ed.m_Edit.FillRect(ed.m_nAnchorX, ed.m_nAnchorY, x, y, ed.m_eLayer, ed.m_Brush);
    ed.m_Edit.EndStroke();
    ed.m_bDragging = false;
    Recheck();
}

void PalettePress(int fx, int fy)
{
    SEditor& ed = *s_pEd;
    int nIndex = (ed.m_nPaletteTop + fy / 16) * PALETTE_COLUMNS + (fx - PALETTE_X) / 16;
    if (nIndex >= 0 && nIndex < SPRITES_PER_SET && SetOf(ed.m_nSet))
    {
        ed.m_Brush = SSpritePair{ed.m_nSet, nIndex};
        if (ed.m_eTool != TOOL_RECT)
            ed.m_eTool = TOOL_PAINT;
    }
}

void ChecksPress(int fy)
{
    SEditor& ed = *s_pEd;
    int n = fy / 8 - 1;
    if (n < 0 || n >= (int)ed.m_aFaults.size())
        return;
    const SLevelFault& f = ed.m_aFaults[n];
    ed.m_bChecks = false;
    if (f.m_nX < 0)
        return;
    ScrollTo(f.m_nX - MAP_CELLS_WIDE / 2, f.m_nY - MAP_CELLS_HIGH / 2);
    ed.m_nMarkX = f.m_nX;
    ed.m_nMarkY = f.m_nY;
}

void NextSet(int nDelta)
{
    SEditor& ed = *s_pEd;
    for (int k = 1; k <= MAX_SPRITE_SETS; k++)
    {
        int n = ((ed.m_nSet + nDelta * k) % MAX_SPRITE_SETS + MAX_SPRITE_SETS) % MAX_SPRITE_SETS;
        if (SetOf(n))
        {
            ed.m_nSet = n;
            ed.m_nPaletteTop = 0;
            return;
        }
    }
}

void NextBackground()
{
    SEditor& ed = *s_pEd;
    if (ed.m_asBackgrounds.empty())
        return;
    size_t i = 0;
    while (i < ed.m_asBackgrounds.size() && ed.m_asBackgrounds[i] != ed.m_sBackground)
        i++;
    ed.m_sBackground = ed.m_asBackgrounds[(i + 1) % ed.m_asBackgrounds.size()];
    ed.m_Edit.MarkChanged();
    Notice("Background: " + ed.m_sBackground);
}

void TitleEntry()
{
    SEditor& ed = *s_pEd;
    for (int c; (c = vxiTakeTyped()) >= 0;)
    {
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
    SEditor& ed = *s_pEd;
    if (ed.m_bTitleEntry)
    {
        TitleEntry();
        return true;
    }
    bool bCtrl = vxiKeyDown(VXKEY_CTRL);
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
    if (vxiKeyPressed(VXKEY_END) &&
        ed.m_nPaletteTop < SPRITES_PER_SET / PALETTE_COLUMNS - PALETTE_ROWS)
        ed.m_nPaletteTop++;
    if (vxiKeyPressed(VXKEY_H) || vxiKeyPressed(VXKEY_X))
    {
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
    if (!vxiKeyDown(VXKEY_ESCAPE) && vxiAnyKeyDown())
        ed.m_bLeaveAsked = false;
    return true;
}

void HandleMouse()
{
    SEditor& ed = *s_pEd;
    int fx, fy, x, y;
    if (mouse_pressed)
    {
        vxiScreenToFrame(mouse_press_x, mouse_press_y, &fx, &fy);
        if (MapCell(fx, fy, &x, &y))
            MapPress(x, y, mouse_pressed);
        else if (ed.m_bChecks && fy >= 0 && fy < MAP_HEIGHT)
            ChecksPress(fy);
        else if (!ed.m_bOverview && fx >= PALETTE_X && fy >= 0 && fy < MAP_HEIGHT)
            PalettePress(fx, fy);
    }
    if (!ed.m_bDragging)
        return;
    vxiScreenToFrame(mouse_x, mouse_y, &fx, &fy);
    bool bIn = MapCell(fx, fy, &x, &y);
    if (!bIn)
    {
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

// ---- Drawing ----------------------------------------------------------------------------------

vxColor CellColour(const unsigned char* p)
{
    for (int nLayer = 0; nLayer < 2; nLayer++)
    {
        int nSet = p[nLayer * 2], nIndex = p[nLayer * 2 + 1];
        const CSpriteData* pSet = SetOf(nSet);
        if ((nSet == 0 && nIndex == 0) || !pSet || !pSet->GetImage() || !pSet->GetImage()->m_pData)
            continue;
        vxColor c = pSet->GetImage()->GetPixelColor(CSpriteData::SpriteX(nIndex) + 8,
                                                    CSpriteData::SpriteY(nIndex) + 8);
        if (pSet->GetType(nIndex) > 0)
            return vxColor(255, 255, 0); // things stand out
        if (c.a == 0)
            c = vxColor(90, 90, 90);
        return nLayer == 0 ? c : vxColor(c.r / 2, c.g / 2, c.b / 2);
    }
    return vxColor(0, 0, 0);
}

void DrawOverview()
{
    SEditor& ed = *s_pEd;
    const unsigned char* pGrid = ed.m_Edit.Grid();
    for (int y = 0; y < LEVEL_HEIGHT; y++)
        for (int x = 0; x < LEVEL_WIDTH; x++)
            Box(x * OVERVIEW_CELL, y * OVERVIEW_CELL, OVERVIEW_CELL, OVERVIEW_CELL,
                CellColour(pGrid + (y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES), true);
    Box(ed.m_nScrollX * OVERVIEW_CELL, ed.m_nScrollY * OVERVIEW_CELL,
        MAP_CELLS_WIDE * OVERVIEW_CELL, MAP_CELLS_HIGH * OVERVIEW_CELL, vxColor(255, 255, 255),
        false);
    for (const SLevelFault& f : ed.m_aFaults)
        if (f.m_nX >= 0)
            Box(f.m_nX * OVERVIEW_CELL - 1, f.m_nY * OVERVIEW_CELL - 1, 4, 4, vxColor(255, 0, 0),
                false);
    GraphDrawString(pVisBack, g_pFont8x8, 258, 0, "Overview");
    GraphDrawString(pVisBack, g_pFont8x8, 258, 16, "Click:");
    GraphDrawString(pVisBack, g_pFont8x8, 258, 24, "go there");
}

void DrawMap(int nCursorX, int nCursorY)
{
    SEditor& ed = *s_pEd;
    for (int cy = 0; cy < MAP_CELLS_HIGH; cy++)
        for (int cx = 0; cx < MAP_CELLS_WIDE; cx++)
        {
            int x = ed.m_nScrollX + cx, y = ed.m_nScrollY + cy;
            SSpritePair back = ed.m_Edit.Get(x, y, LAYER_BACK);
            SSpritePair fore = ed.m_Edit.Get(x, y, LAYER_FORE);
            if (back.m_nSet || back.m_nIndex)
                GameDrawSprite(pVisBack, back.m_nSet, back.m_nIndex, cx * 16, cy * 16, false);
            if (fore.m_nSet || fore.m_nIndex)
                GameDrawSprite(pVisBack, fore.m_nSet, fore.m_nIndex, cx * 16, cy * 16, false);
        }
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
    if (ed.m_bDragging && ed.m_eTool == TOOL_RECT && nCursorX >= 0)
        Outline(std::min(ed.m_nAnchorX, nCursorX), std::min(ed.m_nAnchorY, nCursorY),
                std::abs(nCursorX - ed.m_nAnchorX) + 1, std::abs(nCursorY - ed.m_nAnchorY) + 1,
                vxColor(0, 255, 255));
    else if (nCursorX >= 0)
        Outline(nCursorX, nCursorY, 1, 1, vxColor(255, 255, 255));
}

void DrawPalette()
{
    SEditor& ed = *s_pEd;
    for (int r = 0; r < PALETTE_ROWS; r++)
        for (int c = 0; c < PALETTE_COLUMNS; c++)
        {
            int nIndex = (ed.m_nPaletteTop + r) * PALETTE_COLUMNS + c;
            int px = PALETTE_X + c * 16, py = r * 16;
            Box(px, py, 16, 16, vxColor(40, 40, 60), true);
            GameDrawSprite(pVisBack, ed.m_nSet, nIndex, px, py, false);
            if (ed.m_Brush.m_nSet == ed.m_nSet && ed.m_Brush.m_nIndex == nIndex)
                Box(px, py, 16, 16, vxColor(255, 255, 0), false);
        }
}

void DrawChecks()
{
    SEditor& ed = *s_pEd;
    GraphDrawString(pVisBack, g_pFont8x8, 0, 0,
                    ed.m_aFaults.empty() ? "No faults: the level can be played."
                                         : "Faults (click one to go there):");
    for (size_t i = 0; i < ed.m_aFaults.size() && i < MAP_CELLS_HIGH * 2 - 1; i++)
    {
        std::string t = FaultText(ed.m_aFaults[i]).substr(0, TEXT_COLUMNS);
        GraphDrawString(pVisBack, g_pFont8x8, 0, 8 * (int)(i + 1), t.c_str());
    }
}

void Draw()
{
    SEditor& ed = *s_pEd;
    Box(0, 0, 320, 200, vxColor(0, 0, 0), true);
    int fx, fy, x = -1, y = -1;
    vxiScreenToFrame(mouse_x, mouse_y, &fx, &fy);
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
        for (size_t i = 0; i * nColumns < under.size() && i < 16; i++)
            GraphDrawString(pVisBack, g_pFont8x8, LEVEL_WIDTH * OVERVIEW_CELL, 48 + 8 * (int)i,
                            under.substr(i * nColumns, nColumns).c_str());
        GraphFlip();
        return;
    }
    Box(0, TEXT_Y, 320, 200 - TEXT_Y, vxColor(10, 40, 150), true);

    Text(0, 0,
         std::string(c_aszTools[ed.m_eTool]) + (ed.m_eLayer == LAYER_FORE ? " FG: " : " BG: ") +
             SpriteLabel(ed.m_Brush));
    Text(0, 1, under);
    Text(0, 2,
         std::to_string(ed.m_nLevel + 1) + "/" + std::to_string(ed.m_pMission->NumLevels()) +
             (ed.m_Edit.Changed() ? "* " : "  ") + ed.m_sTitle + (ed.m_bTitleEntry ? "_" : ""));
    Text(0, 3, ed.m_sBackground);
    Text(0, 4,
         ed.m_aFaults.empty() ? std::string("No faults.  F1 help  F5 try it")
                              : std::to_string(ed.m_aFaults.size()) + " fault(s), C lists them");
    GraphFlip();
}

void CollectBackgrounds()
{
    SEditor& ed = *s_pEd;
    for (CMission* p : g_apMissions)
        for (int i = 0; i < p->NumLevels(); i++)
        {
            const char* sz = p->GetLevel(i)->GetBackground();
            if (sz && std::find(ed.m_asBackgrounds.begin(), ed.m_asBackgrounds.end(), sz) ==
                          ed.m_asBackgrounds.end())
                ed.m_asBackgrounds.push_back(sz);
        }
}

CMission* FindOrMakeMission(const char* szName)
{
    std::string dir = UserMissionDir(szName);
    if (dir.empty())
    {
        printf("\"%s\" cannot name a mission folder: use letters, digits and dashes.\n", szName);
        return nullptr;
    }
    for (CMission*& p : g_apMissions)
        if (p->GetFolder() && dir == p->GetFolder())
        {
            if (!p->m_bUnreadable)
                return p;
            // Not playable may only mean a level with faults, which is what the editor mends.
            CMission* pFresh = new CMission();
            pFresh->SetFolder(dir.c_str());
            if (pFresh->LoadPath((dir + "/" + USER_MISSION_FILE).c_str()) != 0 ||
                !pFresh->GetName())
            {
                delete pFresh;
                printf("Your mission %s cannot be read; mend or remove %s first.\n", szName,
                       dir.c_str());
                return nullptr;
            }
            delete p;
            p = pFresh;
            return p;
        }
    CMission* pTemplate = nullptr;
    for (CMission* p : g_apMissions)
        if (!p->GetFolder())
        {
            pTemplate = p;
            break;
        }
    CMission* pMission = UserMissionCreate(szName, pTemplate);
    if (!pMission)
        printf("Cannot make the folder %s.\n", dir.c_str());
    else
        g_apMissions.push_back(pMission);
    return pMission;
}

} // namespace

void EditorTryLevel(const CMission* pMission, const char* szFile, const char* szBackground,
                    const char* szTitle)
{
    CMission* pTry = new CMission();
    pTry->SetFolder(pMission->GetFolder());
    pTry->SetName(pMission->GetName());
    CLevel* pLevel = new CLevel();
    pLevel->SetFilename(szFile);
    pLevel->SetBackground(szBackground && *szBackground ? szBackground : nullptr);
    pLevel->SetThirdText(szTitle);
    pTry->AddLevel(pLevel);
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (const CSpriteData* pSet = pMission->GetSpriteData(n))
        {
            CSpriteData* pCopy = new CSpriteData();
            pCopy->m_nSetNumber = n;
            pCopy->SetImageFile(pSet->GetImageFile());
            pCopy->SetDataFile(pSet->GetDataFile());
            pTry->AddSpriteData(n, pCopy);
        }
    CMission* pBefore = g_pCurMission;
    SGameRecorder* pRecorder = g_pGameRecorder;
    g_pCurMission = pTry;
    g_pGameRecorder = &s_TryWatch;
    s_bTryDied = false;
    game_startup();
    g_pGameRecorder = pRecorder;
    const char* szEnd = s_bTryDied    ? "The try ended: the hero died."
                        : ilevel >= 1 ? "The try ended: the hero reached the exit."
                                      : "The try ended.";
    printf("%s\n", szEnd);
    GraphNotice(szEnd);
    g_pCurMission = pBefore;
    vxSoundMusic(nullptr);
    delete pTry;
}

int EditorRun(const char* szMission)
{
    SEditor ed;
    s_pEd = &ed;
    ed.m_pMission = FindOrMakeMission(szMission);
    if (!ed.m_pMission)
    {
        s_pEd = nullptr;
        return 1;
    }
    CMission* pBefore = g_pCurMission;
    g_pCurMission = ed.m_pMission;
    ed.m_pMission->LoadSprites();
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        LoadNames(n);
    CollectBackgrounds();
    ed.m_nSet = FirstSet();
    ed.m_Brush = SSpritePair{ed.m_nSet, 1};
    if (ed.m_pMission->NumLevels() == 0)
        AddLevel(nullptr, nullptr, nullptr);
    else
        OpenLevel(0);
    printf("Editing %s in %s.\n", ed.m_pMission->GetName(), ed.m_pMission->GetFolder());
    GraphNotice("F1 shows the keys.");

    bool bRunning = true;
    while (bRunning)
    {
        vxiWaitForInput(EDITOR_FRAME_SECONDS);
        vxiPoll();
        HandleMouse();
        bRunning = HandleKeys();
        Draw();
    }
    vxiEnableTyping(false);
    g_pCurMission = pBefore;
    PathSetMissionDir(nullptr);
    s_pEd = nullptr;
    return 0;
}
