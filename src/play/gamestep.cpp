// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include <cstddef>

#include "block.h"
#include "checkpoint.h"
#include "hero.h"
#include "inventory.h"
#include "sfx.h"
#include "solidcells.h"
#include "thing.h"
#include "vxinput.h"
#include "vxsound.h"

static const int TELEPORT_FRAMES = 12;

static bool HeroInsideAction(const CThing* pThing)
{
    const SBounds& a = pThing->m_ActionBounds;
    int tx = pThing->m_x * 16;
    int ty = pThing->m_y * 16;
    int hx = GameHeroPixelX();
    int hy = GameHeroPixelY();
    return hx >= tx + a.x1 && hx + 15 <= tx + a.x2 && hy >= ty + a.y1 && hy + 31 <= ty + a.y2;
}

static int BulletBoxX(const CBullet* pBullet)
{
    return pBullet->dx < 0 ? pBullet->px + 8 : pBullet->px;
}

static void RemoveBulletAt(size_t i)
{
    delete g_apBullets[i];
    g_apBullets.erase(g_apBullets.begin() + i);
}

// After an operation on the thing at index i: the next thing is at i + 1 unless the thing has
// left the list, in which case its successor has moved into slot i.
static size_t NextThingIndex(size_t i, const CThing* pThing)
{
    return (i < g_apThings.size() && g_apThings[i] == pThing) ? i + 1 : i;
}

// The K debug key: every key 1 to 4 the inventory lacks.
static void GiveMissingKeys()
{
    bool abHave[5] = {false, false, false, false, false};
    for (int i = 0; i < InvGetSize(); i++)
    {
        CThing* pItem = InvGetItem(i);
        if (pItem->m_nType != BLOCK_KEY)
            continue;
        int nDoor = static_cast<CDoorRelatedType*>(pItem)->m_nDoorID;
        if (nDoor >= 1 && nDoor <= 4)
            abHave[nDoor] = true;
    }
    for (int n = 1; n <= 4; n++)
    {
        if (abHave[n])
            continue;
        CKey* pKey = new CKey;
        pKey->m_nType = BLOCK_KEY;
        pKey->SetSprite(SET_BLOCKS, 116 + n);
        pKey->Initialize(SET_BLOCKS, 116 + n);
        if (!InvAdd(pKey))
            delete pKey;
    }
}

static void StartTeleport(const CThing* pFrom)
{
    if (iTeleportCountdown != 0)
        return;
    for (size_t j = 0; j < g_apThings.size(); j++)
    {
        const CThing* pOther = g_apThings[j];
        if (pOther != pFrom && pOther->m_nType == BLOCK_TELEPORTER && pOther->m_nID == pFrom->m_nID)
        {
            teleport_x = pOther->m_x;
            teleport_y = pOther->m_y;
            iTeleportCountdown = TELEPORT_FRAMES;
        }
    }
}

// Returns false when the frame must end here.
static bool UseKey()
{
    if (vxiKeyDown(VXKEY_L))
    {
        SetLevel(GetCurrentLevel() + 1);
        return false;
    }
    if (vxiKeyDown(VXKEY_K))
        GiveMissingKeys();

    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (!HeroInsideAction(pThing))
            continue;
        EThingResult eResult = pThing->Action();
        if (eResult == EThingResult::LEVEL_CHANGED || g_GameUpdate.m_bSetupPending)
            return false;
        if (eResult == EThingResult::TELEPORT)
            StartTeleport(pThing);
    }
    return true;
}

// Returns false when the frame must end here.
static bool HeroStep()
{
    if (hero_mode == 0)
    {
        int nFall = move_hero(0, 1, true);
        SfxHeroFalls(nFall == 0);
        if (key_up)
        {
            key_up = 0;
            if (!UseKey())
                return false;
        }
        if (key_ctrl)
        {
            key_ctrl = 0;
            if (nFall != 0)
            {
                hero_mode = 1;
                jump_pos = 0;
                hero_picoffs = 1;
                SfxPlay(SFX_JUMP);
            }
        }
    }
    else
    {
        if (move_hero(0, pJumpInfo->piDeltas[jump_pos], true) == 1)
        {
            if (pJumpInfo->piDeltas[jump_pos] > 0)
                SfxPlay(SFX_LAND);
            hero_mode = 0;
            hero_picoffs = 1;
        }
        jump_pos++;
        if (jump_pos >= pJumpInfo->nSteps)
            hero_mode = 0;
        key_ctrl = 0;
    }
    return true;
}

