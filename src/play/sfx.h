// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CThing;

// Every effect the game plays: each names a file "sounds/NAME.wav" of the data folder (the table
// in sfx.cpp). Playing one changes nothing in the game, so demos replay the same with sound on or
// off. The first four are the game's own sounds, g_iSounds.
enum ESfx
{
    SFX_PICKUP,
    SFX_LASER,
    SFX_BARK,
    SFX_WOOEEP,
    SFX_JUMP,
    SFX_LAND,
    SFX_HURT,
    SFX_DEATH,
    SFX_EXPLODE,
    SFX_HITWALL,
    SFX_CRATE,
    SFX_COLLECT,
    SFX_BOOTS,
    SFX_FIREPOWER,
    SFX_LETTER,
    SFX_WORD,
    SFX_LIFT,
    SFX_FAN,
    SFX_FLAME,
    SFX_DOOR,
    SFX_LEVELSTART,
    SFX_CHOOSE,
    SFX_BACK,
    SFX_TELEPORT,
    SFX_CARDFLIP, // the menus' cursor
    SFX_CHECKPOINT,
    SFX_BURN, // the hero dies in spikes or flames
    SFX_COUNT
};

// Loads every effect and fills g_iSounds; from GameInitialSetup, after the sound layer is up.
void SfxLoad();
// The loaded effect's vxSound handle, for code that plays it itself (the menus); -1 before SfxLoad.
int SfxHandle(ESfx eSfx);
void SfxPlay(ESfx eSfx);
// For things: only what happens in or next to the view is heard.
void SfxPlayNear(ESfx eSfx, const CThing* pThing);
// The hero's fall in a frame of walking: after two or more frames of falling, the frame that
// stops it plays the landing.
void SfxHeroFalls(bool bFell);
// The hero dies; the level's restart that follows is heard through the death alone.
void SfxHeroDies();
// Nothing plays while on (a checkpoint's record being brought back).
void SfxSetQuiet(bool bQuiet);
// Around a blow from spikes or flames: a death it causes sounds like a burn.
void SfxHeroBurns(bool bBurns);
// A level starts: its call, and no fall carried over.
void SfxLevelStarts();
