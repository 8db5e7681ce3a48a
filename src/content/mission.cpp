// SPDX-License-Identifier: GPL-3.0-or-later
#include "mission.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "paths.h"
#include "vxstring.h"

// Reads the mission list and the mission files it names, and owns what comes of them. LoadMissions
// makes one CMission for each non-blank line of the list; Load turns that line into a path in the
// data folder, and LoadPath walks the file through its sections, handing lines to the parsers for
// levels, sprite sets and the tune. Sprite images and data are not read then but later, by
// LoadSprites. The missions stay in g_apMissions until FreeMissions, and g_pCurMission merely
// points at one of them.
std::vector<CMission*> g_apMissions;
CMission* g_pCurMission = nullptr;

static const int LINE_SIZE = 1024;
static const int PATH_SIZE = 1024;

// The pointers must start as null because the setters replace whatever is there and the destructor
// frees it.
CLevel::CLevel()
    : m_szFilename(nullptr), m_szThirdText(nullptr), m_szFourthText(nullptr),
      m_szBackground(nullptr)
{
}

CLevel::~CLevel()
{
    delete[] m_szFilename;
    delete[] m_szThirdText;
    delete[] m_szFourthText;
    delete[] m_szBackground;
}

void CLevel::SetFilename(const char* name)
{
    vxStrReplace(m_szFilename, name);
}

void CLevel::SetBackground(const char* name)
{
    vxStrReplace(m_szBackground, name);
}

void CLevel::SetThirdText(const char* text)
{
    vxStrReplace(m_szThirdText, text);
}

void CLevel::SetFourthText(const char* text)
{
    vxStrReplace(m_szFourthText, text);
}

CMission::CMission()
{
    // The array has no initialiser in the class, unlike the string pointers, and AddSpriteData and
    // the destructor delete what its slots hold.
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        m_apSpriteData[n] = nullptr;
}

// The mission owns its levels, description lines and sprite sets, so pointers got from GetLevel or
// GetSpriteData end with it. The name is freed by CNamed's destructor.
CMission::~CMission()
{
    for (CLevel* level : m_apLevels)
        delete level;
    for (char* szLine : m_aszDescription)
        delete[] szLine;
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        delete m_apSpriteData[n];
    delete[] m_szFile;
    delete[] m_szFolder;
    delete[] m_szTune;
}

void CMission::SetFolder(const char* szFolder)
{
    vxStrReplace(m_szFolder, szFolder);
}

CLevel* CMission::GetLevel(int i) const
{
    if (i < 0 || i >= (int)m_apLevels.size())
        return nullptr;
    return m_apLevels[i];
}

void CMission::AddLevel(CLevel* level)
{
    m_apLevels.push_back(level);
}

// Takes ownership of set in every case: one with a number outside 0..255 is deleted at once, so
// the caller must not use it afterwards.
void CMission::AddSpriteData(int n, CSpriteData* set)
{
    if (n < 0 || n >= MAX_SPRITE_SETS)
    {
        delete set;
        return;
    }
    // A set already in the slot is replaced and deleted; adding the same pointer again must not
    // delete it.
    if (m_apSpriteData[n] != set)
        delete m_apSpriteData[n];
    m_apSpriteData[n] = set;
}

int CMission::LoadSprites()
{
    // This must come before the loop, as the data file names are resolved against the mission's
    // folder.
    PathSetMissionDir(m_szFolder);
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
    {
        CSpriteData* set = m_apSpriteData[n];
        if (!set)
            continue;
        set->LoadSpriteImage();
        std::string path = set->GetDataFile() ? PathContentFile(set->GetDataFile()) : "";
        if (!path.empty())
            set->LoadData(path.c_str());
    }
    return 0;
}

int CMission::SaveSprites()
{
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
    {
        CSpriteData* set = m_apSpriteData[n];
        if (!set || !set->GetDataFile())
            continue;
        // Saving resolves the name through PathDataFile, where loading uses PathContentFile. It
        // does not set the mission's folder itself, so LoadSprites has to have made this mission's
        // folder the current one.
        std::string path = PathDataFile(set->GetDataFile());
        if (!path.empty())
            set->SaveData(path.c_str());
    }
    return 0;
}

// One level line: file, background, third and fourth text; missing fields stay null.
static CLevel* ParseLevelLine(const char* line)
{
    CLevel* level = new CLevel();
    char* fields[4];
    for (int k = 0; k < 4; k++)
        fields[k] = vxStrPart(line, k + 1, ",");
    level->SetFilename(fields[0]);
    level->SetBackground(fields[1]);
    level->SetThirdText(fields[2]);
    level->SetFourthText(fields[3]);
    // The setters keep copies of their own, so the parts are freed here.
    for (int k = 0; k < 4; k++)
        delete[] fields[k];
    return level;
}

// One sprite-set line: number, sheet, data file. A line without all three fields or with a
// number outside the 256 slots is skipped with a message.
static void ParseSpriteSetLine(CMission* mission, const char* line, const char* path, int lineNo)
{
    char* fields[3];
    for (int k = 0; k < 3; k++)
        fields[k] = vxStrPart(line, k + 1, ",");
    // A missing number becomes -1, which fails the range test below. The test for the third field
    // comes first, so a short line is reported as short.
    long number = fields[0] ? strtol(fields[0], nullptr, 10) : -1;
    if (!fields[2])
        printf("CMission::Load( %s ): line %d: sprite set needs number, sheet and data file; "
               "skipped.\n",
               path, lineNo);
    else if (number < 0 || number >= MAX_SPRITE_SETS)
        printf("CMission::Load( %s ): line %d: sprite set number outside 0..255; skipped.\n", path,
               lineNo);
    else
    {
        CSpriteData* set = new CSpriteData();
        set->m_nSetNumber = (int)number;
        set->SetImageFile(fields[1]);
        set->SetDataFile(fields[2]);
        // The mission now owns the set; a later line with the same number replaces this one.
        mission->AddSpriteData((int)number, set);
    }
    for (int k = 0; k < 3; k++)
        delete[] fields[k];
}

