// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine.h"
#include "gameview.h"
#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "mission.h"
#include "paths.h"
#include "thing.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxstring.h"
#include "vxtime.h"

// The mission list of the data folder, whose lines demos name their missions by.
static std::string MissionList()
{
    return PathData("missions.txt");
}

static const int LINE_SIZE = 1024;
static const int DEMO_SHOWN_PER_SECOND = 60; // a timed demo's frames sent to the display

// Both sides of a check come from here: RecordEnd stores it in the demo, and DemoPlay takes it
// again after the last frame, so the two are read from the same globals.
SDemoCheck DemoCurrentCheck()
{
    SDemoCheck check;
    check.m_nLevel = ilevel;
    check.m_nScore = score;
    check.m_nHealth = health;
    check.m_nX = x;
    check.m_nXSmall = x_small;
    check.m_nY = y;
    check.m_nThings = (int)g_apThings.size();
    return check;
}

// ---- Missions by file name --------------------------------------------------------------------

bool DemoMissionName(int nIndex, char* szName, int nSize)
{
    // Any index may be passed: RecordBegin hands in -1 when it finds no mission, and gets false
    // like any other index out of range.
    if (nIndex < 0 || nIndex >= (int)g_apMissions.size())
        return false;
    std::string key = MissionKey(g_apMissions[nIndex]);
    // A mission without a key cannot be named in a demo, so it counts as unknown.
    if (key.empty())
        return false;
    snprintf(szName, nSize, "%s", key.c_str());
    return true;
}

int DemoMissionIndex(const char* szName)
{
    return MissionIndexByKey(szName);
}

// ---- Playback ---------------------------------------------------------------------------------

static void Report(SDemoResult* pResult, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    vsnprintf(pResult->m_szMessage, sizeof(pResult->m_szMessage), szFormat, args);
    va_end(args);
}

// The first value that differs, in the order of the check line.
static bool CompareCheck(const SDemoCheck& recorded, const SDemoCheck& actual, SDemoResult* pResult)
{
    // One row for each field of SDemoCheck, with the name its check line uses. A field added to
    // the struct is compared only once it has a row here.
    struct
    {
        const char* szName;
        int nRecorded;
        int nActual;
    } aValues[] = {
        {"level", recorded.m_nLevel, actual.m_nLevel},
        {"score", recorded.m_nScore, actual.m_nScore},
        {"health", recorded.m_nHealth, actual.m_nHealth},
        {"x", recorded.m_nX, actual.m_nX},
        {"xs", recorded.m_nXSmall, actual.m_nXSmall},
        {"y", recorded.m_nY, actual.m_nY},
        {"things", recorded.m_nThings, actual.m_nThings},
    };
    for (const auto& value : aValues)
    {
        if (value.nRecorded != value.nActual)
        {
            Report(pResult, "desync: %s is %d at the end, the demo recorded %d", value.szName,
                   value.nActual, value.nRecorded);
            return false;
        }
    }
    return true;
}

// What DemoBegin found in g_pCurMission and g_bDebugKeys, put back by DemoEnd. There is room for
// one game only, so a second DemoBegin before DemoEnd would overwrite the values to restore.
static CMission* s_pMissionBefore = nullptr;
static bool s_bDebugKeysBefore = false;

// Both checks come before the first global is changed. On false nothing has been started, and
// DemoEnd must not be called.
bool DemoBegin(const SDemo& demo, char* szError, int nErrorSize)
{
    int nMission = DemoMissionIndex(demo.m_szMission);
    if (nMission < 0)
    {
        snprintf(szError, nErrorSize, "mission %s is not in %s",
                 demo.m_szMission ? demo.m_szMission : "(none)", MissionList().c_str());
        return false;
    }
    CMission* pMission = g_apMissions[nMission];
    // Levels count from 0: a mission with 10 levels takes 0 to 9.
    if (demo.m_nLevel >= pMission->NumLevels())
    {
        snprintf(szError, nErrorSize, "mission %s has no level %d", demo.m_szMission,
                 demo.m_nLevel);
        return false;
    }

    s_pMissionBefore = g_pCurMission;
    g_pCurMission = pMission;
    // The counters and debug flags RecordBegin saved are set before GameBegin, so the first frame
    // starts from the recorded values and not from those an earlier game left.
    bulletcount = demo.m_nBulletCount;
    foocount = demo.m_nFooCount;
    bShowDebugInfo = demo.m_bDebug;
    s_bDebugKeysBefore = g_bDebugKeys;
    g_bDebugKeys = demo.m_bDebugKeys;
    g_bInputFromDemo = true;
    GameBegin(demo.m_nLevel);
    return true;
}

