/*
 * Gives level objects their default behaviour, places their sprites and boxes in the view, and
 * turns type numbers into new objects. The defaults mostly do nothing or return 0, so a kind
 * overrides just what it needs. The drawing helpers convert cells to view pixels through the
 * origin xo, yo and xo_small, and draw nothing while pVisView is null. The kinds are listed in one
 * table that is registered during static initialisation; Allocate and Knows then search the
 * registered descriptors in order.
 */
#include "thing.h"

#include "graph.h"
#include "hero.h"
#include "mission.h"

// A box of four -1 values stands for "not set", which OverlapsBounds tests for. The visible box
// starts as the whole 16 by 16 cell, and the type stays -1 until the factory sets it.
CThing::CThing()
    : m_bHeroInside(false), m_nSpriteSet(0), m_nSpriteIndex(0), m_x(0), m_y(0), m_bFalls(false),
      m_bSolid(false), m_SolidBounds{-1, -1, -1, -1}, m_ShootBounds{-1, -1, -1, -1}, m_nID(0),
      m_nXOffset(0), m_nYOffset(0), m_nWidth(1), m_nHeight(1), m_ActionBounds{-1, -1, -1, -1},
      m_eLayer(LAYER_0), m_VisibleBounds{0, 0, 15, 15}, m_nType(-1), m_bShootable(false)
{
}

unsigned int g_nThingListVersion = 0;

CThing::~CThing()
{
    // Each destruction changes the number, so code that remembered an earlier value can tell that
    // a thing has gone since.
    g_nThingListVersion++;
}

int CThing::Tick()
{
    return 0;
}

void CThing::Draw() {}

int CThing::Action()
{
    return 0;
}

void CThing::HeroEnter()
{
    m_bHeroInside = true;
}

void CThing::HeroLeave()
{
    m_bHeroInside = false;
}

int CThing::HeroOverlaps()
{
    return 0;
}

void CThing::Initialize(int, int) {}

void CThing::OnAdded() {}

