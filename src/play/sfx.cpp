#include "sfx.h"

#include "hero.h"
#include "paths.h"
#include "thing.h"
#include "vxsound.h"

static const char* const c_aszSfxFiles[SFX_COUNT] = {
    "sounds/jump.wav",       "sounds/land.wav",      "sounds/hurt.wav",   "sounds/death.wav",
    "sounds/explode.wav",    "sounds/hitwall.wav",   "sounds/crate.wav",  "sounds/collect.wav",
    "sounds/boots.wav",      "sounds/firepower.wav", "sounds/letter.wav", "sounds/word.wav",
    "sounds/lift.wav",       "sounds/fan.wav",       "sounds/flame.wav",  "sounds/door.wav",
    "sounds/levelstart.wav", "sounds/choose.wav",    "sounds/back.wav",   "sounds/cardflip.wav",
};

static int s_aiSfx[SFX_COUNT];
static bool s_bLoaded = false;
static int s_nFallFrames = 0;
static bool s_bDied = false;

// How far outside the view, in cells, a thing is still heard.
static const int HEARING_MARGIN = 2;

void SfxLoad()
{
    for (int i = 0; i < SFX_COUNT; i++)
        s_aiSfx[i] = vxSoundLoad(PathData(c_aszSfxFiles[i]).c_str());
    s_bLoaded = true;
}

void SfxPlay(ESfx eSfx)
{
    if (s_bLoaded)
        vxSoundPlay((unsigned int)s_aiSfx[eSfx]);
}

int SfxHandle(ESfx eSfx)
{
    return s_bLoaded ? s_aiSfx[eSfx] : -1;
}

void SfxPlayNear(ESfx eSfx, const CThing* pThing)
{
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
    if (s_nFallFrames >= 2)
        SfxPlay(SFX_LAND);
    s_nFallFrames = 0;
}

void SfxHeroDies()
{
    s_bDied = true;
    SfxPlay(SFX_DEATH);
}

void SfxLevelStarts()
{
    s_nFallFrames = 0;
    if (!s_bDied)
        SfxPlay(SFX_LEVELSTART);
    s_bDied = false;
}
