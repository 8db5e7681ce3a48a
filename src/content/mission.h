// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "block.h"
#include "mixins.h"

const int MAX_SPRITE_SETS = 256;

// One level entry of a mission; the name stays unset.
class CLevel : public CNamed
{
public:
    CLevel();
    ~CLevel();

    char* GetFilename() const { return m_szFilename; }
    void SetFilename(const char* name);
    char* GetBackground() const { return m_szBackground; }
    void SetBackground(const char* name);
    char* GetThirdText() const { return m_szThirdText; }
    void SetThirdText(const char* text);
    char* GetFourthText() const { return m_szFourthText; }
    void SetFourthText(const char* text);

    char* m_szFilename;
    char* m_szThirdText;
    char* m_szFourthText;
    char* m_szBackground;
};

// A named, ordered list of levels with the sprite sets they draw from.
class CMission : public CNamed
{
public:
    CMission();
    ~CMission();

    int Load(const char* fileName);
    // Load from a full path (a player's mission in its own folder).
    int LoadPath(const char* path);
    // The file name Load was given, as the mission list names it; null before.
    const char* GetFile() const { return m_szFile; }
    int NumLevels() const { return (int)m_apLevels.size(); }
    CLevel* GetLevel(int i) const;
    void AddLevel(CLevel* level);
    CSpriteData* GetSpriteData(int n) const
    {
        return (n >= 0 && n < MAX_SPRITE_SETS) ? m_apSpriteData[n] : nullptr;
    }
    void AddSpriteData(int n, CSpriteData* set);
    // A player's mission keeps its files in a folder of its own (see paths.h); null for one
    // shipped in the data folder.
    const char* GetFolder() const { return m_szFolder; }
    void SetFolder(const char* szFolder);
    // Makes the mission's folder the one its names are resolved in, then loads every set.
    int LoadSprites();
    int SaveSprites();

    // The shipped tune (music/NAME.tune) the mission's file names after its sprite sets
    // ("tune NAME"); null for the default.
    const char* GetTune() const { return m_szTune; }

    int NumDescriptionLines() const { return (int)m_aszDescription.size(); }
    const char* GetDescriptionLine(int i) const { return m_aszDescription[i]; }

    std::vector<CLevel*> m_apLevels;
    CSpriteData* m_apSpriteData[MAX_SPRITE_SETS];
    char* m_szFolder = nullptr;
    // Listed, but damaged: choosing it says so instead of playing it.
    bool m_bUnreadable = false;
    std::vector<char*> m_aszDescription; // owned; the lines between the title and the levels
    char* m_szFile = nullptr;
    char* m_szTune = nullptr;
};

extern std::vector<CMission*> g_apMissions;
extern CMission* g_pCurMission;

int LoadMissions(const char* fileName);

// What names a mission across runs (saves, progress): a shipped mission's line in the mission
// list, a player's mission its folder's base name; "" for none.
std::string MissionKey(const CMission* pMission);
// The index in g_apMissions of the mission with that key, -1 when none has it.
int MissionIndexByKey(const char* szKey);
// Releases every mission at shut-down; g_pCurMission becomes null.
void FreeMissions();