// Runs one recorded frame between DemoBegin and DemoEnd. The H and D input is applied first and
// the frame runs after it, as in the live game; changing that order could make a demo end
// differently.
void DemoStep(SFrameClock* pClock, const SFrameInput& input)
{
    // Live, the wait acted on H and D before the frame; a death there re-latches nothing.
    for (int n = 0; n < input.m_nHPresses && g_bDebugKeys; n++)
        update_health(-1);
    // Only an odd count changes the flag: 3 toggles leave it flipped, 2 leave it as it was.
    if (g_bDebugKeys && input.m_nDToggles % 2)
        bShowDebugInfo = !bShowDebugInfo;
    GameRunFrame(pClock, input);
    // L and K are cleared after the frame, so a press recorded for one frame does not stay down in
    // the next.
    g_iKeys[VXKEY_L] = 0;
    g_iKeys[VXKEY_K] = 0;
}

// Undoes DemoBegin. The cleanup runs first, while g_pCurMission is still the demo's mission.
void DemoEnd()
{
    GameCleanup();
    g_bGameRunning = false;
    g_bInputFromDemo = false;
    g_pCurMission = s_pMissionBefore;
    s_pMissionBefore = nullptr;
    g_bDebugKeys = s_bDebugKeysBefore;
}

// Starts the game, feeds it the frames one by one and takes the final state before ending it. True
// means that every frame ran and the check, if the demo has one, matched. On false m_szMessage
// says why, and m_bStopped and m_bDesync tell a stopped playback from a differing one; neither is
// set when the demo could not start.
bool DemoPlay(const SDemo& demo, EDemoSpeed eSpeed, SDemoResult* pResult,
              void (*pfnAfterFrame)(int nFrame))
{
    *pResult = SDemoResult();
    // Looks through all frames before the start, so the flag is right even if playback is stopped
    // early or never begins.
    for (const SFrameInput& input : demo.m_aFrames)
        if (input.m_bKeyL || input.m_bKeyK)
            pResult->m_bDebugKeys = true;
    if (!DemoBegin(demo, pResult->m_szMessage, sizeof(pResult->m_szMessage)))
        return false;

    SFrameClock clock;
    GameClockStart(&clock);
    float fStart = vxTimeGetTime();
    int nTotal = (int)demo.m_aFrames.size();
    bool bEndedEarly = false;
    for (int i = 0; i < nTotal; i++)
    {
        // Tested before a frame and not after it, so a game that ends on the demo's last frame is
        // not early. With 100 frames, a game over after frame 100 leaves the loop normally; one
        // after frame 99 is caught here.
        if (!g_bGameRunning)
        {
            bEndedEarly = true;
            break;
        }
        if (eSpeed == DEMO_REALTIME)
        {
            GameWaitForFrame(&clock, false);
            if (vxiKeyDown(VXKEY_ESCAPE))
            {
                pResult->m_bStopped = true;
                break;
            }
        }
        else
        {
            // No wait in this mode, but events are still polled so that a request to quit is
            // noticed, and the clock gets the current time that the skipped wait would have dealt
            // with.
            vxiPoll();
            clock.m_fNow = vxTimeGetTime();
        }
        if (vxiQuitRequested())
        {
            pResult->m_bStopped = true;
            break;
        }
        DemoStep(&clock, demo.m_aFrames[i]);

        pResult->m_nFrames++;
        // Checked after each frame and never cleared, so it holds even if the level drops back
        // later.
        if (ilevel > demo.m_nLevel)
            pResult->m_bExitReached = true;
        if (pfnAfterFrame)
            pfnAfterFrame(i);
    }
    pResult->m_fSeconds = vxTimeGetTime() - fStart;
    // Has to come before DemoEnd, whose cleanup takes down the game these values are read from.
    pResult->m_Actual = DemoCurrentCheck();
    DemoEnd();

    // Handled ahead of the desync tests: a game cut short by the viewer says nothing about whether
    // it would have matched.
    if (pResult->m_bStopped)
    {
        Report(pResult, "playback stopped at frame %d of %d", pResult->m_nFrames, nTotal);
        return false;
    }
    // Assumed until the tests below have passed, so each early return leaves it set.
    pResult->m_bDesync = true;
    if (bEndedEarly)
    {
        Report(pResult, "desync: the game ended after frame %d of %d", pResult->m_nFrames, nTotal);
        return false;
    }
    // A demo without a check line passes once all its frames have run.
    if (demo.m_bHasCheck && !CompareCheck(demo.m_Check, pResult->m_Actual, pResult))
        return false;
    pResult->m_bDesync = false;
    pResult->m_bOk = true;
    Report(pResult, demo.m_bHasCheck ? "%d frames played, the check matches" : "%d frames played",
           pResult->m_nFrames);
    return true;
}

