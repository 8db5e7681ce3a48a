// SPDX-License-Identifier: GPL-3.0-or-later
#include "solidcells.h"

#include <algorithm>
#include <vector>

#include "game.h"
#include "level.h"
#include "thing.h"

namespace
{

// Cells covered by a box, inclusive, clamped to the level: a box reaching off the level is filed
// in the edge cells, where a query clamped the same way finds it.
struct SCellSpan
{
    int cx1, cy1, cx2, cy2;
    bool operator==(const SCellSpan& o) const
    {
        return cx1 == o.cx1 && cy1 == o.cy1 && cx2 == o.cx2 && cy2 == o.cy2;
    }
};

struct SFiling
{
    SCellSpan solid;
    SCellSpan shoot;
};

int CellOf(int nPixel, int nCells)
{
    int c = nPixel >= 0 ? nPixel / 16 : -((15 - nPixel) / 16);
    return std::min(std::max(c, 0), nCells - 1);
}

// An upside-down box overlaps only boxes holding both its corners, so min..max covers it too.
SCellSpan SpanOf(int x1, int y1, int x2, int y2)
{
    return SCellSpan{CellOf(std::min(x1, x2), LEVEL_WIDTH), CellOf(std::min(y1, y2), LEVEL_HEIGHT),
                     CellOf(std::max(x1, x2), LEVEL_WIDTH), CellOf(std::max(y1, y2), LEVEL_HEIGHT)};
}

SCellSpan ThingSpan(const CThing* pThing, const SBounds& b)
{
    int tx = pThing->m_x * 16;
    int ty = pThing->m_y * 16;
    return SpanOf(tx + b.x1, ty + b.y1, tx + b.x2, ty + b.y2);
}

SFiling FilingOf(const CThing* pThing)
{
    return SFiling{ThingSpan(pThing, pThing->m_SolidBounds),
                   ThingSpan(pThing, pThing->m_ShootBounds)};
}

// Each cell holds the places in s_apFiled of the things filed there, in no particular order.
std::vector<int> s_aSolidCells[LEVEL_WIDTH * LEVEL_HEIGHT];
std::vector<int> s_aShootCells[LEVEL_WIDTH * LEVEL_HEIGHT];
std::vector<CThing*> s_apFiled;
std::vector<SFiling> s_aFilings;
unsigned int s_nVersion = 0;
bool s_bMade = false;

void AddToCells(std::vector<int>* paCells, const SCellSpan& s, int nPlace)
{
    for (int cy = s.cy1; cy <= s.cy2; cy++)
        for (int cx = s.cx1; cx <= s.cx2; cx++)
            paCells[cy * LEVEL_WIDTH + cx].push_back(nPlace);
}

void RemoveFromCells(std::vector<int>* paCells, const SCellSpan& s, int nPlace)
{
    for (int cy = s.cy1; cy <= s.cy2; cy++)
        for (int cx = s.cx1; cx <= s.cx2; cx++)
        {
            std::vector<int>& cell = paCells[cy * LEVEL_WIDTH + cx];
            cell.erase(std::find(cell.begin(), cell.end(), nPlace));
        }
}

void ClearCells(std::vector<int>* paCells, const SCellSpan& s)
{
    for (int cy = s.cy1; cy <= s.cy2; cy++)
        for (int cx = s.cx1; cx <= s.cx2; cx++)
            paCells[cy * LEVEL_WIDTH + cx].clear();
}

void Refile(int nPlace, const SFiling& f)
{
    SFiling& old = s_aFilings[nPlace];
    if (!(old.solid == f.solid))
    {
        RemoveFromCells(s_aSolidCells, old.solid, nPlace);
        AddToCells(s_aSolidCells, f.solid, nPlace);
    }
    if (!(old.shoot == f.shoot))
    {
        RemoveFromCells(s_aShootCells, old.shoot, nPlace);
        AddToCells(s_aShootCells, f.shoot, nPlace);
    }
    old = f;
}

// Follows GameSolidThings() whenever the thing list moved. The same things in the same order
// are only checked, as one of them may be a new thing at a freed thing's address.
void Update()
{
    const std::vector<CThing*>& apSolid = GameSolidThings();
    if (s_bMade && s_nVersion == g_apThings.Version())
        return;
    if (s_bMade && apSolid == s_apFiled)
    {
        for (size_t i = 0; i < apSolid.size(); i++)
            Refile((int)i, FilingOf(apSolid[i]));
    }
    else
    {
        for (const SFiling& f : s_aFilings)
        {
            ClearCells(s_aSolidCells, f.solid);
            ClearCells(s_aShootCells, f.shoot);
        }
        s_apFiled = apSolid;
        s_aFilings.clear();
        for (size_t i = 0; i < apSolid.size(); i++)
        {
            s_aFilings.push_back(FilingOf(apSolid[i]));
            AddToCells(s_aSolidCells, s_aFilings[i].solid, (int)i);
            AddToCells(s_aShootCells, s_aFilings[i].shoot, (int)i);
        }
    }
    for (size_t i = 0; i < apSolid.size(); i++)
        apSolid[i]->m_nSolidPlace = (int)i;
    s_nVersion = g_apThings.Version();
    s_bMade = true;
}

}

bool SolidThingInCell(int cx, int cy)
{
    Update();
    int x1 = cx * 16, y1 = cy * 16;
    SCellSpan s = SpanOf(x1, y1, x1 + 15, y1 + 15);
    for (int nPlace : s_aSolidCells[s.cy1 * LEVEL_WIDTH + s.cx1])
    {
        const CThing* pThing = s_apFiled[nPlace];
        if (pThing->m_bSolid &&
            ThingBoxOverlaps(pThing, pThing->m_SolidBounds, x1, y1, x1 + 15, y1 + 15))
            return true;
    }
    return false;
}

CThing* FirstSolidThingHit(int x1, int y1, int x2, int y2)
{
    Update();
    SCellSpan s = SpanOf(x1, y1, x2, y2);
    int nFirst = (int)s_apFiled.size();
    for (int cy = s.cy1; cy <= s.cy2; cy++)
        for (int cx = s.cx1; cx <= s.cx2; cx++)
            for (int nPlace : s_aShootCells[cy * LEVEL_WIDTH + cx])
            {
                const CThing* pThing = s_apFiled[nPlace];
                if (nPlace < nFirst && pThing->m_bSolid &&
                    ThingBoxOverlaps(pThing, pThing->m_ShootBounds, x1, y1, x2, y2))
                    nFirst = nPlace;
            }
    return nFirst < (int)s_apFiled.size() ? s_apFiled[nFirst] : nullptr;
}

void SolidThingMoved(CThing* pThing)
{
    // A thing not filed, or a list that moved since (Update files everything again), needs
    // nothing here.
    int nPlace = pThing->m_nSolidPlace;
    if (!s_bMade || s_nVersion != g_apThings.Version() || nPlace < 0 ||
        nPlace >= (int)s_apFiled.size() || s_apFiled[nPlace] != pThing)
        return;
    Refile(nPlace, FilingOf(pThing));
}
