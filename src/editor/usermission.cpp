// SPDX-License-Identifier: GPL-3.0-or-later
#include "usermission.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "levelcheck.h"
#include "leveledit.h"
#include "mission.h"
#include "missionarchive.h"
#include "missioncheck.h"
#include "paths.h"
#include "userfile.h"

// Keeps the player's own missions: finds their folders, loads and checks them, and creates and
// writes new ones. UserMissionDir turns a name into a path and is the gate for both listing and
// creating, so a name it answers with an empty string goes no further. LoadUserMissions reads each
// folder's mission file, runs UserMissionCheck on it and appends the result to g_apMissions,
// marked unreadable when a fault was found. The check points the global mission folder at the
// mission in hand and puts it back afterwards.
std::string UserMissionsDir()
{
    std::string dir = PathUserDataDir();
    return dir.empty() ? dir : dir + "/missions";
}

std::string UserMissionDir(const char* szName)
{
    std::string base = UserMissionsDir();
    if (base.empty() || !UserMissionDirName(szName))
        return std::string();
    return base + "/" + szName;
}

// The mission must have its folder set already, because its level names are looked up there.
// pFault may be null; otherwise it is written on success too, as an empty string.
bool UserMissionCheck(CMission* pMission, std::string* pFault)
{
    char szFault[512];
    std::string fault;
    if (!GameCheckMission(pMission, szFault, sizeof(szFault)))
    {
        fault = szFault;
        // LoadUserMissions puts the reason into a sentence with its own full stop, so a trailing
        // one is dropped.
        if (!fault.empty() && fault.back() == '.')
            fault.pop_back();
    }
    // A level with faults may be saved, but not played.
    std::string before = PathMissionDir();
    PathSetMissionDir(pMission->GetFolder());
    CMissionSprites sprites(pMission);
    // A fault from GameCheckMission skips this loop entirely, and the first bad level ends it, so
    // a single reason is reported.
    for (int i = 0; fault.empty() && i < pMission->NumLevels(); i++)
    {
        const char* szFile = pMission->GetLevel(i)->GetFilename();
        CLevelEdit level;
        if (level.Load(szFile) != 0)
            fault = std::string("level ") + szFile + " is unreadable";
        else
        {
            std::vector<SLevelFault> faults = LevelCheck(level.Grid(), sprites);
            if (!faults.empty())
                fault =
                    std::string("level ") + szFile + ": " + LevelFaultText(faults[0], "elsewhere");
        }
    }
    // Nothing returns between the switch above and here, so the caller gets its own mission folder
    // back whether or not a fault was found.
    PathSetMissionDir(before.c_str());
    if (pFault)
        *pFault = fault;
    return fault.empty();
}

// A title or line from a player's file as the font can draw it: printable ASCII as it is, every
// other character (a control byte, one UTF-8 sequence, a stray byte) as one '?'.
static std::string Drawable(const char* szText)
{
    std::string out;
    for (const unsigned char* p = (const unsigned char*)(szText ? szText : ""); *p; p++)
    {
        if (*p >= 32 && *p < 127)
        {
            out += (char)*p;
            continue;
        }
        out += '?';
        // A lead byte takes its continuation bytes with it: the two bytes C3 A9 give one '?'. The
        // closing zero is no continuation byte, so the scan stops at the end of the text.
        if (*p >= 0xC0)
            while ((p[1] & 0xC0) == 0x80)
                p++;
    }
    return out;
}

static void MakeDrawable(CMission* pMission)
{
    if (pMission->GetName())
        pMission->SetName(Drawable(pMission->GetName()).c_str());
    for (char*& szLine : pMission->m_aszDescription)
    {
        std::string line = Drawable(szLine);
        delete[] szLine;
        szLine = new char[line.size() + 1];
        memcpy(szLine, line.c_str(), line.size() + 1);
    }
    for (int i = 0; i < pMission->NumLevels(); i++)
    {
        CLevel* pLevel = pMission->GetLevel(i);
        if (pLevel->GetThirdText())
            pLevel->SetThirdText(Drawable(pLevel->GetThirdText()).c_str());
    }
}

