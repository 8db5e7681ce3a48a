// SPDX-License-Identifier: GPL-3.0-or-later
#include "variety.h"

#include <algorithm>
#include <map>
#include <set>

#include "game.h"
#include "hero.h"
#include "level.h"
#include "survey.h"
#include "thing.h"

static const int SCREEN_W = 12;
static const int SCREEN_H = 10;
static const int STOREY_ROWS = 3; // rows closer than this are one storey (the hero is two tall)
static const int PIXELS_PER_CELL = 2;

// Rows far enough apart to be different storeys, counted from the top.
static int CountStoreys(const std::vector<int>& aRows)
{
    int nStoreys = 0, nLast = -STOREY_ROWS;
    for (int nRow : aRows)
        if (nRow - nLast >= STOREY_ROWS)
        {
            nStoreys++;
            nLast = nRow;
        }
    return nStoreys;
}

// Runs of COPY_RUN cells from a thing on, holding three things or more of two kinds or more, by
// their things, and the rows each appears in. Rows of a single kind (a belt, a line of coins) are
// the level's material, not a copied set piece.
static void MeasureCopies(int x1, int y1, int x2, int y2, SVariety* pVariety)
{
    std::map<std::pair<int, int>, int> keys;
    for (const CThing* pThing : g_apThings)
        keys.emplace(std::make_pair(pThing->m_x, pThing->m_y),
                     pThing->m_nSpriteSet * 256 + pThing->m_nSpriteIndex + 1);
    std::map<std::vector<int>, std::vector<int>> runs;
    for (int cy = y1; cy <= y2; cy++)
    {
        std::vector<int> aRow(x2 - x1 + 1, 0);
        for (int cx = x1; cx <= x2; cx++)
        {
            auto found = keys.find({cx, cy});
            if (found != keys.end())
                aRow[cx - x1] = found->second;
        }
        for (int i = 0; i + COPY_RUN <= (int)aRow.size(); i++)
        {
            std::vector<int> aRun(aRow.begin() + i, aRow.begin() + i + COPY_RUN);
            std::set<int> kinds(aRun.begin(), aRun.end());
            kinds.erase(0);
            int nThings = (int)std::count_if(aRun.begin(), aRun.end(), [](int k) { return k; });
            if (aRun.front() == 0 || nThings < 3 || kinds.size() < 2)
                continue;
            std::vector<int>& aRows = runs[aRun];
            if (aRows.empty() || aRows.back() != cy)
                aRows.push_back(cy);
        }
    }
    std::set<int> copiedRows;
    for (const auto& run : runs)
    {
        int nStoreys = CountStoreys(run.second);
        pVariety->nCopiedStoreys = std::max(pVariety->nCopiedStoreys, nStoreys);
        if (nStoreys >= COPY_STOREYS)
            copiedRows.insert(run.second.begin(), run.second.end());
    }
    pVariety->nCopiedRows = (int)copiedRows.size();
}

SVariety MeasureVariety()
{
    SVariety v;
    int x1, y1, x2, y2;
    MapExtent(&x1, &y1, &x2, &y2);
    v.nMapWidth = x2 - x1 + 1;
    v.nMapHeight = y2 - y1 + 1;
    std::vector<bool> abReached = ReachableCells();
    auto Solid = [](int cx, int cy) { return check_solid(cx, cy, false); };
    auto Reached = [&](int cx, int cy) { return (bool)abReached[cy * LEVEL_WIDTH + cx]; };

    // A slab parts rows the hero visits: the map's solid top and bottom are no slabs.
    int nTopReached = y2, nBottomReached = y1;
    for (int cy = y1; cy <= y2; cy++)
        for (int cx = x1; cx <= x2; cx++)
            if (Reached(cx, cy))
            {
                nTopReached = std::min(nTopReached, cy);
                nBottomReached = std::max(nBottomReached, cy);
            }
    int nSolid = 0;
    bool bInSlab = false;
    for (int cy = y1; cy <= y2; cy++)
    {
        int nRow = 0;
        for (int cx = x1; cx <= x2; cx++)
            nRow += Solid(cx, cy);
        nSolid += nRow;
        bool bSlab =
            cy > nTopReached && cy < nBottomReached && nRow * 100 >= SLAB_PERCENT * v.nMapWidth;
        if (bSlab && !bInSlab)
            v.nSlabs++;
        bInSlab = bSlab;
    }
    v.nSolidPercent = nSolid * 100 / std::max(1, v.nMapWidth * v.nMapHeight);

    // A screen less than half a view wide or high at the map's edge is border, not a screen.
    std::vector<std::vector<bool>> aabDead;
    for (int sy = y1; y2 - sy + 1 >= SCREEN_H / 2; sy += SCREEN_H)
    {
        std::string line;
        std::vector<bool> abDead;
        for (int sx = x1; x2 - sx + 1 >= SCREEN_W / 2; sx += SCREEN_W)
        {
            bool bDead = true;
            for (int cy = sy; cy < sy + SCREEN_H && cy <= y2 && bDead; cy++)
                for (int cx = sx; cx < sx + SCREEN_W && cx <= x2 && bDead; cx++)
                    bDead = !Reached(cx, cy);
            v.nScreens++;
            v.nDeadScreens += bDead;
            line += bDead ? '#' : '.';
            abDead.push_back(bDead);
        }
        v.silhouette.push_back(line);
        aabDead.push_back(abDead);
    }
    MeasureCopies(x1 + 1, y1 + 1, x2 - 1, y2 - 1, &v);

    v.picture.Resize(v.nMapWidth * PIXELS_PER_CELL, v.nMapHeight * PIXELS_PER_CELL);
    std::set<std::pair<int, int>> things;
    for (const CThing* pThing : g_apThings)
        things.insert({pThing->m_x, pThing->m_y});
    for (int cy = y1; cy <= y2; cy++)
        for (int cx = x1; cx <= x2; cx++)
        {
            size_t sr = (cy - y1) / SCREEN_H, sc = (cx - x1) / SCREEN_W;
            bool bDead = sr < aabDead.size() && sc < aabDead[sr].size() && aabDead[sr][sc];
            unsigned char rgb[3] = {110, 110, 120};
            if (Solid(cx, cy))
            {
                rgb[0] = bDead ? 90 : 30;
                rgb[1] = rgb[2] = bDead ? 24 : 34;
            }
            else if (Reached(cx, cy))
            {
                bool bThing = things.count({cx, cy}) > 0;
                rgb[0] = bThing ? 70 : 225;
                rgb[1] = bThing ? 150 : 220;
                rgb[2] = bThing ? 230 : 200;
            }
            for (int py = 0; py < PIXELS_PER_CELL; py++)
                for (int px = 0; px < PIXELS_PER_CELL; px++)
                    std::copy(rgb, rgb + 3,
                              v.picture.Pixel((cx - x1) * PIXELS_PER_CELL + px,
                                              (cy - y1) * PIXELS_PER_CELL + py));
        }
    return v;
}

bool IsBandLevel(const SVariety& variety)
{
    // Four slabs make at least three galleries one over the other.
    return variety.nSlabs >= 4;
}
