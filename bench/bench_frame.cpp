// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one frame (GameHeartBeat and its picture: the whole view and the flip) and of a
// level set-up with its population, on the busiest shipped level and on a 500-thing stress level.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <ext/stdio_filebuf.h>
#include <iostream>

#include "bench_report.h"
#include "bench_scene.h"
#include "game.h"
#include "hero.h"

static SBenchScene s_busiest;
static SBenchScene s_stress;
static SBenchScene s_crowded;
// Levels of 256, 512, 1024 and 2048 things, movers and solid things side by side.
static const int s_anMixedSizes[] = {256, 512, 1024, 2048};
static SBenchScene s_aMixed[4];

// Frames in stretches of BENCH_SCENE_FRAMES, each from the scene's fresh start, so that every
// run measures the same frames whatever its iteration count.
static void RunFrames(benchmark::State& state, const SBenchScene& scene)
{
    int nFrame = BENCH_SCENE_FRAMES;
    for (auto _ : state)
    {
        if (nFrame == BENCH_SCENE_FRAMES)
        {
            state.PauseTiming();
            BenchStartScene(scene);
            nFrame = 0;
            state.ResumeTiming();
        }
        BenchFrame();
        nFrame++;
    }
    state.counters["things"] = scene.m_nThings;
    state.counters["in_view"] = scene.m_nVisible;
    state.counters["frames/s"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.SetLabel(scene.m_sName);
}

static void RunLevelSetup(benchmark::State& state, const SBenchScene& scene)
{
    BenchStartScene(scene);
    for (auto _ : state)
        GameLevelSetup();
    state.counters["things"] = (double)g_apThings.size();
    state.SetLabel(scene.m_sName);
}

static void BM_FrameBusiestLevel(benchmark::State& state)
{
    RunFrames(state, s_busiest);
}
static void BM_FrameStressLevel(benchmark::State& state)
{
    RunFrames(state, s_stress);
}
// As many things as a level may hold: the cost per thing must stay what it is with 500.
static void BM_FrameCrowdedLevel(benchmark::State& state)
{
    RunFrames(state, s_crowded);
}
// The cost per frame must grow with the things, not with movers times solid things.
static void BM_FrameMixedLevel(benchmark::State& state)
{
    RunFrames(state, s_aMixed[state.range(0)]);
}
static void BM_LevelSetupBusiest(benchmark::State& state)
{
    RunLevelSetup(state, s_busiest);
}
static void BM_LevelSetupStress(benchmark::State& state)
{
    RunLevelSetup(state, s_stress);
}

BENCHMARK(BM_FrameBusiestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStressLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCrowdedLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMixedLevel)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSetupBusiest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSetupStress)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The game's messages go to /dev/null from here on; the reports go to the real output.
    int nReport = BenchOpen();
    __gnu_cxx::stdio_filebuf<char> reportBuffer(nReport, std::ios::out);
    std::ostream report(&reportBuffer);

    s_busiest = BenchBusiestScene();
    s_stress = BenchStressScene();
    s_crowded = BenchStressScene(GAME_MAX_LEVEL_THINGS);
    for (int i = 0; i < 4; i++)
        s_aMixed[i] = BenchStressScene(s_anMixedSizes[i], true);
    report << "busiest: " << s_busiest.m_sName << ", hero at (" << s_busiest.m_nHeroX << ", "
           << s_busiest.m_nHeroY << "), " << s_busiest.m_nVisible << " of " << s_busiest.m_nThings
           << " things in view\n";
    report << "stress:  " << s_stress.m_sName << ", " << s_stress.m_nVisible << " in view\n";
    report << "crowded: " << s_crowded.m_sName << ", " << s_crowded.m_nVisible << " in view\n";

    BenchRunReported(nReport, report);
    return 0;
}
