// SPDX-License-Identifier: GPL-3.0-or-later
// The enlarged frame on real X servers: the window's size follows the desktop, pixels stay
// sharp, and full screen keeps the desktop's resolution. The test starts one server for each
// desktop size and runs its cases there in a child process.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "graph.h"
#include "testdirs.h"

// libX11 keeps a few strings from the locale set-up for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\n";
}

namespace
{

const char* const CHILD_ENV = "ZAPNOR_SCALING_CHILD";

// The X window our caption names, once the server has mapped it.
std::string GameWindow()
{
    for (int i = 0; i < 50; ++i)
    {
        std::string id = Shell("xdotool search --name '^Murg Zapnor$' 2>/dev/null | head -n 1");
        if (!id.empty())
            return id.substr(0, id.find('\n'));
        usleep(100000);
    }
    return "";
}

// "WxH" of a window as the X server has it.
std::string Geometry(const std::string& id)
{
    std::string out = Shell("xdotool getwindowgeometry " + id + " 2>/dev/null");
    size_t at = out.find("Geometry: ");
    if (at == std::string::npos)
        return out;
    return out.substr(at + 10, out.find('\n', at) - at - 10);
}

// The colours of a w x h rectangle of a window (or "root"), as "#RRGGBB" by "x,y".
std::map<std::string, std::string> Grab(const std::string& id, int x, int y, int w, int h)
{
    std::map<std::string, std::string> pixels;
    std::string out = Shell("import -window " + id + " -crop " + std::to_string(w) + "x" +
                            std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y) +
                            " +repage -depth 8 txt:- 2>/dev/null");
    size_t line = 0;
    while ((line = out.find('\n', line)) != std::string::npos)
    {
        ++line;
        size_t colon = out.find(':', line);
        size_t hash = out.find('#', line);
        if (colon == std::string::npos || hash == std::string::npos)
            break;
        int px = 0, py = 0;
        if (sscanf(out.c_str() + line, "%d,%d", &px, &py) == 2)
            pixels[std::to_string(x + px) + "," + std::to_string(y + py)] = out.substr(hash, 7);
    }
    return pixels;
}

std::string At(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// Each test opens the screen in a fresh folder (no font needed) and closes it again.
class Scaling : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_szOldDir, sizeof(m_szOldDir)), nullptr);
        ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
    }
    void TearDown() override
    {
        g_nGraphScale = 0;
        if (pVisMain)
            GraphDone();
        if (m_szOldDir[0])
        {
            ASSERT_EQ(chdir(m_szOldDir), 0);
        }
    }

    // Opens the screen and shows a black frame with one red pixel at (10, 10).
    void Open(bool bFullScreen, int nScale)
    {
        g_nGraphScale = nScale;
        testing::internal::CaptureStdout();
        bool bOpened = GraphInit(bFullScreen, 320, 200);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(bOpened) << SDL_GetError();
        vxgClear(pVisBack);
        vxgSetColorFore(pVisBack, vxColor(255, 0, 0));
        vxgDrawBox(pVisBack, 10, 10, 1, 1);
        GraphFlip();
        // sdl12-compat sends an update that follows the last one within its frame time (here the
        // black fill of the opening) to the display at a later update or event poll, as the
        // game's loops make; SDL 1.2 sends it at once.
        for (int i = 0; i < 5; ++i)
        {
            SDL_Delay(20);
            SDL_PumpEvents();
        }
        m_id = GameWindow();
        ASSERT_FALSE(m_id.empty()) << "no window captioned Murg Zapnor";
    }

    // The red frame pixel covers exactly a nScale x nScale block at (x0, y0) + 10 x nScale.
    void ExpectSharpPixel(const std::string& id, int x0, int y0, int nScale)
    {
        int x = x0 + 10 * nScale, y = y0 + 10 * nScale;
        auto pixels = Grab(id, x - 1, y - 1, nScale + 2, nScale + 2);
        for (int j = -1; j <= nScale; ++j)
            for (int i = -1; i <= nScale; ++i)
            {
                bool bInside = i >= 0 && j >= 0 && i < nScale && j < nScale;
                EXPECT_EQ(pixels[At(x + i, y + j)], bInside ? "#FF0000" : "#000000")
                    << "at " << x + i << "," << y + j;
            }
    }

    char m_szOldDir[4096] = {0};
    std::string m_id;
};

