#pragma once

class CThing;

// The effects the game plays beyond its own four sounds: each names a file "sounds/NAME.wav" of
// the data folder. Playing one changes nothing in the game, so demos replay the same with sound
// on or off.
enum ESfx
{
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
    SFX_CARDFLIP,
    SFX_COUNT
};

// Loads every effect; from GameInitialSetup, after the sound layer is up.
void SfxLoad();
void SfxPlay(ESfx eSfx);
// The effect's handle in the sound layer, for a menu's own sound; -1 before SfxLoad.
int SfxHandle(ESfx eSfx);
// For things: only what happens in or next to the view is heard.
void SfxPlayNear(ESfx eSfx, const CThing* pThing);
// The hero's fall in a frame of walking: after two or more frames of falling, the frame that
// stops it plays the landing.
void SfxHeroFalls(bool bFell);
// The hero dies; the level's restart that follows is heard through the death alone.
void SfxHeroDies();
// A level starts: its call, and no fall carried over.
void SfxLevelStarts();
