// SPDX-License-Identifier: GPL-3.0-or-later
// Demo files, playback on the headless runner, and recording a game played through the live loop.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo.h"
#include "game.h"
#include "gamemenu.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "main.h"
#include "testdirs.h"
#include "thing.h"
#include "vxinput.h"

namespace
{

// The runner's screen and missions live until the last test; then they go, so a leak check sees
// only what a test itself lost.
class DemoEnvironment : public ::testing::Environment
{
public:
    // GoogleTest takes ownership of the environment registered below and deletes it itself, so
    // nothing here frees it.
    void TearDown() override { DemoHeadlessDone(); }
};
::testing::Environment* const s_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new DemoEnvironment);

const char* const HEADER = "zapnor-demo 1\n"
                           "mission missions/outpost.txt\n"
                           "level 0\n"
                           "start bulletcount=0 foocount=0 debug=0\n";
// A game played without the debug keys.
const char* const HEADER_NO_DEBUG = "zapnor-demo 2\n"
                                    "mission missions/outpost.txt\n"
                                    "level 0\n"
                                    "start bulletcount=0 foocount=0 debug=0 debugkeys=0\n";

// The directory is made on the first call and shared by all later ones, so a repeated name
// overwrites the earlier file. Binary mode keeps carriage returns and zero bytes as given, and the
// stream is closed before the caller gets to use the path.
std::string WriteFile(const std::string& name, const std::string& text)
{
    static std::string s_dir = MakeTempDir();
    std::string path = s_dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

// A file that cannot be opened gives an empty string, not an error; the recorder test relies on
// that to notice a missing recording.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ShippedDemo(const char* szName)
{
    return ReadFile(SourceDir() + "/assets/demos/" + szName);
}

// The text with its check line replaced.
std::string WithCheck(const std::string& text, const std::string& check)
{
    // Everything from the last "check " on is dropped. Without one, rfind() gives npos, substr()
    // keeps the whole text, and the new line is simply added at the end.
    size_t at = text.rfind("check ");
    return text.substr(0, at) + check + "\n";
}

struct SBadDemo
{
    const char* szWhat;
    std::string text;
    int nLine;
    const char* szMessage;
};

TEST(DemoFile, MalformedFilesAreRefusedWithFileAndLine)
{
    // Well formed in itself, so that in the cases using it the loader has only the intended fault
    // to complain of.
    const std::string check = "check level=0 score=0 health=10 x=3 xs=0 y=16 things=16\n";
    const SBadDemo cases[] = {
        {"empty", "", 0, "before its header is complete"},
        {"other file", "P6 320 200\n", 1, "not a demo file"},
        {"newer version", "zapnor-demo 3\n", 1, "version not supported"},
        {"version 2 without debugkeys",
         "zapnor-demo 2\nmission m\nlevel 0\nstart bulletcount=0 foocount=0 debug=0\n", 4,
         "debugkeys=0..1"},
        {"version 1 with debugkeys",
         "zapnor-demo 1\nmission m\nlevel 0\nstart bulletcount=0 foocount=0 debug=0 "
         "debugkeys=0\n",
         4, "debug=0..1\""},
        {"no mission", "zapnor-demo 1\nlevel 0\n", 2, "expected \"mission FILE\""},
        {"negative level", "zapnor-demo 1\nmission m\nlevel -1\n", 3, "level N"},
        {"start state out of range",
         "zapnor-demo 1\nmission m\nlevel 0\nstart bulletcount=9 foocount=0 debug=0\n", 4,
         "bulletcount"},
        {"unknown key", std::string(HEADER) + "3 RX\n" + check, 5, "keys are"},
        {"key twice", std::string(HEADER) + "3 RR\n" + check, 5, "keys are"},
        {"no keys", std::string(HEADER) + "3\n" + check, 5, "keys are"},
        {"zero frames", std::string(HEADER) + "0 R\n" + check, 5, "frame count"},
        {"count not a number", std::string(HEADER) + "2x R\n" + check, 5, "frame count"},
        {"huge count", std::string(HEADER) + "99999999999 R\n" + check, 5, "frame count"},
        {"too many frames", std::string(HEADER) + "1000000 R\n1 R\n" + check, 6, "more frames"},
        {"bad H count", std::string(HEADER) + "1 - h=x\n" + check, 5, "h= takes"},
        {"fields out of order", std::string(HEADER) + "1 - menu=4 h=1\n" + check, 5,
         "unexpected text"},
        {"no check", std::string(HEADER) + "5 R\n", 5, "no check line"},
        {"check incomplete", std::string(HEADER) + "5 R\ncheck level=0 score=0\n", 6,
         "expected \"check"},
        {"frames after the check", std::string(HEADER) + "5 R\n" + check + "1 R\n", 7,
         "nothing may follow"},
        {"line too long", std::string(HEADER) + "1 R " + std::string(2000, 'x') + "\n" + check, 5,
         "too long"},
        {"zero byte", std::string(HEADER) + std::string("1 R\0\n", 5) + check, 5, "zero byte"},
    };
    for (const SBadDemo& c : cases)
    {
        std::string path = WriteFile("bad.dem", c.text);
        SDemo demo;
        char szError[512];
        EXPECT_FALSE(DemoLoad(path.c_str(), &demo, szError, sizeof(szError))) << c.szWhat;
        std::string want = path + ":" + std::to_string(c.nLine) + ": ";
        EXPECT_EQ(std::string(szError).substr(0, want.size()), want) << c.szWhat << ": " << szError;
        EXPECT_NE(strstr(szError, c.szMessage), nullptr) << c.szWhat << ": " << szError;
    }

    SDemo demo;
    char szError[512];
    EXPECT_FALSE(DemoLoad("/nonexistent/x.dem", &demo, szError, sizeof(szError)));
    EXPECT_STREQ(szError, "/nonexistent/x.dem:0: cannot open the demo file");
    // A FIFO would hang the loader, a device feed it without end.
    std::string fifo = WriteFile("fifo.dem", "");
    // mkfifo() fails on a name that exists; WriteFile was called only to get a path in the test
    // directory.
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")})
    {
        EXPECT_FALSE(DemoLoad(path.c_str(), &demo, szError, sizeof(szError)));
        EXPECT_EQ(szError, path + ":0: not a regular file");
    }
    unlink(fifo.c_str());
}

TEST(DemoFile, SavedDemoLoadsFrameForFrame)
{
    SDemo demo;
    demo.SetMission("missions/deepcore.txt");
    demo.m_nLevel = 2;
    demo.m_nBulletCount = 3;
    demo.m_nFooCount = 1;
    demo.m_bDebug = true;
    demo.m_bDebugKeys = false;
    // Between them the four inputs set each field that is compared after loading, so a field lost
    // in the file shows up.
    SFrameInput a, b, c, d;
    a.m_nLatches = GAME_LATCH_RIGHT | GAME_LATCH_CTRL;
    b.m_nLatches = GAME_LATCH_UP | GAME_LATCH_SHOOT | GAME_LATCH_DOWN | GAME_LATCH_LEFT;
    b.m_bKeyL = true;
    c.m_bKeyK = true;
    c.m_nHPresses = 2;
    c.m_nDToggles = 1;
    d.m_bMenu = true;
    // A menu result below zero, so that the sign has to survive as well.
    d.m_nMenuResult = -1;
    // The eight frames form the runs a a a, b, c c, d, a. The last a must not be joined to the
    // first three, as that would change the order of play.
    for (const SFrameInput* p : {&a, &a, &a, &b, &c, &c, &d, &a})
        demo.m_aFrames.push_back(*p);
    // The values stand in the order of the check line: level, score, health, x, xs, y, things.
    demo.m_Check = {3, -50, 7, 100, 1, 40, 12};

    // Only the path is wanted; DemoSave replaces the empty file.
    std::string path = WriteFile("saved.dem", "");
    ASSERT_TRUE(DemoSave(path.c_str(), demo));
    std::string text = ReadFile(path);
    // The newlines on both sides make sure that "3 RC" is a whole line, not part of a longer one.
    EXPECT_NE(text.find("\n3 RC\n"), std::string::npos) << "runs of equal frames share a line:\n"
                                                        << text;

    SDemo loaded;
    char szError[512];
    ASSERT_TRUE(DemoLoad(path.c_str(), &loaded, szError, sizeof(szError))) << szError;
    EXPECT_STREQ(loaded.m_szMission, "missions/deepcore.txt");
    EXPECT_EQ(loaded.m_nLevel, 2);
    EXPECT_EQ(loaded.m_nBulletCount, 3);
    EXPECT_EQ(loaded.m_nFooCount, 1);
    EXPECT_TRUE(loaded.m_bDebug);
    EXPECT_FALSE(loaded.m_bDebugKeys);
    // The loop below uses one index for both lists, so differing lengths must stop the test here.
    ASSERT_EQ(loaded.m_aFrames.size(), demo.m_aFrames.size());
    for (size_t i = 0; i < demo.m_aFrames.size(); i++)
    {
        const SFrameInput& want = demo.m_aFrames[i];
        const SFrameInput& got = loaded.m_aFrames[i];
        EXPECT_EQ(got.m_nLatches, want.m_nLatches) << i;
        EXPECT_EQ(got.m_bKeyL, want.m_bKeyL) << i;
        EXPECT_EQ(got.m_bKeyK, want.m_bKeyK) << i;
        EXPECT_EQ(got.m_nHPresses, want.m_nHPresses) << i;
        EXPECT_EQ(got.m_nDToggles, want.m_nDToggles) << i;
        EXPECT_EQ(got.m_bMenu, want.m_bMenu) << i;
        EXPECT_EQ(got.m_nMenuResult, want.m_nMenuResult) << i;
    }
    EXPECT_EQ(loaded.m_Check.m_nScore, -50);
    EXPECT_EQ(loaded.m_Check.m_nXSmall, 1);
    EXPECT_EQ(loaded.m_Check.m_nThings, 12);
}

TEST(DemoFile, LineEndsOfCarriageReturnsSurviveASaveAndALoad)
{
    // Each ending puts one or more carriage returns before the newline, once with a space between
    // them. If a loader took off just one, the rest would stay on the mission name and be saved
    // with it.
    for (const char* szEnd : {"\r\n", "\r\r\n", "\r \r\n", "\r\r\r\n"})
    {
        SCOPED_TRACE(testing::PrintToString(szEnd));
        std::string text = "zapnor-demo 1" + std::string(szEnd) + "mission missions/outpost.txt" +
                           szEnd + "level 0" + szEnd + "start bulletcount=0 foocount=0 debug=0" +
                           szEnd + "2 R" + szEnd;
        std::string path = WriteFile("cr.dem", text);
        SDemo demo, again;
        char szError[512];
        // The last argument lets a demo without a check line load; by default that is an error.
        ASSERT_TRUE(DemoLoad(path.c_str(), &demo, szError, sizeof(szError), false)) << szError;
        EXPECT_STREQ(demo.m_szMission, "missions/outpost.txt");
        ASSERT_TRUE(DemoSave(path.c_str(), demo));
        ASSERT_TRUE(DemoLoad(path.c_str(), &again, szError, sizeof(szError), false)) << szError;
        EXPECT_STREQ(again.m_szMission, demo.m_szMission);
        EXPECT_EQ(again.m_aFrames.size(), 2u);
    }
}

TEST(DemoPlayback, ShippedDemoReplaysToTheExitTwice)
{
    std::string path = WriteFile("landing.dem", ShippedDemo("landing.dem"));
    // The second run starts from whatever the first left in the game's globals, so state carried
    // over would show as a desync.
    for (int nRun = 0; nRun < 2; nRun++)
    {
        SDemoResult result;
        EXPECT_TRUE(DemoRunHeadless(path.c_str(), &result)) << result.m_szMessage;
        EXPECT_TRUE(result.m_bExitReached);
        EXPECT_FALSE(result.m_bDebugKeys);
        EXPECT_EQ(result.m_Actual.m_nLevel, 1);
    }
}

// Left held every other frame and the window losing the keyboard on every one: a demo plays its
// own input.
void PushLiveInput(int nFrame)
{
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    // The gain field stays 0 from the memset, which to SDL means that the focus was lost.
    event.type = SDL_ACTIVEEVENT;
    event.active.state = SDL_APPINPUTFOCUS;
    SDL_PushEvent(&event);
    // SDL_PushEvent copies the event into its queue, so the same variable can be cleared and
    // filled again.
    memset(&event, 0, sizeof(event));
    event.type = nFrame % 2 ? SDL_KEYUP : SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&event);
}

