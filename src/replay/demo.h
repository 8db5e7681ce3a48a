// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "demofile.h"

// Demos: a recorded game, replayed frame by frame through the loop the live game runs. The game
// logic is deterministic at 18 frames a second, so a demo that ends where it ended when it was
// recorded proves the engine unchanged.

// The current game state as a check line records it.
SDemoCheck DemoCurrentCheck();

enum EDemoSpeed
{
    DEMO_REALTIME, // 18 frames a second; Escape stops the playback
    DEMO_FAST,     // as fast as the frames run
};

struct SDemoResult
{
    bool m_bOk = false;      // played to its end and matched its check line
    bool m_bDesync = false;  // played, but the game did not end as recorded
    bool m_bStopped = false; // the viewer stopped it
    int m_nFrames = 0;       // frames played
    float m_fSeconds = 0;
    bool m_bExitReached = false; // the game passed the starting level
    bool m_bDebugKeys = false;   // the demo holds L or K, the level-skip and key cheats
    SDemoCheck m_Actual;
    char m_szMessage[512] = {0};
};

// Plays a demo on the screen and missions that are up: a fresh game at its level, every frame
// through GameRunFrame, then the check. pfnAfterFrame, when given, sees every frame played.
bool DemoPlay(const SDemo& demo, EDemoSpeed eSpeed, SDemoResult* pResult,
              void (*pfnAfterFrame)(int nFrame) = nullptr);
// DemoPlay in steps, for tools that drive the game frame by frame: DemoBegin starts the demo's
// fresh game, DemoStep runs one frame of input, DemoEnd ends the game.
bool DemoBegin(const SDemo& demo, char* szError, int nErrorSize);
void DemoStep(SFrameClock* pClock, const SFrameInput& input);
void DemoEnd();

// The headless runner: plays a demo without a window (32-bit visuals on SDL's dummy driver, every
// frame drawn) from the data folder (see paths.h). The screen and data are brought up by the
// first call and stay until DemoHeadlessDone.
bool DemoHeadlessOpen(char* szError, int nErrorSize);
bool DemoRunHeadless(const char* szFile, SDemoResult* pResult, bool bRequireCheck = true,
                     void (*pfnAfterFrame)(int nFrame) = nullptr);
bool DemoRunHeadless(const SDemo& demo, SDemoResult* pResult,
                     void (*pfnAfterFrame)(int nFrame) = nullptr);
void DemoHeadlessDone();

// For tools that look for deaths: DemoWatchLevel adds an inert thing to the level that only a
// level set-up removes, so DemoLevelSetUpAgain tells whether one has run since (a death, or a
// change of level). It counts among the things until then.
void DemoWatchLevel();
bool DemoLevelSetUpAgain();

// Records the next game played into szFile, which is written when that game ends.
void DemoRecordStart(const char* szFile);
void DemoRecordStop();

// Mission file names as the data folder's missions.txt lists them, by their index in g_apMissions.
int DemoMissionIndex(const char* szName);
bool DemoMissionName(int nIndex, char* szName, int nSize);

// Command line: "-record FILE", "-playdemo FILE", "-timedemo FILE".
struct SDemoOptions
{
    const char* szRecord = nullptr;
    const char* szPlay = nullptr;
    const char* szTime = nullptr;
};
// Runs -playdemo or -timedemo on the started game and prints the outcome; the process status.
int DemoRunFromCommandLine(const SDemoOptions& options);
