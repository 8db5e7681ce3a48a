#pragma once
#include <vector>

#include "menu.h"

class vxImage;

const int MAX_HIGH_SCORES = 10;
const int HIGH_SCORE_NAME_SIZE = 128;

struct SScore
{
    char m_szName[HIGH_SCORE_NAME_SIZE];
    int m_nScore;
};

// Best first; equal scores keep the order they were entered in.
extern std::vector<SScore> g_aScores;
extern vxImage* pImgHighScores; // loaded on the first showing, kept for the run
extern CMenu HighScoresMenu;
extern SMenuItem instructionsHighScoreItems[];
extern const char instructionsHighScoreCursor[];

bool LoadHighScores(const char* fileName);
bool SaveHighScores(const char* fileName);
bool IsNewHighScore(int score);
// Returns the entry's place in the table, or -1 when it did not get in.
int AddHighScore(const char* name, int score);
void GetHighScore(int i, SScore& entry);
// nMarked, when 0 or more, is the entry just made: a marker points at it.
void ShowHighScores(int nMarked = -1);