TEST(DemoPlayback, LiveKeysAndFocusLossLeaveADemoAlone)
{
    std::string path = WriteFile("landing.dem", ShippedDemo("landing.dem"));
    SDemoResult result;
    // The function passed last is called with a frame number during the playback, which puts live
    // events in the queue while the demo runs.
    EXPECT_TRUE(DemoRunHeadless(path.c_str(), &result, true, PushLiveInput)) << result.m_szMessage;
    EXPECT_TRUE(result.m_bExitReached);
}

// One entry for each call of RecordState; a test clears it before a run and reads it afterwards.
std::vector<std::vector<int>> s_aStates;

// Takes down the state of the game as a flat list of numbers, so that two runs can be compared
// with ==. The frame number is not needed, as the position in s_aStates gives it.
void RecordState(int)
{
    std::vector<int> state = {ilevel,
                              score,
                              health,
                              x,
                              x_small,
                              y,
                              hero_mode,
                              nHurtCounter,
                              (int)g_apBullets.size(),
                              (int)g_apThings.size()};
    // Three numbers for each thing follow the ten fixed ones, so 16 things make a list of 58. A
    // thing that is in the wrong place therefore shows even when the counts agree.
    for (const CThing* pThing : g_apThings)
        state.insert(state.end(), {pThing->m_nType, pThing->m_x, pThing->m_y});
    s_aStates.push_back(state);
}

