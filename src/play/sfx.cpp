// SPDX-License-Identifier: GPL-3.0-or-later
#include "sfx.h"

#include <string>

#include "game.h"
#include "hero.h"
#include "paths.h"
#include "thing.h"
#include "vxsound.h"

// Loads one sound file per effect and plays effects by their ESfx value. SfxLoad walks the table
// and stores each handle under its effect; until it has run, SfxPlay does nothing. The other play
// calls end in SfxPlay, so the quiet flag silences them all. Small flags carry state between
// calls: the length of a fall, whether the hero just died, and whether a blow burns.
struct SSfxFile
{
    ESfx m_eSfx;
    const char* m_szName; // sounds/NAME.wav
};

// Loaded in this order; the game's four sounds first, as they always were.
static constexpr SSfxFile c_aSfxFiles[] = {
    {SFX_PICKUP, "pickup"},
    {SFX_LASER, "laser"},
    {SFX_BARK, "bark"},
    {SFX_WOOEEP, "wooeep"},
    {SFX_JUMP, "jump"},
    {SFX_LAND, "land"},
    {SFX_HURT, "hurt"},
    {SFX_DEATH, "death"},
    {SFX_EXPLODE, "explode"},
    {SFX_HITWALL, "hitwall"},
    {SFX_CRATE, "crate"},
    {SFX_COLLECT, "collect"},
    {SFX_BOOTS, "boots"},
    {SFX_FIREPOWER, "firepower"},
    {SFX_LETTER, "letter"},
    {SFX_WORD, "word"},
    {SFX_LIFT, "lift"},
    {SFX_FAN, "fan"},
    {SFX_FLAME, "flame"},
    {SFX_DOOR, "door"},
    {SFX_LEVELSTART, "levelstart"},
    {SFX_CHOOSE, "choose"},
    {SFX_BACK, "back"},
    {SFX_TELEPORT, "lightmag"},
    {SFX_CARDFLIP, "cardflip"},
    {SFX_CHECKPOINT, "checkpoint"},
    {SFX_BURN, "burn"},
};

// Counts the table rows of each effect at compile time. A missing row would leave that effect's
// handle at 0.
static constexpr bool EveryEffectHasOneFile()
{
    for (int e = 0; e < SFX_COUNT; e++)
    {
        int n = 0;
        for (const SSfxFile& file : c_aSfxFiles)
            n += file.m_eSfx == e ? 1 : 0;
        if (n != 1)
            return false;
    }
    return true;
}
static_assert(EveryEffectHasOneFile(), "every ESfx needs exactly one row in c_aSfxFiles");

static int s_aiSfx[SFX_COUNT] = {};
static bool s_bLoaded = false;
static int s_nFallFrames = 0;
static bool s_bDied = false;
static bool s_bQuiet = false;
static bool s_bBurns = false;

// How far outside the view, in cells, a thing is still heard.
static const int HEARING_MARGIN = 2;

void SfxLoad()
{
    for (const SSfxFile& file : c_aSfxFiles)
    {
        std::string name = std::string("sounds/") + file.m_szName + ".wav";
        s_aiSfx[file.m_eSfx] = vxSoundLoad(PathData(name.c_str()).c_str());
    }
    // This relies on the first four ESfx values standing in the order g_iSounds expects.
    for (int i = 0; i < 4; i++)
        g_iSounds[i] = s_aiSfx[SFX_PICKUP + i];
    s_bLoaded = true;
}

int SfxHandle(ESfx eSfx)
{
    return s_bLoaded ? s_aiSfx[eSfx] : -1;
}

void SfxSetQuiet(bool bQuiet)
{
    s_bQuiet = bQuiet;
}

void SfxPlay(ESfx eSfx)
{
    if (s_bLoaded && !s_bQuiet)
        vxSoundPlay((unsigned int)s_aiSfx[eSfx]);
}

void SfxPlayNear(ESfx eSfx, const CThing* pThing)
{
    // With xo 20, columns 18 to 34 are heard.
    if (pThing->m_x >= xo - HEARING_MARGIN && pThing->m_x <= xo + 12 + HEARING_MARGIN &&
        pThing->m_y >= yo - HEARING_MARGIN && pThing->m_y <= yo + 10 + HEARING_MARGIN)
        SfxPlay(eSfx);
}

void SfxHeroFalls(bool bFell)
{
    if (bFell)
    {
        s_nFallFrames++;
        return;
    }
    // A drop of a single frame ends silently; the count restarts either way.
    if (s_nFallFrames >= 2)
        SfxPlay(SFX_LAND);
    s_nFallFrames = 0;
}

void SfxHeroDies()
{
    s_bDied = true;
    SfxPlay(s_bBurns ? SFX_BURN : SFX_DEATH);
}

void SfxHeroBurns(bool bBurns)
{
    s_bBurns = bBurns;
}

void SfxLevelStarts()
{
    s_nFallFrames = 0;
    // The death flag mutes one start only, as it is cleared right after.
    if (!s_bDied)
        SfxPlay(SFX_LEVELSTART);
    s_bDied = false;
}
