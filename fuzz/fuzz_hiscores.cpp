// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score reader; the table it builds must stay sorted, within ten entries, and survive a
// save and a second load unchanged.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "hiscores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFile("in.dat", data, size);
    if (!LoadHighScores("in.dat"))
        abort();
    if (g_aScores.size() > (size_t)MAX_HIGH_SCORES)
        abort();
    for (size_t k = 0; k < g_aScores.size(); k++)
    {
        if (strnlen(g_aScores[k].m_szName, HIGH_SCORE_NAME_SIZE) >= (size_t)HIGH_SCORE_NAME_SIZE)
            abort();
        if (k > 0 && g_aScores[k - 1].m_nScore < g_aScores[k].m_nScore)
            abort();
    }
    std::vector<SScore> loaded = g_aScores;
    if (!SaveHighScores("out.dat") || !LoadHighScores("out.dat"))
        abort();
    if (g_aScores.size() != loaded.size())
        abort();
    for (size_t k = 0; k < loaded.size(); k++)
        if (strcmp(loaded[k].m_szName, g_aScores[k].m_szName) != 0 ||
            loaded[k].m_nScore != g_aScores[k].m_nScore)
            abort();
    return 0;
}
