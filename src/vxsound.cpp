#include "vxsound.h"

bool bSoundEnabled = false;

int vxSoundInit()
{
    bSoundEnabled = true;
    return 0;
}

void vxSoundDone() {}

int vxSoundLoad(const char*)
{
    return -1;
}

bool vxSoundPlay(unsigned int)
{
    return true;
}

bool vxSoundEnabled()
{
    return bSoundEnabled;
}

void vxSoundEnable()
{
    bSoundEnabled = true;
}

void vxSoundDisable()
{
    bSoundEnabled = false;
}