// Without drawing the game runs the same: every shipped demo passes through the same states,
// frame by frame, and ends on its check line both ways.
TEST(DemoPlayback, ShippedDemosPlayTheSameWithoutDrawing)
{
    // Counted so that an empty directory fails the test instead of passing it with nothing played.
    int nDemos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/assets/demos"))
    {
        if (entry.path().extension() != ".dem")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        nDemos++;
        std::vector<std::vector<int>> aDrawn;
        // The drawn run comes first and its states are moved to aDrawn; those of the second run
        // stay in s_aStates for the comparison.
        for (bool bDraw : {true, false})
        {
            g_bDrawFrames = bDraw;
            s_aStates.clear();
            SDemoResult result;
            EXPECT_TRUE(DemoRunHeadless(entry.path().c_str(), &result, true, RecordState))
                << result.m_szMessage;
            // Put back right after the playback, since the flag is global and later tests need the
            // drawing.
            g_bDrawFrames = true;
            if (bDraw)
                aDrawn.swap(s_aStates);
        }
        ASSERT_EQ(aDrawn.size(), s_aStates.size());
        // The assertion stops at the first frame that differs; those after it would mostly differ
        // as a consequence.
        for (size_t i = 0; i < aDrawn.size(); i++)
            ASSERT_EQ(aDrawn[i], s_aStates[i]) << "frame " << i + 1;
    }
    EXPECT_GT(nDemos, 0);
}