// ---- Watching for a level set-up --------------------------------------------------------------

namespace
{

// Does nothing and draws nothing; only a level set-up, which destroys every thing, removes it.
class CLevelWatch : public CThing
{
public:
    ~CLevelWatch() override;
    void DrawActionBounds(const vxColor&) override {}
};

// A witness only: the level's list of things holds the object, and this pointer is cleared when
// the object dies.
CLevelWatch* s_pLevelWatch = nullptr;
bool s_bWatching = false;

// The comparison matters when DemoWatchLevel was called twice: the older watch dying must not
// clear the pointer to the newer one.
CLevelWatch::~CLevelWatch()
{
    if (s_pLevelWatch == this)
        s_pLevelWatch = nullptr;
}

} // namespace

// Each call starts a new watch, so a tool calls it again after a set-up was seen.
void DemoWatchLevel()
{
    s_pLevelWatch = new CLevelWatch;
    s_bWatching = true;
    AddThing(s_pLevelWatch);
}

// s_bWatching tells a watch that was destroyed from one that was never placed; both leave the
// pointer null. Once true, the answer stays true until the next DemoWatchLevel.
bool DemoLevelSetUpAgain()
{
    return s_bWatching && !s_pLevelWatch;
}

// ---- Headless runner --------------------------------------------------------------------------

static bool s_bHeadlessOpened = false;

// Brings up time, view, screen and engine in that order, once; later calls return true at once. A
// failure stops the engine and leaves s_bHeadlessOpened false, so the next call starts again from
// the beginning.
bool DemoHeadlessOpen(char* szError, int nErrorSize)
{
    if (s_bHeadlessOpened)
        return true;
    vxTimeInit();
    GameViewInstall();
    if (!GraphInitHeadless(320, 200))
    {
        snprintf(szError, nErrorSize, "cannot open the 32-bit screen on the dummy video driver");
        EngineStop();
        return false;
    }
    // The runner plays as fast as it can: no sound, unless the caller has opened the mixer.
    vxSoundSetOptions(false, false);
    // Demos name shipped missions only: the player's own are not loaded.
    if (EngineStart(nullptr) != 0)
    {
        snprintf(szError, nErrorSize, "cannot start the game on the missions of %s",
                 MissionList().c_str());
        EngineStop();
        return false;
    }
    s_bHeadlessOpened = true;
    return true;
}

bool DemoRunHeadless(const SDemo& demo, SDemoResult* pResult, void (*pfnAfterFrame)(int nFrame))
{
    *pResult = SDemoResult();
    if (!DemoHeadlessOpen(pResult->m_szMessage, sizeof(pResult->m_szMessage)))
        return false;
    return DemoPlay(demo, DEMO_FAST, pResult, pfnAfterFrame);
}

// The file is loaded before anything is opened, so a bad demo is refused without bringing up the
// screen.
bool DemoRunHeadless(const char* szFile, SDemoResult* pResult, bool bRequireCheck,
                     void (*pfnAfterFrame)(int nFrame))
{
    SDemo demo;
    *pResult = SDemoResult();
    if (!DemoLoad(szFile, &demo, pResult->m_szMessage, sizeof(pResult->m_szMessage), bRequireCheck))
        return false;
    return DemoRunHeadless(demo, pResult, pfnAfterFrame);
}

// Does nothing when the runner is not open, so it can be called after a failed open or twice. A
// later run opens everything again.
void DemoHeadlessDone()
{
    if (!s_bHeadlessOpened)
        return;
    EngineStop();
    s_bHeadlessOpened = false;
}

// ---- Recorder ---------------------------------------------------------------------------------

static char* s_szRecordFile = nullptr;
// Null while no game is being recorded; RecordFrame and RecordEnd then do nothing.
static SDemo* s_pRecording = nullptr;

