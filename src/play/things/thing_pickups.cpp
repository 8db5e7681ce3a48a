// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <climits>

#include "block.h"
#include "game.h"
#include "hero.h"
#include "inventory.h"
#include "sfx.h"
#include "thing.h"
#include "vxsound.h"

// Things the hero collects or shoots for score, health, firepower or bonuses. Touches arrive
// through HeroOverlaps and shots through OnHeroShot, and the returned result says whether the
// thing stays, is destroyed or passes to the inventory. CPickup takes its behaviour from the
// sprite's extra data, and boots and coke build on its touch handling. Letters and cameras each
// share a class-wide counter across the level, which the reset functions named in the kind table
// set back to zero.
THING_KIND(CPickup);
THING_KIND(CBoots);
THING_KIND(CCoke);
THING_KIND(CBanana);
THING_KIND(CLetter);
THING_KIND(CFirepower);
THING_KIND(CBox);
THING_KIND(CBalloon);
THING_KIND(CCamera);

// The kinds of this family; m_nOrder is each one's place among all kinds.
const SThingKind c_aPickupKinds[] = {
    THING_KIND_ROW(CLetter, BLOCK_LETTER, 3, CLetterPerLevelInit),
    THING_KIND_ROW(CBox, BLOCK_BOX, 4, nullptr),
    THING_KIND_ROW(CCamera, BLOCK_CAMERA, 10, CCameraPerLevelInit),
    THING_KIND_ROW(CBanana, BLOCK_BANANA, 11, nullptr),
    THING_KIND_ROW(CCoke, BLOCK_COKE, 12, nullptr),
    THING_KIND_ROW(CBalloon, BLOCK_BALLOON, 15, nullptr),
    THING_KIND_ROW(CPickup, BLOCK_PICKUP, 17, nullptr),
    THING_KIND_ROW(CBoots, BLOCK_POWER_BOOTS, 18, nullptr),
    THING_KIND_ROW(CFirepower, BLOCK_FIREPOWER, 25, nullptr),
};
const SThingFamily g_PickupKinds = {c_aPickupKinds,
                                    (int)(sizeof(c_aPickupKinds) / sizeof(c_aPickupKinds[0]))};

// The order number of the next letter that continues the word, shared by all letters.
int CLetter::c_nBonusIndex = 0;
int CCamera::c_nNumCameras = 0;

CPickup::CPickup()
    : m_nScore(0), m_nHealth(0), m_nAnimFrame(-1), m_bInventoryItem(false), m_bPersistent(false)
{
    SetActionBounds(0, 0, 15, 15);
}

void CPickup::Initialize(int set, int index)
{
    // The score is split in the sprite data: 5 in field 2 and 50 in field 1 make 550. The sum is
    // formed in a wider type and then clamped, so extreme values can't overflow an int.
    long long nScore =
        (long long)ThingSpriteExtra(set, index, 2) * 100 + ThingSpriteExtra(set, index, 1);
    m_nScore = (int)std::min(std::max(nScore, (long long)INT_MIN), (long long)INT_MAX);
    m_nHealth = ThingSpriteExtra(set, index, 0);
    int flags = ThingSpriteExtra(set, index, SPRITE_EXTRA_FLAGS);
    m_bFalls = (flags & SPRITE_FALLS) != 0;
    // A frame of -1 marks a still picture; starting at 0 makes Tick cycle through frames 0 to 3.
    if (flags & SPRITE_ANIMATED)
        m_nAnimFrame = 0;
    if (flags & SPRITE_INVENTORY)
        m_bInventoryItem = true;
    // The persistent flag counts only together with the inventory flag; on other pickups it is
    // ignored.
    if (m_bInventoryItem && (flags & SPRITE_PERSISTENT))
        m_bPersistent = true;
}

EThingResult CPickup::Tick()
{
    if (m_nAnimFrame != -1)
        m_nAnimFrame = (m_nAnimFrame + 1) % 4;
    return EThingResult::KEEP;
}

void CPickup::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, m_nAnimFrame == -1 ? 0 : m_nAnimFrame);
}

EThingResult CPickup::HeroOverlaps()
{
    if (m_bInventoryItem)
    {
        // If there is no room the item stays where it is. An item that is taken in gives neither
        // its score nor its health here.
        if (!InvAdd(this))
            return EThingResult::KEEP;
        SfxPlay(SFX_COLLECT);
        return EThingResult::HANDED_OVER;
    }
    if (m_nScore != 0)
        update_score(m_nScore, m_x, m_y);
    if (m_nHealth != 0)
        update_health(m_nHealth);
    SfxPlay(SFX_PICKUP);
    return EThingResult::DESTROY;
}

bool CPickup::OnInventoryClear()
{
    // Gives false only for persistent items.
    return !m_bPersistent;
}

CBoots::CBoots() {}

