// SPDX-License-Identifier: GPL-3.0-or-later
#include <cassert>

#include "block.h"
#include "game.h"
#include "graph.h"
#include "hero.h"
#include "sfx.h"
#include "thing.h"

THING_KIND(CSpike);
THING_KIND(CSpikeBall);
THING_KIND(CCrawler);
THING_KIND(CRobot);
THING_KIND(CFlameThrow);
THING_KIND(CAcme);
THING_KIND(CDynamite);

// The kinds of this family; m_nOrder is each one's place among all kinds.
const SThingKind c_aHazardKinds[] = {
    THING_KIND_ROW(CSpikeBall, BLOCK_SPIKE_BALL, 0, nullptr),
    THING_KIND_ROW(CCrawler, BLOCK_CRAWLER_MONSTER, 13, nullptr),
    THING_KIND_ROW(CSpike, BLOCK_SPIKE, 14, nullptr),
    THING_KIND_ROW(CAcme, BLOCK_ACME, 16, nullptr),
    THING_KIND_ROW(CRobot, BLOCK_ROBOT, 19, nullptr),
    THING_KIND_ROW(CFlameThrow, BLOCK_FLAME_THROW, 22, nullptr),
    THING_KIND_ROW(CDynamite, BLOCK_DYNAMITE, 23, nullptr),
};
const SThingFamily g_HazardKinds = {c_aHazardKinds,
                                    (int)(sizeof(c_aHazardKinds) / sizeof(c_aHazardKinds[0]))};

// The 14 steps add up to 0, so a ball comes back to rest height every 14 frames.
const int anBounceOffsets[15] = {-8, -6, -4, -2, -2, -1, 0, 0, 0, 1, 2, 4, 6, 10, 999};
// The steps before the end mark; their offsets add up to 0.
static const int BOUNCE_CYCLE = 14;

namespace
{

bool Blocked(int cx, int cy)
{
    return check_solid(cx, cy, true);
}

// Hurts the hero unless a grace time runs; a killing burn sounds unlike a hit.
void HurtHero(bool bBurns = false)
{
    if (HeroIsHurting())
        return;
    SfxHeroBurns(bBurns);
    update_health(-1);
    SfxHeroBurns(false);
    HeroSetHurting(false);
}

}

// ---------------------------------------------------------------------------------------------

CSpike::CSpike() : m_nKind(0), m_nPopCount(0)
{
    SetActionBounds(0, 0, 15, 15);
}

void CSpike::Initialize(int set, int index)
{
    m_nKind = ThingSpriteExtra(set, index, 0);
}

EThingResult CSpike::HeroOverlaps()
{
    HurtHero(true);
    // A pop-up spike rises on every touch, grace time or not.
    if (m_nKind == 1)
        m_nPopCount = 10;
    return EThingResult::KEEP;
}

EThingResult CSpike::Tick()
{
    if (m_nPopCount > 0)
        m_nPopCount--;
    return EThingResult::KEEP;
}

void CSpike::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, m_nPopCount > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------

CSpikeBall::CSpikeBall() : m_nBounce(0), m_nBounceStep(-1), m_nBounceSkip(0)
{
    SetActionBounds(0, 0, 15, 15);
}

void CSpikeBall::Initialize(int set, int index)
{
    m_nBounceSkip = ThingSpriteExtra(set, index, 0);
}

void CSpikeBall::OnAdded() {}

void CSpikeBall::BounceStep()
{
    m_nBounceStep++;
    if (anBounceOffsets[m_nBounceStep] == 999)
        m_nBounceStep = 0;
    m_nBounce += anBounceOffsets[m_nBounceStep];
}

EThingResult CSpikeBall::Tick()
{
    // Skipped steps put balls of one level out of step with each other; only the first tick
    // has any. A whole cycle of steps moves a ball back where it was, so a huge skip costs no
    // more than one cycle.
    if (m_nBounceSkip > 0)
        m_nBounceSkip %= BOUNCE_CYCLE;
    while (m_nBounceSkip > 0)
    {
        m_nBounceSkip--;
        BounceStep();
    }
    BounceStep();
    SetActionBounds(0, 2 * m_nBounce, 15, 2 * m_nBounce + 15);
    SetVisibleBounds(0, 2 * m_nBounce, 15, 2 * m_nBounce + 15);
    return EThingResult::KEEP;
}

