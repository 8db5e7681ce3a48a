// SPDX-License-Identifier: GPL-3.0-or-later
#include "thing.h"

#include "block.h"
#include "game.h"
#include "graph.h"
#include "hero.h"
#include "mission.h"
#include "solidcells.h"
#include "thing_checkpoint.h"

CThing::CThing()
    : m_bHeroInside(false), m_nSpriteSet(0), m_nSpriteIndex(0), m_x(0), m_y(0), m_bFalls(false),
      m_bSolid(false), m_SolidBounds{-1, -1, -1, -1}, m_ShootBounds{-1, -1, -1, -1}, m_nID(0),
      m_nXOffset(0), m_nYOffset(0), m_nWidth(1), m_nHeight(1), m_ActionBounds{-1, -1, -1, -1},
      m_eLayer(LAYER_0), m_VisibleBounds{0, 0, 15, 15}, m_nType(-1), m_bShootable(false),
      m_nSolidPlace(-1)
{
}

CThing::~CThing()
{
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
    if (b.x1 == -1 && b.y1 == -1 && b.x2 == -1 && b.y2 == -1)
        return false;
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
    if (!g_pCurMission || index < 0 || index >= SPRITES_PER_SET)
        return 0;
    CSpriteData* pData = g_pCurMission->GetSpriteData(set);
    return pData ? pData->GetExtra(index, k) : 0;
}

int ThingDirectionFromExtra(int set, int index)
{
    return ThingSpriteExtra(set, index, 0) != 0 ? 1 : -1;
}

void ThingSetTouchBoxes(CThing* pThing, int x1, int y1, int x2, int y2)
{
    pThing->SetActionBounds(x1, y1, x2, y2);
    pThing->SetVisibleBounds(x1, y1, x2, y2);
    pThing->SetShootBounds(x1, y1, x2, y2);
}

void ThingOutlineBox(const vxColor& color, int cx, int cy, int x1, int y1, int x2, int y2)
{
    if (!pVisView)
        return;
    vxgSetColorFore(pVisView, color);
    vxgDrawRectangle(pVisView, x1 + ThingViewX(cx), y1 + ThingViewY(cy), x2 - x1 + 1, y2 - y1 + 1);
}

CThingFactory::CThingFactory() {}

CThingFactory::~CThingFactory() {}

int CThingFactory::Register(int type, CThing* (*allocate)(), void (*perLevelInit)())
{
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
    int m_nType;
    CThing* (*m_pfnAllocate)();
    void (*m_pfnPerLevelInit)();
    int* m_pnUniqueID;
};

#define KIND_ROW(type, C, init)                                                                    \
    {                                                                                              \
        type, ALLOCATE##C, init, &UNIQUEID##C                                                      \
    }

// Registration order decides which kind wins for a type and is the value of each UNIQUEID.
const SKindRow c_aKinds[] = {
    KIND_ROW(BLOCK_SPIKE_BALL, CSpikeBall, nullptr),
    KIND_ROW(BLOCK_TEST_BLOCK, CTest, nullptr),
    KIND_ROW(BLOCK_EXIT, CExit, nullptr),
    KIND_ROW(BLOCK_LETTER, CLetter, CLetterPerLevelInit),
    KIND_ROW(BLOCK_BOX, CBox, nullptr),
    KIND_ROW(BLOCK_TELEPORTER, CTeleporter, nullptr),
    KIND_ROW(BLOCK_DOOR, CDoor, nullptr),
    KIND_ROW(BLOCK_KEY, CKey, nullptr),
    KIND_ROW(BLOCK_DOOR_ACTIVATOR, CDoorActivator, nullptr),
    KIND_ROW(BLOCK_SOFT_BLOCK, CSoftBlock, nullptr),
    KIND_ROW(BLOCK_CAMERA, CCamera, CCameraPerLevelInit),
    KIND_ROW(BLOCK_BANANA, CBanana, nullptr),
    KIND_ROW(BLOCK_COKE, CCoke, nullptr),
    KIND_ROW(BLOCK_CRAWLER_MONSTER, CCrawler, nullptr),
    KIND_ROW(BLOCK_SPIKE, CSpike, nullptr),
    KIND_ROW(BLOCK_BALLOON, CBalloon, nullptr),
    KIND_ROW(BLOCK_ACME, CAcme, nullptr),
    KIND_ROW(BLOCK_PICKUP, CPickup, nullptr),
    KIND_ROW(BLOCK_POWER_BOOTS, CBoots, nullptr),
    KIND_ROW(BLOCK_ROBOT, CRobot, nullptr),
    KIND_ROW(BLOCK_LIFT, CLift, nullptr),
    KIND_ROW(BLOCK_CONVEYOR, CConveyor, nullptr),
    KIND_ROW(BLOCK_FLAME_THROW, CFlameThrow, nullptr),
    KIND_ROW(BLOCK_DYNAMITE, CDynamite, nullptr),
    KIND_ROW(BLOCK_FAN, CFan, nullptr),
    KIND_ROW(BLOCK_FIREPOWER, CFirepower, nullptr),
    KIND_ROW(BLOCK_CHECKPOINT, CCheckpoint, nullptr),
};

#undef KIND_ROW

struct SKindRegistrar
{
    SKindRegistrar()
    {
        for (const SKindRow& row : c_aKinds)
            *row.m_pnUniqueID =
                g_ThingFactory.Register(row.m_nType, row.m_pfnAllocate, row.m_pfnPerLevelInit);
    }
};

SKindRegistrar s_KindRegistrar;

}
