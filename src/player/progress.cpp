// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "block.h"
#include "game.h"
#include "graph.h"
#include "hiscores.h"
#include "mission.h"
#include "paths.h"
#include "savegame.h"
#include "settings.h"
#include "thing.h"
#include "userfile.h"
#include "vximage.h"
#include "window.h"

SMissionStats g_MissionStats;

static const char* const PROGRESS_FILE = "progress.txt";
static const char* const PROGRESS_HEADER = "zapnor-progress 1";
static const int LINE_SIZE = 512;
static const float TITLE_SECONDS = 2.0f;

bool ProgressWriteFile(const std::string& path, const std::string& text)
{
    return UserFileWrite(path, text);
}

static std::string UserFile(const char* szName)
{
    std::string dir = PathUserDataDir();
    return dir.empty() ? std::string() : dir + "/" + szName;
}

// ---- Levels reached ---------------------------------------------------------------------------

static bool s_bLoaded = false;
static std::map<std::string, int> s_aReached;
// The file is there but could not be read: it is left as it is for the run.
static bool s_bUnreadable = false;

static const size_t PROGRESS_MAX_BYTES = 256 * 1024;

// The levels a progress file holds; a missing or broken file holds none. *pRead says whether it
// could be read at all.
static std::map<std::string, int> ReadReached(const std::string& path, EUserFileRead* pRead)
{
    std::map<std::string, int> reached;
    std::string text;
    *pRead = path.empty() ? USERFILE_MISSING : UserFileRead(path, PROGRESS_MAX_BYTES, &text);
    if (*pRead != USERFILE_READ)
        return reached;
    size_t at = text.find('\n');
    if (text.compare(0, strlen(PROGRESS_HEADER), PROGRESS_HEADER) != 0 || at == text.npos)
        return reached;
    while (++at < text.size())
    {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == text.npos ? text.npos : end - at);
        char szName[LINE_SIZE];
        int nLevel = 0;
        if (line.size() < LINE_SIZE && sscanf(line.c_str(), "%511s %d", szName, &nLevel) == 2 &&
            nLevel > 0 && nLevel < 100000)
            reached[szName] = nLevel;
        if (end == text.npos)
            break;
        at = end;
    }
    return reached;
}

void ProgressLoad()
{
    if (s_bLoaded)
        return;
    s_bLoaded = true;
    std::string path = UserFile(PROGRESS_FILE);
    EUserFileRead eRead;
    s_aReached = ReadReached(path, &eRead);
    s_bUnreadable = eRead == USERFILE_UNREADABLE || eRead == USERFILE_TOO_LARGE;
    if (s_bUnreadable)
    {
        std::string text = "Cannot read the levels reached in " + path + " (" +
                           UserFileReadError(eRead, PROGRESS_MAX_BYTES) +
                           "): the file is left as it is in this run.";
        WindowNotice(text.c_str());
    }
}

void ProgressForget()
{
    s_bLoaded = false;
    s_bUnreadable = false;
    s_aReached.clear();
}

int ProgressReached(const CMission* pMission)
{
    ProgressLoad();
    std::map<std::string, int>::const_iterator it = s_aReached.find(MissionKey(pMission));
    if (!pMission || it == s_aReached.end())
        return 0;
    // A mission that has lost levels since keeps what is still there.
    int nLast = pMission->NumLevels() - 1;
    return it->second < nLast ? it->second : (nLast > 0 ? nLast : 0);
}

void ProgressNoteReached(const CMission* pMission, int nLevel)
{
    ProgressLoad();
    std::string key = MissionKey(pMission);
    if (key.empty() || nLevel <= 0 || nLevel <= s_aReached[key])
        return;
    s_aReached[key] = nLevel;
    if (s_bUnreadable)
        return;
    std::string path = UserFile(PROGRESS_FILE);
    bool bWritten = false;
    if (!path.empty())
    {
        // Another instance may have gone further since this one read the file: under the lock,
        // the furthest of both counts.
        CUserFileLock lock(path);
        EUserFileRead eRead;
        for (const auto& entry : ReadReached(path, &eRead))
            if (entry.second > s_aReached[entry.first])
                s_aReached[entry.first] = entry.second;
        if (eRead == USERFILE_UNREADABLE || eRead == USERFILE_TOO_LARGE)
        {
            s_bUnreadable = true;
            return;
        }
        std::string text = std::string(PROGRESS_HEADER) + "\n";
        for (const auto& entry : s_aReached)
            if (entry.second > 0)
                text += entry.first + " " + std::to_string(entry.second) + "\n";
        bWritten = UserFileWrite(path, text);
    }
    if (!bWritten)
    {
        // Said without waiting: it would come again at every level.
        std::string why = "Cannot write the levels reached to " +
                          (path.empty() ? std::string("a per-user folder (no home folder)") : path);
        printf("%s.\n", why.c_str());
        GraphNotice(why.c_str());
    }
}

// ---- Names --------------------------------------------------------------------------------------

// Printable ASCII only, at most what the score table keeps.
static std::string CleanName(const char* szName)
{
    std::string name;
    for (const char* p = szName ? szName : ""; *p && name.size() < HIGH_SCORE_NAME_SIZE - 1; p++)
        if (*p >= 32 && *p < 127)
            name += *p;
    return name;
}

