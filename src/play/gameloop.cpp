// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include <algorithm>

#include "checkpoint.h"
#include "graph.h"
#include "hero.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxstring.h"
#include "vxtime.h"

// Paces the game at no more than 18 frames a second and carries the input of each frame to the
// rules. Polls during the wait set the key_ latches and s_Latch; GameReadInput packs them into an
// SFrameInput, and GameRunFrame unpacks that into the same globals before GameHeartBeat runs.
// Afterwards the latches fall back to the keys still held. Since the frame sees nothing but the
// packed input, a recorded one can take the keyboard's place.
int key_up = 0;
int key_down = 0;
int key_left = 0;
int key_right = 0;
int key_ctrl = 0;
int key_shoot = 0;

int (*g_pfnInGameMenu)() = nullptr;
void (*g_pfnShowMap)() = nullptr;

static const int MAX_FRAME_TIMES = 128;

// ---- Frame loop -------------------------------------------------------------------------------

// What the polls during the wait saw beyond the held keys, until the frame's input reads it.
struct SLatchState
{
    bool m_bEscapeWanted = false;
    bool m_bMapWanted = false;
    // H as the last poll saw it, so that holding the key counts as one press.
    bool m_bHKeyDown = false;
    int m_nHPresses = 0;
    int m_nDToggles = 0;
};
static SLatchState s_Latch;

void GameLatchKeys()
{
    vxiPoll();

    // A poll sets latches but never clears them: a key tapped and released between two frames
    // still reaches the next one.
    if (vxiKeyDown(VXKEY_USE))
        key_up = 1;
    if (vxiKeyDown(VXKEY_DOWN))
        key_down = 1;
    if (vxiKeyDown(VXKEY_WALK_LEFT))
        key_left = 1;
    if (vxiKeyDown(VXKEY_WALK_RIGHT))
        key_right = 1;
    if (vxiKeyDown(VXKEY_JUMP))
        key_ctrl = 1;
    if (vxiKeyDown(VXKEY_FIRE))
        key_shoot = 1;

    // A game whose window loses the keyboard waits in its menu.
    if (vxiKeyDown(VXKEY_MENU) || vxiFocusLost())
        s_Latch.m_bEscapeWanted = true;
    if (vxiKeyDown(VXKEY_MAP))
        s_Latch.m_bMapWanted = true;

    // Only the change from up to down counts: H held over three polls costs one point of health,
    // not three. The point is taken here at once, while the count goes into the frame's input.
    bool bHDown = g_bDebugKeys && vxiKeyDown(VXKEY_H);
    bool bHPressed = bHDown && !s_Latch.m_bHKeyDown;
    s_Latch.m_bHKeyDown = bHDown;
    if (bHPressed)
    {
        s_Latch.m_nHPresses++;
        update_health(-1);
    }

    if (vxiKeyPressed(VXKEY_M))
        vxSoundToggle();

    if (g_bDebugKeys && vxiKeyPressed(VXKEY_D))
    {
        s_Latch.m_nDToggles++;
        bShowDebugInfo = !bShowDebugInfo;
    }
}

bool GameEscapeWanted()
{
    bool bWanted = s_Latch.m_bEscapeWanted;
    s_Latch.m_bEscapeWanted = false;
    return bWanted;
}

void GameResetLatches()
{
    key_up = vxiKeyDown(VXKEY_USE) ? 1 : 0;
    key_down = vxiKeyDown(VXKEY_DOWN) ? 1 : 0;
    key_left = vxiKeyDown(VXKEY_WALK_LEFT) ? 1 : 0;
    key_right = vxiKeyDown(VXKEY_WALK_RIGHT) ? 1 : 0;
    key_ctrl = vxiKeyDown(VXKEY_JUMP) ? 1 : 0;
    key_shoot = vxiKeyDown(VXKEY_FIRE) ? 1 : 0;
}

void GameClampHero()
{
    x = std::min(std::max(x, 1), 126);
    y = std::min(std::max(y, 2), 99);
}

void GameRecordFrameTime(float fMs)
{
    afTimeTaken.push_back(fMs);
    // One entry is added per call, so dropping one is enough to hold the limit.
    if ((int)afTimeTaken.size() > MAX_FRAME_TIMES)
        afTimeTaken.erase(afTimeTaken.begin());
}

void GameFrameRateStep(int& nFrames, float& fStart, float fNow, char* szText, int nTextSize)
{
    // With 60 frames over 3 seconds the text reads 20.00; the start then moves on 1.5 seconds and
    // the count drops to 30, which is still 20 a second. The readout thus follows recent speed
    // without a jump.
    nFrames++;
    vxStrPrintHundredths(nFrames / (fNow - fStart), szText, nTextSize);
    if (nFrames == 60)
    {
        fStart = fStart + (fNow - fStart) * 0.5f;
        nFrames = 30;
    }
}

void GameClockStart(SFrameClock* pClock)
{
    pClock->m_fNow = vxTimeGetTime();
    pClock->m_fStart = pClock->m_fNow;
    pClock->m_fNext = pClock->m_fNow;
    pClock->m_nFrames = 0;
}

