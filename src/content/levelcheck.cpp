// SPDX-License-Identifier: GPL-3.0-or-later
#include "levelcheck.h"

#include <set>

#include "block.h"
#include "level.h"
#include "mission.h"

// Checks a level grid against the rules a playable level keeps and puts the faults found into
// words. LevelCheck makes one pass over the cells, following boxes to what they hold, and notes
// starts, exits, doors, keys, activators and teleporters as it goes. Rules that need the whole
// level wait until the pass ends, since a key may come after its door in reading order. Sprite
// facts come through a CSpriteLookup, which CMissionSprites answers from a mission's loaded sets.
// LevelFaultText then words one fault at a time.
static const int BOX_CONTENTS_SET_EXTRA = 10;
static const int BOX_CONTENTS_INDEX_EXTRA = 11;
// Box contents are followed this deep: a box inside a box inside a box is already silly.
static const int MAX_BOX_NESTING = 4;

static const CSpriteData* FindSet(const CMission* pMission, int nSet, int nIndex)
{
    // Only the sprite index needs a check here: GetSpriteData gives null for a set number outside
    // 0..255. Type, Extra and Flags turn a null from here into 0.
    if (!pMission || nIndex < 0 || nIndex >= SPRITES_PER_SET)
        return nullptr;
    return pMission->GetSpriteData(nSet);
}

bool CMissionSprites::HasSet(int nSet) const
{
    return m_pMission && m_pMission->GetSpriteData(nSet) != nullptr;
}

int CMissionSprites::Type(int nSet, int nIndex) const
{
    const CSpriteData* pSet = FindSet(m_pMission, nSet, nIndex);
    return pSet ? pSet->GetType(nIndex) : 0;
}

int CMissionSprites::Extra(int nSet, int nIndex, int k) const
{
    const CSpriteData* pSet = FindSet(m_pMission, nSet, nIndex);
    return pSet && k >= 0 && k < SPRITE_EXTRAS ? pSet->GetExtra(nIndex, k) : 0;
}

int CMissionSprites::Flags(int nSet, int nIndex) const
{
    const CSpriteData* pSet = FindSet(m_pMission, nSet, nIndex);
    return pSet ? pSet->GetFlags(nIndex) : 0;
}

