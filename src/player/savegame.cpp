// SPDX-License-Identifier: GPL-3.0-or-later
#include "savegame.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "mission.h"
#include "paths.h"
#include "thing.h"
#include "userfile.h"
#include "window.h"

static const char* const SAVE_MAGIC = "zapnor-save";
static const size_t SAVE_TEXT_MAX = 200; // a name or title in a save

// ---- Format -----------------------------------------------------------------------------------

std::string SaveFormat(const SSaveGame& save)
{
    const SCarried& c = save.m_carried;
    char szBuf[1024];
    snprintf(szBuf, sizeof szBuf,
             "%s %d\nmission %s\nmission-title %s\nlevel %d %s\ntitle %s\ntime %lld\n"
             "score %d\nfirepower %d\nlives %d\nboots %d\nfoocount %d\nbulletcount %d\n",
             SAVE_MAGIC, SAVE_VERSION, save.m_mission.c_str(), save.m_missionTitle.c_str(),
             save.m_nLevel, save.m_levelFile.c_str(), save.m_title.c_str(), save.m_nTime,
             c.m_nScore, c.m_nFirepower, c.m_nLives, c.m_bBoots ? 1 : 0, c.m_nFooCount,
             c.m_nBulletCount);
    std::string text = szBuf;
    for (int i = 0; i < c.m_nItems; i++)
        text += "item " + std::to_string(c.m_aItemSet[i]) + " " +
                std::to_string(c.m_aItemIndex[i]) + "\n";
    snprintf(szBuf, sizeof szBuf, "secrets %d %d\nwords %d %d\nend\n", save.m_stats.m_nSecretsFound,
             save.m_stats.m_nSecrets, save.m_stats.m_nWordsFound, save.m_stats.m_nWords);
    return text + szBuf;
}

// A whole decimal number within [nMin, nMax], nothing around it.
static bool ParseNumber(const std::string& word, long long nMin, long long nMax, long long* pn)
{
    if (word.empty() || word.size() > 20)
        return false;
    char* pEnd = nullptr;
    errno = 0;
    long long n = strtoll(word.c_str(), &pEnd, 10);
    if (errno != 0 || *pEnd || !(isdigit((unsigned char)word[0]) || word[0] == '-'))
        return false;
    *pn = n;
    return n >= nMin && n <= nMax;
}

static bool ParseInt(const std::string& word, long long nMin, long long nMax, int* pn)
{
    long long n = 0;
    if (!ParseNumber(word, nMin, nMax, &n))
        return false;
    *pn = (int)n;
    return true;
}

// The rest of a line as a text: printable ASCII only, not empty, not too long.
static bool ParseText(const std::string& rest, std::string* pText)
{
    if (rest.empty() || rest.size() > SAVE_TEXT_MAX)
        return false;
    for (char c : rest)
        if (c < 32 || c > 126)
            return false;
    *pText = rest;
    return true;
}

static std::string Word(const std::string& line, size_t* pAt)
{
    size_t nStart = *pAt;
    size_t nEnd = line.find(' ', nStart);
    if (nEnd == std::string::npos)
        nEnd = line.size();
    *pAt = nEnd < line.size() ? nEnd + 1 : nEnd;
    return line.substr(nStart, nEnd - nStart);
}

enum
{
    HAVE_MISSION = 1,
    HAVE_MISSION_TITLE = 2,
    HAVE_LEVEL = 4,
    HAVE_TITLE = 8,
    HAVE_TIME = 16,
    HAVE_SCORE = 32,
    HAVE_FIREPOWER = 64,
    HAVE_LIVES = 128,
    HAVE_BOOTS = 256,
    HAVE_FOOCOUNT = 512,
    HAVE_BULLETCOUNT = 1024,
    HAVE_SECRETS = 2048,
    HAVE_WORDS = 4096,
    HAVE_ALL = 8191,
};