// After the sprite sets, "tune NAME" names the shipped tune music/NAME.tune the mission plays; a
// name of anything but letters and digits, or of no tune there, is skipped with a message.
static void ParseTuneLine(CMission* mission, const char* line, const char* path, int lineNo)
{
    if (strncmp(line, "tune ", 5) != 0)
        return;
    const char* szName = line + 5;
    // The name becomes part of a path, so it must be 1 to 32 letters and digits: a slash or a dot
    // makes it not plain.
    bool bPlain = *szName && strlen(szName) <= 32;
    for (const char* p = szName; *p; p++)
        bPlain = bPlain && isalnum((unsigned char)*p);
    std::string file = PathData("music/") + szName + ".tune";
    // The disk is asked only about a plain name, and a name that is not plain is printed as "?".
    if (!bPlain || !PathIsRegularFile(file.c_str()))
    {
        printf("CMission::Load( %s ): line %d: there is no tune \"%.32s\"; the default plays.\n",
               path, lineNo, bPlain ? szName : "?");
        return;
    }
    vxStrReplace(mission->m_szTune, szName);
}

int CMission::Load(const char* fileName)
{
    if (!fileName)
        return -1;
    if (!fileName[0])
        return -2;
    // The name is kept before anything can fail, so a mission whose file cannot be read still has
    // a key for MissionKey.
    vxStrReplace(m_szFile, fileName);
    char path[PATH_SIZE];
    int len = snprintf(path, sizeof path, "%s/%s", PathDataDir(), fileName);
    // A result of PATH_SIZE or more means the path was cut short and would name some other file.
    if (len < 0 || len >= PATH_SIZE || !PathIsSafeName(fileName))
    {
        printf("CMission::Load( %s ): the name would reach outside the data folder; not read.\n",
               fileName);
        return -3;
    }
    return LoadPath(path);
}

// Adds to what the mission holds and clears nothing, so it is meant for a fresh CMission. Returns
// -3 when the file cannot be opened and 0 otherwise; an empty file also gives 0 and leaves the
// name null.
int CMission::LoadPath(const char* path)
{
    bool bNotRegular = false;
    FILE* file = PathOpenRegularFile(path, &bNotRegular);
    if (!file)
    {
        if (bNotRegular)
            printf("CMission::Load( %s ): not a regular file, not read.\n", path);
        return -3;
    }

    enum
    {
        TITLE,
        DESCRIPTION,
        LEVELS,
        SPRITE_SETS,
        DONE
    } state = TITLE;
    char line[LINE_SIZE];
    int lineNo = 0;
    while (vxStrReadLine(file, line, LINE_SIZE))
    {
        lineNo++;
        bool separator = strcmp(line, "~") == 0;
        switch (state)
        {
        case TITLE:
            SetName(line);
            state = DESCRIPTION;
            break;
        case DESCRIPTION:
            if (separator)
                state = LEVELS;
            else
                m_aszDescription.push_back(vxStrDeepCopy(line));
            break;
        case LEVELS:
            if (separator)
                state = SPRITE_SETS;
            else
                AddLevel(ParseLevelLine(line));
            break;
        case SPRITE_SETS:
            if (separator)
                state = DONE;
            else
                ParseSpriteSetLine(this, line, path, lineNo);
            break;
        case DONE:
            ParseTuneLine(this, line, path, lineNo);
            break;
        }
    }
    fclose(file);
    return 0;
}

int LoadMissions(const char* fileName)
{
    if (!fileName)
        return -1;
    if (!fileName[0])
        return -2;
    bool bNotRegular = false;
    FILE* file = PathOpenRegularFile(fileName, &bNotRegular);
    if (!file)
    {
        if (bNotRegular)
            printf("LoadMissions( %s ): not a regular file, not read.\n", fileName);
        return -3;
    }

    char line[LINE_SIZE];
    while (vxStrReadLine(file, line, LINE_SIZE))
    {
        if (!line[0])
            continue;
        CMission* mission = new CMission();
        // The result is not needed for listing: a mission that fails to load still gets its entry.
        mission->Load(line);
        g_apMissions.push_back(mission);
    }
    fclose(file);
    if (g_apMissions.empty())
        return -1;
    g_pCurMission = g_apMissions[0];
    return 0;
}

void FreeMissions()
{
    for (CMission* pMission : g_apMissions)
        delete pMission;
    g_apMissions.clear();
    g_pCurMission = nullptr;
}

std::string MissionKey(const CMission* pMission)
{
    if (!pMission)
        return std::string();
    if (pMission->GetFolder())
    {
        std::string folder = pMission->GetFolder();
        // Trailing slashes go first, or the base name would be empty: "a/b/" becomes "a/b" and
        // then "b". Without any slash rfind gives npos, and npos + 1 is 0, so the whole name is
        // kept.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder.substr(folder.rfind('/') + 1);
    }
    return pMission->GetFile() ? pMission->GetFile() : "";
}

int MissionIndexByKey(const char* szKey)
{
    // A null or empty key ends the loop at once, so it cannot match a mission whose own key is
    // empty. The first match wins.
    for (int i = 0; szKey && *szKey && i < (int)g_apMissions.size(); i++)
        if (MissionKey(g_apMissions[i]) == szKey)
            return i;
    return -1;
}