EThingResult CBoots::HeroOverlaps()
{
    EThingResult eResult = CPickup::HeroOverlaps();
    // The jump mode changes only if the boots really went into the inventory; a refusal, or boots
    // without the inventory flag, leaves it alone.
    if (eResult == EThingResult::HANDED_OVER)
    {
        HeroSetJumpMode(JUMP_BOOTS);
        SfxPlay(SFX_BOOTS);
    }
    return eResult;
}

CCoke::CCoke() : m_nRise(-1), m_nFrame(0)
{
    m_bShootable = true;
    SetShootBounds(0, 0, 15, 15);
}

EThingResult CCoke::OnHeroShot()
{
    // A rise of -1 means standing still, so 0 launches the can. It can't be shot again once it
    // flies.
    m_nRise = 0;
    m_bShootable = false;
    return EThingResult::KEEP;
}

EThingResult CCoke::Tick()
{
    if (m_nRise == -1)
        return EThingResult::KEEP;
    m_nRise += 12;
    m_nFrame = (m_nFrame + 1) % 4;
    // The can climbs 12 pixels a tick while m_x and m_y stay put, so the boxes must follow the
    // rise: after the first tick they cover rows -12 to 3.
    ThingSetTouchBoxes(this, 0, -m_nRise, 15, 15 - m_nRise);
    int px = m_x * 16;
    int py = m_y * 16 - m_nRise;
    return CheckCollision(px, py, px + 15, py + 15, false) ? EThingResult::DESTROY
                                                           : EThingResult::KEEP;
}

void CCoke::Draw(vxVisual* pView)
{
    if (m_nRise == -1)
    {
        CPickup::Draw(pView);
        return;
    }
    ThingDrawSprite(pView, SET_PICKUPS, 48 + m_nFrame, ThingViewX(m_x), ThingViewY(m_y) - m_nRise);
}

EThingResult CCoke::HeroOverlaps()
{
    if (m_nRise == -1)
        return CPickup::HeroOverlaps();
    // In flight a fixed 200 replaces the score and health from the sprite. The score appears at
    // the can's current height: a rise of 36 is two whole cells up.
    update_score(200, m_x, m_y - m_nRise / 16);
    return EThingResult::DESTROY;
}

CBanana::CBanana() : m_nState(0)
{
    m_bFalls = true;
    m_bShootable = true;
    SetActionBounds(0, 0, 15, 15);
    SetShootBounds(0, 0, 15, 15);
}

void CBanana::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, m_nState);
}

EThingResult CBanana::OnHeroShot()
{
    // The state serves both as drawn frame and as value: one shot raises the banana from 100
    // points and 1 health to 200 and 2, and further shots change nothing.
    if (m_nState == 0)
    {
        m_nState = 1;
        m_bShootable = false;
    }
    return EThingResult::KEEP;
}

EThingResult CBanana::HeroOverlaps()
{
    if (m_nState == 0)
    {
        update_score(100, m_x, m_y);
        update_health(1);
    }
    else
    {
        update_score(200, m_x, m_y);
        update_health(2);
    }
    return EThingResult::DESTROY;
}

CLetter::CLetter() : m_nOrder(-1)
{
    m_eLayer = LAYER_4;
    SetActionBounds(0, 0, 15, 15);
}

void CLetter::Initialize(int set, int index)
{
    m_nOrder = ThingSpriteExtra(set, index, 11);
}

void CLetter::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, 0);
}

EThingResult CLetter::HeroOverlaps()
{
    update_score(500, m_x, m_y);
    bool bWord = false;
    // The word bonus needs letters 0 to 5 in order. A letter taken too early scores its 500 and is
    // destroyed without moving the index: after 0, 1 and 3 the index waits at 2, and once 2 is
    // taken it waits for a 3 that is already gone.
    if (c_nBonusIndex == m_nOrder)
    {
        c_nBonusIndex += 1;
        bWord = m_nOrder == 5;
        // Shown one cell higher than the letter's own 500.
        if (bWord)
            update_score(10000, m_x, m_y - 1);
    }
    SfxPlay(bWord ? SFX_WORD : SFX_LETTER);
    return EThingResult::DESTROY;
}

void CLetterPerLevelInit()
{
    CLetter::c_nBonusIndex = 0;
}

CFirepower::CFirepower()
{
    SetActionBounds(0, 0, 15, 15);
}

void CFirepower::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, 0);
}

EThingResult CFirepower::HeroOverlaps()
{
    HeroModifyFirepower(1);
    SfxPlay(SFX_FIREPOWER);
    return EThingResult::DESTROY;
}

CBox::CBox() : m_nContentsSet(0), m_nContentsIndex(0)
{
    m_bFalls = true;
    m_bShootable = true;
    SetActionBounds(0, 0, 15, 15);
    SetShootBounds(0, 0, 15, 15);
    // Sprite 0 of set 0 stands for no picture: Draw skips such a box, though it can still be shot.
    SetSprite(0, 0);
}

