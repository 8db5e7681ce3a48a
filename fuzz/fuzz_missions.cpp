// SPDX-License-Identifier: GPL-3.0-or-later
// The mission list and the mission files it names. The input holds up to four files separated by
// lines of "=": the list (data/missions.txt), then data/m1.txt, data/m2.txt and data/m3.txt.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "mission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input((const char*)data, size);
    std::string parts[4];
    size_t start = 0;
    for (int k = 0; k < 4; k++)
    {
        size_t end = k < 3 ? input.find("\n=\n", start) : std::string::npos;
        parts[k] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
        {
            start = input.size();
            continue;
        }
        start = end + 3;
    }
    // Names leaving the scratch folder could reach devices that never end.
    if (parts[0].find("..") != std::string::npos)
        return 0;
    FuzzWriteFile("data/missions.txt", (const uint8_t*)parts[0].data(), parts[0].size());
    for (int k = 1; k < 4; k++)
        FuzzWriteFile("data/m" + std::to_string(k) + ".txt", (const uint8_t*)parts[k].data(),
                      parts[k].size());

    int result = LoadMissions("data/missions.txt");
    if ((result == 0) != !g_apMissions.empty())
        abort();
    for (CMission* mission : g_apMissions)
    {
        if (mission->GetName())
            (void)strlen(mission->GetName());
        for (int i = 0; i < mission->NumLevels(); i++)
        {
            CLevel* level = mission->GetLevel(i);
            if (!level || !level->GetFilename())
                abort();
            (void)strlen(level->GetFilename());
        }
        if (mission->GetLevel(mission->NumLevels()) || mission->GetLevel(-1))
            abort();
        for (int n = 0; n < MAX_SPRITE_SETS; n++)
        {
            CSpriteData* set = mission->GetSpriteData(n);
            if (set && (set->m_nSetNumber != n || !set->GetImageFile() || !set->GetDataFile()))
                abort();
        }
        delete mission;
    }
    g_apMissions.clear();
    g_pCurMission = nullptr;
    return 0;
}
