// SPDX-License-Identifier: GPL-3.0-or-later
// A shared mission archive unpacked among the player's missions: whatever it holds, nothing may
// land outside the missions folder, and a refused archive leaves nothing behind.
#include <dirent.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "missionarchive.h"

static int RemoveOne(const char* szPath, const struct stat*, int, struct FTW*)
{
    return remove(szPath);
}

// The names in a folder besides ., .. and the two given.
static int CountEntries(const char* szDir, const char* szBesides = "", const char* szOr = "")
{
    DIR* pDir = opendir(szDir);
    if (!pDir)
        return 0;
    int n = 0;
    for (dirent* e; (e = readdir(pDir));)
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0 &&
            strcmp(e->d_name, szBesides) != 0 && strcmp(e->d_name, szOr) != 0)
            n++;
    closedir(pDir);
    return n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string name, error;
    FuzzWriteFile("data/shared.tar", data, size);
    int result = MissionArchiveImport("data/shared.tar", "missions", &name, &error);
    int entries = CountEntries("missions");
    if (result == 0 ? entries != 1 || name.empty() : entries != 0 || error.empty())
        abort();
    // Nothing lands beside the missions folder in the scratch folder (which holds data/).
    if (CountEntries(".", "data", "missions") != 0)
        abort();
    nftw("missions", RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
