// The enlarged frame on real X servers: the window's size follows the desktop, pixels stay
// sharp, and full screen keeps the desktop's resolution. ctest runs this under a 640x480
// server; the 1920x1080 cases run in a second server that the test starts itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include "graph.h"
#include "paths.h"

// libX11 keeps a few strings from the locale set-up for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\n";
}

namespace {

const char* const CHILD_ENV = "ZAPNOR_SCALING_1080";

std::string Capture(const std::string& command)
{
    std::string output;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return output;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), p))
        output += buffer;
    pclose(p);
    return output;
}

// The X window our caption names, once the server has mapped it.
std::string GameWindow()
{
    for (int i = 0; i < 50; ++i)
    {
        std::string id = Capture("xdotool search --name '^Murg Zapnor$' 2>/dev/null | head -n 1");
        if (!id.empty())
            return id.substr(0, id.find('\n'));
        usleep(100000);
    }
    return "";
}

// "WxH" of a window as the X server has it.
std::string Geometry(const std::string& id)
{
    std::string out = Capture("xdotool getwindowgeometry " + id + " 2>/dev/null");
    size_t at = out.find("Geometry: ");
    if (at == std::string::npos)
        return out;
    return out.substr(at + 10, out.find('\n', at) - at - 10);
}

// The colours of a w x h rectangle of a window (or "root"), as "#RRGGBB" by "x,y".
std::map<std::string, std::string> Grab(const std::string& id, int x, int y, int w, int h)
{
    std::map<std::string, std::string> pixels;
    std::string out = Capture("import -window " + id + " -crop " + std::to_string(w) + "x"
                              + std::to_string(h) + "+" + std::to_string(x) + "+"
                              + std::to_string(y) + " +repage -depth 8 txt:- 2>/dev/null");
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

TEST_F(Scaling, OnA640x480DesktopTheWindowIsTheFrameItself)
{
    if (getenv(CHILD_ENV))
        GTEST_SKIP() << "runs on the 640x480 server";
    ASSERT_NO_FATAL_FAILURE(Open(false, 0));
    EXPECT_EQ(pVisMain->m_nScale, 1);
    EXPECT_EQ(Geometry(m_id), "320x200");
    ExpectSharpPixel(m_id, 0, 0, 1);
}

TEST_F(Scaling, On1920x1080DesktopsInASecondServer)
{
    if (getenv(CHILD_ENV))
        GTEST_SKIP() << "this is the second server";
    char szSelf[PATH_MAX] = {0};
    ASSERT_GT(readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1), 0);
    std::string command = std::string(CHILD_ENV) + "=1 " + SourceDir() + "/tests/with-xvfb 1920x1080x24 "
        + szSelf + " --gtest_filter='OnA1920x1080Desktop.*'";
    EXPECT_EQ(system(command.c_str()), 0) << command;
}

class OnA1920x1080Desktop : public Scaling
{
protected:
    void SetUp() override
    {
        if (!getenv(CHILD_ENV))
            GTEST_SKIP() << "run by On1920x1080DesktopsInASecondServer";
        Scaling::SetUp();
    }
};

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

}  // namespace