// Opens a recording with the state DemoBegin will put back: mission, level, counters and debug
// flags. A recording still left from a game that never reached RecordEnd is dropped.
static void RecordBegin()
{
    delete s_pRecording;
    s_pRecording = new SDemo;
    char szName[LINE_SIZE];
    int nMission = -1;
    for (int i = 0; i < (int)g_apMissions.size(); i++)
        if (g_apMissions[i] == g_pCurMission)
            nMission = i;
    // Also catches the -1 of a current mission that is not in g_apMissions.
    if (!DemoMissionName(nMission, szName, sizeof(szName)))
    {
        printf("Demo: the current mission is not in %s; this game is not recorded.\n",
               MissionList().c_str());
        delete s_pRecording;
        s_pRecording = nullptr;
        return;
    }
    s_pRecording->SetMission(szName);
    s_pRecording->m_nLevel = ilevel;
    s_pRecording->m_nBulletCount = bulletcount;
    s_pRecording->m_nFooCount = foocount;
    s_pRecording->m_bDebug = bShowDebugInfo;
    s_pRecording->m_bDebugKeys = g_bDebugKeys;
}

static void RecordFrame(const SFrameInput& input)
{
    if (s_pRecording && (int)s_pRecording->m_aFrames.size() < DEMO_MAX_FRAMES)
        s_pRecording->m_aFrames.push_back(input);
}

// Takes the check from the game state as it stands, so it has to run before that state is cleaned
// up.
static void RecordEnd()
{
    if (!s_pRecording)
        return;
    s_pRecording->m_Check = DemoCurrentCheck();
    s_pRecording->m_bHasCheck = true;
    if (DemoSave(s_szRecordFile, *s_pRecording))
        printf("Demo recorded to %s: %d frames.\n", s_szRecordFile,
               (int)s_pRecording->m_aFrames.size());
    else
        printf("Demo: cannot write %s.\n", s_szRecordFile);
    // One game per run: the file keeps the first.
    DemoRecordStop();
}

static SGameRecorder s_Recorder = {RecordBegin, RecordFrame, RecordEnd};

// Stopping first frees the name and frames of an earlier recording. The name is copied, so the
// caller's string need not outlive the call.
void DemoRecordStart(const char* szFile)
{
    DemoRecordStop();
    s_szRecordFile = vxStrDeepCopy(szFile);
    g_pGameRecorder = &s_Recorder;
}

// Takes out the hook only if it is this one, leaving another recorder in place. It is also called
// from RecordEnd, after the last use of s_szRecordFile, which is freed here; calling it with
// nothing recorded is harmless.
void DemoRecordStop()
{
    if (g_pGameRecorder == &s_Recorder)
        g_pGameRecorder = nullptr;
    delete s_pRecording;
    s_pRecording = nullptr;
    delete[] s_szRecordFile;
    s_szRecordFile = nullptr;
}

// ---- Command line -----------------------------------------------------------------------------

int DemoRunFromCommandLine(const SDemoOptions& options)
{
    // The timed run wins if both options are given.
    bool bTime = options.szTime != nullptr;
    const char* szFile = bTime ? options.szTime : options.szPlay;
    SDemo demo;
    char szError[512];
    if (!DemoLoad(szFile, &demo, szError, sizeof(szError)))
    {
        printf("Demo refused: %s\n", szError);
        return 1;
    }
    SDemoResult result;
    // Timed flat out, frames come some hundred times faster than a display shows them: each one
    // is drawn in full, and the newest sent to the display as often as a screen refreshes.
    if (bTime)
        GraphSetFlipInterval(1.0f / DEMO_SHOWN_PER_SECOND);
    bool bOk = DemoPlay(demo, bTime ? DEMO_FAST : DEMO_REALTIME, &result);
    // With a flip interval set, the last frame may still be waiting; it is shown before the
    // interval goes back to 0.
    GraphShowPendingFlip();
    GraphSetFlipInterval(0);
    if (result.m_nFrames > 0 && bTime)
    {
        // Keeps the division valid when the clock shows no time passed: 50 frames in 0 seconds
        // print as 50000 frames per second.
        float fSeconds = result.m_fSeconds > 0 ? result.m_fSeconds : 0.001f;
        printf("%d frames, %.3f seconds, %.1f frames per second\n", result.m_nFrames,
               result.m_fSeconds, result.m_nFrames / fSeconds);
    }
    printf("Demo %s: %s.\n", szFile, result.m_szMessage);
    // Closing the window on a demo is an ordinary way to leave the program.
    return bOk || vxiQuitRequested() ? 0 : 1;
}