// One line after the first; false when it breaks the form. *pnHave gains the key's bit.
static bool ParseLine(const std::string& line, SSaveGame* pSave, int* pnHave)
{
    size_t at = 0;
    std::string key = Word(line, &at);
    std::string rest = line.substr(at);
    size_t restAt = 0;
    std::string a = Word(rest, &restAt);
    std::string b = Word(rest, &restAt);
    bool bTwo = restAt == rest.size() && !b.empty();
    bool bOne = b.empty() && restAt == rest.size();
    SCarried& c = pSave->m_carried;
    int nBit = 0;
    bool ok = false;
    if (key == "item")
    {
        if (c.m_nItems >= 10 || !bTwo)
            return false;
        ok = ParseInt(a, 0, MAX_SPRITE_SETS - 1, &c.m_aItemSet[c.m_nItems]) &&
             ParseInt(b, 0, SPRITES_PER_SET - 1, &c.m_aItemIndex[c.m_nItems]);
        c.m_nItems++;
        return ok;
    }
    if (key == "mission")
        nBit = HAVE_MISSION, ok = ParseText(rest, &pSave->m_mission);
    else if (key == "mission-title")
        nBit = HAVE_MISSION_TITLE, ok = ParseText(rest, &pSave->m_missionTitle);
    else if (key == "title")
        nBit = HAVE_TITLE, ok = ParseText(rest, &pSave->m_title);
    else if (key == "level")
        nBit = HAVE_LEVEL,
        ok = bTwo && ParseInt(a, 0, 9999, &pSave->m_nLevel) && ParseText(b, &pSave->m_levelFile);
    else if (key == "time")
        nBit = HAVE_TIME, ok = bOne && ParseNumber(a, 0, 1LL << 40, &pSave->m_nTime);
    else if (key == "score")
        nBit = HAVE_SCORE, ok = bOne && ParseInt(a, INT_MIN, INT_MAX, &c.m_nScore);
    else if (key == "firepower")
        nBit = HAVE_FIREPOWER, ok = bOne && ParseInt(a, 0, 1000, &c.m_nFirepower);
    else if (key == "lives")
        nBit = HAVE_LIVES, ok = bOne && ParseInt(a, -1000000, 1000000, &c.m_nLives);
    else if (key == "boots")
    {
        int n = 0;
        nBit = HAVE_BOOTS, ok = bOne && ParseInt(a, 0, 1, &n);
        c.m_bBoots = n == 1;
    }
    else if (key == "foocount")
        nBit = HAVE_FOOCOUNT, ok = bOne && ParseInt(a, 0, 1, &c.m_nFooCount);
    else if (key == "bulletcount")
        nBit = HAVE_BULLETCOUNT, ok = bOne && ParseInt(a, 0, 4, &c.m_nBulletCount);
    else if (key == "secrets" || key == "words")
    {
        bool bSecrets = key == "secrets";
        int* pnFound = bSecrets ? &pSave->m_stats.m_nSecretsFound : &pSave->m_stats.m_nWordsFound;
        int* pnAll = bSecrets ? &pSave->m_stats.m_nSecrets : &pSave->m_stats.m_nWords;
        nBit = bSecrets ? HAVE_SECRETS : HAVE_WORDS;
        ok = bTwo && ParseInt(b, 0, 1000000, pnAll) && ParseInt(a, 0, *pnAll, pnFound);
    }
    if (!ok || (*pnHave & nBit))
        return false;
    *pnHave |= nBit;
    return true;
}

bool SaveParse(const char* pData, size_t nSize, SSaveGame* pSave)
{
    *pSave = SSaveGame();
    if (!pData || nSize == 0 || nSize > SAVE_MAX_BYTES || memchr(pData, 0, nSize))
        return false;
    std::string text(pData, nSize);
    std::string header = std::string(SAVE_MAGIC) + " " + std::to_string(SAVE_VERSION);
    size_t at = 0;
    int nLine = 0;
    int nHave = 0;
    bool bEnd = false;
    while (at < text.size())
    {
        size_t nEnd = text.find('\n', at);
        // Every line ends with its newline: a file cut short anywhere is caught.
        if (nEnd == std::string::npos || bEnd)
            return false;
        std::string line = text.substr(at, nEnd - at);
        at = nEnd + 1;
        if (nLine++ == 0)
        {
            if (line != header)
                return false;
        }
        else if (line == "end")
            bEnd = true;
        else if (!ParseLine(line, pSave, &nHave))
            return false;
    }
    return bEnd && nHave == HAVE_ALL;
}

// ---- Slots ------------------------------------------------------------------------------------

std::string SaveSlotPath(int nSlot)
{
    std::string dir = PathUserDataDir();
    if (dir.empty() || nSlot < 1 || nSlot > SAVE_SLOTS)
        return std::string();
    return dir + "/saves/slot" + std::to_string(nSlot) + ".sav";
}

