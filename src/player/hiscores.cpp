// SPDX-License-Identifier: GPL-3.0-or-later
#include "hiscores.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "graph.h"
#include "paths.h"
#include "userfile.h"
#include "vximage.h"
#include "window.h"

std::vector<SScore> g_aScores;
bool g_bScoresChanged = false;
static const int LINE_SIZE = 512;
static const int PATH_SIZE = 1024;
static const char* const LEGACY_FILE = "hiscores.dat";

static const SScore aBuiltInScores[] = {
    {"Wisp", 40000}, {"Glint", 30000}, {"Marrow", 20000}, {"Fen", 10000}, {"Ember", 5000},
};

// Reads one line into the 512-byte buffer without its newline. A longer line is consumed to its
// end, so its tail cannot be taken for the next line. False when nothing could be read.
static bool ReadScoreLine(FILE* file, char* line)
{
    if (!fgets(line, LINE_SIZE, file))
        return false;
    size_t len = strlen(line);
    if (len > 0 && line[len - 1] == '\n')
    {
        line[len - 1] = 0;
        return true;
    }
    int c;
    do
        c = fgetc(file);
    while (c != '\n' && c != EOF);
    return true;
}

// Leading blanks and a sign are taken, anything after the digits is ignored; a line without a
// number counts as 0 and values beyond the int range are held at its ends.
static int ParseScore(const char* line)
{
    long value = strtol(line, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

bool IsNewHighScore(int score)
{
    // A game that scored nothing has nothing for the table, however short it is.
    return score > 0 &&
           ((int)g_aScores.size() < MAX_HIGH_SCORES || score > g_aScores.back().m_nScore);
}

int AddHighScore(const char* name, int score)
{
    SScore entry;
    memset(&entry, 0, sizeof entry);
    if (name)
        strncpy(entry.m_szName, name, HIGH_SCORE_NAME_SIZE - 1);
    entry.m_nScore = score;

    size_t at = 0;
    while (at < g_aScores.size() && g_aScores[at].m_nScore >= score)
        at++;
    bool bIn = at < g_aScores.size() || g_aScores.size() < MAX_HIGH_SCORES;
    if (bIn)
    {
        g_aScores.insert(g_aScores.begin() + at, entry);
        g_bScoresChanged = true;
    }
    while (g_aScores.size() > MAX_HIGH_SCORES)
        g_aScores.pop_back();
    return bIn ? (int)at : -1;
}

void GetHighScore(int i, SScore& entry)
{
    if (i >= 0 && i < (int)g_aScores.size())
    {
        entry = g_aScores[i];
        return;
    }
    memset(&entry, 0, sizeof entry);
}

static void UseBuiltInScores()
{
    g_aScores.clear();
    for (const SScore& entry : aBuiltInScores)
        AddHighScore(entry.m_szName, entry.m_nScore);
}

EScoreRead ReadHighScores(const char* fileName)
{
    g_aScores.clear();
    g_bScoresChanged = false;
    // Opened without blocking: a FIFO or a device in its place is refused, never waited on.
    bool bNotRegular = false;
    FILE* file = fileName ? PathOpenRegularFile(fileName, &bNotRegular) : nullptr;
    if (!file)
    {
        // Only a file that is not there (nor its folder) means "no scores yet"; one that is
        // there but cannot be opened holds scores that must not be replaced.
        int error = bNotRegular ? EINVAL : errno;
        UseBuiltInScores();
        g_bScoresChanged = false;
        errno = error;
        return fileName && error != ENOENT && error != ENOTDIR ? SCORES_UNREADABLE : SCORES_MISSING;
    }
    char line[LINE_SIZE];
    int count = 0;
    if (ReadScoreLine(file, line))
        count = ParseScore(line);
    char name[LINE_SIZE];
    for (int k = 0; k < count && !ferror(file); k++)
    {
        if (!ReadScoreLine(file, name) || !ReadScoreLine(file, line))
            break;
        AddHighScore(name, ParseScore(line));
    }
    // A folder opens like a file but fails to read, like a file on a failing disk.
    bool bFailed = ferror(file) != 0;
    int error = errno;
    fclose(file);
    if (bFailed)
        UseBuiltInScores();
    g_bScoresChanged = false;
    errno = error;
    return bFailed ? SCORES_UNREADABLE : SCORES_READ;
}

bool LoadHighScores(const char* fileName)
{
    return ReadHighScores(fileName) == SCORES_READ;
}

// Written to a temporary file beside the target and renamed over it only once the whole table
// is on disk, so an interrupted save leaves the previous table in place.
bool SaveHighScores(const char* fileName)
{
    if (!fileName || !fileName[0])
    {
        errno = EINVAL;
        return false;
    }
    char tempName[PATH_SIZE];
    int len = snprintf(tempName, sizeof tempName, "%s.tmp", fileName);
    if (len < 0 || len >= PATH_SIZE)
    {
        errno = ENAMETOOLONG;
        return false;
    }
    // Earlier versions wrote through this one name; a copy a killed save left is removed, never
    // written through (it may be read-only, a folder, or a link to some other file).
    if (unlink(tempName) != 0 && errno == EISDIR)
        rmdir(tempName);
    // The table's folder is made by HighScoresStore, never here.
    std::string dir = fileName;
    dir = dir.find('/') == std::string::npos ? "." : dir.substr(0, dir.rfind('/') + 1);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    {
        errno = ENOENT;
        return false;
    }
    int count = (int)g_aScores.size();
    if (count > MAX_HIGH_SCORES)
        count = MAX_HIGH_SCORES;
    std::string text = std::to_string(count) + "\n";
    for (int k = 0; k < count; k++)
        text += std::string(g_aScores[k].m_szName) + "\n" + std::to_string(g_aScores[k].m_nScore) +
                "\n";
    if (!UserFileWrite(fileName, text))
        return false;
    g_bScoresChanged = false;
    return true;
}

// ---- The player's table -----------------------------------------------------------------------

static std::string s_file;
static bool s_bLocked = false; // the file is there but could not be read: left alone this run
// The table as this run last read or saved it: what the run added since is what it has beyond.
static std::vector<SScore> s_aBase;

static bool SameEntry(const SScore& a, const SScore& b)
{
    return a.m_nScore == b.m_nScore && strcmp(a.m_szName, b.m_szName) == 0;
}

// The entries of the table that the base does not hold.
static std::vector<SScore> AddedSinceBase()
{
    std::vector<SScore> base = s_aBase;
    std::vector<SScore> added;
    for (const SScore& entry : g_aScores)
    {
        auto it = std::find_if(base.begin(), base.end(),
                               [&](const SScore& b) { return SameEntry(b, entry); });
        if (it == base.end())
            added.push_back(entry);
        else
            base.erase(it);
    }
    return added;
}

const char* HighScoresFile()
{
    return s_file.c_str();
}

static bool IsFolder(const char* szPath)
{
    struct stat st;
    return stat(szPath, &st) == 0 && S_ISDIR(st.st_mode);
}

static std::string ReadError()
{
    return errno == EINVAL ? "not a regular file" : strerror(errno);
}

void HighScoresOpen()
{
    // Without a per-user folder nothing is written: not beside the data, nor anywhere else.
    std::string dir = PathUserDataDir();
    s_file = dir.empty() ? std::string() : dir + "/" + LEGACY_FILE;
    s_bLocked = false;
    s_aBase.clear();
    EScoreRead result = s_file.empty() ? SCORES_MISSING : ReadHighScores(s_file.c_str());
    if (result == SCORES_UNREADABLE)
    {
        s_bLocked = true;
        char text[PATH_SIZE + 128];
        snprintf(text, sizeof text,
                 "Cannot read the high scores in %s (%s): the file is left as it is and no score "
                 "is saved in this run.",
                 s_file.c_str(), ReadError().c_str());
        WindowNotice(text);
        return;
    }
    // Earlier versions kept the table beside data/ in the folder the game ran from: it is read
    // (never removed) until the per-user table exists, and the next save moves it there.
    if (result == SCORES_MISSING && !s_file.empty() && IsFolder("data") &&
        ReadHighScores(LEGACY_FILE) == SCORES_READ)
    {
        g_bScoresChanged = true;
        printf("High scores read from ./%s, since %s does not exist yet; saves go there.\n",
               LEGACY_FILE, s_file.c_str());
        return;
    }
    if (result != SCORES_READ)
        UseBuiltInScores();
    g_bScoresChanged = false;
    s_aBase = g_aScores;
}

bool HighScoresStore()
{
    if (!g_bScoresChanged)
        return true;
    if (s_bLocked || s_file.empty())
        return false;
    // Another instance may have saved since this one read the table: under the lock, this run's
    // entries join the table as it is on disk now.
    std::vector<SScore> mine = g_aScores;
    std::vector<SScore> added = AddedSinceBase();
    CUserFileLock lock(s_file);
    EScoreRead result = ReadHighScores(s_file.c_str());
    int error = errno;
    if (result == SCORES_READ)
        for (const SScore& entry : added)
            AddHighScore(entry.m_szName, entry.m_nScore);
    else
        g_aScores = mine;
    g_bScoresChanged = true;
    if (result != SCORES_UNREADABLE && SaveHighScores(s_file.c_str()))
    {
        s_aBase = g_aScores;
        return true;
    }
    if (result != SCORES_UNREADABLE)
        error = errno;
    g_aScores = mine;
    g_bScoresChanged = true;
    errno = error;
    char text[PATH_SIZE + 128];
    snprintf(text, sizeof text, "Cannot save the high scores to %s (%s): the file there is kept.",
             s_file.c_str(), result == SCORES_UNREADABLE ? ReadError().c_str() : strerror(errno));
    WindowNotice(text);
    return false;
}
