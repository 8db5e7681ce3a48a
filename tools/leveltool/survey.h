// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "picture.h"
#include "variety.h"

// What the designer tools measure of a level set up as a fresh game enters it.
struct SLevelSurvey
{
    std::string name;                                // the level file's name without folder
    int nOpenCells = 0;                              // see CountOpenCells
    std::vector<std::pair<std::string, int>> aKinds; // things by kind name, in type order
    SVariety variety;
};

// Cells of the current level the hero can reach, by cell (y * LEVEL_WIDTH + x): a flood fill over
// the cells that are not solid (things count as open, being shot, opened or ridden away) from the
// hero's cell and from every teleporter's.
std::vector<bool> ReachableCells();
int CountOpenCells();

// The map's extent: the cells that differ from the border, which fills the bottom-right corner
// of every map smaller than the grid, and one cell round them.
void MapExtent(int* pX1, int* pY1, int* pX2, int* pY2);

// Things of the current level by kind name, in type order.
std::vector<std::pair<std::string, int>> CountKinds();

// Draws the current level whole as the view shows it at the start: every 12 x 10 screen of the
// map (the cells that differ from the border, with a cell of border round them) drawn by the
// game's own view, background picture included, and pasted side by side.
SPicture DrawLevelWhole();

// Sets up level nLevel of the mission szMission (as data/missions.txt names it) as a fresh game
// and surveys it, drawing it into pPicture when given. False, with szError set, when the level
// cannot be set up.
bool SurveyLevel(const char* szMission, int nLevel, SLevelSurvey* pSurvey, SPicture* pPicture,
                 char* szError, int nErrorSize);

// The screens a route visits: walking the hero's cells in order, a cell outside every screen
// counted so far opens a new one, a 12 x 10 view rectangle reaching ahead of it the way the hero
// moves (centred along an axis he does not move on).
int CountRouteScreens(const std::vector<std::pair<int, int>>& aCells);

// What a demo's replay shows of its route.
struct SRouteSurvey
{
    int nFrames = 0;    // frames in the file
    int nScreens = 0;   // screens the route visits on the starting level (CountRouteScreens)
    bool bExit = false; // the replay matched its check and left the starting level
    // The most frames played on the starting level between two checkpoints reached (its start
    // and its end count as such): how much a death can cost at worst on the demo's way.
    int nLongestStretch = 0;
    std::string message; // the runner's verdict
};
bool SurveyDemo(const char* szFile, SRouteSurvey* pSurvey);