TEST(DemoPlayback, DesyncNamesTheFirstDifferingValue)
{
    std::string text = ShippedDemo("landing.dem");
    SDemoResult result;
    // The untouched demo is played first to learn the true end values, from which the wrong check
    // lines are made.
    ASSERT_TRUE(DemoRunHeadless(WriteFile("ok.dem", text).c_str(), &result)) << result.m_szMessage;
    // A reference into result, so the failing runs below need a result of their own.
    const SDemoCheck& c = result.m_Actual;
    // Builds the demo with a check line that is true except for the three values passed in.
    auto Check = [&](int nScore, int nY, int nThings)
    {
        char szLine[256];
        snprintf(szLine, sizeof(szLine),
                 "check level=%d score=%d health=%d x=%d xs=%d y=%d things=%d", c.m_nLevel, nScore,
                 c.m_nHealth, c.m_nX, c.m_nXSmall, nY, nThings);
        return WithCheck(text, szLine);
    };

    // The first two cases have two wrong values each, and the message must name the one that comes
    // first in the check line: score before y, and y before things.
    struct
    {
        std::string text;
        const char* szMessage;
    } cases[] = {
        {Check(c.m_nScore + 10, c.m_nY + 1, c.m_nThings), "desync: score is"},
        {Check(c.m_nScore, c.m_nY + 1, c.m_nThings + 1), "desync: y is"},
        {Check(c.m_nScore, c.m_nY, c.m_nThings + 1), "desync: things is"},
    };
    for (const auto& test : cases)
    {
        SDemoResult bad;
        EXPECT_FALSE(DemoRunHeadless(WriteFile("desync.dem", test.text).c_str(), &bad));
        EXPECT_TRUE(bad.m_bDesync);
        EXPECT_NE(strstr(bad.m_szMessage, test.szMessage), nullptr) << bad.m_szMessage;
    }

    // One case is compared in full, to fix which number is which: the game's own value comes
    // first, then the one from the demo, here 10 higher.
    SDemoResult bad;
    EXPECT_FALSE(DemoRunHeadless(
        WriteFile("desync.dem", Check(c.m_nScore + 10, c.m_nY, c.m_nThings)).c_str(), &bad));
    char szWant[128];
    snprintf(szWant, sizeof(szWant), "desync: score is %d at the end, the demo recorded %d",
             c.m_nScore, c.m_nScore + 10);
    EXPECT_STREQ(bad.m_szMessage, szWant);
}

