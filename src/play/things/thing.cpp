// SPDX-License-Identifier: GPL-3.0-or-later
#include "thing.h"

#include <algorithm>

#include "block.h"
#include "game.h"
#include "graph.h"
#include "hero.h"
#include "mission.h"
#include "solidcells.h"

// Supplies the neutral defaults that thing kinds override, the setters for a thing's place and
// boxes, shared drawing helpers and the factory. Setters that affect the solid-cell index store
// their values first and then call SolidThingMoved, which reads them back from the thing. At
// program start a registrar sorts the family tables into the factory, and Allocate later turns a
// block type into a new thing.
CThing::CThing()
    : m_bHeroInside(false), m_nSpriteSet(0), m_nSpriteIndex(0), m_x(0), m_y(0), m_bFalls(false),
      m_bSolid(false), m_SolidBounds{-1, -1, -1, -1}, m_ShootBounds{-1, -1, -1, -1}, m_nID(0),
      m_nXOffset(0), m_nYOffset(0), m_nWidth(1), m_nHeight(1), m_ActionBounds{-1, -1, -1, -1},
      m_eLayer(LAYER_0), m_VisibleBounds{0, 0, 15, 15}, m_nType(-1), m_bShootable(false),
      m_nSolidPlace(-1), m_eLeaving(EThingResult::KEEP)
{
}

CThing::~CThing()
{
    // Runs for unlisted things too. The version must move because a later thing may get the same
    // address, and comparing pointers alone would not show the change.
    g_apThings.NoteDestroyed();
}

EThingResult CThing::Tick()
{
    return EThingResult::KEEP;
}

void CThing::Draw(vxVisual*) {}

EThingResult CThing::Action()
{
    return EThingResult::KEEP;
}

void CThing::HeroEnter()
{
    m_bHeroInside = true;
}

void CThing::HeroLeave()
{
    m_bHeroInside = false;
}

EThingResult CThing::HeroOverlaps()
{
    return EThingResult::KEEP;
}

void CThing::Initialize(int, int) {}

void CThing::OnAdded() {}

EThingResult CThing::OnHeroShot()
{
    return EThingResult::KEEP;
}

bool CThing::OnInventoryClear()
{
    return true;
}

void CThing::DrawActionBounds(const vxColor& color)
{
    const SBounds& b = m_ActionBounds;
    ThingOutlineBox(color, m_x, m_y, b.x1, b.y1, b.x2, b.y2);
}

void CThing::Viewed() {}

bool CThing::OverlapsBounds(int px, int py)
{
    const SBounds& b = m_ActionBounds;
    // Four times -1 means no action box. Without this test it would count as the pixel up and left
    // of the cell: for cell (2, 3) that is (31, 47), which a hero at (16, 16) covers.
    if (b.x1 == -1 && b.y1 == -1 && b.x2 == -1 && b.y2 == -1)
        return false;
    // The hero's box is 16 by 32 pixels, hence +15 and +31 with both ends included.
    return ThingBoxOverlaps(this, b, px, py, px + 15, py + 31);
}

void CThing::SetLocation(int x_, int y_, int xoffset, int yoffset, int width, int height)
{
    m_x = x_;
    m_y = y_;
    m_nXOffset = xoffset;
    m_nYOffset = yoffset;
    m_nWidth = width;
    m_nHeight = height;
    // Must follow the writes to m_x and m_y, since the new cells are worked out from them.
    SolidThingMoved(this);
}

void CThing::MoveToCell(int x_, int y_)
{
    m_x = x_;
    m_y = y_;
    SolidThingMoved(this);
}

void CThing::SetSprite(int set, int index)
{
    m_nSpriteSet = set;
    m_nSpriteIndex = index;
}

void CThing::SetVisibleBounds(int x1, int y1, int x2, int y2)
{
    // No refiling here: the index holds only solid and shoot boxes.
    m_VisibleBounds = SBounds{x1, y1, x2, y2};
}

void CThing::SetShootBounds(int x1, int y1, int x2, int y2)
{
    m_ShootBounds = SBounds{x1, y1, x2, y2};
    SolidThingMoved(this);
}

void CThing::SetSolidBounds(int x1, int y1, int x2, int y2)
{
    m_SolidBounds = SBounds{x1, y1, x2, y2};
    SolidThingMoved(this);
}

void CThing::SetActionBounds(int x1, int y1, int x2, int y2)
{
    m_ActionBounds = SBounds{x1, y1, x2, y2};
}

int ThingViewX(int cx)
{
    return GameViewX(cx * 16);
}

int ThingViewY(int cy)
{
    return GameViewY(cy * 16);
}

void ThingDrawSprite(vxVisual* pView, int set, int index, int vx, int vy, bool bOpaque)
{
    GameDrawSprite(pView, set, index, vx, vy, bOpaque);
}

