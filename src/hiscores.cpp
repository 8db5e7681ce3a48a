#include "hiscores.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "graph.h"
#include "paths.h"
#include "vximage.h"

std::vector<SScore> g_aScores;
vxImage* pImgHighScores = nullptr;
CMenu HighScoresMenu;
SMenuItem instructionsHighScoreItems[] = {
    {0, "{~~~~~~}"},
    {1, "|  OK  |"},
    {0, "[~~~~~~]"},
    {0, nullptr},
};
const char instructionsHighScoreCursor[] = "\x80\x81\x82\x83";

static const int LINE_SIZE = 512;
static const int PATH_SIZE = 1024;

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
    return (int)g_aScores.size() < MAX_HIGH_SCORES || score > g_aScores.back().m_nScore;
}

void AddHighScore(const char* name, int score)
{
    SScore entry;
    memset(&entry, 0, sizeof entry);
    if (name)
        strncpy(entry.m_szName, name, HIGH_SCORE_NAME_SIZE - 1);
    entry.m_nScore = score;

    size_t at = 0;
    while (at < g_aScores.size() && g_aScores[at].m_nScore >= score)
        at++;
    if (at < g_aScores.size() || g_aScores.size() < MAX_HIGH_SCORES)
        g_aScores.insert(g_aScores.begin() + at, entry);
    while (g_aScores.size() > MAX_HIGH_SCORES)
        g_aScores.pop_back();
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

bool LoadHighScores(const char* fileName)
{
    g_aScores.clear();
    FILE* file = fileName ? fopen(fileName, "r") : nullptr;
    char line[LINE_SIZE];
    int count = 0;
    if (file && ReadScoreLine(file, line))
        count = ParseScore(line);
    else if (!file || ferror(file))
    {
        // A folder opens like a file but reads nothing; it counts as no file.
        if (file)
            fclose(file);
        for (const SScore& entry : aBuiltInScores)
            AddHighScore(entry.m_szName, entry.m_nScore);
        return false;
    }
    char name[LINE_SIZE];
    for (int k = 0; k < count; k++)
    {
        if (!ReadScoreLine(file, name) || !ReadScoreLine(file, line))
            break;
        AddHighScore(name, ParseScore(line));
    }
    fclose(file);
    return true;
}

// Written to a temporary file beside the target and renamed over it only once the whole table
// is on disk, so an interrupted save leaves the previous table in place.
bool SaveHighScores(const char* fileName)
{
    if (!fileName || !fileName[0])
        return false;
    char tempName[PATH_SIZE];
    int len = snprintf(tempName, sizeof tempName, "%s.tmp", fileName);
    if (len < 0 || len >= PATH_SIZE)
        return false;
    FILE* file = fopen(tempName, "w");
    if (!file)
        return false;

    int count = (int)g_aScores.size();
    if (count > MAX_HIGH_SCORES)
        count = MAX_HIGH_SCORES;
    fprintf(file, "%d\n", count);
    for (int k = 0; k < count; k++)
    {
        fprintf(file, "%s\n", g_aScores[k].m_szName);
        fprintf(file, "%d\n", g_aScores[k].m_nScore);
    }
    bool ok = fflush(file) == 0 && !ferror(file) && fsync(fileno(file)) == 0;
    ok = fclose(file) == 0 && ok;
    if (ok)
        ok = rename(tempName, fileName) == 0;
    if (!ok)
        remove(tempName);
    return ok;
}

static void DrawTable()
{
    for (int i = 0; i < (int)g_aScores.size(); i++)
    {
        char text[LINE_SIZE];
        snprintf(text, sizeof text, "%d  %d  %s", i, g_aScores[i].m_nScore, g_aScores[i].m_szName);
        GraphDrawString(pVisBack, g_pFont8x8, 24, 24 + 12 * i, text);
    }
}

void ShowHighScores()
{
    MenuInit(&HighScoresMenu, instructionsHighScoreItems, instructionsHighScoreCursor, 220, 128,
             vxColor(0, 173, 173, 255));
    MenuPictureScreen(pImgHighScores, PathData("hiscores.tga").c_str(), &HighScoresMenu, DrawTable);
}
