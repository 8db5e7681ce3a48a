// SPDX-License-Identifier: GPL-3.0-or-later
// bench_frames frame|setup busiest|stress COUNT: plays COUNT frames of a scene the way the
// benchmarks do, or sets its level up COUNT times, for counting instructions under callgrind
// (scripts/perf-callgrind). Only BenchCounted is counted: not the start, the search for the
// busiest place or the restarts between stretches of frames.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_scene.h"
#include "game.h"

// Its own name, so callgrind can count this work apart from the frames the scene search plays.
__attribute__((noinline)) void BenchCounted(bool bSetup)
{
    if (bSetup)
        GameLevelSetup();
    else
        BenchFrame();
}

int main(int argc, char** argv)
{
    if (argc != 4 || (strcmp(argv[1], "frame") != 0 && strcmp(argv[1], "setup") != 0) ||
        (strcmp(argv[2], "busiest") != 0 && strcmp(argv[2], "stress") != 0) || atoi(argv[3]) <= 0)
    {
        fprintf(stderr, "usage: bench_frames frame|setup busiest|stress COUNT\n");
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
