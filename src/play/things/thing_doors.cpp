// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "block.h"
#include "game.h"
#include "inventory.h"
#include "paths.h"
#include "sfx.h"
#include "thing.h"
#include "vxsound.h"

// Keys, activators and doors form a chain joined by the door ID that each reads from its sprite's
// extra data. Touching a key moves it into the inventory; an activator's action looks there for a
// key with its own ID, uses it up and sets the matching doors opening, and their ticks finish the
// job. Teleporters and exits stand apart from that chain: their actions return a result that tells
// the caller to teleport the hero or that the level has changed.
THING_KIND(CDoor);
THING_KIND(CKey);
THING_KIND(CDoorActivator);
THING_KIND(CTeleporter);
THING_KIND(CExit);

// The kinds of this family; m_nOrder is each one's place among all kinds.
const SThingKind c_aDoorKinds[] = {
    THING_KIND_ROW(CExit, BLOCK_EXIT, 2, nullptr),
    THING_KIND_ROW(CTeleporter, BLOCK_TELEPORTER, 5, nullptr),
    THING_KIND_ROW(CDoor, BLOCK_DOOR, 6, nullptr),
    THING_KIND_ROW(CKey, BLOCK_KEY, 7, nullptr),
    THING_KIND_ROW(CDoorActivator, BLOCK_DOOR_ACTIVATOR, 8, nullptr),
};
const SThingFamily g_DoorKinds = {c_aDoorKinds,
                                  (int)(sizeof(c_aDoorKinds) / sizeof(c_aDoorKinds[0]))};

namespace
{

bool InventoryHolds(CThing* pThing)
{
    for (int i = 0; i < InvGetSize(); i++)
    {
        if (InvGetItem(i) == pThing)
            return true;
    }
    return false;
}

}

// The ID stays -1 until Initialize reads the real one from the sprite.
CDoorRelatedType::CDoorRelatedType() : m_nDoorID(-1) {}

void CDoorRelatedType::Initialize(int set, int index)
{
    m_nDoorID = ThingSpriteExtra(set, index, 0);
}

CDoor::CDoor() : m_nOpening(0)
{
    m_bSolid = true;
    SetSolidBounds(0, 0, 15, 15);
}

void CDoor::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, m_nOpening);
}

// Zero means closed. Once the activator sets 1, the first tick plays the sound and moves to 2, the
// second moves to 3, and the third clears the solid flag and destroys the door.
EThingResult CDoor::Tick()
{
    if (m_nOpening == 0)
        return EThingResult::KEEP;
    int before = m_nOpening;
    if (before == 1)
        SfxPlayNear(SFX_DOOR, this);
    m_nOpening += 1;
    if (before == 3)
    {
        m_bSolid = false;
        return EThingResult::DESTROY;
    }
    return EThingResult::KEEP;
}

CKey::CKey()
{
    SetActionBounds(0, 0, 15, 15);
}

void CKey::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, 0);
}

EThingResult CKey::HeroOverlaps()
{
    // When the inventory refuses the key, it stays in the level unscored and can be tried again on
    // a later overlap.
    if (!InvAdd(this))
        return EThingResult::KEEP;
    update_score(1000, m_x, m_y);
    SfxPlay(SFX_COLLECT);
    // The inventory now holds this same object, so it must leave the level without being deleted;
    // the activator deletes it when it is used.
    return EThingResult::HANDED_OVER;
}

CDoorActivator::CDoorActivator()
{
    SetActionBounds(-8, 0, 23, 31);
}

void CDoorActivator::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, 0);
}

