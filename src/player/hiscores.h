// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

const int MAX_HIGH_SCORES = 10;
const int HIGH_SCORE_NAME_SIZE = 128;

struct SScore
{
    char m_szName[HIGH_SCORE_NAME_SIZE];
    int m_nScore;
};

// Best first; equal scores keep the order they were entered in.
extern std::vector<SScore> g_aScores;

// Set when a name enters the table; cleared when the table is read or saved.
extern bool g_bScoresChanged;

enum EScoreRead
{
    SCORES_READ,
    SCORES_MISSING,    // no such file: the built-in entries
    SCORES_UNREADABLE, // there, but it cannot be read (errno says why): the built-in entries
};
EScoreRead ReadHighScores(const char* fileName);
// True when the file was read.
bool LoadHighScores(const char* fileName);
// False, with errno set, when the table could not be written (also when its folder is missing);
// the file there is kept then. Written through a temporary file of its own (userfile.h); the
// fixed "<file>.tmp" of earlier versions is removed, never written through.
bool SaveHighScores(const char* fileName);

// The player's table for the run, PathUserDataDir()/hiscores.dat (none without a home: nothing is
// saved then). Reads it; while it does not exist and the current folder holds data/, an existing
// ./hiscores.dat is read instead. A table that cannot be read (a FIFO or device in its place is
// refused without waiting) is never saved over in this run, which the player is told.
void HighScoresOpen();
const char* HighScoresFile();
// Saves the table when it changed since it was read or saved, creating the folders it needs.
// Another instance may have saved meanwhile: under a lock the file is read again and this run's
// new entries join it. A failure is told to the player and keeps the old file. True when the
// file holds the table.
bool HighScoresStore();
// Whether a game's score enters: only one above zero, and in a full table only one above its
// lowest. (A table read from its file keeps what it holds.)
bool IsNewHighScore(int score);
// Returns the entry's place in the table, or -1 when it did not get in.
int AddHighScore(const char* name, int score);
void GetHighScore(int i, SScore& entry);
