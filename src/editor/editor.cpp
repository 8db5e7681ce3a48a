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
#include "userfile.h"
#include "usermission.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxtime.h"

namespace editor
{

// Runs the level editor for one of the player's missions and holds the helpers its screens share.
// EditorRun finds or makes the mission, loads its sprites and their names, opens a level and then
// repeats input, keys and drawing until the user leaves or a quit is requested. The helpers reach
// the session through g_pEd, which points at a local of EditorRun, so they may be called only
// while it runs. On the way out the previous mission and folder settings are put back.
SEditor* g_pEd = nullptr;

void Notice(const std::string& text)
{
    printf("%s\n", text.c_str());
    GraphNotice(text.c_str());
}

// Columns and lines are 8 pixels each, and the text is cut at TEXT_COLUMNS. nColumn must not be
// above the length of a line, or the subtraction goes negative and nothing is cut.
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
    return g_pEd->m_pMission->GetSpriteData(nSet);
}

int FirstSet()
{
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (SetOf(n))
            return n;
    return 0;
}

static std::string SpriteName(SSpritePair p)
{
    // The list can be shorter than the set, or absent, so an index past its end simply has no
    // name.
    const std::vector<std::string>& names = g_pEd->m_asNames[p.m_nSet];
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
    // The first three characters of the type name are left out. Type 0 and types outside the table
    // give no kind, so a solid sprite of type 0 named "girder" reads "girder (solid)".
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
    std::vector<std::string>& names = g_pEd->m_asNames[nSet];
    // Clearing first means that a set without a names file ends up with no names rather than those
    // of an earlier load.
    names.clear();
    const CSpriteData* pSet = SetOf(nSet);
    if (!pSet || !pSet->GetDataFile())
        return;
    std::string file = pSet->GetDataFile();
    size_t dot = file.rfind('.');
    // Only the last extension is exchanged, "a.b.dat" giving "a.b.names"; a name without a dot
    // gets ".names" added.
    file = (dot == std::string::npos ? file : file.substr(0, dot)) + ".names";
    std::string path = PathContentFile(file.c_str());
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "r");
    if (!f)
        return;
    char line[128];
    while ((int)names.size() < SPRITES_PER_SET && fgets(line, sizeof line, f))
    {
        line[strcspn(line, "\r\n")] = 0;
        // A line's position is the sprite's index, so blank lines are stored too: skipping one
        // would shift the names after it.
        names.push_back(line);
    }
    fclose(f);
}

// The faults are a snapshot of the grid, so this has to run again after an edit for m_aFaults to
// match it.
void Recheck()
{
    CMissionSprites sprites(g_pEd->m_pMission);
    g_pEd->m_aFaults = LevelCheck(g_pEd->m_Edit.Grid(), sprites);
}

std::string FaultText(const SLevelFault& f)
{
    std::string text =
        LevelFaultText(f, "at " + std::to_string(f.m_nFirstX) + "," + std::to_string(f.m_nFirstY));
    // Faults of the whole level carry -1 and get no position; one at column 4, row 20 starts with
    // "4,20: ".
    if (f.m_nX >= 0)
        text = std::to_string(f.m_nX) + "," + std::to_string(f.m_nY) + ": " + text;
    return text;
}

// The lowest set and then the lowest index wins. (0, 0), the empty pair, means that no sprite has
// the type.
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
    // The empty pair has type 0 even when set 0 exists and gives its sprite 0 a type.
    return pSet && (p.m_nSet || p.m_nIndex) ? pSet->GetType(p.m_nIndex) : 0;
}

void CollectBackgrounds()
{
    SEditor& ed = *g_pEd;
    for (CMission* p : g_apMissions)
        for (int i = 0; i < p->NumLevels(); i++)
        {
            const char* sz = p->GetLevel(i)->GetBackground();
            // Each name is taken once, in the order first met across all missions, shipped and the
            // player's alike.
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
        printf("\"%s\" cannot name a mission: %s.\n", UserFileEscaped(szName).c_str(),
               USER_MISSION_NAME_RULE);
        return nullptr;
    }
    // p is a reference to the list's own slot, so the fresh mission can take the place of the
    // damaged one below without changing the order.
    for (CMission*& p : g_apMissions)
        if (p->GetFolder() && dir == p->GetFolder())
        {
            if (!p->m_bUnreadable)
                return p;
            // Not playable may only mean a level with faults, which is what the editor mends.
            CMission* pFresh = new CMission();
            pFresh->SetFolder(dir.c_str());
            // LoadPath returns 0 for an empty file as well, hence the test for a name. The old
            // entry is deleted only after the fresh one has loaded, so a failure leaves the list
            // as it was.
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
    // The first mission without a folder, which is a shipped one, serves as the template; it stays
    // null when there is none.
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

} // namespace editor

using namespace editor;

int EditorRun(const char* szMission)
{
    SEditor ed;
    g_pEd = &ed;
    ed.m_pMission = FindOrMakeMission(szMission);
    if (!ed.m_pMission)
    {
        g_pEd = nullptr;
        return 1;
    }
    CMission* pBefore = g_pCurMission;
    g_pCurMission = ed.m_pMission;
    // This comes before LoadNames because it makes the mission's folder the current one, and the
    // names files are looked up there.
    ed.m_pMission->LoadSprites();
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        LoadNames(n);
    CollectBackgrounds();
    ed.m_nSet = FirstSet();
    // Index 1 rather than 0, since in set 0 index 0 would be the empty pair.
    ed.m_Brush = SSpritePair{ed.m_nSet, 1};
    // A mission just made may have no levels, so one is added; the loop below then has a level to
    // work on.
    if (ed.m_pMission->NumLevels() == 0)
        AddLevel(nullptr, nullptr, nullptr);
    else
        OpenLevel(0);
    OfferRecovery();
    printf("Editing %s in %s.\n", ed.m_pMission->GetName(), ed.m_pMission->GetFolder());
    // Whoever watches the output (a log, a test) learns at once that the editor is up.
    fflush(stdout);
    GraphNotice("F1 shows the keys.");

    // A signal or the close button ends the editor through here, whatever screen it is on;
    // a second signal while it gets here must not cut that short.
    vxiKeepQuitSignals();
    bool bRunning = true;
    // The quit request is tested apart from bRunning because it can arrive while HandleKeys still
    // says to go on.
    while (bRunning && !vxiQuitRequested())
    {
        vxiWaitForInput(EDITOR_FRAME_SECONDS);
        vxiPoll();
        HandleMouse();
        bRunning = HandleKeys();
        Draw();
    }
    // Ended from outside, the editor asks nothing: what was not saved is kept for the next time.
    if (vxiQuitRequested())
        KeepRecovery();
    vxiEnableTyping(false);
    // g_pCurMission goes back to what it was when the editor took over, and the null folder undoes
    // what LoadSprites set.
    g_pCurMission = pBefore;
    PathSetMissionDir(nullptr);
    // ed ends with this function, so the pointer must not outlive it.
    g_pEd = nullptr;
    return 0;
}
