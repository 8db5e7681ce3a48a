// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include <cstddef>
#include <functional>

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

// Runs one operation of a listed thing inside the steps; every step's thing operations go through
// here. False when the frame must end at once: the operation asked for a level change (the
// set-up waits until the steps have returned), or ended the game. Otherwise a thing that left is
// marked (GameThingResult) and eResult holds the answer.
template <class FOperation>
static bool Operate(CThing* pThing, FOperation operation, EThingResult& eResult)
{
    eResult = operation(pThing);
    if (g_GameUpdate.m_bSetupPending || eResult == EThingResult::LEVEL_CHANGED)
        return false;
    GameThingResult(pThing, eResult);
    return true;
}

template <class FOperation> static bool Operate(CThing* pThing, FOperation operation)
{
    EThingResult eResult;
    return Operate(pThing, operation, eResult);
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
        if (!pOther->IsLeaving() && pOther != pFrom && pOther->m_nType == BLOCK_TELEPORTER &&
            pOther->m_nID == pFrom->m_nID)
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
    if (g_bDebugKeys && vxiKeyDown(VXKEY_L))
    {
        SetLevel(GetCurrentLevel() + 1);
        return false;
    }
    if (g_bDebugKeys && vxiKeyDown(VXKEY_K))
        GiveMissingKeys();

    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->IsLeaving() || !HeroInsideAction(pThing))
            continue;
        EThingResult eResult;
        if (!Operate(pThing, std::mem_fn(&CThing::Action), eResult))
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
            if (!pThing->IsLeaving() && pThing->m_bShootable &&
                ThingBoxOverlaps(pThing, pThing->m_ShootBounds, bx, pBullet->py, bx + 7,
                                 pBullet->py + 7))
                pHit = pThing;
        }
        if (!pHit)
        {
            i++;
            continue;
        }
        if (!Operate(pHit, std::mem_fn(&CThing::OnHeroShot)))
            return false;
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
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->IsLeaving())
            continue;
        if (pThing->OverlapsBounds(GameHeroPixelX(), GameHeroPixelY()))
        {
            if (!Operate(pThing, std::mem_fn(&CThing::HeroOverlaps)))
                return false;
            if (pThing->IsLeaving())
                continue;
        }

        auto enterOrLeave = [](CThing* p)
        {
            bool bInside = HeroInsideAction(p);
            if (bInside && !p->m_bHeroInside)
                p->HeroEnter();
            else if (!bInside && p->m_bHeroInside)
                p->HeroLeave();
            return EThingResult::KEEP;
        };
        if (!Operate(pThing, enterOrLeave))
            return false;
    }
    return true;
}

static void FallStep()
{
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (!pThing->IsLeaving() && pThing->m_bFalls && GameThingInView(pThing) &&
            !check_solid(pThing->m_x, pThing->m_y + 1, true))
            pThing->MoveToCell(pThing->m_x, pThing->m_y + 1);
    }
}

// False when the frame must end here.
static bool TickStep()
{
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->IsLeaving())
            continue;
        if (!Operate(pThing, std::mem_fn(&CThing::Tick)))
            return false;
    }
    return true;
}

// GameHeartBeat's steps; false when a step ended the frame early. A thing that leaves on the way
// is only marked (GameThingResult): every step passes over leaving things.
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
    return TickStep();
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
    bool bAllSteps = FrameSteps();
    // The one point where things that left during the steps go, before the view is made and
    // before a level set-up destroys the rest.
    g_apThings.RemoveLeaving();
    if (bAllSteps)
    {
        GameViewThings();
        if (nHurtCounter > 0)
            nHurtCounter--;
    }
    g_GameShown.m_bViewDue = bAllSteps;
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
