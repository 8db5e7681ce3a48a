// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame of real play costs, part by part, so that a change shows its price: the rules,
// the view and status draw and the flip enlarged 1, 2 and 4 times, over the frames of every
// shipped demo; and the mixer per second of audio, a tune with effects on SDL's dummy driver.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ext/stdio_filebuf.h>
#include <iostream>

#include "bench_play.h"
#include "bench_report.h"
#include "bench_scene.h"
#include "paths.h"
#include "vxgraph.h"
#include "vxsound.h"

namespace
{

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One pass over every demo frame a run, so each run measures the same frames.
void PlayFrames(benchmark::State& state, int nPart, vxVisual* pScreen)
{
    BenchPlayRewind();
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        BenchPlayStep();
        if (nPart == 0)
            state.SetIterationTime(Seconds(t0));
        t0 = std::chrono::steady_clock::now();
        BenchPlayDrawView();
        if (nPart == 1)
            state.SetIterationTime(Seconds(t0));
        if (pScreen)
        {
            t0 = std::chrono::steady_clock::now();
            BenchPlayFlip(pScreen);
            state.SetIterationTime(Seconds(t0));
        }
    }
    state.counters["frames"] = (double)state.iterations();
}

void BM_Step(benchmark::State& state)
{
    PlayFrames(state, 0, nullptr);
}

void BM_DrawView(benchmark::State& state)
{
    PlayFrames(state, 1, nullptr);
}

void BM_Flip(benchmark::State& state)
{
    vxVisual* pScreen = BenchPlayScreen((int)state.range(0));
    PlayFrames(state, 2, pScreen);
    vxgCloseVisual(pScreen);
    state.SetLabel(std::to_string(320 * state.range(0)) + " x " +
                   std::to_string(200 * state.range(0)));
}

// The mixer thread's own processor time, noted with every buffer it mixes.
std::atomic<long long> s_nMixedSamples{0};
std::atomic<long long> s_nMixerNanoseconds{0};

void NoteMix(const short*, int nSamples)
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    s_nMixerNanoseconds = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    s_nMixedSamples += nSamples;
}

// Each iteration is one second of audio (22050 samples): the tune of the first mission and an
// effect every sixth of a second, as a busy level plays them. Its time is the mixer thread's.
void BM_MixerSecond(benchmark::State& state)
{
    vxSoundSetOptions(true, true);
    vxSoundInit();
    if (!vxSoundIsOpen())
    {
        state.SkipWithError("no audio device (SDL_AUDIODRIVER=dummy)");
        return;
    }
    int nEffect = vxSoundLoad(PathData("sounds/pickup.wav").c_str());
    vxSoundMusic(PathData("music/mission1.ogg").c_str());
    vxSoundSetMixHook(NoteMix);
    // The tune's fade-in is not play.
    usleep(1500 * 1000);
    for (auto _ : state)
    {
        long long nSamples0 = s_nMixedSamples, nCpu0 = s_nMixerNanoseconds;
        long long nNextEffect = nSamples0;
        while (s_nMixedSamples - nSamples0 < 22050)
        {
            if (s_nMixedSamples >= nNextEffect)
            {
                vxSoundPlay((unsigned int)nEffect);
                nNextEffect += 22050 / 6;
            }
            usleep(2000);
        }
        double fSeconds = (double)(s_nMixedSamples - nSamples0) / 22050;
        state.SetIterationTime((double)(s_nMixerNanoseconds - nCpu0) / 1e9 / fSeconds);
    }
    vxSoundSetMixHook(nullptr);
    vxSoundDone();
}

} // namespace

int main(int argc, char** argv)
{
    // The mixer mixes at a sound card's pace into no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int nReport = BenchOpen();
    __gnu_cxx::stdio_filebuf<char> reportBuffer(nReport, std::ios::out);
    std::ostream report(&reportBuffer);
    BenchPlayOpen();
    int nFrames = BenchPlayFrames();
    report << "real play: every shipped demo, " << nFrames << " frames\n";
    auto Frames = [nFrames](benchmark::internal::Benchmark* pBench)
    { pBench->Iterations(nFrames)->UseManualTime()->Unit(benchmark::kMicrosecond); };
    Frames(benchmark::RegisterBenchmark("BM_Step", BM_Step));
    Frames(benchmark::RegisterBenchmark("BM_DrawView", BM_DrawView));
    Frames(benchmark::RegisterBenchmark("BM_Flip", BM_Flip)->Arg(1)->Arg(2)->Arg(4));
    benchmark::RegisterBenchmark("BM_MixerSecond", BM_MixerSecond)
        ->Iterations(4)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);

    BenchRunReported(nReport, report);
    return 0;
}