void CBox::Initialize(int set, int index)
{
    m_nContentsSet = ThingSpriteExtra(set, index, 10);
    m_nContentsIndex = ThingSpriteExtra(set, index, 11);
}

void CBox::SetContents(int set, int index)
{
    m_nContentsSet = set;
    m_nContentsIndex = index;
}

void CBox::Draw(vxVisual* pView)
{
    if (m_nSpriteSet == 0 && m_nSpriteIndex == 0)
        return;
    ThingDrawOwnSprite(pView, this, 0, 0, 0, true);
}

EThingResult CBox::OnHeroShot()
{
    AddThing(CreateExplosion(m_x * 16, m_y * 16));
    SfxPlay(SFX_CRATE);
    // The contents appear in the box's own cell. The casts keep only the low 8 bits, so set and
    // index must lie in 0 to 255.
    sprite_factory((unsigned char)m_nContentsSet, (unsigned char)m_nContentsIndex, m_x, m_y, 0,
                   false);
    return EThingResult::DESTROY;
}

CBalloon::CBalloon() : m_nRise(0)
{
    m_bShootable = true;
    SetActionBounds(0, -16, 15, 15);
    SetVisibleBounds(0, -16, 15, 15);
}

EThingResult CBalloon::Tick()
{
    m_nRise += 1;
    // The balloon is two cells tall with m_y as its lower cell, and it climbs one pixel a tick by
    // m_nRise alone. The boxes therefore start 16 pixels above the cell and move up with the rise.
    ThingSetTouchBoxes(this, 0, -16 - m_nRise, 15, 15 - m_nRise);
    int px = m_x * 16;
    // The top edge of the whole balloon: in row 10 with a rise of 20 this is 124, and the 32 rows
    // from 124 to 155 are tested.
    int py = m_y * 16 - 16 - m_nRise;
    if (CheckCollision(px, py, px + 15, py + 31, false))
    {
        AddThing(CreateExplosion(m_x * 16, (m_y - 1) * 16 - m_nRise));
        SfxPlayNear(SFX_EXPLODE, this);
        return EThingResult::DESTROY;
    }
    return EThingResult::KEEP;
}

void CBalloon::Draw(vxVisual* pView)
{
    int vx = ThingViewX(m_x);
    ThingDrawSprite(pView, m_nSpriteSet, m_nSpriteIndex, vx, ThingViewY(m_y - 1) - m_nRise);
    // The lower half switches between two sprites every 4 pixels of rise: 16 past the upper one
    // for rises 0 to 3, 32 past it for 4 to 7.
    ThingDrawSprite(pView, m_nSpriteSet, m_nSpriteIndex + 16 + 16 * ((m_nRise / 4) % 2), vx,
                    ThingViewY(m_y) - m_nRise);
}

EThingResult CBalloon::HeroOverlaps()
{
    // The score shows at the upper half's cell: a rise of 20 puts it two cells above m_y.
    update_score(10000, m_x, m_y - (m_nRise / 16 + 1));
    SfxPlay(SFX_COLLECT);
    return EThingResult::DESTROY;
}

EThingResult CBalloon::OnHeroShot()
{
    // The explosion is placed on the upper half, and shooting the balloon gives no points.
    AddThing(CreateExplosion(m_x * 16, (m_y - 1) * 16 - m_nRise));
    SfxPlay(SFX_EXPLODE);
    return EThingResult::DESTROY;
}

CCamera::CCamera()
{
    m_bShootable = true;
    SetActionBounds(0, 0, 15, 15);
    SetShootBounds(0, 0, 15, 15);
    // Counting happens on construction, so the level's reset has to run before its cameras are
    // made.
    c_nNumCameras += 1;
}

void CCamera::Draw(vxVisual* pView)
{
    int frame = 0;
    // One cell to either side still counts as straight ahead: with m_x at 10, an x of 9 to 11
    // gives frame 0, 8 gives -1 and 12 gives 1. Frame -1 is the sprite just before the camera's
    // own.
    if (x < m_x - 1)
        frame = -1;
    else if (x > m_x + 1)
        frame = 1;
    ThingDrawOwnSprite(pView, this, frame);
}

EThingResult CCamera::OnHeroShot()
{
    update_score(100, m_x, m_y);
    AddThing(CreateExplosion(m_x * 16, m_y * 16));
    SfxPlay(SFX_EXPLODE);
    c_nNumCameras -= 1;
    // Shooting the last camera adds 10000 to its usual 100.
    if (c_nNumCameras == 0)
        update_score(10000, x, y);
    return EThingResult::DESTROY;
}

void CCameraPerLevelInit()
{
    CCamera::c_nNumCameras = 0;
}
