// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite-set data reader; whatever loads must survive a save and a second load unchanged.
#include <cstdlib>
#include <cstring>

#include "block.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFile("in.dat", data, size);
    CSpriteData set;
    int result = set.LoadData("in.dat");
    if (result != 0 && result != -2)
        abort();
    if (set.SaveData("out.dat") != 0)
        abort();
    CSpriteData again;
    if (again.LoadData("out.dat") != 0)
        abort();
    if (memcmp(set.m_anTypes, again.m_anTypes, sizeof set.m_anTypes) != 0 ||
        memcmp(set.m_anExtras, again.m_anExtras, sizeof set.m_anExtras) != 0 ||
        memcmp(set.m_anSpare, again.m_anSpare, sizeof set.m_anSpare) != 0)
        abort();
    return 0;
}
