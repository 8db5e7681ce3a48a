// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "game.h"

// The demo file: a recorded game as text, one item a line; blank lines and lines starting with
// ';' are skipped:
//   zapnor-demo 2                                version
//   mission missions/outpost.txt                 mission file as data/missions.txt names it
//   level 2                                      starting level, 0-based
//   start bulletcount=0 foocount=1 debug=0 debugkeys=0   what a new game keeps from the one
//                                                before, and whether the debug keys acted
//   COUNT KEYS [h=N] [d=N] [menu=N]              COUNT frames of the same input, any number
//   check level=3 score=150 health=10 x=4 xs=1 y=17 things=12     state after the last frame
// KEYS are the latches the frame update reads, U D L R C S (up, down, left, right, jump, fire),
// and l k for the debug keys L and K held, or '-' for none; h and d count the H presses and D
// toggles of the frame's wait, menu is what the in-game menu returned when Escape opened it.
// Version 1 has no debugkeys=: its games were played with the debug keys on.

const int DEMO_VERSION = 2;
const int DEMO_MAX_FRAMES = 1000000; // more than fifteen hours of play

struct SDemoCheck
{
    int m_nLevel = 0;
    int m_nScore = 0;
    int m_nHealth = 0;
    int m_nX = 0;
    int m_nXSmall = 0;
    int m_nY = 0;
    int m_nThings = 0;
};

struct SDemo
{
    SDemo() = default;
    SDemo(const SDemo&) = delete;
    SDemo& operator=(const SDemo&) = delete;
    ~SDemo();
    void SetMission(const char* szName);

    char* m_szMission = nullptr; // owned
    int m_nLevel = 0;
    int m_nBulletCount = 0;
    int m_nFooCount = 0;
    bool m_bDebug = false;    // the debug overlay at the start
    bool m_bDebugKeys = true; // D, H, K and L acted (g_bDebugKeys)
    std::vector<SFrameInput> m_aFrames;
    bool m_bHasCheck = false;
    SDemoCheck m_Check;
};

// Reads a demo. On failure szError holds "FILE:LINE: what is wrong" (line 0 for the whole file).
// Without bRequireCheck a demo may lack its check line (a script being written).
bool DemoLoad(const char* szFile, SDemo* pDemo, char* szError, int nErrorSize,
              bool bRequireCheck = true);
bool DemoSave(const char* szFile, const SDemo& demo);
