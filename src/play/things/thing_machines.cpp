// SPDX-License-Identifier: GPL-3.0-or-later
#include "block.h"
#include "game.h"
#include "hero.h"
#include "sfx.h"
#include "thing.h"

// Machines that carry, push, block or hurt the hero. A lift's column grows through its action
// while the hero rides it and sinks in its tick after he leaves, whereas conveyors and running
// fans push him from their ticks as long as m_bHeroInside is set. Soft blocks break when shot, and
// the test block takes health as the hero steps on. Positions stay in cells, with the boxes given
// in pixels relative to the thing's own cell.
THING_KIND(CLift);
THING_KIND(CConveyor);
THING_KIND(CFan);
THING_KIND(CSoftBlock);
THING_KIND(CTest);

// The kinds of this family; m_nOrder is each one's place among all kinds.
const SThingKind c_aMachineKinds[] = {
    THING_KIND_ROW(CTest, BLOCK_TEST_BLOCK, 1, nullptr),
    THING_KIND_ROW(CSoftBlock, BLOCK_SOFT_BLOCK, 9, nullptr),
    THING_KIND_ROW(CLift, BLOCK_LIFT, 20, nullptr),
    THING_KIND_ROW(CConveyor, BLOCK_CONVEYOR, 21, nullptr),
    THING_KIND_ROW(CFan, BLOCK_FAN, 24, nullptr),
};
const SThingFamily g_MachineKinds = {c_aMachineKinds,
                                     (int)(sizeof(c_aMachineKinds) / sizeof(c_aMachineKinds[0]))};

namespace
{

// Boxes for the lift's current column height: the hero stands in the two rows above its top.
void SetLiftBoxes(CThing* pLift)
{
    // The extra height above the base cell, in pixels. At height 3 this is 32: the solid box
    // covers rows -32 to 15 and the action box the two cells above it, -64 to -33.
    int e = (pLift->m_nHeight - 1) * 16;
    pLift->SetActionBounds(0, -32 - e, 15, -e - 1);
    pLift->SetSolidBounds(0, -e, 15, 15);
    pLift->SetVisibleBounds(0, -e, 15, 15);
}

}

// ---------------------------------------------------------------------------------------------

CLift::CLift() : m_bRising(false)
{
    m_eLayer = LAYER_2;
    m_bSolid = true;
    SetSolidBounds(0, 0, 15, 15);
    // This one-row box holds only until the first tick, when SetLiftBoxes replaces it with the
    // two-row one.
    SetActionBounds(0, -16, 15, -1);
}

EThingResult CLift::Action()
{
    // Set even if the hero can't move up, so a lift stopped under a ceiling holds its height
    // instead of sinking.
    m_bRising = true;
    if (move_hero(0, -1, true) == 0)
    {
        SfxPlayNear(SFX_LIFT, this);
        // Offset and height change together, which keeps the foot of the column in place while its
        // top climbs with the hero. Tick undoes both the same way.
        m_nYOffset -= 1;
        m_nHeight += 1;
        SetLiftBoxes(this);
    }
    return EThingResult::KEEP;
}

EThingResult CLift::Tick()
{
    // Sinks one cell a tick until only the base cell is left, so the height never drops below 1
    // here.
    if (!m_bRising && m_nHeight > 1)
    {
        SfxPlayNear(SFX_LIFT, this);
        m_nYOffset += 1;
        m_nHeight -= 1;
    }
    SetLiftBoxes(this);
    return EThingResult::KEEP;
}

void CLift::HeroLeave()
{
    m_bHeroInside = false;
    // Clearing this is what lets Tick lower the column again.
    m_bRising = false;
}

void CLift::Draw(vxVisual* pView)
{
    for (int i = 0; i < m_nHeight; i++)
    {
        int cx = m_x + m_nXOffset;
        int cy = m_y + m_nYOffset + i;
        // Each cell is tested by itself, since a tall column can be partly outside the view.
        if (cx < xo || cx > xo + xo_small + 12 || cy < yo || cy > yo + 10)
            continue;
        // Platform on top, shaft below; the lift's own sprite only marks it in the level.
        ThingDrawSprite(pView, SET_MACHINES, i == 0 ? 14 : 15, ThingViewX(cx), ThingViewY(cy),
                        true);
    }
}

// ---------------------------------------------------------------------------------------------

