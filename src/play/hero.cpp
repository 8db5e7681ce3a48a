// SPDX-License-Identifier: GPL-3.0-or-later
#include "hero.h"

#include <cstddef>

#include "game.h"
#include "level.h"
#include "mission.h"
#include "sfx.h"
#include "solidcells.h"
#include "thing.h"

// Keeps the hero's cell position and the view origin in globals and moves the two together. The
// frame steps call move_hero for walking, falling and jumping; it asks check_solid about the cells
// ahead, which reads the level grid and then, if asked, the solid things. CheckCollision does the
// like for pixel boxes such as bullets. A running teleport holds move_hero still until
// relocate_hero places the hero without any solid test.
int x = 20;
int y = 20;
int x_small = 0;
int xo = 0;
int yo = 0;
int xo_small = 0;
int hero_dir = 1;
int hero_picoffs = 0;
int hero_mode = 0;
int jump_pos = 0;
int nHurtCounter = 0;
int iTeleportCountdown = 0;
int teleport_x = 0;
int teleport_y = 0;

// One entry is used per jump frame: three cells up, three frames level, three cells down. The step
// counts in the SJumpInfo rows below must match the array lengths, as HeroStep reads entries up to
// nSteps.
int iJumpNormal[9] = {-1, -1, -1, 0, 0, 0, 1, 1, 1};
int iJumpBoots[11] = {-1, -1, -1, -1, 0, 0, 0, 1, 1, 1, 1};
SJumpInfo jumpNormal = {9, iJumpNormal};
SJumpInfo jumpBoots = {11, iJumpBoots};
SJumpInfo* pJumpInfo = &jumpNormal;

static const int HURT_FRAMES = 16;

static bool SpriteIsSolid(unsigned char set, unsigned char index)
{
    // The index is tested before GetFlags, so a grid byte beyond the set counts as not solid.
    CSpriteData* pSet = g_pCurMission ? g_pCurMission->GetSpriteData(set) : nullptr;
    return pSet && index < SPRITES_PER_SET && (pSet->GetFlags(index) & SPRITE_SOLID);
}

int move_hero(int dx, int dy, bool bTurn)
{
    if (iTeleportCountdown != 0)
        return 1;

    int nResult = 0;

    if (dx != 0)
    {
        // Turning round uses up the call: the hero faces the other way but stays in place.
        if (bTurn && ((dx == -1 && hero_dir == 1) || (dx == 1 && hero_dir == 0)))
        {
            hero_picoffs = 0;
            hero_dir = (dx + 1) / 2;
            return 0;
        }

        if (dx > 0)
        {
            // Only a hero aligned to a cell can be blocked; at the half step he already stands in
            // column x + 1.
            if (x_small == 0 && (check_solid(x + 1, y, true) || check_solid(x + 1, y - 1, true)))
            {
                nResult = 2;
            }
            else
            {
                // Adding the old x_small makes every second step change the column: 20, 20 and a
                // half, 21.
                x += dx * x_small;
                x_small = 1 - x_small;

                if (xo == x - 7 && x_small == 1)
                    xo_small = 1;
                // With xo 13, the step to 20 and a half sets xo_small, and the step to 21 turns
                // that into xo 14.
                if (x - xo == 8)
                {
                    xo++;
                    xo_small = 0;
                }
                if (xo + xo_small > 116)
                {
                    xo = 116;
                    xo_small = 0;
                }
            }
        }
        else
        {
            if (x_small == 0 && (check_solid(x - 1, y, true) || check_solid(x - 1, y - 1, true)))
            {
                nResult = 2;
            }
            else
            {
                // Going left the half flips first, so 20 becomes 19 and a half, stored as x 19
                // with x_small 1.
                x_small = 1 - x_small;
                x += dx * x_small;

                if (x - xo == 4 && x_small == 0)
                    xo_small = 0;
                if (x - xo == 3 && x_small == 1)
                {
                    xo--;
                    xo_small = 1;
                    if (xo < 0)
                    {
                        xo = 0;
                        xo_small = 0;
                    }
                }
            }
        }
    }

    if (dy != 0)
    {
        // The hero is two rows tall, so the row above his head is y - 2. Between two columns, both
        // must be free.
        int nRow = (dy == 1) ? y + 1 : y - 2;
        if (check_solid(x, nRow, true) || check_solid(x + x_small, nRow, true))
        {
            nResult = 1;
        }
        else
        {
            nResult = 0;
            y += dy;
            if (y - yo <= 3)
                yo--;
            if (y - yo > 7)
                yo++;
            if (yo < 0)
                yo = 0;
            if (yo > 90)
                yo = 90;
        }
    }

    // foocount alternates between 0 and 1, so the walk picture changes on every other frame at
    // most.
    if (hero_mode != 1 && nResult == 0 && foocount == 0)
    {
        hero_picoffs++;
        if (hero_picoffs > 3)
            hero_picoffs = 0;
    }

    return nResult;
}

bool check_solid(int cx, int cy, bool bThings)
{
    if (cx <= 0 || cy <= 0 || cx > 126 || cy > 98)
        return true;

    // Without a loaded level there is nothing to stand in: the released grid must not be read.
    if (!g_pLevel)
        return true;

    // Each cell holds two set and index pairs; one solid sprite in either is enough.
    const unsigned char* pBlock = g_pLevel + (cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES;
    if (SpriteIsSolid(pBlock[0], pBlock[1]) || SpriteIsSolid(pBlock[2], pBlock[3]))
        return true;

    if (!bThings)
        return false;

    return SolidThingInCell(cx, cy);
}

bool CheckCollision(int x1, int y1, int x2, int y2, bool bShoot)
{
    for (int cx = x1 / 16; cx <= x2 / 16; cx++)
    {
        for (int cy = y1 / 16; cy <= y2 / 16; cy++)
        {
            // Things are left out here because their shoot boxes, not whole cells, are tested
            // below.
            if (check_solid(cx, cy, false) &&
                BoxesOverlap(x1, y1, x2, y2, cx * 16, cy * 16, cx * 16 + 15, cy * 16 + 15))
                return true;
        }
    }

    // The first solid thing in list order is the one hit; shooting it may change the list, so
    // the loop ends there.
    CThing* pThing = FirstSolidThingHit(x1, y1, x2, y2);
    if (!pThing)
        return false;
    // The result goes to GameThingResult so that a thing that leaves is marked, not removed under
    // a running loop.
    if (bShoot && pThing->m_bShootable)
        GameThingResult(pThing, pThing->OnHeroShot());
    return true;
}

void relocate_hero(int cx, int cy)
{
    x = cx;
    y = cy;
    x_small = 0;

    xo = x - 6;
    yo = y - 6;
    if (xo < 0)
        xo = 0;
    if (yo < 0)
        yo = 0;
    if (xo > 116)
        xo = 116;
    if (yo > 90)
        yo = 90;
    if (xo == 116)
        xo_small = 0;
}

void HeroSetJumpMode(EJump mode)
{
    if (mode == JUMP_NORMAL)
        pJumpInfo = &jumpNormal;
    else if (mode == JUMP_BOOTS)
        pJumpInfo = &jumpBoots;
}

bool HeroIsHurting()
{
    return nHurtCounter != 0;
}

void HeroSetHurting(bool bForce)
{
    // Unless forced, a running count is not extended by another blow.
    if (bForce || nHurtCounter == 0)
        nHurtCounter = HURT_FRAMES;
}

void Die()
{
    // This must come before SetLevel, as it sets the flag that keeps the level start sound silent.
    SfxHeroDies();
    SetLevel(ilevel);
}