void ThingDrawOwnSprite(vxVisual* pView, const CThing* pThing, int frame, int dx, int dy,
                        bool bOpaque)
{
    ThingDrawSprite(pView, pThing->m_nSpriteSet, pThing->m_nSpriteIndex + frame,
                    ThingViewX(pThing->m_x) + dx, ThingViewY(pThing->m_y) + dy, bOpaque);
}

int ThingSpriteExtra(int set, int index, int k)
{
    // Only the index is range-checked here; a set without data shows up as a null pointer below.
    if (!g_pCurMission || index < 0 || index >= SPRITES_PER_SET)
        return 0;
    CSpriteData* pData = g_pCurMission->GetSpriteData(set);
    return pData ? pData->GetExtra(index, k) : 0;
}

int ThingDirectionFromExtra(int set, int index)
{
    // A missing mission, set or sprite also reads as 0 and so gives left.
    return ThingSpriteExtra(set, index, 0) != 0 ? 1 : -1;
}

void ThingSetTouchBoxes(CThing* pThing, int x1, int y1, int x2, int y2)
{
    pThing->SetActionBounds(x1, y1, x2, y2);
    pThing->SetVisibleBounds(x1, y1, x2, y2);
    // The solid box stays as it was; this last call also refiles the thing.
    pThing->SetShootBounds(x1, y1, x2, y2);
}

void ThingOutlineBox(const vxColor& color, int cx, int cy, int x1, int y1, int x2, int y2)
{
    if (!pVisView)
        return;
    vxgSetColorFore(pVisView, color);
    // Both ends belong to the box, so 0 to 15 gives a width of 16.
    vxgDrawRectangle(pVisView, x1 + ThingViewX(cx), y1 + ThingViewY(cy), x2 - x1 + 1, y2 - y1 + 1);
}

CThingFactory::CThingFactory() {}

CThingFactory::~CThingFactory() {}

int CThingFactory::Register(int type, CThing* (*allocate)(), void (*perLevelInit)())
{
    // Duplicate types are accepted; the earlier row hides the later one in Allocate, yet both keep
    // their own index.
    m_aDescriptors.push_back(SDescriptor{type, allocate, perLevelInit});
    return (int)m_aDescriptors.size() - 1;
}

CThing* CThingFactory::Allocate(int type)
{
    for (const SDescriptor& d : m_aDescriptors)
    {
        if (d.nType == type)
        {
            CThing* pThing = d.pfnAllocate();
            // Set after construction, so a kind's constructor still sees -1 here.
            pThing->m_nType = type;
            return pThing;
        }
    }
    return nullptr;
}

bool CThingFactory::Knows(int type) const
{
    for (const SDescriptor& d : m_aDescriptors)
    {
        if (d.nType == type)
            return true;
    }
    return false;
}

void CThingFactory::PerLevelInitialize()
{
    for (const SDescriptor& d : m_aDescriptors)
    {
        // Also runs for rows whose type an earlier row has taken.
        if (d.pfnPerLevelInit)
            d.pfnPerLevelInit();
    }
}

// The factory must exist before the registrar below fills it; both live in this file, so static
// initialisation runs them in this order.
CThingFactory g_ThingFactory;

const SThingFamily* const g_apThingFamilies[] = {&g_PickupKinds, &g_DoorKinds, &g_HazardKinds,
                                                 &g_MachineKinds, &g_CheckpointKinds};
const int g_nThingFamilies = (int)(sizeof(g_apThingFamilies) / sizeof(g_apThingFamilies[0]));

namespace
{

// The family tables are constant data, complete before any code runs.
struct SKindRegistrar
{
    SKindRegistrar()
    {
        // Gathers pointers to the rows, as the tables themselves are constant and cannot be sorted
        // in place.
        std::vector<const SThingKind*> apKinds;
        for (int f = 0; f < g_nThingFamilies; f++)
            for (int k = 0; k < g_apThingFamilies[f]->m_nKinds; k++)
                apKinds.push_back(&g_apThingFamilies[f]->m_pKinds[k]);
        // Rows with equal m_nOrder keep their family and table order, so the result is the same on
        // each run. Orders 30, 10, 20 are registered as 10, 20, 30 and get indexes 0, 1, 2 in an
        // empty factory.
        std::stable_sort(apKinds.begin(), apKinds.end(),
                         [](const SThingKind* a, const SThingKind* b)
                         { return a->m_nOrder < b->m_nOrder; });
        // Writes the index into the kind's UNIQUEID. That variable starts from a constant 0, set
        // before any constructor runs, so initialisation in another file cannot wipe it
        // afterwards.
        for (const SThingKind* pKind : apKinds)
            *pKind->m_pnUniqueID = g_ThingFactory.Register(pKind->m_nType, pKind->m_pfnAllocate,
                                                           pKind->m_pfnPerLevelInit);
    }
};

// Exists only so that its constructor runs at program start.
SKindRegistrar s_KindRegistrar;

}