CConveyor::CConveyor() : m_nDir(0)
{
    m_bSolid = true;
    SetSolidBounds(0, 0, 15, 15);
    // The box covers the two rows above the belt and reaches 7 pixels past its left edge and 8
    // past its right, so a hero partly off the belt is still carried.
    SetActionBounds(-7, -32, 23, -1);
}

void CConveyor::Initialize(int set, int index)
{
    m_nDir = ThingDirectionFromExtra(set, index);
}

EThingResult CConveyor::Tick()
{
    // Carrying never turns the hero; walking against the belt is a separate move.
    if (m_bHeroInside)
        move_hero(m_nDir, 0, false);
    return EThingResult::KEEP;
}

void CConveyor::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, anim4_count);
}

// ---------------------------------------------------------------------------------------------

CFan::CFan() : m_nFrame(0), m_nSpeed(0), m_nCount(0), m_nDir(0), m_bShot(false)
{
    m_eLayer = LAYER_4;
    m_bShootable = true;
    SetShootBounds(0, 0, 15, 31);
    SetVisibleBounds(0, 0, 15, 31);
}

void CFan::Initialize(int set, int index)
{
    m_nDir = ThingDirectionFromExtra(set, index);
    // The speed is the number of ticks each frame lasts: larger is slower, and 0 means the fan
    // stands still.
    m_nSpeed = ThingSpriteExtra(set, index, 1);
    if (m_nDir == -1)
        SetActionBounds(-48, 0, 15, 31);
    else
        SetActionBounds(0, 0, 63, 31);
}

EThingResult CFan::Tick()
{
    if (m_nSpeed != 0)
    {
        m_nCount++;
        if (m_nCount >= m_nSpeed)
        {
            m_nCount = 0;
            m_nFrame = (m_nFrame + 1) % 4;
            // A shot fan slows by one frame per step until it stops; one already slower than
            // that keeps turning.
            if (m_bShot && m_nSpeed <= 5)
            {
                // With speed 3 and a fresh count, a shot fan turns after 3, 4 and 5 more ticks;
                // the speed then reaches 6 and becomes 0, stopping it after 12 ticks.
                m_nSpeed++;
                if (m_nSpeed > 5)
                    m_nSpeed = 0;
            }
        }
    }
    // A shot fan stops pushing at once, even while its blades are still slowing down.
    if (!m_bShot && m_bHeroInside && m_nSpeed != 0)
    {
        SfxPlay(SFX_FAN);
        move_hero(m_nDir, 0, false);
    }
    return EThingResult::KEEP;
}

EThingResult CFan::OnHeroShot()
{
    if (!m_bShot)
    {
        m_bShot = true;
    }
    else
    {
        // A further shot only spins the blades up again. From speed 1 they slow through 5 and stop
        // after 15 ticks, and since m_bShot stays set the hero is not pushed.
        m_nSpeed = 1;
        m_nCount = 1;
    }
    return EThingResult::KEEP;
}

void CFan::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, m_nFrame);
    // The fan is two cells tall; the lower half's frames lie 16 sprites after the upper half's.
    ThingDrawOwnSprite(pView, this, m_nFrame + 16, 0, 16);
}

// ---------------------------------------------------------------------------------------------

CSoftBlock::CSoftBlock()
{
    m_bSolid = true;
    m_bShootable = true;
    SetSolidBounds(0, 0, 15, 15);
    SetShootBounds(0, 0, 15, 15);
    SetActionBounds(0, 0, 15, 15);
}

void CSoftBlock::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, 0);
}

EThingResult CSoftBlock::OnHeroShot()
{
    // The explosion is a thing of its own, so it goes on playing after the block is destroyed.
    AddThing(CreateExplosion(m_x * 16, m_y * 16));
    SfxPlay(SFX_EXPLODE);
    update_score(10, -1, -1);
    return EThingResult::DESTROY;
}

// ---------------------------------------------------------------------------------------------

CTest::CTest()
{
    m_eLayer = LAYER_4;
    m_bSolid = true;
    // Only the middle 6 by 6 pixels are solid, while the action box spans the two rows above and
    // half a cell to each side.
    SetSolidBounds(5, 5, 10, 10);
    SetActionBounds(-8, -32, 23, -1);
}

EThingResult CTest::Tick()
{
    return EThingResult::KEEP;
}

void CTest::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, 0);
}

void CTest::HeroEnter()
{
    m_bHeroInside = true;
    // Every step onto the block costs a point, grace time or not.
    update_health(-1);
    HeroSetHurting(false);
}
