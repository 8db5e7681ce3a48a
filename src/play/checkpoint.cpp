// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkpoint.h"

#include <cstring>

#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "sfx.h"
#include "vxinput.h"

static SCheckpointRecord s_Record;
static std::vector<SFrameInput> s_aPlayed; // since the level's start
static bool s_bReplaying = false;
// A set-up ran since the last frame ended: H presses counted before it are not this level's.
static bool s_bSetUpSinceFrame = false;
static int s_nHPresses = 0; // before the coming frame
// The checkpoint touched in this frame, recorded when the frame ends with the hero alive.
static bool s_bTouched = false;
static int s_nTouchedX = -1;
static int s_nTouchedY = -1;
static bool s_abSeen[LEVEL_HEIGHT][LEVEL_WIDTH];

const SCheckpointRecord& CheckpointRecord()
{
    return s_Record;
}

bool CheckpointReplaying()
{
    return s_bReplaying;
}

static void ForgetSeen()
{
    memset(s_abSeen, 0, sizeof s_abSeen);
}

void CheckpointLevelStarted()
{
    s_Record = SCheckpointRecord();
    s_Record.m_nLevel = ilevel;
    GameReadCarried(&s_Record.m_start);
    for (const CBullet* pBullet : g_apBullets)
        s_Record.m_aStartBullets.push_back(*pBullet);
    s_aPlayed.clear();
    s_bSetUpSinceFrame = true;
    s_bTouched = false;
    ForgetSeen();
}

void CheckpointNoteHPresses(int nPresses)
{
    s_nHPresses = nPresses;
}

void CheckpointNoteFrame()
{
    if (s_bReplaying)
        return;
    SFrameInput kept;
    kept.m_nLatches = (key_up ? GAME_LATCH_UP : 0) | (key_down ? GAME_LATCH_DOWN : 0) |
                      (key_left ? GAME_LATCH_LEFT : 0) | (key_right ? GAME_LATCH_RIGHT : 0) |
                      (key_ctrl ? GAME_LATCH_CTRL : 0) | (key_shoot ? GAME_LATCH_SHOOT : 0);
    kept.m_bKeyL = g_iKeys[VXKEY_L] != 0;
    kept.m_bKeyK = g_iKeys[VXKEY_K] != 0;
    kept.m_nHPresses = s_bSetUpSinceFrame ? 0 : s_nHPresses;
    s_nHPresses = 0;
    s_aPlayed.push_back(kept);
}

void CheckpointFrameDone()
{
    if (s_bReplaying)
        return;
    // A frame that killed the hero after the touch, or set a level up, records nothing: its
    // replay would die again.
    if (s_bTouched && !s_bSetUpSinceFrame && health > 0)
    {
        s_Record.m_aFrames = s_aPlayed;
        s_Record.m_nCheckX = s_nTouchedX;
        s_Record.m_nCheckY = s_nTouchedY;
    }
    s_bTouched = false;
    s_bSetUpSinceFrame = false;
}

void CheckpointTouched(int cx, int cy)
{
    if (s_bReplaying || health <= 0 || (cx == s_Record.m_nCheckX && cy == s_Record.m_nCheckY))
        return;
    s_bTouched = true;
    s_nTouchedX = cx;
    s_nTouchedY = cy;
}

// One recorded frame as DemoStep plays it, drawing nothing.
static void ReplayFrame(const SFrameInput& input)
{
    for (int n = 0; n < input.m_nHPresses; n++)
        update_health(-1);
    key_up = (input.m_nLatches & GAME_LATCH_UP) ? 1 : 0;
    key_down = (input.m_nLatches & GAME_LATCH_DOWN) ? 1 : 0;
    key_left = (input.m_nLatches & GAME_LATCH_LEFT) ? 1 : 0;
    key_right = (input.m_nLatches & GAME_LATCH_RIGHT) ? 1 : 0;
    key_ctrl = (input.m_nLatches & GAME_LATCH_CTRL) ? 1 : 0;
    key_shoot = (input.m_nLatches & GAME_LATCH_SHOOT) ? 1 : 0;
    g_iKeys[VXKEY_L] = input.m_bKeyL ? 1 : 0;
    g_iKeys[VXKEY_K] = input.m_bKeyK ? 1 : 0;
    GameHeartBeat();
    g_iKeys[VXKEY_L] = 0;
    g_iKeys[VXKEY_K] = 0;
    GameClampHero();
}

