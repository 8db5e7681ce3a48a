#pragma once

// The game is silent: this interface loads and plays nothing.

extern bool bSoundEnabled;

int vxSoundInit();
void vxSoundDone();
int vxSoundLoad(const char* szFile);
bool vxSoundPlay(unsigned int nHandle);
bool vxSoundEnabled();
void vxSoundEnable();
void vxSoundDisable();
