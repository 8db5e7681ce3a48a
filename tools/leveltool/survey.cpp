// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "block.h"
#include "checkpoint.h"
#include "demo.h"
#include "game.h"
#include "gameview.h"
#include "graph.h"
#include "hero.h"
#include "level.h"
#include "mission.h"
#include "thing.h"

// Measures levels and recorded demos for the designer tools. SurveyLevel sets a level up through
// the demo functions, reads its measures from the game's globals, draws the map on request and
// ends the demo again. SurveyDemo replays a demo file while NoteCell gathers the hero's cells into
// file-level statics, then turns them into a number of screens and a longest stretch.
// ReachableCells, CountKinds and MapExtent read whatever level the globals hold, so one must be
// set up before they are called.
static const int VIEW_CELLS_X = 12;
static const int VIEW_CELLS_Y = 10;
static const int VIEW_LEFT = 16; // where the view sits in pVisView
static const int VIEW_TOP = 16;

std::vector<bool> ReachableCells()
{
    std::vector<bool> abSeen(LEVEL_WIDTH * LEVEL_HEIGHT, false);
    std::vector<int> aStack;
    auto Visit = [&](int cx, int cy)
    {
        // The bounds test has to come first: a cell left of column 0 would otherwise index the end
        // of the row above.
        if (cx < 0 || cy < 0 || cx >= LEVEL_WIDTH || cy >= LEVEL_HEIGHT)
            return;
        int n = cy * LEVEL_WIDTH + cx;
        if (abSeen[n] || check_solid(cx, cy, false))
            return;
        // Cells are marked when stacked, not when taken off, so a cell enters the stack at most
        // once and the fill ends.
        abSeen[n] = true;
        aStack.push_back(n);
    };
    Visit(x, y);
    for (const CThing* pThing : g_apThings)
        if (dynamic_cast<const CTeleporter*>(pThing))
            Visit(pThing->m_x, pThing->m_y);
    while (!aStack.empty())
    {
        int n = aStack.back();
        aStack.pop_back();
        int cx = n % LEVEL_WIDTH, cy = n / LEVEL_WIDTH;
        Visit(cx - 1, cy);
        Visit(cx + 1, cy);
        Visit(cx, cy - 1);
        Visit(cx, cy + 1);
    }
    return abSeen;
}

int CountOpenCells()
{
    std::vector<bool> abReached = ReachableCells();
    return (int)std::count(abReached.begin(), abReached.end(), true);
}

std::vector<std::pair<std::string, int>> CountKinds()
{
    int anCount[NUM_BLOCK_TYPES] = {0};
    // Types outside the table are left out, as they would index past anCount.
    for (const CThing* pThing : g_apThings)
        if (pThing->m_nType >= 0 && pThing->m_nType < NUM_BLOCK_TYPES)
            anCount[pThing->m_nType]++;
    std::vector<std::pair<std::string, int>> aKinds;
    for (int t = 0; t < NUM_BLOCK_TYPES; t++)
        if (anCount[t] > 0)
        {
            // The table's names carry their number in front: "17 Pickup".
            const char* szName = block_type_names[t] ? block_type_names[t] : "";
            const char* szSpace = strrchr(szName, ' ');
            aKinds.push_back({szSpace ? szSpace + 1 : szName, anCount[t]});
        }
    return aKinds;
}