// Bullets leaving the view, hitting things, being fired and flying. False when the frame must
// end here.
static bool BulletStep()
{
    for (size_t i = 0; i < g_apBullets.size();)
    {
        const CBullet* pBullet = g_apBullets[i];
        int bx = BulletBoxX(pBullet);
        if (GameOverlapsView(bx, pBullet->py, bx + 7, pBullet->py + 7))
            i++;
        else
            RemoveBulletAt(i);
    }

    for (size_t i = 0; i < g_apBullets.size();)
    {
        const CBullet* pBullet = g_apBullets[i];
        int bx = BulletBoxX(pBullet);
        CThing* pHit = nullptr;
        for (size_t j = 0; j < g_apThings.size() && !pHit; j++)
        {
            CThing* pThing = g_apThings[j];
            if (pThing->m_bShootable && ThingBoxOverlaps(pThing, pThing->m_ShootBounds, bx,
                                                         pBullet->py, bx + 7, pBullet->py + 7))
                pHit = pThing;
        }
        if (!pHit)
        {
            i++;
            continue;
        }
        EThingResult eResult = pHit->OnHeroShot();
        if (g_GameUpdate.m_bSetupPending)
            return false;
        GameThingResult(pHit, eResult);
        RemoveBulletAt(i);
    }

    if (key_shoot && bulletcount == 0 && (int)g_apBullets.size() < g_nFirepower)
    {
        bulletcount = 4;
        CBullet* pBullet = new CBullet;
        pBullet->px = hero_dir == 1 ? GameHeroPixelX() + 16 : GameHeroPixelX() - 16;
        pBullet->py = y * 16 - 2;
        pBullet->dx = hero_dir != 0 ? 16 : -16;
        g_apBullets.push_back(pBullet);
        SfxPlay(SFX_LASER);
    }
    if (bulletcount > 0)
        bulletcount--;

    for (size_t i = 0; i < g_apBullets.size();)
    {
        CBullet* pBullet = g_apBullets[i];
        int ox = pBullet->px;
        int oy = pBullet->py;
        if (pBullet->bFlying)
        {
            pBullet->px += pBullet->dx;
            pBullet->py += pBullet->dy;
            pBullet->nAnimFrame = (pBullet->nAnimFrame + 1) % 4;
        }
        pBullet->bFlying = true;

        int bx = BulletBoxX(pBullet);
        bool bHit = CheckCollision(bx, pBullet->py, bx + 7, pBullet->py + 7, true);
        if (g_GameUpdate.m_bSetupPending)
            return false;
        if (bHit)
        {
            AddThing(CreateExplosion(ox, oy - 4));
            SfxPlay(SFX_HITWALL);
            RemoveBulletAt(i);
        }
        else
        {
            i++;
        }
    }
    return true;
}

// The hero touching, entering and leaving things. False when the frame must end here.
static bool TouchStep()
{
    for (size_t i = 0; i < g_apThings.size();)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->OverlapsBounds(GameHeroPixelX(), GameHeroPixelY()))
        {
            EThingResult eResult = pThing->HeroOverlaps();
            if (g_GameUpdate.m_bSetupPending)
                return false;
            if (GameThingResult(pThing, eResult))
            {
                i = NextThingIndex(i, pThing);
                continue;
            }
        }

        bool bInside = HeroInsideAction(pThing);
        if (bInside && !pThing->m_bHeroInside)
            pThing->HeroEnter();
        else if (!bInside && pThing->m_bHeroInside)
            pThing->HeroLeave();
        if (g_GameUpdate.m_bSetupPending)
            return false;
        i = NextThingIndex(i, pThing);
    }
    return true;
}

static void FallStep()
{
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->m_bFalls && GameThingInView(pThing) &&
            !check_solid(pThing->m_x, pThing->m_y + 1, true))
            pThing->MoveToCell(pThing->m_x, pThing->m_y + 1);
    }
}

// False when the frame must end here.
static bool TickStep()
{
    for (size_t i = 0; i < g_apThings.size();)
    {
        CThing* pThing = g_apThings[i];
        EThingResult eResult = pThing->Tick();
        if (g_GameUpdate.m_bSetupPending)
            return false;
        if (eResult == EThingResult::DESTROY)
            GameThingResult(pThing, eResult);
        i = NextThingIndex(i, pThing);
    }
    return true;
}

// GameHeartBeat's steps; false when a step ended the frame early.
static bool FrameSteps()
{
    if (iTeleportCountdown != 0)
    {
        iTeleportCountdown--;
        if (iTeleportCountdown == 0)
            relocate_hero(teleport_x, teleport_y);
    }

    if (++anim4_count > 3)
        anim4_count = 0;
    if (++foocount > 1)
        foocount = 0;

    if (!(key_ctrl && hero_mode == 0))
    {
        if (key_left)
        {
            key_left = 0;
            move_hero(-1, 0, true);
        }
        if (key_right)
        {
            key_right = 0;
            move_hero(1, 0, true);
        }
    }

    if (!HeroStep() || !BulletStep() || !TouchStep())
        return false;
    FallStep();
    if (!TickStep())
        return false;

    GameViewThings();
    if (nHurtCounter > 0)
        nHurtCounter--;
    return true;
}

void GameViewThings()
{
    g_GameShown.m_nHurtCounter = nHurtCounter;
    CheckpointNoteViewed();
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (GameThingInView(pThing))
            pThing->Viewed();
    }
}

void GameHeartBeat()
{
    CheckpointNoteFrame();
    g_GameUpdate.m_bRunning = true;
    g_GameShown.m_bViewDue = FrameSteps();
    g_GameUpdate.m_bRunning = false;
    if (g_GameUpdate.m_bSetupPending)
    {
        // A record brought back runs frame updates of its own, which reset the flag.
        bool bHealthAfterSetup = g_GameUpdate.m_bHealthAfterSetup;
        g_GameUpdate.m_bSetupPending = false;
        g_GameUpdate.m_bHealthAfterSetup = false;
        CheckpointSetLevelUp();
        if (bHealthAfterSetup)
            update_health(0);
    }
    g_GameUpdate.m_bHealthAfterSetup = false;
    CheckpointFrameDone();
}