ESaveSlot SaveReadSlot(int nSlot, SSaveGame* pSave)
{
    *pSave = SSaveGame();
    std::string path = SaveSlotPath(nSlot);
    std::string text;
    // Only a regular file of a save's size is read at all: a folder, a device or a huge file is
    // listed as unreadable without reading it.
    EUserFileRead eRead =
        path.empty() ? USERFILE_MISSING : UserFileRead(path, SAVE_MAX_BYTES, &text);
    if (eRead == USERFILE_MISSING)
        return SLOT_EMPTY;
    if (eRead != USERFILE_READ)
        return SLOT_UNREADABLE;
    return SaveParse(text.data(), text.size(), pSave) ? SLOT_SAVED : SLOT_UNREADABLE;
}

bool SaveWriteSlot(int nSlot, const SSaveGame& save)
{
    std::string path = SaveSlotPath(nSlot);
    return !path.empty() && ProgressWriteFile(path, SaveFormat(save));
}

std::string SaveSlotRow(int nSlot, ESaveSlot eState, const SSaveGame& save)
{
    char szRow[128];
    if (eState == SLOT_SAVED)
    {
        char szDate[32] = "";
        time_t nTime = (time_t)save.m_nTime;
        struct tm when;
        if (localtime_r(&nTime, &when))
            strftime(szDate, sizeof szDate, "%m-%d %H:%M", &when);
        snprintf(szRow, sizeof szRow, "%d %-8.8s %-8.8s%6d %-11.11s", nSlot,
                 save.m_missionTitle.c_str(), save.m_title.c_str(), save.m_carried.m_nScore,
                 szDate);
    }
    else
        snprintf(szRow, sizeof szRow, "%d %s", nSlot,
                 eState == SLOT_EMPTY ? "(empty)" : "(unreadable)");
    return szRow;
}

bool SaveLocate(const SSaveGame& save, int* pnMission, int* pnLevel, std::string* pWhy)
{
    int nMission = MissionIndexByKey(save.m_mission.c_str());
    if (nMission < 0)
    {
        *pWhy = "The saved game's mission \"" + save.m_missionTitle + "\" is no longer there.";
        return false;
    }
    const CMission* pMission = g_apMissions[nMission];
    int nLevel = -1;
    const CLevel* pAt = pMission->GetLevel(save.m_nLevel);
    if (pAt && pAt->GetFilename() && save.m_levelFile == pAt->GetFilename())
        nLevel = save.m_nLevel;
    for (int i = 0; nLevel < 0 && i < pMission->NumLevels(); i++)
    {
        const char* szFile = pMission->GetLevel(i)->GetFilename();
        if (szFile && save.m_levelFile == szFile)
            nLevel = i;
    }
    if (nLevel < 0)
    {
        *pWhy = "The saved game's level \"" + save.m_title + "\" is no longer in the mission " +
                save.m_missionTitle + ".";
        return false;
    }
    *pnMission = nMission;
    *pnLevel = nLevel;
    return true;
}

// ---- Checkpoint -------------------------------------------------------------------------------

// A title as a save keeps it: printable ASCII (a player's titles may hold any byte), not too long.
static std::string SaveText(const std::string& text)
{
    std::string out;
    for (char c : text.substr(0, SAVE_TEXT_MAX))
        out += c >= 32 && c < 127 ? c : '?';
    return out.empty() ? "?" : out;
}

static bool s_bCheckpoint = false;
static SSaveGame s_checkpoint;

void SaveNoteCheckpoint()
{
    s_bCheckpoint = false;
    // Only a mission of the list has a key that finds it again (a level being tried has none).
    std::string key = MissionKey(g_pCurMission);
    const CLevel* pLevel = g_pCurMission ? g_pCurMission->GetLevel(ilevel) : nullptr;
    int nMission = MissionIndexByKey(key.c_str());
    if (!pLevel || !pLevel->GetFilename() || nMission < 0 ||
        g_apMissions[nMission] != g_pCurMission)
        return;
    s_checkpoint = SSaveGame();
    s_checkpoint.m_mission = key;
    s_checkpoint.m_missionTitle =
        SaveText(g_pCurMission->GetName() ? g_pCurMission->GetName() : "?");
    s_checkpoint.m_nLevel = ilevel;
    s_checkpoint.m_levelFile = pLevel->GetFilename();
    s_checkpoint.m_title = SaveText(pLevel->GetThirdText() && pLevel->GetThirdText()[0]
                                        ? pLevel->GetThirdText()
                                        : "Level " + std::to_string(ilevel + 1));
    GameReadCarried(&s_checkpoint.m_carried);
    s_checkpoint.m_stats = g_MissionStats;
    s_bCheckpoint = true;
}

bool SaveCheckpoint(SSaveGame* pSave)
{
    if (!s_bCheckpoint)
        return false;
    *pSave = s_checkpoint;
    return true;
}