void GameWaitForFrame(SFrameClock* pClock, bool bLatch)
{
    const float fPeriod = 1.0f / 18.0f;
    pClock->m_fNow = vxTimeGetTime();
    bool bLate = false;
    // A late frame restarts the schedule from now instead of catching up. Due at 10.00 but reached
    // at 10.20, it runs after one poll, and the next is due at about 10.256.
    if (pClock->m_fNext < pClock->m_fNow)
    {
        pClock->m_fNext = pClock->m_fNow;
        bLate = true;
    }
    float fAfter = pClock->m_fNext + fPeriod;

    // Poll until the frame is due, at least once. Between polls the wait sleeps until input
    // arrives or the frame is due, so it holds no core and still latches every tap it is told of.
    if (pClock->m_fNow < pClock->m_fNext || bLate)
    {
        for (;;)
        {
            if (bLatch)
                GameLatchKeys();
            else
                vxiPoll();
            pClock->m_fNow = vxTimeGetTime();
            if (pClock->m_fNow >= pClock->m_fNext)
                break;
            vxiWaitForInput(pClock->m_fNext - pClock->m_fNow);
        }
    }
    // Counted from the time this frame was due, not from when the wait ended, so small oversleeps
    // do not add up.
    pClock->m_fNext = fAfter;
}

void GameReadInput(SFrameInput* pInput)
{
    // Escape goes before the map when both were seen, and asking clears it, so one press opens one
    // menu.
    pInput->m_bMenu = GameEscapeWanted();
    if (pInput->m_bMenu)
    {
        // The menu is drawn over the view; the redraw after it puts the view back.
        GraphKeepView();
        pInput->m_nMenuResult = g_pfnInGameMenu ? g_pfnInGameMenu() : GAME_MENU_CONTINUE;
    }
    else if (s_Latch.m_bMapWanted && g_pfnShowMap)
    {
        GraphKeepView();
        g_pfnShowMap();
        pInput->m_bMenu = true;
        pInput->m_nMenuResult = GAME_MENU_MAP;
    }
    // Cleared whichever branch ran, or a map key pressed along with Escape would open the map a
    // frame later.
    s_Latch.m_bMapWanted = false;
    pInput->m_nLatches = (key_up ? GAME_LATCH_UP : 0) | (key_down ? GAME_LATCH_DOWN : 0) |
                         (key_left ? GAME_LATCH_LEFT : 0) | (key_right ? GAME_LATCH_RIGHT : 0) |
                         (key_ctrl ? GAME_LATCH_CTRL : 0) | (key_shoot ? GAME_LATCH_SHOOT : 0);
    pInput->m_bKeyL = g_bDebugKeys && vxiKeyDown(VXKEY_L);
    pInput->m_bKeyK = g_bDebugKeys && vxiKeyDown(VXKEY_K);
    pInput->m_nHPresses = s_Latch.m_nHPresses;
    pInput->m_nDToggles = s_Latch.m_nDToggles;
    // Zeroed once copied, so that each press is reported in exactly one frame.
    s_Latch.m_nHPresses = 0;
    s_Latch.m_nDToggles = 0;
}

void GameRunFrame(SFrameClock* pClock, const SFrameInput& input)
{
    // In live play this puts back the values just read; with a demo it replaces whatever the
    // keyboard left there.
    key_up = (input.m_nLatches & GAME_LATCH_UP) ? 1 : 0;
    key_down = (input.m_nLatches & GAME_LATCH_DOWN) ? 1 : 0;
    key_left = (input.m_nLatches & GAME_LATCH_LEFT) ? 1 : 0;
    key_right = (input.m_nLatches & GAME_LATCH_RIGHT) ? 1 : 0;
    key_ctrl = (input.m_nLatches & GAME_LATCH_CTRL) ? 1 : 0;
    key_shoot = (input.m_nLatches & GAME_LATCH_SHOOT) ? 1 : 0;
    g_iKeys[VXKEY_L] = input.m_bKeyL ? 1 : 0;
    g_iKeys[VXKEY_K] = input.m_bKeyK ? 1 : 0;

    if (input.m_bMenu)
    {
        // Other results change nothing here; the watcher below is told of every one, after these
        // three have acted.
        if (input.m_nMenuResult == GAME_MENU_ABORT)
            g_bGameRunning = false;
        else if (input.m_nMenuResult == GAME_MENU_RETRY)
            Die();
        else if (input.m_nMenuResult == GAME_MENU_RESTART)
            CheckpointRestore(true);
        if (g_pGameWatcher && g_pGameWatcher->m_pfnMenu)
            g_pGameWatcher->m_pfnMenu(input.m_nMenuResult);
        // Adding 0 takes no health but copies it to the shown bar, which the redraw is about to
        // use.
        update_health(0);
        if (g_bDrawFrames && g_pGameDrawer)
            g_pGameDrawer->m_pfnRedraw();
    }

    char szRate[64];
    GameFrameRateStep(pClock->m_nFrames, pClock->m_fStart, pClock->m_fNow, szRate,
                      (int)sizeof(szRate));

    // The time taken covers the frame's drawing, which the debug overlay draws before it counts.
    float fBefore = vxTimeGetTime();
    CheckpointNoteHPresses(input.m_nHPresses);
    GameHeartBeat();
    if (g_bDrawFrames && g_pGameDrawer)
        g_pGameDrawer->m_pfnFrame(szRate);
    GameRecordFrameTime((vxTimeGetTime() - fBefore) * 1000.0f);

    // A key still down stays latched for the next frame, and a released one is dropped, so a
    // single tap lasts one frame.
    GameResetLatches();
    GameClampHero();
}

void GameFrameLoop()
{
    SFrameClock clock;
    GameClockStart(&clock);
    // Presses counted before this loop began do not belong to its first frame.
    s_Latch.m_nHPresses = 0;
    s_Latch.m_nDToggles = 0;

    // The test stands at the end, so one frame runs even when quitting was already asked for.
    do
    {
        GameWaitForFrame(&clock, true);
        SFrameInput input;
        GameReadInput(&input);
        if (g_pGameRecorder)
            g_pGameRecorder->m_pfnFrame(input);
        GameRunFrame(&clock, input);
        // A program asked to quit ends its game as Abort Game does, so the score still counts.
    } while (g_bGameRunning && !vxiQuitRequested());
}
