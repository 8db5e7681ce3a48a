// SPDX-License-Identifier: GPL-3.0-or-later
// What players' missions cost a start: LoadUserMissions with the most a start checks, 64 missions
// of 100 levels each (each level its own file, hard links to one playable level), and with one
// mission that lists 100,000 levels. The goal is well under a second for the whole listing.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <string>

#include "bench_report.h"
#include "bench_scene.h"
#include "block.h"
#include "leveledit.h"
#include "mission.h"
#include "missionarchive.h"
#include "paths.h"
#include "usermission.h"

static std::string s_home;

static SSpritePair FindSprite(const CMission* pMission, int nType)
{
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (const CSpriteData* pSet = pMission->GetSpriteData(n))
            for (int i = 1; i < SPRITES_PER_SET; i++)
                if (pSet->GetType(i) == nType)
                    return SSpritePair{n, i};
    return SSpritePair{0, 0};
}

// A home holding nMissions missions of nLevels levels each; past the limit, one file listed over
// and over.
static void MakeHome(const std::string& home, int nMissions, int nLevels)
{
    CMission* pShipped = g_apMissions[0];
    pShipped->LoadSprites();
    std::string sets;
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (const CSpriteData* pSet = pShipped->GetSpriteData(n))
            sets +=
                std::to_string(n) + "," + pSet->GetImageFile() + "," + pSet->GetDataFile() + "\n";
    CLevelEdit edit;
    edit.Paint(5, 19, LAYER_FORE, FindSprite(pShipped, BLOCK_HERO_START));
    edit.Paint(9, 19, LAYER_FORE, FindSprite(pShipped, BLOCK_EXIT));
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    PathMakeDirs(home);
    std::string first = home + "/level.lvl";
    PathSetMissionDir(home.c_str());
    edit.Save("level.lvl");
    PathSetMissionDir(nullptr);
    for (int m = 0; m < nMissions; m++)
    {
        std::string dir = UserMissionDir(("m" + std::to_string(m)).c_str());
        PathMakeDirs(dir);
        std::string text = "Mission " + std::to_string(m) + "\n~\n";
        for (int i = 0; i < nLevels; i++)
        {
            std::string name = "l" + std::to_string(i) + ".lvl";
            if (nLevels <= USER_MISSION_MAX_LEVELS &&
                link(first.c_str(), (dir + "/" + name).c_str()) != 0)
                exit(1);
            text += (nLevels <= USER_MISSION_MAX_LEVELS ? name : std::string("l0.lvl")) + ",,L\n";
        }
        FILE* pFile = fopen((dir + "/" + USER_MISSION_FILE).c_str(), "w");
        if (!pFile)
            exit(1);
        fprintf(pFile, "%s~\n%s~\n", text.c_str(), sets.c_str());
        fclose(pFile);
    }
}

static void ListMissions(benchmark::State& state, const char* szHome)
{
    setenv("XDG_DATA_HOME", (s_home + "/" + szHome).c_str(), 1);
    size_t nShipped = g_apMissions.size();
    int nListed = 0;
    for (auto _ : state)
    {
        nListed = LoadUserMissions();
        state.PauseTiming();
        while (g_apMissions.size() > nShipped)
        {
            delete g_apMissions.back();
            g_apMissions.pop_back();
        }
        state.ResumeTiming();
    }
    state.counters["missions"] = nListed;
}

static void BM_SixtyFourMissionsOfAHundredLevels(benchmark::State& state)
{
    ListMissions(state, "full");
}
BENCHMARK(BM_SixtyFourMissionsOfAHundredLevels)->Unit(benchmark::kMillisecond);

static void BM_OneMissionOfAHundredThousandLevels(benchmark::State& state)
{
    ListMissions(state, "hostile");
}
BENCHMARK(BM_OneMissionOfAHundredThousandLevels)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The game's messages go to /dev/null from here on; the reports go to the real output.
    int nReport = BenchOpen();
    __gnu_cxx::stdio_filebuf<char> reportBuffer(nReport, std::ios::out);
    std::ostream report(&reportBuffer);
    char szHome[] = "/tmp/zapnor-bench-XXXXXX";
    if (!mkdtemp(szHome))
        return 1;
    s_home = szHome;
    MakeHome(s_home + "/full", USER_MISSIONS_MAX, USER_MISSION_MAX_LEVELS);
    MakeHome(s_home + "/hostile", 1, 100000);
    BenchRunReported(nReport, report);
    std::system(("rm -rf '" + s_home + "'").c_str());
    return 0;
}