void MapExtent(int* pX1, int* pY1, int* pX2, int* pY2)
{
    const unsigned char* pCorner =
        g_pLevel + ((LEVEL_HEIGHT - 1) * LEVEL_WIDTH + LEVEL_WIDTH - 1) * LEVEL_BLOCK_BYTES;
    // The limits start inside out, so the first differing cell sets all four, and x2 still at -1
    // afterwards means there was none.
    int x1 = LEVEL_WIDTH, y1 = LEVEL_HEIGHT, x2 = -1, y2 = -1;
    for (int cy = 0; cy < LEVEL_HEIGHT; cy++)
        for (int cx = 0; cx < LEVEL_WIDTH; cx++)
        {
            const unsigned char* p = g_pLevel + (cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES;
            if (memcmp(p, pCorner, LEVEL_BLOCK_BYTES) == 0)
                continue;
            x1 = std::min(x1, cx);
            y1 = std::min(y1, cy);
            x2 = std::max(x2, cx);
            y2 = std::max(y2, cy);
        }
    // A map whose cells all equal its corner is taken as the whole grid. Otherwise one cell is
    // added on each side and held inside the grid: differing columns 5 to 20 give 4 to 21, and 0
    // to 20 give 0 to 21.
    if (x2 < 0)
    {
        x1 = y1 = 0;
        x2 = LEVEL_WIDTH - 1;
        y2 = LEVEL_HEIGHT - 1;
    }
    *pX1 = std::max(x1 - 1, 0);
    *pY1 = std::max(y1 - 1, 0);
    *pX2 = std::min(x2 + 1, LEVEL_WIDTH - 1);
    *pY2 = std::min(y2 + 1, LEVEL_HEIGHT - 1);
}

SPicture DrawLevelWhole()
{
    SPicture picture;
    // Without a level the picture stays 0 x 0, and the globals are not touched.
    if (!g_pLevel)
        return picture;
    int x1, y1, x2, y2;
    MapExtent(&x1, &y1, &x2, &y2);
    picture.Resize((x2 - x1 + 1) * 16, (y2 - y1 + 1) * 16);

    // The view position is a global of the game, so it is kept here and put back after the last
    // screen.
    int xoBefore = xo, yoBefore = yo, xoSmallBefore = xo_small;
    const int w = VIEW_CELLS_X * 16, h = VIEW_CELLS_Y * 16;
    std::vector<unsigned char> aView(3 * w * h);
    // The last screen of a row or column may reach past the extent, where Paste clips it. An
    // extent 30 cells wide takes views at 0, 12 and 24; the third lands at pixel 384 and is cut at
    // 480.
    for (int vy = y1; vy <= y2; vy += VIEW_CELLS_Y)
        for (int vx = x1; vx <= x2; vx += VIEW_CELLS_X)
        {
            xo = vx;
            yo = vy;
            xo_small = 0;
            GameViewThings();
            GameDrawView();
            vxgReadRGB(pVisView, VIEW_LEFT, VIEW_TOP, w, h, aView.data());
            picture.Paste(aView.data(), w, h, (vx - x1) * 16, (vy - y1) * 16);
        }
    xo = xoBefore;
    yo = yoBefore;
    xo_small = xoSmallBefore;
    return picture;
}

static std::string BaseName(const char* szPath)
{
    std::string name = szPath ? szPath : "";
    size_t nSlash = name.find_last_of('/');
    if (nSlash != std::string::npos)
        name = name.substr(nSlash + 1);
    // A dot in front is part of the name, not the start of an extension: "maps/one.lev" gives
    // "one", while ".lev" stays as it is.
    size_t nDot = name.find_last_of('.');
    if (nDot != std::string::npos && nDot > 0)
        name = name.substr(0, nDot);
    return name;
}

bool SurveyLevel(const char* szMission, int nLevel, SLevelSurvey* pSurvey, SPicture* pPicture,
                 char* szError, int nErrorSize)
{
    if (!DemoHeadlessOpen(szError, nErrorSize))
        return false;
    SDemo demo;
    demo.SetMission(szMission);
    demo.m_nLevel = nLevel;
    if (!DemoBegin(demo, szError, nErrorSize))
        return false;
    // DemoBegin can succeed with no level in memory, so this is tested apart. The measures are
    // then left alone and DemoEnd still runs.
    bool bOk = g_pLevel != nullptr;
    if (bOk)
    {
        pSurvey->name = BaseName(g_pCurMission->GetLevel(nLevel)->GetFilename());
        pSurvey->nOpenCells = CountOpenCells();
        pSurvey->aKinds = CountKinds();
        pSurvey->variety = MeasureVariety();
        if (pPicture)
            *pPicture = DrawLevelWhole();
    }
    else
        snprintf(szError, nErrorSize, "level %d of %s does not load", nLevel, szMission);
    DemoEnd();
    return bOk;
}

// The first cell of a view rectangle holding the cell, reaching ahead in the direction of travel
// along one axis (nStep -1, 0 or +1), centred when there is none.
static int ScreenStart(int nCell, int nStep, int nSize)
{
    // For cell 20 and size 12 the rectangle covers 20 to 31 going up, 9 to 20 going down and 14 to
    // 25 when centred. The cell itself is inside in each case.
    if (nStep > 0)
        return nCell;
    if (nStep < 0)
        return nCell - nSize + 1;
    return nCell - nSize / 2;
}

int CountRouteScreens(const std::vector<std::pair<int, int>>& aCells)
{
    std::vector<std::pair<int, int>> aStarts;
    for (size_t i = 0; i < aCells.size(); i++)
    {
        int cx = aCells[i].first, cy = aCells[i].second;
        bool bSeen = false;
        // Every earlier screen is tried, not just the latest, so walking back through a known one
        // adds nothing.
        for (const auto& s : aStarts)
            bSeen = bSeen || (cx >= s.first && cx < s.first + VIEW_CELLS_X && cy >= s.second &&
                              cy < s.second + VIEW_CELLS_Y);
        if (bSeen)
            continue;
        // The first cell has no cell before it and gets a screen centred on both axes. Only the
        // sign of the step counts, so a jump of 30 cells is treated like a step of one.
        int dx = i > 0 ? cx - aCells[i - 1].first : 0;
        int dy = i > 0 ? cy - aCells[i - 1].second : 0;
        aStarts.push_back({ScreenStart(cx,
                                       dx > 0   ? 1
                                       : dx < 0 ? -1
                                                : 0,
                                       VIEW_CELLS_X),
                           ScreenStart(cy,
                                       dy > 0   ? 1
                                       : dy < 0 ? -1
                                                : 0,
                                       VIEW_CELLS_Y)});
    }
    return (int)aStarts.size();
}

// NoteCell is handed nothing but an int, so the route and the counters travel through these
// statics. Two surveys must therefore not run at once, and s_pRoute is set only during the replay.
static int s_nStartLevel = 0;
static std::vector<std::pair<int, int>>* s_pRoute = nullptr;

static int s_nStretch = 0;
static int s_nLongestStretch = 0;
static size_t s_nRecordFrames = 0;

static void NoteCell(int)
{
    if (ilevel != s_nStartLevel)
        return;
    s_pRoute->push_back({x, y});
    s_nStretch++;
    // A checkpoint reached records the frames to it: a longer record is a new one.
    size_t nRecord = CheckpointRecord().m_aFrames.size();
    // With records growing at the 100th and 250th calls and the replay ending at the 300th, the
    // stretches are 100, 150 and 50. The call that sees the longer record still belongs to the
    // stretch it closes.
    if (nRecord > s_nRecordFrames)
    {
        s_nLongestStretch = std::max(s_nLongestStretch, s_nStretch);
        s_nStretch = 0;
    }
    // The size is stored even when it shrank, so that later growth is compared with the current
    // record.
    s_nRecordFrames = nRecord;
}

bool SurveyDemo(const char* szFile, SRouteSurvey* pSurvey)
{
    SDemo demo;
    char szError[512];
    if (!DemoLoad(szFile, &demo, szError, sizeof(szError)))
    {
        pSurvey->message = szError;
        return false;
    }
    std::vector<std::pair<int, int>> route;
    s_pRoute = &route;
    s_nStartLevel = demo.m_nLevel;
    // The counters outlive a call, so a second survey would otherwise start from the first one's
    // totals.
    s_nStretch = s_nLongestStretch = 0;
    s_nRecordFrames = 0;
    SDemoResult result;
    bool bOk = DemoRunHeadless(demo, &result, NoteCell);
    s_pRoute = nullptr;
    // The stretch after the last checkpoint is closed by no record, so it is compared here.
    pSurvey->nLongestStretch = std::max(s_nLongestStretch, s_nStretch);
    pSurvey->nFrames = (int)demo.m_aFrames.size();
    pSurvey->nScreens = CountRouteScreens(route);
    pSurvey->bExit = bOk && result.m_bExitReached;
    pSurvey->message = result.m_szMessage;
    return bOk;
}
