// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: what a file sets must be what it sets after the game stored a name in it
// (parse, store, parse), and nothing may be cut or lost on the way.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "settings.h"

static bool Same(const SSettings& a, const SSettings& b)
{
    return a.m_nScale == b.m_nScale && a.m_bFullScreen == b.m_bFullScreen &&
           a.m_nSoundVolume == b.m_nSoundVolume && a.m_nMusicVolume == b.m_nMusicVolume &&
           memcmp(a.m_aKeys, b.m_aKeys, sizeof a.m_aKeys) == 0 &&
           memcmp(a.m_anKeys, b.m_anKeys, sizeof a.m_anKeys) == 0 &&
           memcmp(a.m_aButtons, b.m_aButtons, sizeof a.m_aButtons) == 0 &&
           memcmp(a.m_anButtons, b.m_anButtons, sizeof a.m_anButtons) == 0 &&
           a.m_lastName == b.m_lastName;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A file with a zero byte is refused whole, and never stored into.
    if (memchr(data, 0, size))
        return 0;
    // The player's folders are the scratch folder's.
    setenv("XDG_CONFIG_HOME", FuzzScratch().c_str(), 1);
    FuzzWriteFile(FuzzScratch() + "/zapnor/zapnor.conf", data, size);
    SettingsLoad();
    SSettings first = g_Settings;
    if (!SettingsStore("last_name", first.m_lastName))
        abort();
    SettingsLoad();
    if (!Same(first, g_Settings))
        abort();
    return 0;
}