EThingResult CDoorActivator::Action()
{
    CDoorRelatedType* pKey = nullptr;
    for (int i = 0; i < InvGetSize(); i++)
    {
        CThing* pItem = InvGetItem(i);
        CDoorRelatedType* pRelated = dynamic_cast<CDoorRelatedType*>(pItem);
        if (pItem->m_nType == BLOCK_KEY && pRelated && pRelated->m_nDoorID == m_nDoorID)
        {
            pKey = pRelated;
            break;
        }
    }
    if (!pKey)
        return EThingResult::KEEP;

    // The key is destroyed below: no list may keep a pointer to it, even one that took it twice.
    while (InventoryHolds(pKey))
        InvRemove(pKey);
    g_apThings.RemoveEvery(pKey);

    SfxPlay(SFX_WOOEEP);
    // One key opens all doors with this ID, wherever they are in the level. Doors already leaving
    // are passed over.
    for (CThing* pThing : g_apThings)
    {
        CDoor* pDoor = dynamic_cast<CDoor*>(pThing);
        if (!pThing->IsLeaving() && pThing->m_nType == BLOCK_DOOR && pDoor &&
            pDoor->m_nDoorID == m_nDoorID)
            pDoor->m_nOpening = 1;
    }
    // Deletion comes last, after the inventory and the thing list have both dropped the pointer.
    delete pKey;
    return EThingResult::KEEP;
}

CTeleporter::CTeleporter() : m_nGlow(0), m_nGlowShown(0)
{
    m_eLayer = LAYER_4;
    // The box is two cells square: half a cell to either side of the teleporter's own cell, plus
    // the row above.
    SetActionBounds(-8, -16, 23, 15);
    SetVisibleBounds(-16, -32, 31, 15);
}

void CTeleporter::Initialize(int set, int index)
{
    m_nID = ThingSpriteExtra(set, index, 0);
}

EThingResult CTeleporter::Action()
{
    m_nGlow = 12;
    SfxPlay(SFX_TELEPORT);
    return EThingResult::TELEPORT;
}

// The glow fades by the frames the teleporter is seen, drawn or not.
void CTeleporter::Viewed()
{
    // The value is saved before the countdown, so Draw shows this frame's glow and can run any
    // number of times without speeding up the fade.
    m_nGlowShown = m_nGlow;
    if (m_nGlow > 0)
        m_nGlow -= 1;
}

void CTeleporter::Draw(vxVisual* pView)
{
    // Only the top row of the three by three picture changes. A shown glow of 11 gives a = 6 and
    // sprites 54 to 56; at rest, 0 gives sprites 48 to 50.
    int a = (m_nGlowShown % 3) * 3;
    for (int col = 0; col < 3; col++)
    {
        int vx = ThingViewX(m_x - 1 + col);
        ThingDrawSprite(pView, SET_EFFECTS, 48 + a + col, vx, ThingViewY(m_y - 2));
        ThingDrawSprite(pView, SET_EFFECTS, 64 + col, vx, ThingViewY(m_y - 1));
        ThingDrawSprite(pView, SET_EFFECTS, 80 + col, vx, ThingViewY(m_y));
    }
}

CExit::CExit()
{
    SetActionBounds(0, -16, 31, 15);
    SetVisibleBounds(0, -16, 31, 15);
}

void CExit::Draw(vxVisual* pView)
{
    ThingDrawSprite(pView, SET_EFFECTS, 96, ThingViewX(m_x), ThingViewY(m_y - 1), true);
    ThingDrawSprite(pView, SET_EFFECTS, 97, ThingViewX(m_x + 1), ThingViewY(m_y - 1), true);
    ThingDrawSprite(pView, SET_EFFECTS, 112, ThingViewX(m_x), ThingViewY(m_y), true);
    ThingDrawSprite(pView, SET_EFFECTS, 113, ThingViewX(m_x + 1), ThingViewY(m_y), true);
}

EThingResult CExit::Action()
{
    SfxPlay(SFX_BARK);
    // The level set-up destroys this exit along with every other thing.
    SetLevel(GetCurrentLevel() + 1);
    // This object is already gone here, so no member may be touched after SetLevel.
    return EThingResult::LEVEL_CHANGED;
}