// One hash for each SDL_Flip made while s_bHashFlips is set, in the order shown.
std::vector<unsigned long long> s_aFrameHashes;
bool s_bHashFlips = false;

// The debug overlay graphs how long each update took, which varies from run to run: every time
// is taken as 0.
void ForgetFrameTimes(int)
{
    std::fill(afTimeTaken.begin(), afTimeTaken.end(), 0.0f);
}

} // namespace

// Every frame shown goes through here: while a test asks, each is hashed on its way.
extern "C" int SDL_Flip(SDL_Surface* pScreen)
{
    // This definition takes the place of the library's, so the game's own calls pass through it;
    // with the flag off it only hands them on.
    if (s_bHashFlips)
    {
        // The pixels are read from the back buffer and not from pScreen, and before the real flip
        // is made.
        SDL_Surface* pSurface = pVisBack->m_pSurface;
        unsigned long long nHash = 1469598103934665603ULL;
        // Below the top strip, where the frame rate is printed: that varies from run to run.
        for (int y = 8; y < 200; y++)
        {
            // Rows are stepped by the pitch, which may be larger than the 1280 bytes of visible
            // pixels.
            const unsigned char* pRow =
                (const unsigned char*)pSurface->pixels + y * pSurface->pitch;
            // 320 pixels of 4 bytes each. The multiplication after each byte makes its position
            // count as well as its value, and the unsigned product wraps round by definition.
            for (int i = 0; i < 320 * 4; i++)
                nHash = (nHash ^ pRow[i]) * 1099511628211ULL;
        }
        s_aFrameHashes.push_back(nHash);
    }
    typedef int (*FlipFunction)(SDL_Surface*);
    // RTLD_NEXT finds the definition that comes after this one, the library's; calling SDL_Flip by
    // name here would call this function again. The lookup is done once and kept.
    static FlipFunction s_pfnFlip = (FlipFunction)dlsym(RTLD_NEXT, "SDL_Flip");
    // If the lookup found nothing the caller gets -1, which is how SDL_Flip reports an error.
    return s_pfnFlip ? s_pfnFlip(pScreen) : -1;
}

