// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-game reader: whatever it accepts must be a save it would write itself, so formatting
// what it read and reading that again gives the same text.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "savegame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SSaveGame save;
    if (!SaveParse((const char*)data, size, &save))
        return 0;
    if (save.m_carried.m_nItems < 0 || save.m_carried.m_nItems > 10 ||
        save.m_stats.m_nSecretsFound > save.m_stats.m_nSecrets ||
        save.m_stats.m_nWordsFound > save.m_stats.m_nWords)
        abort();
    std::string text = SaveFormat(save);
    SSaveGame again;
    if (!SaveParse(text.data(), text.size(), &again) || SaveFormat(again) != text)
        abort();
    return 0;
}