std::string ProgressProposedName()
{
    std::string name = CleanName(g_Settings.m_lastName.c_str());
    if (!name.empty())
        return name;
    const char* szLogin = getlogin();
    if (!szLogin || !szLogin[0])
    {
        const passwd* pEntry = getpwuid(getuid());
        szLogin = pEntry ? pEntry->pw_name : nullptr;
    }
    if (!szLogin || !szLogin[0])
        szLogin = getenv("USER");
    return CleanName(szLogin);
}

void ProgressSetLastName(const char* szName)
{
    // In the settings file a '#' would start a comment.
    std::string name;
    for (char c : CleanName(szName))
        if (c != '#')
            name += c;
    if (name == g_Settings.m_lastName)
        return;
    g_Settings.m_lastName = name;
    if (!SettingsStore("last_name", name))
        printf("Cannot keep the name in the settings file.\n");
}

// ---- Watching a live game ---------------------------------------------------------------------

// The level in play (-1 before the game's first set-up) and what it holds.
static int s_nLevelInPlay = -1;
static int s_nLevelCrates = 0;
static bool s_bLevelWord = false;
static bool s_bMissionComplete = false;

static int CountThings(int nType)
{
    int n = 0;
    for (const CThing* pThing : g_apThings)
        if (pThing->m_nType == nType)
            n++;
    return n;
}

static bool HasWholeWord()
{
    bool abLetter[6] = {false, false, false, false, false, false};
    for (const CThing* pThing : g_apThings)
    {
        if (pThing->m_nType != BLOCK_LETTER)
            continue;
        int nOrder = static_cast<const CLetter*>(pThing)->m_nOrder;
        if (nOrder >= 0 && nOrder < 6)
            abLetter[nOrder] = true;
    }
    for (bool b : abLetter)
        if (!b)
            return false;
    return true;
}

// The level in play is left for good: what it held and what was found joins the stats.
static void FinishLevel()
{
    int nLeft = CountThings(BLOCK_BOX);
    g_MissionStats.m_nSecrets += s_nLevelCrates;
    g_MissionStats.m_nSecretsFound += nLeft < s_nLevelCrates ? s_nLevelCrates - nLeft : 0;
    if (s_bLevelWord)
    {
        g_MissionStats.m_nWords++;
        if (CLetter::c_nBonusIndex >= 6)
            g_MissionStats.m_nWordsFound++;
    }
    s_nLevelInPlay = -1;
}

static int s_nDeaths = 0; // in this game
static const float DEATH_BEAT_SECONDS = 1.0f;

// What the caption says after a death: the first never says "again".
static const char* DeathCaption(int nDeath)
{
    // Each fits the view's 24 glyphs.
    static const char* const c_aszAgain[] = {
        "The hero died - again!",
        "Down once more - up!",
        "Again! The post waits.",
    };
    if (nDeath <= 1)
        return "Back to the checkpoint!";
    return c_aszAgain[(nDeath - 2) % 3];
}

static void WatchLeaving()
{
    if (s_nLevelInPlay >= 0 && ilevel != s_nLevelInPlay)
        FinishLevel();
    else if (s_nLevelInPlay >= 0)
        GraphDeathBeat(DEATH_BEAT_SECONDS);
}

static void WatchSetUp()
{
    bool bDied = s_nLevelInPlay == ilevel;
    s_nLevelInPlay = ilevel;
    s_nLevelCrates = CountThings(BLOCK_BOX);
    s_bLevelWord = HasWholeWord();
    ProgressNoteReached(g_pCurMission, ilevel);
    SaveNoteCheckpoint();

    const CLevel* pLevel = g_pCurMission ? g_pCurMission->GetLevel(ilevel) : nullptr;
    const char* szTitle = pLevel && pLevel->GetThirdText() ? pLevel->GetThirdText() : "";
    if (bDied)
        s_nDeaths++;
    GraphCaption(szTitle, bDied ? DeathCaption(s_nDeaths) : "", TITLE_SECONDS);
}

static SGameWatcher s_Watcher = {WatchLeaving, WatchSetUp, nullptr};

void ProgressWatchGame(bool bOn, const SMissionStats* pStats, void (*pfnMenu)(int nResult))
{
    s_Watcher.m_pfnMenu = pfnMenu;
    g_pGameWatcher = bOn ? &s_Watcher : nullptr;
    s_nLevelInPlay = -1;
    s_nDeaths = 0;
    if (bOn)
    {
        g_MissionStats = pStats ? *pStats : SMissionStats();
        s_bMissionComplete = false;
    }
    else
        GraphCaption("", "", 0); // the last level's title is not for the screens after the game
}

bool ProgressMissionComplete()
{
    if (s_bMissionComplete)
        return true;
    if (!g_pGameWatcher || !g_pCurMission || ilevel < g_pCurMission->NumLevels())
        return false;
    // The last exit ends the game without a set-up: its level's things are still there.
    if (s_nLevelInPlay >= 0)
        FinishLevel();
    s_bMissionComplete = true;
    return true;
}

std::string ProgressEndingText(const char* szMission, int nScore, const SMissionStats& stats)
{
    char szText[LINE_SIZE];
    snprintf(szText, sizeof szText,
             "%.30s\n\nFinal score %d\nSecrets found %d of %d\nBonus words %d of %d",
             szMission ? szMission : "", nScore, stats.m_nSecretsFound, stats.m_nSecrets,
             stats.m_nWordsFound, stats.m_nWords);
    return szText;
}