void CSpikeBall::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, 0, 0, 2 * m_nBounce);
}

EThingResult CSpikeBall::HeroOverlaps()
{
    HurtHero();
    return EThingResult::KEEP;
}

// ---------------------------------------------------------------------------------------------

CEnemy::CEnemy(int nDir) : m_nOffset(0), m_nDir(nDir)
{
    m_bShootable = true;
    SetActionBounds(0, 0, 15, 15);
}

EThingResult CEnemy::HeroOverlaps()
{
    HurtHero();
    return EThingResult::KEEP;
}

EThingResult CEnemy::OnHeroShot()
{
    update_score(100, m_x, m_y);
    AddThing(CreateExplosion(m_x * 16, m_y * 16));
    SfxPlay(SFX_EXPLODE);
    return EThingResult::DESTROY;
}

CCrawler::CCrawler() : CEnemy(-1), m_nSide(0) {}

void CCrawler::Initialize(int set, int index)
{
    m_nSide = ThingDirectionFromExtra(set, index);
}

EThingResult CCrawler::Tick()
{
    if (m_nOffset == 0)
    {
        int nNext = m_y + m_nDir;
        if (!Blocked(m_x + m_nSide, nNext) || Blocked(m_x, nNext))
        {
            m_nDir = -m_nDir;
            return EThingResult::KEEP;
        }
    }
    m_nOffset += m_nDir;
    if (m_nOffset <= -16)
    {
        m_nOffset = 0;
        m_y -= 1;
    }
    else if (m_nOffset > 15)
    {
        m_nOffset = 0;
        m_y += 1;
    }
    ThingSetTouchBoxes(this, 0, m_nOffset, 15, m_nOffset + 15);
    return EThingResult::KEEP;
}

void CCrawler::Draw(vxVisual* pView)
{
    // The legs cycle the other way when the crawler climbs its wall's opposite direction.
    bool bBackwards = (m_nSide == 1 && m_nDir == -1) || (m_nSide == -1 && m_nDir == 1);
    ThingDrawOwnSprite(pView, this, bBackwards ? 3 - anim4_count : anim4_count, 0, m_nOffset);
}

// ---------------------------------------------------------------------------------------------

CRobot::CRobot() : CEnemy(0)
{
    m_bFalls = true;
}

void CRobot::Initialize(int set, int index)
{
    m_nDir = ThingDirectionFromExtra(set, index);
}

EThingResult CRobot::Tick()
{
    if (m_nOffset == 0)
    {
        int nAhead = m_x + m_nDir;
        if (Blocked(nAhead, m_y) || !Blocked(nAhead, m_y + 1))
        {
            m_nDir = -m_nDir;
            return EThingResult::KEEP;
        }
        // Nothing underfoot: the frame update lets it fall.
        if (!Blocked(m_x, m_y + 1))
            return EThingResult::KEEP;
    }
    m_nOffset += 4 * m_nDir;
    if (m_nOffset > 15 || m_nOffset < -15)
    {
        m_nOffset = 0;
        m_x += m_nDir;
    }
    ThingSetTouchBoxes(this, m_nOffset, 0, m_nOffset + 15, 15);
    return EThingResult::KEEP;
}

void CRobot::Draw(vxVisual* pView)
{
    // Every robot walks with frames 32..35 of its set, whatever sprite placed it.
    ThingDrawSprite(pView, m_nSpriteSet, 32 + anim4_count, ThingViewX(m_x) + m_nOffset,
                    ThingViewY(m_y));
}

// ---------------------------------------------------------------------------------------------

CFlameThrow::CFlameThrow() : m_nDir(0), m_nCycle(0)
{
    m_eLayer = LAYER_4;
}