// An Xvfb of the given geometry on a free display. It never resets: a server that resets when
// its last client leaves refuses SDL's second connection now and then.
class CServer
{
public:
    explicit CServer(const char* szGeometry)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(fds[0]);
            int nNull = open("/dev/null", O_WRONLY);
            dup2(nNull, 1);
            dup2(nNull, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", szGeometry,
                   "-nolisten", "tcp", "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The server may write its number in pieces: the pipe stays open while it runs.
        m_nPipe = fds[0];
        std::string number;
        char c;
        pollfd ready = {m_nPipe, POLLIN, 0};
        while (m_pid > 0 && poll(&ready, 1, 20000) == 1 && read(m_nPipe, &c, 1) == 1 && c != '\n')
            number += c;
        if (!number.empty())
            m_display = ":" + number;
    }
    ~CServer()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_nPipe >= 0)
            close(m_nPipe);
    }
    std::string m_display; // empty when the server did not start

private:
    pid_t m_pid = -1;
    int m_nPipe = -1;
};

TEST(Scaling, EachDesktopSizeInItsOwnServer)
{
    if (getenv(CHILD_ENV))
        GTEST_SKIP() << "this is a child";
    char szSelf[PATH_MAX] = {0};
    ASSERT_GT(readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1), 0);
    struct
    {
        const char* szGeometry;
        const char* szSuite;
    } desktops[] = {
        {"640x480x24", "OnA640x480Desktop"},
        {"1920x1080x24", "OnA1920x1080Desktop"},
    };
    for (auto& d : desktops)
    {
        CServer server(d.szGeometry);
        ASSERT_FALSE(server.m_display.empty()) << "Xvfb " << d.szGeometry << " did not start";
        std::string command = "DISPLAY=" + server.m_display + " SDL_VIDEODRIVER=x11 " + CHILD_ENV +
                              "=1 " + szSelf + " --gtest_filter='" + d.szSuite + ".*'";
        EXPECT_EQ(system(command.c_str()), 0) << command;
    }
}

// The cases below run only in a child, on the server the parent started for them.
class OnADesktop : public Scaling
{
protected:
    void SetUp() override
    {
        if (!getenv(CHILD_ENV))
            GTEST_SKIP() << "run by Scaling.EachDesktopSizeInItsOwnServer";
        Scaling::SetUp();
    }
};

using OnA640x480Desktop = OnADesktop;
using OnA1920x1080Desktop = OnADesktop;

TEST_F(OnA640x480Desktop, TheWindowIsTheFrameItself)
{
    ASSERT_NO_FATAL_FAILURE(Open(false, 0));
    EXPECT_EQ(pVisMain->m_nScale, 1);
    EXPECT_EQ(Geometry(m_id), "320x200");
    ExpectSharpPixel(m_id, 0, 0, 1);
}

TEST_F(OnA1920x1080Desktop, TheWindowOpensAtAComfortableSizeWithSharpPixels)
{
    ASSERT_NO_FATAL_FAILURE(Open(false, 0));
    EXPECT_EQ(pVisMain->m_nScale, 4);
    EXPECT_EQ(Geometry(m_id), "1280x800");
    ExpectSharpPixel(m_id, 0, 0, 4);
}

TEST_F(OnA1920x1080Desktop, DashS1GivesTheExactFrame)
{
    ASSERT_NO_FATAL_FAILURE(Open(false, 1));
    EXPECT_EQ(Geometry(m_id), "320x200");
    ExpectSharpPixel(m_id, 0, 0, 1);
}

TEST_F(OnA1920x1080Desktop, FullScreenKeepsTheDesktopResolutionAndCentresTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(Open(true, 0));
    EXPECT_TRUE(pVisMain->m_bFullScreen);
    EXPECT_EQ(pVisMain->m_pSurface->w, 1920);
    EXPECT_EQ(pVisMain->m_pSurface->h, 1080);
    EXPECT_EQ(pVisMain->m_nScale, 5);
    ExpectSharpPixel("root", 160, 40, 5);
    // Black around the 1600 x 1000 frame.
    auto left = Grab("root", 0, 0, 1, 1);
    EXPECT_EQ(left[At(0, 0)], "#000000");
    auto bottom = Grab("root", 1919, 1079, 1, 1);
    EXPECT_EQ(bottom[At(1919, 1079)], "#000000");
}

} // namespace
