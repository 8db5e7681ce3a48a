// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include <cstdio>

#include "block.h"
#include "hero.h"
#include "level.h"
#include "mission.h"
#include "thing.h"

// ---- Level population -------------------------------------------------------------------------

int GameLoadSprites()
{
    return g_pCurMission ? g_pCurMission->LoadSprites() : -1;
}

void parse_level()
{
    for (int cy = 0; cy < LEVEL_HEIGHT; cy++)
    {
        for (int cx = 0; cx < LEVEL_WIDTH; cx++)
        {
            if (g_apThings.size() >= (size_t)GAME_MAX_LEVEL_THINGS)
            {
                printf("parse_level(): more than %d things; the rest of the level is left out.\n",
                       GAME_MAX_LEVEL_THINGS);
                return;
            }
            // The zeros are placeholders: with bFromLevel true, set and index are read from the
            // grid.
            sprite_factory(0, 0, cx, cy, 0, true);
            sprite_factory(0, 0, cx, cy, 1, true);
        }
    }
}

// Makes a thing from a sprite, or places the hero at a start. A grid pair used this way is zeroed,
// since check_solid would otherwise still find the sprite in the cell after its thing has moved or
// gone.
void sprite_factory(unsigned char set, unsigned char index, int cx, int cy, int nPair,
                    bool bFromLevel)
{
    unsigned char* pPair = nullptr;
    if (bFromLevel)
    {
        if (!g_pLevel || cx < 0 || cx >= LEVEL_WIDTH || cy < 0 || cy >= LEVEL_HEIGHT)
            return;
        // Pair 0 is bytes 0 and 1 of the cell, pair 1 is bytes 2 and 3.
        pPair = g_pLevel + (cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES + nPair * 2;
        set = pPair[0];
        index = pPair[1];
    }
    // The empty pair is never a thing, whatever type the set gives its first sprite: every
    // empty cell would be.
    if (set == 0 && index == 0)
        return;

    CSpriteData* pSet = g_pCurMission ? g_pCurMission->GetSpriteData(set) : nullptr;
    if (!pSet)
    {
        // A pair naming a set the mission lacks is emptied, so later reads find an empty cell.
        if (pPair)
            pPair[0] = pPair[1] = 0;
        return;
    }
    // A sprite index beyond the set names no sprite: the block stays as it is.
    if (index >= SPRITES_PER_SET)
        return;

    int nType = pSet->GetType(index);
    CThing* pThing = g_ThingFactory.Allocate(nType);
    if (pThing)
    {
        pThing->SetLocation(cx, cy, 0, 0, 1, 1);
        pThing->SetSprite(set, index);
        pThing->Initialize(set, index);
        AddThing(pThing);
    }
    else if (nType == BLOCK_HERO_START)
    {
        // Each start found places the hero anew, so with several the last in row order counts.
        relocate_hero(cx, cy);
        hero_dir = 1;
    }
    else
    {
        // Any other type is a plain block and keeps its pair in the grid.
        return;
    }

    if (pPair)
        pPair[0] = pPair[1] = 0;
}

void AddThing(CThing* thing)
{
    if (!thing)
        return;
    g_apThings.Add(thing);
    // OnAdded runs only once the thing is in the list.
    thing->OnAdded();
}
