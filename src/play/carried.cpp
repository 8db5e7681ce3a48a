// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include "block.h"
#include "hero.h"
#include "inventory.h"
#include "mission.h"
#include "thing.h"

// What a level set-up carries over, read and put back: saves keep it, and a game restored from one
// starts the level as a death there would restart it.

void GameReadCarried(SCarried* pCarried)
{
    *pCarried = SCarried();
    pCarried->m_nScore = score;
    pCarried->m_nFirepower = g_nFirepower;
    pCarried->m_nLives = g_iLives;
    pCarried->m_bBoots = pJumpInfo == &jumpBoots;
    pCarried->m_nFooCount = foocount;
    pCarried->m_nBulletCount = bulletcount;
    for (int i = 0; i < InvGetSize() && i < 10; i++)
    {
        pCarried->m_aItemSet[i] = InvGetItem(i)->m_nSpriteSet;
        pCarried->m_aItemIndex[i] = InvGetItem(i)->m_nSpriteIndex;
        pCarried->m_nItems = i + 1;
    }
}

// An item made as the level would make it from its sprite, straight into the inventory; a sprite
// that makes no thing is left out.
static void CarryItem(int set, int index)
{
    CSpriteData* pSet = g_pCurMission ? g_pCurMission->GetSpriteData(set) : nullptr;
    if (!pSet || index < 0 || index >= SPRITES_PER_SET)
        return;
    CThing* pItem = g_ThingFactory.Allocate(pSet->GetType(index));
    if (!pItem)
        return;
    pItem->SetSprite(set, index);
    pItem->Initialize(set, index);
    if (!InvAdd(pItem))
        delete pItem;
}

void GameApplyCarried(const SCarried& carried)
{
    score = carried.m_nScore;
    g_nFirepower = carried.m_nFirepower;
    g_iLives = carried.m_nLives;
    HeroSetJumpMode(carried.m_bBoots ? JUMP_BOOTS : JUMP_NORMAL);
    foocount = carried.m_nFooCount;
    bulletcount = carried.m_nBulletCount;
    for (int i = 0; i < carried.m_nItems && i < 10; i++)
        CarryItem(carried.m_aItemSet[i], carried.m_aItemIndex[i]);
}