namespace
{

// Plays a demo without looking at its check line and returns a hash for each frame shown.
std::vector<unsigned long long> ShownFrames(const std::string& path)
{
    SDemoResult result;
    // The times left by an earlier run are dropped, so that both runs start their graph alike.
    afTimeTaken.clear();
    s_aFrameHashes.clear();
    // Set for this playback alone; otherwise other tests would hash their frames too and fill the
    // list.
    s_bHashFlips = true;
    bool bPlayed = DemoRunHeadless(path.c_str(), &result, false, ForgetFrameTimes);
    s_bHashFlips = false;
    EXPECT_TRUE(bPlayed) << result.m_szMessage;
    std::vector<unsigned long long> frames;
    // The swap hands the hashes over and leaves the global list empty.
    frames.swap(s_aFrameHashes);
    return frames;
}

// The view is drawn straight into the back buffer, clipped to its rectangle. Every frame shown
// must be what it was with a view buffer of its own copied over: through play, a game menu (its
// redraw puts the view back) and the debug overlay, which draws past the view's edges.
TEST(DemoPlayback, ViewDrawnInPlaceShowsTheSameFrames)
{
    std::string text = ShippedDemo("landing.dem");
    // The check line goes because the frames inserted below change how the game ends.
    text = text.substr(0, text.rfind("check "));
    // The searched text is 6 characters long, so the insertion starts on the line after it.
    size_t at = text.find("\n15 R\n") + 6;
    // Adds 38 frames: a menu, 5 of walking, one that turns the overlay on, 30 with it showing, and
    // a second menu opened over it.
    text.insert(at, "1 - menu=1\n5 R\n1 - d=1\n30 R\n1 - menu=1\n");
    std::string path = WriteFile("frames.dem", text);
    std::vector<unsigned long long> inPlace = ShownFrames(path);
    // If the two did not share a surface here, both runs would draw the same way and the
    // comparison would prove nothing.
    ASSERT_EQ(pVisView->m_pSurface, pVisBack->m_pSurface) << "the runner draws the view in place";

    vxVisual* pInPlace = pVisView;
    // The second run gets a view with a surface of its own, which the game then has to copy to the
    // back buffer.
    pVisView = vxgOpenVisual("memory", 320, 200, 32, false);
    std::vector<unsigned long long> apart = ShownFrames(path);
    // Closed while pVisView still points to it; after that the runner's own view is put back,
    // since later playbacks use it.
    vxgCloseVisual(pVisView);
    pVisView = pInPlace;
    bShowDebugInfo = false;

    ASSERT_EQ(inPlace.size(), apart.size());
    // Two runs that showed next to nothing would also be equal.
    ASSERT_GT(inPlace.size(), 100u);
    for (size_t i = 0; i < inPlace.size(); i++)
        ASSERT_EQ(inPlace[i], apart[i]) << "frame " << i << " differs";
}

// Short inputs on the first level, played without a check line.
TEST(DemoPlayback, RecordedInputActsAsItDidLive)
{
    // Each case starts on level 0 with a health of 10, so three presses of H leave 7.
    struct
    {
        const char* szFrames;
        int nLevel;
        int nHealth;
        bool bRunning;
    } cases[] = {
        {"1 - h=3\n", 0, 7, true},
        {"1 - h=10\n", 0, 10, true},        // dying restarts the level at full health
        {"1 - menu=1\n2 R\n", 0, 10, true}, // Continue
        {"1 - menu=4\n", 0, 10, false},     // Abort Game ends the game after that frame
        {"1 Ul\n", 1, 10, true},            // the level skip must not wait for a key-up
    };
    for (const auto& c : cases)
    {
        SDemoResult result;
        std::string path = WriteFile("input.dem", std::string(HEADER) + c.szFrames);
        ASSERT_TRUE(DemoRunHeadless(path.c_str(), &result, false))
            << c.szFrames << result.m_szMessage;
        EXPECT_EQ(result.m_Actual.m_nLevel, c.nLevel) << c.szFrames;
        EXPECT_EQ(result.m_Actual.m_nHealth, c.nHealth) << c.szFrames;
    }
    // Recorded without the debug keys, what they would have done is not done, whatever is on.
    g_bDebugKeys = true;
    // The same kinds of input as above, now under debugkeys=0: health stays at 10 instead of
    // falling to 7, and the level stays 0 instead of going to 1.
    for (const char* szFrames : {"1 - h=3\n", "1 Ul\n", "1 - d=1\n"})
    {
        SDemoResult result;
        std::string path = WriteFile("input.dem", std::string(HEADER_NO_DEBUG) + szFrames);
        ASSERT_TRUE(DemoRunHeadless(path.c_str(), &result, false)) << szFrames;
        EXPECT_EQ(result.m_Actual.m_nLevel, 0) << szFrames;
        EXPECT_EQ(result.m_Actual.m_nHealth, 10) << szFrames;
        EXPECT_FALSE(bShowDebugInfo) << szFrames;
    }
    EXPECT_TRUE(g_bDebugKeys) << "a playback leaves the setting as it was";
    g_bDebugKeys = false;

    SDemoResult result;
    // The menu result ends the game in the first of two frames, so the second can no longer be
    // played and the run counts as a desync.
    std::string path = WriteFile("input.dem", std::string(HEADER) + "1 - menu=4\n1 R\n");
    EXPECT_FALSE(DemoRunHeadless(path.c_str(), &result, false));
    EXPECT_TRUE(result.m_bDesync);
    EXPECT_STREQ(result.m_szMessage, "desync: the game ended after frame 1 of 2");

    path = WriteFile("input.dem", std::string(HEADER) + "1 Ul\n");
    ASSERT_TRUE(DemoRunHeadless(path.c_str(), &result, false));
    EXPECT_TRUE(result.m_bDebugKeys);
    EXPECT_EQ(g_iKeys[VXKEY_L], 0) << "a playback leaves no key held";

    path = WriteFile("input.dem", std::string(HEADER) + "1 - d=1\n");
    // The overlay flag is global, so the test compares it with its value before the run and
    // afterwards switches it off.
    bool bBefore = bShowDebugInfo;
    ASSERT_TRUE(DemoRunHeadless(path.c_str(), &result, false));
    EXPECT_NE(bShowDebugInfo, bBefore);
    bShowDebugInfo = false;
}

TEST(DemoPlayback, UnknownMissionOrLevelIsRefused)
{
    // Both files are well formed and get past the loader. The refusal comes when the mission and
    // level are looked up, so the message names those and carries no file and line.
    SDemoResult result;
    std::string path = WriteFile("m.dem", "zapnor-demo 1\nmission missions/nowhere.txt\nlevel 0\n"
                                          "start bulletcount=0 foocount=0 debug=0\n1 R\n");
    EXPECT_FALSE(DemoRunHeadless(path.c_str(), &result, false));
    EXPECT_STREQ(result.m_szMessage, "mission missions/nowhere.txt is not in data/missions.txt");

    path = WriteFile("m.dem", "zapnor-demo 1\nmission missions/outpost.txt\nlevel 6\n"
                              "start bulletcount=0 foocount=0 debug=0\n1 R\n");
    EXPECT_FALSE(DemoRunHeadless(path.c_str(), &result, false));
    EXPECT_STREQ(result.m_szMessage, "mission missions/outpost.txt has no level 6");
}

// Puts a key event in SDL's queue, where the game finds it like one from a real keyboard. A key
// pressed this way stays down until a second call releases it.
void PushKey(SDLKey key, bool bDown)
{
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The hold gives the running game time to see the key down, and the 120 ms afterwards keep two
// taps apart. The calling thread sleeps throughout: a tap held for 60 ms takes 180 ms.
void Tap(SDLKey key, int nHoldMs)
{
    PushKey(key, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(nHoldMs));
    PushKey(key, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
}

// A game played through the live loop in real time, keys arriving as SDL events, then replayed.
TEST(DemoRecorder, GamePlayedLiveReplaysToTheSameEnd)
{
    char szError[256];
    // game_startup is called directly below, so what a headless playback would open for itself has
    // to be opened here.
    ASSERT_TRUE(DemoHeadlessOpen(szError, sizeof(szError))) << szError;
    GameMenuInit();
    std::string path = WriteFile("recorded.dem", "");
    // With the file gone, one found at the end can only have come from the recorder.
    remove(path.c_str());
    // Recorded with the debug keys on, replayed with them off: the demo turns them on.
    g_bDebugKeys = true;
    DemoRecordStart(path.c_str());

    // game_startup does not return until the game is over, so the keys have to come from a second
    // thread.
    std::thread player(
        []
        {
            // Gives the game time to start before the first key arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            PushKey(SDLK_RIGHT, true);
            // Right stays down through this wait and the three taps after it, about 1040 ms in
            // all, so the recording has keys pressed while another is held.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Tap(SDLK_LCTRL, 60);
            Tap(SDLK_LALT, 60);
            // One press of H costs one point of health, which is why the end is checked for a
            // health of 9 and the file for h=1.
            Tap(SDLK_h, 60);
            PushKey(SDLK_RIGHT, false);
            // Opens the game menu; the keys that follow move in it and are recorded only by the
            // menu's result.
            Tap(SDLK_ESCAPE, 150);
            for (int i = 0; i < 6; i++) // to Abort Game
                Tap(SDLK_DOWN, 60);
            Tap(SDLK_RETURN, 60);
        });
    int nScore = game_startup();
    // The thread must be joined before its object goes out of scope, or the program is terminated.
    player.join();
    DemoRecordStop();
    // Taken before the replay, which runs in the same globals and overwrites them.
    SDemoCheck live = DemoCurrentCheck();

    std::string text = ReadFile(path);
    ASSERT_FALSE(text.empty()) << "the recorder writes when the game ends";
    EXPECT_NE(text.find(" menu=4\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" h=1"), std::string::npos) << text;
    EXPECT_EQ(live.m_nHealth, 9);
    EXPECT_NE(text.find(" debugkeys=1\n"), std::string::npos) << text;

    g_bDebugKeys = false;
    SDemoResult result;
    // The recording carries its own check line, so this run already compares the end; the lines
    // below compare it again with what the live game returned.
    EXPECT_TRUE(DemoRunHeadless(path.c_str(), &result)) << result.m_szMessage << "\n" << text;
    EXPECT_EQ(result.m_Actual.m_nScore, nScore);
    EXPECT_EQ(result.m_Actual.m_nX, live.m_nX);
    EXPECT_GT(live.m_nX, 3) << "the hero walked";
}

} // namespace