namespace
{

struct SPair
{
    int m_nSet;
    int m_nIndex;
};

// nPair 0 is the foreground pair and 1 the background pair. For x 3, y 2, nPair 1 the offset is (2
// * 128 + 3) * 4 + 2 = 1038. Nothing is range-checked, so callers keep x and y inside the grid.
SPair GetPair(const unsigned char* pGrid, int x, int y, int nPair)
{
    const unsigned char* b = pGrid + (y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES + nPair * 2;
    return SPair{b[0], b[1]};
}

bool IsSolid(const CSpriteLookup& sprites, const unsigned char* pGrid, int x, int y)
{
    for (int nPair = 0; nPair < 2; nPair++)
    {
        SPair p = GetPair(pGrid, x, y, nPair);
        if (sprites.Flags(p.m_nSet, p.m_nIndex) & SPRITE_SOLID)
            return true;
    }
    return false;
}

// What one sprite stands for, following box contents; calls f(type, sprite) for each.
template <typename F> void ForEachMeaning(const CSpriteLookup& sprites, SPair p, F f)
{
    // The limit also ends a box that holds itself, after four calls of f. Contents of (0, 0) end
    // the chain without a call; a sprite of a missing set has type 0, so f sees it once and the
    // chain stops there.
    for (int depth = 0; depth < MAX_BOX_NESTING; depth++)
    {
        if (p.m_nSet == 0 && p.m_nIndex == 0)
            return;
        int type = sprites.Type(p.m_nSet, p.m_nIndex);
        f(type, p);
        if (type != BLOCK_BOX)
            return;
        p = SPair{sprites.Extra(p.m_nSet, p.m_nIndex, BOX_CONTENTS_SET_EXTRA),
                  sprites.Extra(p.m_nSet, p.m_nIndex, BOX_CONTENTS_INDEX_EXTRA)};
    }
}

// A door or teleporter's number and the cell it was met in, which is the box's own cell when a box
// holds it.
struct SNumbered
{
    int m_nNumber;
    int m_nX;
    int m_nY;
};

SLevelFault Fault(ELevelFault eKind, int x, int y, int nNumber = 0)
{
    return SLevelFault{eKind, x, y, nNumber, -1, -1};
}

} // namespace

std::vector<SLevelFault> LevelCheck(const unsigned char* pGrid, const CSpriteLookup& sprites)
{
    std::vector<SLevelFault> faults;
    int nStarts = 0, nExits = 0;
    int nStartX = 0, nStartY = 0;
    std::vector<SNumbered> doors, teleporters;
    std::set<int> keys, activators;

    for (int y = 0; y < LEVEL_HEIGHT; y++)
        for (int x = 0; x < LEVEL_WIDTH; x++)
            for (int nPair = 0; nPair < 2; nPair++)
            {
                SPair top = GetPair(pGrid, x, y, nPair);
                ForEachMeaning(
                    sprites, top,
                    [&](int type, SPair p)
                    {
                        // Starts, exits and checkpoints count only when they lie in the grid
                        // themselves. Doors, keys, activators and teleporters count inside a box
                        // too, so a boxed key 2 satisfies door 2.
                        bool direct = p.m_nSet == top.m_nSet && p.m_nIndex == top.m_nIndex;
                        int number = sprites.Extra(p.m_nSet, p.m_nIndex, 0);
                        // This has to come before the type tests: a missing set reads as type 0,
                        // which would hide the fault.
                        if (!sprites.HasSet(p.m_nSet))
                            faults.push_back(Fault(LEVEL_FAULT_UNDEFINED_SET, x, y, p.m_nSet));
                        else if (type == BLOCK_HERO_START && direct)
                        {
                            if (++nStarts == 1)
                            {
                                nStartX = x;
                                nStartY = y;
                            }
                            else
                            {
                                SLevelFault f = Fault(LEVEL_FAULT_SECOND_START, x, y);
                                f.m_nFirstX = nStartX;
                                f.m_nFirstY = nStartY;
                                faults.push_back(f);
                            }
                        }
                        else if (type == BLOCK_EXIT && direct)
                            nExits++;
                        else if (type == BLOCK_CHECKPOINT && direct)
                        {
                            // A checkpoint gets one fault at most, the solid cell it is in being
                            // tested first. Asking for y + 1 < LEVEL_HEIGHT before IsSolid keeps
                            // the bottom row, 99, from reading past the end of the grid.
                            if (IsSolid(sprites, pGrid, x, y))
                                faults.push_back(Fault(LEVEL_FAULT_CHECKPOINT_BURIED, x, y));
                            else if (y + 1 >= LEVEL_HEIGHT || !IsSolid(sprites, pGrid, x, y + 1))
                                faults.push_back(Fault(LEVEL_FAULT_CHECKPOINT_FLOATS, x, y));
                        }
                        else if (type == BLOCK_DOOR)
                            doors.push_back({number, x, y});
                        else if (type == BLOCK_KEY)
                            keys.insert(number);
                        else if (type == BLOCK_DOOR_ACTIVATOR)
                            activators.insert(number);
                        else if (type == BLOCK_TELEPORTER)
                            teleporters.push_back({number, x, y});
                    });
            }

    // Only the first start is judged. It must lie in x 1..125 and y 2..98, and these limits are
    // tested before IsSolid, so the row above the start is inside the grid when it is read.
    if (nStarts == 0)
        faults.push_back(Fault(LEVEL_FAULT_NO_START, -1, -1));
    else if (nStartX < 1 || nStartX > LEVEL_WIDTH - 3 || nStartY < 2 ||
             nStartY > LEVEL_HEIGHT - 2 || IsSolid(sprites, pGrid, nStartX, nStartY) ||
             IsSolid(sprites, pGrid, nStartX, nStartY - 1))
        faults.push_back(Fault(LEVEL_FAULT_CRAMPED_START, nStartX, nStartY));
    if (nExits == 0)
        faults.push_back(Fault(LEVEL_FAULT_NO_EXIT, -1, -1));

    std::set<int> reported;
    for (const SNumbered& d : doors)
    {
        // A number is judged once, at its first door in reading order: two doors 3 without a key 3
        // give one fault, not two.
        if (reported.count(d.m_nNumber))
            continue;
        if (!keys.count(d.m_nNumber))
            faults.push_back(Fault(LEVEL_FAULT_DOOR_NO_KEY, d.m_nX, d.m_nY, d.m_nNumber));
        if (!activators.count(d.m_nNumber))
            faults.push_back(Fault(LEVEL_FAULT_DOOR_NO_ACTIVATOR, d.m_nX, d.m_nY, d.m_nNumber));
        reported.insert(d.m_nNumber);
    }
    for (const SNumbered& t : teleporters)
    {
        // The count includes t itself, so a teleporter without a partner has n = 1. Three sharing
        // a number pass as well as two.
        int n = 0;
        for (const SNumbered& u : teleporters)
            if (u.m_nNumber == t.m_nNumber)
                n++;
        if (n < 2)
            faults.push_back(Fault(LEVEL_FAULT_LONE_TELEPORTER, t.m_nX, t.m_nY, t.m_nNumber));
    }
    return faults;
}

std::string LevelFaultText(const SLevelFault& fault, const std::string& sFirst)
{
    std::string n = std::to_string(fault.m_nNumber);
    switch (fault.m_eKind)
    {
    case LEVEL_FAULT_UNDEFINED_SET:
        return "box contents name undefined sprite set " + n;
    case LEVEL_FAULT_SECOND_START:
        return "a second hero start (the first is " + sFirst + ")";
    case LEVEL_FAULT_NO_START:
        return "the level has no hero start";
    case LEVEL_FAULT_CRAMPED_START:
        return "the hero start needs two free cells, away from the level's edge";
    case LEVEL_FAULT_NO_EXIT:
        return "the level has no exit";
    case LEVEL_FAULT_DOOR_NO_KEY:
        return "door " + n + " has no key " + n + " in the level";
    case LEVEL_FAULT_DOOR_NO_ACTIVATOR:
        return "door " + n + " has no activator " + n + " in the level";
    case LEVEL_FAULT_LONE_TELEPORTER:
        return "teleporter " + n + " has no partner with its number";
    case LEVEL_FAULT_CHECKPOINT_FLOATS:
        return "a checkpoint must stand on a solid cell";
    case LEVEL_FAULT_CHECKPOINT_BURIED:
        return "a checkpoint must not be in a solid cell";
    }
    // Reached only for a value outside the enum, as each kind returns above.
    return std::string();
}