// The level set up from its file with the record's start, then its frames replayed.
static void Replay(const SCheckpointRecord& record)
{
    SGameWatcher* pWatcher = g_pGameWatcher;
    bool bDraw = g_bDrawFrames;
    SGameShown shown = g_GameShown;
    g_pGameWatcher = nullptr;
    g_bDrawFrames = false;
    s_bReplaying = true;
    SfxSetQuiet(true);

    InvEmpty();
    for (CBullet* pBullet : g_apBullets)
        delete pBullet;
    g_apBullets.clear();
    GameApplyCarried(record.m_start);
    for (const CBullet& bullet : record.m_aStartBullets)
        g_apBullets.push_back(new CBullet(bullet));
    ilevel = record.m_nLevel;
    GameLevelSetup();
    ForgetSeen();
    s_aPlayed.clear();
    for (const SFrameInput& input : record.m_aFrames)
    {
        ReplayFrame(input);
        s_aPlayed.push_back(input);
    }
    key_up = key_down = key_left = key_right = key_ctrl = key_shoot = 0;
    health = 10;
    nHurtCounter = 0;

    SfxSetQuiet(false);
    s_bReplaying = false;
    g_GameShown = shown;
    g_GameShown.m_nHealthBar = health;
    g_bDrawFrames = bDraw;
    g_pGameWatcher = pWatcher;
    s_bSetUpSinceFrame = true;
    s_bTouched = false;
}

void CheckpointRestore(bool bFromStart)
{
    if (g_pGameWatcher && g_pGameWatcher->m_pfnLevelLeaving)
        g_pGameWatcher->m_pfnLevelLeaving();
    if (bFromStart)
    {
        s_Record.m_aFrames.clear();
        s_Record.m_nCheckX = -1;
        s_Record.m_nCheckY = -1;
    }
    SCheckpointRecord record = s_Record;
    Replay(record);
    s_Record = record;
    if (g_pGameWatcher && g_pGameWatcher->m_pfnLevelSetUp)
        g_pGameWatcher->m_pfnLevelSetUp();
}

void CheckpointSetLevelUp()
{
    // A replay never dies (a frame that killed is never recorded); should one, it starts over.
    if (!s_bReplaying && g_pLevel && s_Record.m_nLevel == ilevel)
        CheckpointRestore();
    else
        GameLevelSetup();
}

static bool s_bResumePending = false;
static SCheckpointRecord s_Resume;

void CheckpointResumeNextGame(const SCheckpointRecord& record)
{
    s_Resume = record;
    s_bResumePending = true;
}

void CheckpointResumePending()
{
    if (!s_bResumePending)
        return;
    s_bResumePending = false;
    // The level may have moved in its mission since: the game is at its place now.
    s_Resume.m_nLevel = ilevel;
    if (!g_pLevel || s_Resume.m_aFrames.empty())
        return;
    Replay(s_Resume);
    s_Record = s_Resume;
}

// ---- What the view has shown ------------------------------------------------------------------

void CheckpointNoteViewed()
{
    for (int cy = yo; cy <= yo + VIEW_CELLS_HIGH && cy < LEVEL_HEIGHT; cy++)
        for (int cx = xo; cx <= xo + VIEW_CELLS_WIDE && cx < LEVEL_WIDTH; cx++)
            if (cx >= 0 && cy >= 0)
                s_abSeen[cy][cx] = true;
}

bool CheckpointCellSeen(int cx, int cy)
{
    return cx >= 0 && cy >= 0 && cx < LEVEL_WIDTH && cy < LEVEL_HEIGHT && s_abSeen[cy][cx];
}