void CFlameThrow::Initialize(int set, int index)
{
    m_nDir = ThingDirectionFromExtra(set, index);
    assert(m_nDir == -1 || m_nDir == 1);
    if (m_nDir == -1)
        SetVisibleBounds(-32, 0, 15, 15);
    else
        SetVisibleBounds(0, 0, 47, 15);
}

EThingResult CFlameThrow::Tick()
{
    m_nCycle = (m_nCycle + 1) % 60;
    if (m_nCycle == 32)
        SfxPlayNear(SFX_FLAME, this);
    if (m_nCycle <= 31)
        SetActionBounds(-1, -1, -1, -1);
    else
        m_ActionBounds = m_VisibleBounds;
    return EThingResult::KEEP;
}

EThingResult CFlameThrow::HeroOverlaps()
{
    HurtHero(true);
    return EThingResult::KEEP;
}

void CFlameThrow::Draw(vxVisual* pView)
{
    if (m_nCycle < 16)
        return;
    bool bEvenPhase = m_nCycle % 4 <= 1;
    if (m_nCycle <= 31)
    {
        if (bEvenPhase)
            ThingDrawOwnSprite(pView, this, 0);
        return;
    }
    int d = m_nDir;
    // The flame frames sit beside the thrower's sprite on the sheet, on the side it fires to.
    ThingDrawOwnSprite(pView, this, bEvenPhase ? d : 2 * d);
    ThingDrawOwnSprite(pView, this, bEvenPhase ? 2 * d : d, 16 * d);
    ThingDrawOwnSprite(pView, this, 3 * d, 32 * d);
}

// ---------------------------------------------------------------------------------------------

CAcme::CAcme() : m_nState(-1)
{
    m_eLayer = LAYER_4;
    SetActionBounds(0, 0, 31, 15);
    SetVisibleBounds(0, 0, 31, 15);
}

EThingResult CAcme::Tick()
{
    if (m_nState == -1)
    {
        if (x >= m_x && x <= m_x + 1 && y > m_y)
        {
            m_nState = 0;
            m_bShootable = true;
        }
        return EThingResult::KEEP;
    }
    if (m_nState <= 15)
    {
        m_nState += 2;
        return EThingResult::KEEP;
    }
    m_nState += 8;
    ThingSetTouchBoxes(this, 0, m_nState, 31, m_nState + 15);
    int px = m_x * 16;
    int py = m_y * 16 + m_nState;
    return CheckCollision(px, py, px + 31, py + 15, false) ? EThingResult::DESTROY
                                                           : EThingResult::KEEP;
}

void CAcme::Draw(vxVisual* pView)
{
    int dy;
    if (m_nState >= 0 && m_nState <= 15)
        dy = (m_nState / 4) % 2 == 1 ? 1 : -1;
    else if (m_nState > 15)
        dy = m_nState;
    else
        dy = 0;
    ThingDrawOwnSprite(pView, this, 0, 0, dy, true);
    ThingDrawOwnSprite(pView, this, 1, 16, dy, true);
}

EThingResult CAcme::HeroOverlaps()
{
    // A falling weight hurts through any grace time.
    update_health(-1);
    return EThingResult::DESTROY;
}

EThingResult CAcme::OnHeroShot()
{
    update_score(500, m_x, m_y);
    SfxPlay(SFX_HITWALL);
    return EThingResult::DESTROY;
}

// ---------------------------------------------------------------------------------------------

namespace
{

// Flames run along a floor: a cell burns when something lies under it and it is itself open.
bool FlameCellOpen(int cx, int cy)
{
    return Blocked(cx, cy + 1) && !Blocked(cx, cy);
}

// Finds one side's flame cells for explosion stage s; nDir +1 right, -1 left. They run on from
// the first cell of the stage's four that is one to four cells away, as long as the floor holds.
void FindFlameSide(const CThing* pThing, int nDir, int s, int& nStart, int& nLength)
{
    nStart = 0;
    nLength = 0;
    bool ok = true;
    for (int j = 0; j < 4 && ok; j++)
    {
        int k = s - 3 + j;
        for (int m = 1; m <= k && ok; m++)
            ok = FlameCellOpen(pThing->m_x + nDir * m, pThing->m_y);
        if (ok && k >= 1 && k <= 4)
        {
            if (nStart == 0)
                nStart = k;
            nLength++;
        }
    }
}

// Cell k of a side shows the frame of its place j = k - s + 3 among the stage's four.
void DrawFlameSide(vxVisual* pView, const CThing* pThing, int nDir, int s, int f, int nStart,
                   int nLength)
{
    for (int k = nStart; k < nStart + nLength; k++)
    {
        int j = k - s + 3;
        ThingDrawOwnSprite(pView, pThing, nDir > 0 ? f + 5 - j : f + 2 + j, nDir * k * 16);
    }
}

}

