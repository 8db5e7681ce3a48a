// SPDX-License-Identifier: GPL-3.0-or-later
// The frame wait sleeps on the display connection: it stays asleep while nothing happens and
// wakes as soon as a key arrives, so the poll after it latches the key; the poll after a wait
// in which nothing arrived still counts as a poll.
#include <gtest/gtest.h>
// After gtest: Xlib's macros would clash with its names.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <string>

#include "vxgraph.h"
#include "vxinput.h"

// libX11 keeps a few strings from the locale set-up for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\n";
}

namespace
{

class InputWait : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        vxgInit();
        m_pScreen = vxgOpenVisual(nullptr, 320, 200, 0, false);
        ASSERT_NE(m_pScreen, nullptr);
        vxiInit(m_pScreen, 14);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_GT(SDL_GetWMInfo(&info), 0);
        // SDL 1.2 draws into a child of the managed window; sdl12-compat leaves wmwindow 0 and
        // its one window is the top-level itself.
        unsigned long nWindow =
            info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
        ASSERT_NE(nWindow, 0ul);
        std::string window = std::to_string(nWindow);
        ASSERT_EQ(std::system(("xdotool mousemove --window " + window +
                               " 160 100 windowfocus --sync " + window)
                                  .c_str()),
                  0);
        // What mapping and focusing the window sent is read before the measured waits.
        for (int i = 0; i < 20; ++i)
        {
            vxiWaitForInput(0.02f);
            vxiPoll();
        }
    }
    void TearDown() override
    {
        vxiDone();
        vxgCloseVisual(m_pScreen);
        vxgDone();
    }
    vxVisual* m_pScreen = nullptr;
};

TEST_F(InputWait, SleepsThroughAQuietStretch)
{
    // Polling every millisecond would wake some 300 times.
    Uint32 nStart = SDL_GetTicks();
    int nWakes = 0;
    while (SDL_GetTicks() - nStart < 300)
    {
        vxiWaitForInput(0.3f - (SDL_GetTicks() - nStart) / 1000.0f);
        vxiPoll();
        nWakes++;
    }
    EXPECT_LT(nWakes, 20);
}

TEST_F(InputWait, WakesForAKeyAndThePollLatchesIt)
{
    ASSERT_FALSE(vxiKeyDown(VXKEY_LEFT));
    ASSERT_EQ(std::system("(sleep 0.2; xdotool keydown Left) &"), 0);
    Uint32 nStart = SDL_GetTicks();
    while (!vxiKeyDown(VXKEY_LEFT) && SDL_GetTicks() - nStart < 20000)
    {
        vxiWaitForInput(10.0f);
        vxiPoll();
    }
    Uint32 nTaken = SDL_GetTicks() - nStart;
    EXPECT_TRUE(vxiKeyDown(VXKEY_LEFT));
    EXPECT_LT(nTaken, 5000u) << "the wait did not wake for the key";
    std::system("xdotool keyup Left");
}

// A poll after a wait in which nothing arrived fetches no events, yet a press it follows is no
// longer fresh: the key tables still move on by one poll.
TEST_F(InputWait, APollAfterAQuietWaitStillAgesThePress)
{
    ASSERT_EQ(std::system("xdotool keydown Right"), 0);
    Uint32 nStart = SDL_GetTicks();
    while (!vxiKeyDown(VXKEY_RIGHT) && SDL_GetTicks() - nStart < 20000)
    {
        vxiWaitForInput(10.0f);
        vxiPoll();
    }
    ASSERT_TRUE(vxiKeyPressed(VXKEY_RIGHT));
    vxiWaitForInput(0.05f);
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(VXKEY_RIGHT));
    EXPECT_FALSE(vxiKeyPressed(VXKEY_RIGHT));
    std::system("xdotool keyup Right");
}

}