int CThing::OnHeroShot()
{
    return 0;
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

// Tests a box 16 pixels wide and 32 high, with its top left at px, py, against the action box;
// edges are inclusive. For a thing at cell 4, 5 with the box 0, 0, 15, 15, tx is 64 and ty is 80,
// so px from 49 to 79 and py from 49 to 95 overlap.
bool CThing::OverlapsBounds(int px, int py)
{
    const SBounds& b = m_ActionBounds;
    // Without this test an unset box would count as a single pixel just above and left of the
    // cell, and could still be touched.
    if (b.x1 == -1 && b.y1 == -1 && b.x2 == -1 && b.y2 == -1)
        return false;
    int tx = m_x * 16;
    int ty = m_y * 16;
    return tx + b.x1 <= px + 15 && px <= tx + b.x2 && ty + b.y1 <= py + 31 && py <= ty + b.y2;
}

void CThing::SetLocation(int x_, int y_, int xoffset, int yoffset, int width, int height)
{
    m_x = x_;
    m_y = y_;
    m_nXOffset = xoffset;
    m_nYOffset = yoffset;
    m_nWidth = width;
    m_nHeight = height;
}

void CThing::SetSprite(int set, int index)
{
    m_nSpriteSet = set;
    m_nSpriteIndex = index;
}

void CThing::SetVisibleBounds(int x1, int y1, int x2, int y2)
{
    m_VisibleBounds = SBounds{x1, y1, x2, y2};
}

void CThing::SetShootBounds(int x1, int y1, int x2, int y2)
{
    m_ShootBounds = SBounds{x1, y1, x2, y2};
}

void CThing::SetSolidBounds(int x1, int y1, int x2, int y2)
{
    m_SolidBounds = SBounds{x1, y1, x2, y2};
}

void CThing::SetActionBounds(int x1, int y1, int x2, int y2)
{
    m_ActionBounds = SBounds{x1, y1, x2, y2};
}

// Counts in half cells of 8 pixels, as xo_small moves the view by half a cell; the + 2 is a margin
// of 16 pixels. With xo 3 and xo_small 1, cell 5 lands at (4 - 1 + 2) * 8 = 40.
int ThingViewX(int cx)
{
    return ((cx - xo) * 2 - xo_small + 2) * 8;
}

int ThingViewY(int cy)
{
    return (cy - yo) * 16 + 16;
}

void ThingDrawSprite(int set, int index, int vx, int vy, bool bOpaque)
{
    if (!g_pCurMission || !pVisView)
        return;
    CSpriteData* pData = g_pCurMission->GetSpriteData(set);
    if (!pData || !pData->GetImage())
        return;
    int sx = CSpriteData::SpriteX(index);
    int sy = CSpriteData::SpriteY(index);
    if (bOpaque)
        vxgDrawImage(pVisView, pData->GetImage(), sx, sy, vx, vy, 16, 16);
    else
        vxgDrawImageAlpha(pVisView, pData->GetImage(), sx, sy, vx, vy, 16, 16);
}

// Returns 0 for a missing mission, a missing set or an index out of range, so a caller can't tell
// these from a stored 0. The value of k is passed on unchecked.
int ThingSpriteExtra(int set, int index, int k)
{
    if (!g_pCurMission || index < 0 || index >= SPRITES_PER_SET)
        return 0;
    CSpriteData* pData = g_pCurMission->GetSpriteData(set);
    return pData ? pData->GetExtra(index, k) : 0;
}

void ThingOutlineBox(const vxColor& color, int cx, int cy, int x1, int y1, int x2, int y2)
{
    if (!pVisView)
        return;
    vxgSetColorFore(pVisView, color);
    // Both corners belong to the box, hence the + 1: edges 0 and 15 give a width of 16.
    vxgDrawRectangle(pVisView, x1 + ThingViewX(cx), y1 + ThingViewY(cy), x2 - x1 + 1, y2 - y1 + 1);
}

CThingFactory::CThingFactory() {}

CThingFactory::~CThingFactory() {}

// Returns the position of the new descriptor, counted from 0. A type that is already registered is
// accepted again, but the searches stop at the earlier entry.
int CThingFactory::Register(int type, CThing* (*allocate)(), void (*perLevelInit)())
{
    m_aDescriptors.push_back(SDescriptor{type, allocate, perLevelInit});
    return (int)m_aDescriptors.size() - 1;
}

// Returns null for a type nobody registered, so callers must check the result.
CThing* CThingFactory::Allocate(int type)
{
    for (const SDescriptor& d : m_aDescriptors)
    {
        if (d.nType == type)
        {
            CThing* pThing = d.pfnAllocate();
            // Set only after the allocator returns, so a kind's constructor can't rely on m_nType.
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

// Runs the hook of each kind that has one, whether or not the level holds a thing of that kind.
void CThingFactory::PerLevelInitialize()
{
    for (const SDescriptor& d : m_aDescriptors)
    {
        if (d.pfnPerLevelInit)
            d.pfnPerLevelInit();
    }
}

// The factory must exist before the table below fills it; both live in this file, so static
// initialisation runs them in this order.
CThingFactory g_ThingFactory;

namespace
{

struct SKindRow
{
    int nType;
    CThing* (*pfnAllocate)();
    void (*pfnPerLevelInit)();
    int* pnUniqueID;
};

// Pastes the class name onto two prefixes: KIND_ROW(31, CExit, nullptr) refers to ALLOCATECExit
// and to the address of UNIQUEIDCExit, so both must be declared for each class in the table.
#define KIND_ROW(type, C, init)                                                                    \
    {                                                                                              \
        type, ALLOCATE##C, init, &UNIQUEID##C                                                      \
    }

// Registration order decides which kind wins for a type and is the value of each UNIQUEID.
const SKindRow c_aKinds[] = {
    KIND_ROW(43, CSpikeBall, nullptr),
    KIND_ROW(42, CTest, nullptr),
    KIND_ROW(31, CExit, nullptr),
    KIND_ROW(14, CLetter, CLetterPerLevelInit),
    KIND_ROW(15, CBox, nullptr),
    KIND_ROW(8, CTeleporter, nullptr),
    KIND_ROW(26, CDoor, nullptr),
    KIND_ROW(25, CKey, nullptr),
    KIND_ROW(27, CDoorActivator, nullptr),
    KIND_ROW(41, CSoftBlock, nullptr),
    KIND_ROW(40, CCamera, CCameraPerLevelInit),
    KIND_ROW(39, CBanana, nullptr),
    KIND_ROW(20, CCoke, nullptr),
    KIND_ROW(38, CCrawler, nullptr),
    KIND_ROW(37, CSpike, nullptr),
    KIND_ROW(36, CBalloon, nullptr),
    KIND_ROW(35, CAcme, nullptr),
    KIND_ROW(17, CPickup, nullptr),
    KIND_ROW(19, CBoots, nullptr),
    KIND_ROW(44, CRobot, nullptr),
    KIND_ROW(7, CLift, nullptr),
    KIND_ROW(13, CConveyor, nullptr),
    KIND_ROW(24, CFlameThrow, nullptr),
    KIND_ROW(23, CDynamite, nullptr),
    KIND_ROW(28, CFan, nullptr),
    KIND_ROW(11, CFirepower, nullptr),
};

#undef KIND_ROW

// Exists for its constructor, which registers the rows from top to bottom and writes each returned
// index through pnUniqueID. Static constructors in other source files have no fixed order against
// this one, so they can't count on the kinds or their IDs being there.
struct SKindRegistrar
{
    SKindRegistrar()
    {
        for (const SKindRow& row : c_aKinds)
            *row.pnUniqueID =
                g_ThingFactory.Register(row.nType, row.pfnAllocate, row.pfnPerLevelInit);
    }
};

SKindRegistrar s_KindRegistrar;

}
