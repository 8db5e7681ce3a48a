// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixed.h"

#include "art.h"
#include "block.h"
#include "catalog.h"

namespace
{

// Checks the compiled sprite sheets against two tables: fixed places that must hold art, and the
// frames a block type draws relative to its own sprite or from fixed places of its set.
// ValidateFixedSprites makes sure of the needed sets first, then walks the fixed places, the four
// keys and lastly every sprite of every set. Pictures that must exist go through CheckArt, and the
// first fault ends the run.
struct SFixedRange
{
    int nSet;
    int nFirst;
    int nLast;
    const char* szWhat;
    bool bOpaque; // drawn without transparency: a see-through pixel would show black
};

// Both ends of a range count. A row for a further set needs its number in the list at the top of
// ValidateFixedSprites, which proves the sets exist before this table is read.
const SFixedRange c_aFixed[] = {
    {0, 1, 1, "the empty inventory slot", true},
    {0, 117, 120, "keys 1 to 4", false},
    {1, 14, 14, "the lift platform", true},
    {1, 15, 15, "the lift shaft", true},
    {2, 48, 51, "the flying can", false},
    {4, 0, 31, "the hero", false},
    {4, 127, 127, "the life icon", false},
    {5, 0, 5, "the bullet and its muzzle flashes", false},
    {5, 16, 19, "the explosion", false},
    {5, 48, 56, "the teleporter's top row", false},
    {5, 64, 66, "the teleporter's middle row", false},
    {5, 80, 82, "the teleporter's bottom row", false},
    {5, 96, 97, "the exit's top row", true},
    {5, 112, 113, "the exit's bottom row", true},
};

// Frames a kind draws relative to its own sprite (index + offset), and those it draws from fixed
// places of its own set.
struct SKindFrames
{
    int nType;
    int anOffsets[10];
    // Entries past this count are zero-filled, and 0 is a real offset, the sprite itself, so the
    // count must match the list.
    int nOffsets;
    // -1 means no fixed frames: the loop reading these stops at once on a negative start.
    int nFixedFirst;
    int nFixedLast;
    bool bOpaque;
};

// A sheet is 16 sprites wide, so offset 16 is the place right below: a balloon at 5 needs 5, 21
// and 37.
const SKindFrames c_aKinds[] = {
    {BLOCK_PICKUP, {0}, 1, -1, -1, false}, // pickups: animated ones are checked below
    {BLOCK_COKE, {0}, 1, -1, -1, false},
    {BLOCK_BANANA, {0, 1}, 2, -1, -1, false}, // banana: unripe, ripe
    {BLOCK_LETTER, {0}, 1, -1, -1, false},
    {BLOCK_FIREPOWER, {0}, 1, -1, -1, false},
    {BLOCK_BOX, {0}, 1, -1, -1, true}, // box, drawn opaquely
    {BLOCK_POWER_BOOTS, {0}, 1, -1, -1, false},
    {BLOCK_BALLOON, {0, 16, 32}, 3, -1, -1, false}, // balloon and its string's two frames
    {BLOCK_CAMERA, {-1, 0, 1}, 3, -1, -1, false},   // camera looking left, ahead, right
    {BLOCK_SPIKE, {0, 1}, 2, -1, -1, false},        // spike, popped up
    {BLOCK_SPIKE_BALL, {0}, 1, -1, -1, false},
    {BLOCK_CRAWLER_MONSTER, {0, 1, 2, 3}, 4, -1, -1, false}, // crawler
    {BLOCK_ROBOT, {}, 0, 32, 35, false},                     // robot walk frames of its set
    {BLOCK_ACME, {0, 1}, 2, -1, -1, true}, // weight, two cells wide, drawn opaquely
    {BLOCK_DYNAMITE, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, -1, -1, false}, // dynamite fuse and flames
    {BLOCK_DOOR, {0, 1, 2, 3}, 4, -1, -1, false}, // door and its opening frames
    {BLOCK_KEY, {0}, 1, -1, -1, false},
    {BLOCK_DOOR_ACTIVATOR, {0}, 1, -1, -1, false},
    {BLOCK_CONVEYOR, {0, 1, 2, 3}, 4, -1, -1, false},            // conveyor
    {BLOCK_FAN, {0, 1, 2, 3, 16, 17, 18, 19}, 8, -1, -1, false}, // fan, two cells high
    {BLOCK_SOFT_BLOCK, {0}, 1, -1, -1, false},
    {BLOCK_TEST_BLOCK, {0}, 1, -1, -1, false},
};

// index is the picture needed and from the sprite that needs it, whose line the message names. An
// animated sprite at 126 asks for 128 as its third frame, which fails the range test and is blamed
// on 126.
int CheckArt(const CSpriteCatalog& c, int set, int index, int from, const char* what,
             bool opaque = false)
{
    if (index < 0 || index >= SPRITES_PER_SET)
        return Fail(c.SourceFile(set), c.DeclarationLine(set, from),
                    "%s needs sprite %d, outside the sheet", what, index);
    if (!c.HasArt(set, index))
        return Fail(c.SourceFile(set), c.DeclarationLine(set, from),
                    "sprite %d:%d (%s) is missing (fully transparent)", set, index, what);
    if (opaque && !c.IsOpaque(set, index))
        return Fail(c.SourceFile(set), c.DeclarationLine(set, from),
                    "sprite %d:%d (%s) is drawn opaquely: its transparent pixels would show black",
                    set, index, what);
    return 0;
}

} // namespace

