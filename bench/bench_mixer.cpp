// SPDX-License-Identifier: GPL-3.0-or-later
// The music's cost: a second of each shipped tune rendered as the mixer asks for it, in buffers
// of 512 samples. Divide by 18 for a frame's share.

#include <benchmark/benchmark.h>

#include <string>

#include "tune.h"

static void BM_TuneSecond(benchmark::State& state, const char* szName)
{
    STune tune;
    if (!TuneRead(std::string(ZAPNOR_BUILD_DIR) + "/data/music/" + szName + ".tune", tune))
    {
        state.SkipWithError("no tune: build the game data first");
        return;
    }
    CTunePlayer player(tune);
    short aBuffer[512];
    for (auto _ : state)
        for (int nDone = 0; nDone < SYNTH_RATE; nDone += 512)
            player.Render(aBuffer, 512);
    state.SetItemsProcessed(state.iterations() * SYNTH_RATE);
}

BENCHMARK_CAPTURE(BM_TuneSecond, title, "title")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TuneSecond, mission1, "mission1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TuneSecond, mission2, "mission2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TuneSecond, mission3, "mission3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TuneSecond, finale, "finale")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