int LoadUserMissions()
{
    std::string base = UserMissionsDir();
    MissionArchiveRemoveStaging(base.c_str());
    DIR* pDir = base.empty() ? nullptr : opendir(base.c_str());
    if (!pDir)
        return 0;
    std::vector<std::string> names;
    // UserMissionDir refuses a name with a dot in it, which drops ".", ".." and the hidden staging
    // folders.
    while (dirent* pEntry = readdir(pDir))
        if (!UserMissionDir(pEntry->d_name).empty())
            names.push_back(pEntry->d_name);
    closedir(pDir);
    // readdir gives no fixed order; sorting before the cut makes the kept missions the first by
    // name.
    std::sort(names.begin(), names.end());
    if (names.size() > (size_t)USER_MISSIONS_MAX)
    {
        printf("You have %d missions; the first %d are listed, the others (from %s on) are not.\n",
               (int)names.size(), USER_MISSIONS_MAX, names[USER_MISSIONS_MAX].c_str());
        names.resize(USER_MISSIONS_MAX);
    }

    int nAdded = 0;
    for (const std::string& name : names)
    {
        std::string dir = UserMissionDir(name.c_str());
        std::string file = dir + "/" + USER_MISSION_FILE;
        struct stat st;
        // lstat does not follow links, so a link to a folder is passed over like a plain file.
        if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        CMission* pMission = new CMission();
        pMission->SetFolder(dir.c_str());
        std::string fault;
        if (pMission->LoadPath(file.c_str()) != 0)
            fault = "its mission file cannot be read";
        else if (pMission->NumLevels() > USER_MISSION_MAX_LEVELS)
            fault = "it lists " + std::to_string(pMission->NumLevels()) + " levels, more than " +
                    std::to_string(USER_MISSION_MAX_LEVELS);
        else
            UserMissionCheck(pMission, &fault);
        MakeDrawable(pMission);
        if (!fault.empty())
        {
            // The reason can quote file names out of the player's file, hence the escaping.
            printf("Your mission %s cannot be played: %s.\n", name.c_str(),
                   UserFileEscaped(fault.c_str()).c_str());
            pMission->m_bUnreadable = true;
            pMission->SetName((name + " (unreadable)").c_str());
        }
        g_apMissions.push_back(pMission);
        nAdded++;
    }
    return nAdded;
}

int UserMissionWrite(const CMission* pMission)
{
    if (!pMission->GetFolder())
        return -1;
    std::string file = std::string(pMission->GetFolder()) + "/" + USER_MISSION_FILE;
    // The text goes to a side file that replaces the real one only when complete, so a failed
    // write leaves the earlier mission file as it was.
    std::string temp = file + ".new";
    FILE* pFile = fopen(temp.c_str(), "w");
    if (!pFile)
        return -1;
    // The mission format has no quoting: a comma in a field would split it.
    auto Field = [](const char* sz)
    {
        std::string s = sz ? sz : "";
        std::replace(s.begin(), s.end(), ',', ' ');
        return s;
    };
    fprintf(pFile, "%s\n~\n", pMission->GetName() ? pMission->GetName() : "");
    for (int i = 0; i < pMission->NumLevels(); i++)
    {
        const CLevel* pLevel = pMission->GetLevel(i);
        fprintf(pFile, "%s,%s,%s\n", Field(pLevel->GetFilename()).c_str(),
                Field(pLevel->GetBackground()).c_str(), Field(pLevel->GetThirdText()).c_str());
    }
    fprintf(pFile, "~\n");
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
    {
        const CSpriteData* pSet = pMission->GetSpriteData(n);
        // Empty slots are skipped, and the number written keeps each set in its slot.
        if (pSet)
            fprintf(pFile, "%d,%s,%s\n", n, Field(pSet->GetImageFile()).c_str(),
                    Field(pSet->GetDataFile()).c_str());
    }
    fprintf(pFile, "~\n");
    if (pMission->GetTune())
        fprintf(pFile, "tune %s\n", pMission->GetTune());
    bool bOk = !ferror(pFile);
    // fclose flushes what is still buffered and can itself fail; it stands first so that the
    // stream is closed whatever ferror said.
    if (fclose(pFile) != 0 || !bOk || rename(temp.c_str(), file.c_str()) != 0)
    {
        remove(temp.c_str());
        return -1;
    }
    return 0;
}

// The caller owns the mission returned; it is not added to g_apMissions.
CMission* UserMissionCreate(const char* szName, const CMission* pTemplate)
{
    std::string dir = UserMissionDir(szName);
    if (dir.empty() || !PathMakeDirs(dir))
        return nullptr;
    CMission* pMission = new CMission();
    pMission->SetFolder(dir.c_str());
    pMission->SetName(szName);
    for (int n = 0; pTemplate && n < MAX_SPRITE_SETS; n++)
    {
        const CSpriteData* pSet = pTemplate->GetSpriteData(n);
        if (!pSet)
            continue;
        // Each set is a new object that takes only the file names from the template's, so the two
        // missions do not share set objects.
        CSpriteData* pCopy = new CSpriteData();
        pCopy->m_nSetNumber = n;
        pCopy->SetImageFile(pSet->GetImageFile());
        pCopy->SetDataFile(pSet->GetDataFile());
        pMission->AddSpriteData(n, pCopy);
    }
    if (UserMissionWrite(pMission) != 0)
    {
        delete pMission;
        return nullptr;
    }
    return pMission;
}