int ValidateFixedSprites(const CSpriteCatalog& c, const std::string& spritesDir)
{
    // This must come first: Type and Flags answer 0 for an undefined set, which the test of sprite
    // 0:0 below would take for empty.
    for (int set : {0, 1, 2, 4, 5})
        if (!c.HasSet(set))
            return Fail(spritesDir, 0,
                        "sprite set %d is missing; the engine draws from it in every level", set);
    if (c.Type(0, 0) != BLOCK_NOTHING || c.Flags(0, 0) != 0 || c.HasArt(0, 0))
        return Fail(c.SourceFile(0), c.DeclarationLine(0, 0),
                    "set 0 sprite 0 must be empty and non-solid (no art, type 0, no flags)");
    for (const SFixedRange& r : c_aFixed)
        for (int i = r.nFirst; i <= r.nLast; i++)
            if (CheckArt(c, r.nSet, i, i, r.szWhat, r.bOpaque))
                return 1;
    for (int k = 1; k <= 4; k++)
    {
        // Ties number to place: key 3 must sit at 119 and carry 3 as its first extra value.
        int i = 116 + k;
        if (c.Type(0, i) != BLOCK_KEY || c.Extra(0, i, 0) != k)
            return Fail(c.SourceFile(0), c.DeclarationLine(0, i),
                        "sprite 0:%d must be key %d (type Key, e0=%d)", i, k, k);
    }
    for (int set : c.SetNumbers())
        for (int i = 0; i < SPRITES_PER_SET; i++)
        {
            int type = c.Type(set, i);
            // The range test keeps an unknown type from reading outside the name table.
            const char* what =
                type >= 0 && type < NUM_BLOCK_TYPES ? block_type_names[type] + 3 : "?";
            if (c.Flags(set, i) & SPRITE_ANIMATED)
                for (int f = 0; f < 4; f++)
                    if (CheckArt(c, set, i + f, i, "an animation frame"))
                        return 1;
            if (type == BLOCK_FLAME_THROW)
            {
                // A thrower at 40 needs 40 to 43 when the first extra value is nonzero, and 40
                // down to 37 when it is zero.
                int d = c.Extra(set, i, 0) ? 1 : -1;
                for (int f = 0; f <= 3; f++)
                    if (CheckArt(c, set, i + f * d, i, "a flame thrower frame"))
                        return 1;
            }
            for (const SKindFrames& k : c_aKinds)
            {
                if (k.nType != type)
                    continue;
                for (int f = 0; f < k.nOffsets; f++)
                    if (CheckArt(c, set, i + k.anOffsets[f], i, what, k.bOpaque))
                        return 1;
                for (int f = k.nFixedFirst; f >= 0 && f <= k.nFixedLast; f++)
                    if (CheckArt(c, set, f, i, what))
                        return 1;
            }
        }
    return 0;
}
