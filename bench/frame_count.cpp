// SPDX-License-Identifier: GPL-3.0-or-later
// bench_frames frame|setup busiest|stress COUNT: plays COUNT frames of a scene the way the
// benchmarks do, or sets its level up COUNT times, for counting instructions under callgrind
// (scripts/perf-callgrind). Only BenchCounted is counted: not the start, the search for the
// busiest place or the restarts between stretches of frames.
// bench_frames play: every frame of the shipped demos as bench_costs plays them, each flipped
// onto screens enlarged 1, 2 and 4 times; callgrind counts BenchPlayStep, BenchPlayDrawView and
// FlipAt<N> apart.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_play.h"
#include "bench_scene.h"
#include "game.h"
#include "vxgraph.h"

// Its own name, so callgrind can count this work apart from the frames the scene search plays.
__attribute__((noinline)) void BenchCounted(bool bSetup)
{
    if (bSetup)
        GameLevelSetup();
    else
        BenchFrame();
}

template <int S> __attribute__((noinline)) void FlipAt(vxVisual* pScreen)
{
    BenchPlayFlip(pScreen);
}

static int PlayAll()
{
    int nReport = BenchOpen();
    BenchPlayOpen();
    vxVisual* apScreen[] = {BenchPlayScreen(1), BenchPlayScreen(2), BenchPlayScreen(4)};
    int nFrames = BenchPlayFrames();
    for (int i = 0; i < nFrames; i++)
    {
        BenchPlayStep();
        BenchPlayDrawView();
        FlipAt<1>(apScreen[0]);
        FlipAt<2>(apScreen[1]);
        FlipAt<4>(apScreen[2]);
    }
    for (vxVisual* pScreen : apScreen)
        vxgCloseVisual(pScreen);
    FILE* pReport = fdopen(nReport, "w");
    fprintf(pReport, "real play: %d frames of the shipped demos\n", nFrames);
    fclose(pReport);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "play") == 0)
        return PlayAll();
    if (argc != 4 || (strcmp(argv[1], "frame") != 0 && strcmp(argv[1], "setup") != 0) ||
        (strcmp(argv[2], "busiest") != 0 && strcmp(argv[2], "stress") != 0) || atoi(argv[3]) <= 0)
    {
        fprintf(stderr, "usage: bench_frames frame|setup busiest|stress COUNT | play\n");
        return 2;
    }
    bool bSetup = strcmp(argv[1], "setup") == 0;
    int nCount = atoi(argv[3]);
    int nReport = BenchOpen();
    FILE* pReport = fdopen(nReport, "w");

    SBenchScene scene = strcmp(argv[2], "busiest") == 0 ? BenchBusiestScene() : BenchStressScene();
    BenchStartScene(scene);
    for (int i = 0; i < nCount; i++)
    {
        if (!bSetup && i % BENCH_SCENE_FRAMES == 0)
            BenchStartScene(scene);
        BenchCounted(bSetup);
    }
    fprintf(pReport, "%s: %d %s, %d things, %d in view\n", scene.m_sName.c_str(), nCount,
            bSetup ? "level set-ups" : "frames", scene.m_nThings, scene.m_nVisible);
    fclose(pReport);
    return 0;
}
