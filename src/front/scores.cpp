// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores.h"

#include <cstdio>
#include <string>

#include "graph.h"
#include "hiscores.h"
#include "mission.h"
#include "paths.h"
#include "title.h"
#include "vximage.h"

vxImage* pImgHighScores = nullptr;
CMenu HighScoresMenu;

static int s_nMarked = -1;

// Rank, name and score each in a column of its own, the ranks and scores aligned at the right.
static const int RANK_X = 24;
static const int NAME_X = 48;
static const int NAME_COLUMNS = 11;
static const int SCORE_COLUMNS = 8;
static const int TAGLINE_Y = 143; // under the table's box, above the sprites

std::string HighScoresRow(int nRank, const SScore& entry)
{
    char szRank[16], szScore[16];
    snprintf(szRank, sizeof szRank, "%2d", nRank);
    snprintf(szScore, sizeof szScore, "%*d", SCORE_COLUMNS, entry.m_nScore);
    std::string name = std::string(entry.m_szName).substr(0, NAME_COLUMNS);
    name.resize(NAME_COLUMNS, ' ');
    std::string score = szScore;
    // A score too long for its column keeps its last digits' place and loses its first.
    score = score.substr(score.size() - SCORE_COLUMNS);
    return szRank + std::string((NAME_X - RANK_X) / 8 - 2, ' ') + name + score;
}

void HighScoresDrawOver()
{
    for (int i = 0; i < (int)g_aScores.size(); i++)
    {
        GraphDrawString(pVisBack, g_pFont8x8, RANK_X, 24 + 12 * i,
                        HighScoresRow(i + 1, g_aScores[i]).c_str());
        // The menus' cursor glyph, in the margin of the table's box.
        if (i == s_nMarked)
            GraphDrawString(pVisBack, g_pFont8x8, 16, 24 + 12 * i, "\x80");
    }
    // Clear of the OK box at x 220: 25 glyphs hold "AGENTS OF THE FROST SPIRE".
    std::string tagline = g_pCurMission ? TitleMissionLine("AGENTS", 25) : "THE BEST AGENTS";
    GraphDrawString(pVisBack, g_pFont8x8, 16, TAGLINE_Y, tagline.c_str());
}

void ShowHighScores(int nMarked)
{
    s_nMarked = nMarked;
    MenuInitOk(&HighScoresMenu, 220, 128, vxColor(0, 173, 173, 255));
    MenuPictureScreen(pImgHighScores, PathData("hiscores.tga").c_str(), &HighScoresMenu,
                      HighScoresDrawOver);
}
