// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sound layer: a small mixer on SDL's audio callback. Effects are loaded from WAV files and
// played on sixteen voices; one looping tune at a time is rendered from its notes as it plays
// (see tune.h). Without an audio device, with a driver that fails, or with sound switched off on
// the command line it loads and plays nothing, and the game runs silent.

extern bool bSoundEnabled;

// Taken by the next vxSoundInit. Without effects the layer is the silent one: no mixer is opened
// and every load returns -1. Without music the tunes stay silent while the effects play.
void vxSoundSetOptions(bool bEffects, bool bMusic);
// 0 (silent) to 128 (full, the default), effects and music apart; a negative value keeps that
// volume, one above 128 is 128. Any time.
void vxSoundSetVolume(int nEffects, int nMusic);
// Opens the audio device unless effects are off; a failure prints one line. Always returns 0.
int vxSoundInit();
void vxSoundDone();
// The same file gives the same handle; -1 when the mixer is closed or the file cannot be read
// (said once per file).
int vxSoundLoad(const char* szFile);
// Plays the sound on a free voice (or the one furthest through its sound); a handle of -1 plays
// nothing. A sound asked for again in the first half of its own last play is not started once
// more; later it starts over. Returns true.
bool vxSoundPlay(unsigned int nHandle);
// True while the sound of the handle plays on some voice.
bool vxSoundIsPlaying(int nHandle);
// Disabled, nothing sounds and the tune holds its place (the M key); enabled, it plays on.
bool vxSoundEnabled();
void vxSoundEnable();
void vxSoundDisable();
// The M key: disables when enabled, enables when disabled.
void vxSoundToggle();
// Told after every toggle whether sound is now on: the settings remember it (M, the options).
void vxSoundSetToggleHandler(void (*pfnToggled)(bool bEnabled));
// Loops the tune of szFile, the compiled tune music/NAME.tune (any other extension given, such as
// music/NAME.ogg, stands for it): the one before fades out, then this one fades in, without
// holding the caller. The tune already playing plays on; null fades the music out.
void vxSoundMusic(const char* szFile);
// True when the audio device is open and sound can be heard.
bool vxSoundIsOpen();
// Called from the audio thread with every buffer mixed (tests listen here); null for none.
void vxSoundSetMixHook(void (*pfnHook)(const short* pSamples, int nSamples));
