// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scenes for measuring the frame update: the shipped content on a headless 32-bit screen (SDL's
// dummy driver, as the demo runner uses), set up in a state that can be restored exactly, so
// every measured stretch of frames is the same work.

#include <string>

struct SBenchScene
{
    std::string m_sName; // what the scene shows, for the reports
    int m_nMission = -1; // index into g_apMissions
    int m_nLevel = -1;   // level of that mission
    int m_nHeroX = 0;    // the hero's cell; the view is centred on it
    int m_nHeroY = 0;
    int m_nThings = 0;  // things after the level set-up
    int m_nVisible = 0; // of those, the ones whose visible box touches the view
};

// Frames of a scene between two restores: short enough that nothing wanders far from the view,
// long enough for every animation cycle to come round.
const int BENCH_SCENE_FRAMES = 64;

// Changes to the build folder (where data/ is), silences the game's messages on standard output
// (they keep going to a copy of the original, returned as a file descriptor, for the reports),
// opens the dummy screen and loads the shipped missions, font and skin. Exits on failure.
int BenchOpen();

// The shipped level with the most things, the hero placed where the view holds the most of them
// (and where it survives BENCH_SCENE_FRAMES frames of standing still).
SBenchScene BenchBusiestScene();

// A level written by the bench itself: nThings things of every kind the shipped sprite sets
// offer, in and around the view, between floors and walls of a solid block. The field is 32
// cells wide for every thousand things or part of one, 24 high. With bMixed, only the kinds that
// are solid or fall: movers next to solid things.
SBenchScene BenchStressScene(int nThings = 500, bool bMixed = false);

// Starts the scene afresh: new game, level set-up with population, the hero on its cell.
void BenchStartScene(const SBenchScene& scene);

// Things in g_apThings whose visible box touches the view.
int BenchVisibleThings();
// One frame as the game loop runs it: GameHeartBeat, then the picture (GameDrawFrame).
void BenchFrame();