CDynamite::CDynamite()
    : m_nTimer(-1), m_nRightStart(0), m_nRightLength(0), m_nLeftStart(0), m_nLeftLength(0),
      m_nCentre(-1)
{
    m_eLayer = LAYER_4;
    m_bFalls = true;
    SetVisibleBounds(-64, 0, 79, 15);
}

EThingResult CDynamite::Tick()
{
    m_nTimer++;
    if (m_nTimer == 12)
        SfxPlayNear(SFX_EXPLODE, this);
    if (m_nTimer > 11)
        m_bFalls = false;
    return m_nTimer > 27 ? EThingResult::DESTROY : EThingResult::KEEP;
}

void CDynamite::Viewed()
{
    if (m_nTimer <= 11)
        return;
    int s = (m_nTimer - 12) / 2;
    m_nCentre = s <= 3 ? s : -1;
    FindFlameSide(this, 1, s, m_nRightStart, m_nRightLength);
    FindFlameSide(this, -1, s, m_nLeftStart, m_nLeftLength);
}

void CDynamite::Draw(vxVisual* pView)
{
    if (m_nTimer <= 11)
    {
        // The view may draw a new level before its first tick (timer -1): still a fuse frame.
        ThingDrawOwnSprite(pView, this, m_nTimer & 1);
        return;
    }
    int s = (m_nTimer - 12) / 2;
    int f = (m_nTimer % 2) * 4;
    if (m_nCentre != -1)
        ThingDrawOwnSprite(pView, this, m_nCentre + 2);
    DrawFlameSide(pView, this, 1, s, f, m_nRightStart, m_nRightLength);
    DrawFlameSide(pView, this, -1, s, f, m_nLeftStart, m_nLeftLength);
}

bool CDynamite::OverlapsBounds(int px, int py)
{
    // Flames cover whole cells of the dynamite's row, as found when the view last showed it.
    int tx = m_x * 16;
    int ty = m_y * 16;
    int hx2 = px + 15;
    int hy2 = py + 31;
    if (m_nCentre != -1 && BoxesOverlap(px, py, hx2, hy2, tx, ty, tx + 15, ty + 15))
        return true;
    if (m_nRightLength > 0 && BoxesOverlap(px, py, hx2, hy2, tx + m_nRightStart * 16, ty,
                                           tx + (m_nRightStart + m_nRightLength) * 16 - 1, ty + 15))
        return true;
    if (m_nLeftLength > 0 &&
        BoxesOverlap(px, py, hx2, hy2, tx - (m_nLeftStart + m_nLeftLength - 1) * 16, ty,
                     tx - m_nLeftStart * 16 + 15, ty + 15))
        return true;
    return false;
}

EThingResult CDynamite::HeroOverlaps()
{
    HurtHero(true);
    return EThingResult::KEEP;
}

void CDynamite::DrawActionBounds(const vxColor& color)
{
    if (pVisView)
        vxgSetColorFore(pVisView, color);
    if (m_nCentre != -1)
        ThingOutlineBox(color, m_x, m_y, 0, 0, 15, 15);
    if (m_nRightLength > 0)
        ThingOutlineBox(color, m_x, m_y, m_nRightStart * 16, 0,
                        (m_nRightStart + m_nRightLength) * 16 - 1, 15);
    if (m_nLeftLength > 0)
        ThingOutlineBox(color, m_x, m_y, -(m_nLeftStart + m_nLeftLength - 1) * 16, 0,
                        -m_nLeftStart * 16 + 15, 15);
}
