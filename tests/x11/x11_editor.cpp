// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a real window: a small level drawn with mouse clicks, saved, tried until the hero
// walks into its exit, and the editor back where it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game_process.h"
#include "level.h"
#include "testdirs.h"
#include "vximage.h"

#include "closebutton.h"

namespace
{

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under tests/with-xvfb";
        m_dir = MakeTempDir();
        ASSERT_EQ(symlink((BuildDir() + "/data").c_str(), (m_dir + "/data").c_str()), 0);
        ASSERT_EQ(m_skin.LoadTGA((BuildDir() + "/data/gameskin.tga").c_str()), 0);
        // The game process gets a home of its own in the test's folder.
        m_mission = m_dir + "/home/.local/share/zapnor/missions/drawn";
    }
    void TearDown() override
    {
        StopGameProcess(m_pid);
        if (HasFailure() || getenv("ZAPNOR_KEEP_SHOTS"))
            printf("screenshots and the editor's output are kept in %s\n", m_dir.c_str());
        else
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // Starts the editor; with bReady, waits until it edits (on a slow build the window is up
    // well before that).
    void Start(bool bReady = true)
    {
        m_pid = StartGameProcess(m_dir, "zapnor.log", "-edit drawn -s 1 -nosound");
        ASSERT_GE(m_pid, 0);
        std::string wid = FindGameWindow();
        m_wid = wid;
        ASSERT_FALSE(wid.empty()) << "no editor window";
        std::string geometry = Shell("xdotool getwindowgeometry --shell " + wid);
        sscanf(strstr(geometry.c_str(), "X="), "X=%d", &m_wx);
        sscanf(strstr(geometry.c_str(), "Y="), "Y=%d", &m_wy);
        Shell("xdotool windowfocus " + wid + " 2>/dev/null");
        // Each start writes its output anew.
        for (int nTry = 0; bReady && nTry < 100; nTry++)
        {
            if (Read(m_dir + "/zapnor.log").find("Editing ") != std::string::npos)
                break;
            SleepMs(100);
        }
        SleepMs(300);
    }
    void Move(int fx, int fy)
    {
        Shell("xdotool mousemove " + std::to_string(m_wx + fx) + " " + std::to_string(m_wy + fy));
        SleepMs(60);
    }
    // A click on the middle of map cell (cx, cy) as the editor shows it from the level's corner.
    void ClickCell(int cx, int cy)
    {
        Move(cx * 16 + 8, cy * 16 + 8);
        Shell("xdotool click 1");
        SleepMs(60);
    }
    void DragCells(int cx0, int cy0, int cx1, int cy1)
    {
        Move(cx0 * 16 + 8, cy0 * 16 + 8);
        Shell("xdotool mousedown 1");
        SleepMs(60);
        Move(cx1 * 16 + 8, cy1 * 16 + 8);
        Shell("xdotool mouseup 1");
        SleepMs(60);
    }
    void Key(const char* szKey, int nHoldMs = 80)
    {
        Shell(std::string("xdotool keydown ") + szKey);
        SleepMs(nHoldMs);
        Shell(std::string("xdotool keyup ") + szKey);
        SleepMs(80);
    }
    // Whether the window shows the skin's pixels in the rectangle (the game is being played);
    // screenshots for up to four seconds until it does (bWant) or does not.
    bool ShowsSkin(int x0, int y0, int w, int h, bool bWant)
    {
        std::string file = m_dir + "/shot.ppm";
        bool bSame = false;
        for (int nTry = 0; nTry < 20; nTry++)
        {
            Shell("import -window root -depth 8 '" + file + "'");
            std::ifstream in(file, std::ios::binary);
            std::string magic;
            int sw = 0, sh = 0, maxval = 0;
            in >> magic >> sw >> sh >> maxval;
            in.get();
            std::string rgb((size_t)sw * sh * 3, '\0');
            in.read(&rgb[0], (std::streamsize)rgb.size());
            bSame = (bool)in && sw >= m_wx + 320 && sh >= m_wy + 200;
            for (int y = y0; y < y0 + h && bSame; y++)
                for (int x = x0; x < x0 + w && bSame; x++)
                {
                    size_t i = ((size_t)(m_wy + y) * sw + m_wx + x) * 3;
                    unsigned int got = (unsigned char)rgb[i] << 16 |
                                       (unsigned char)rgb[i + 1] << 8 | (unsigned char)rgb[i + 2];
                    bSame = got == (m_skin.GetPixel(x, y) & 0xFFFFFF);
                }
            if (bSame == bWant)
                return bSame;
            SleepMs(200);
        }
        return bSame;
    }

    std::string m_dir, m_mission, m_wid;
    pid_t m_pid = -1;
    int m_wx = 0, m_wy = 0;
    vxImage m_skin;
};

TEST_F(EditorWindow, DrawSaveTryAndReturn)
{
    Start();
    // Palette sprite 5 of the first sheet (the floor) sits in row 1, column 1 beside the map.
    Move(256 + 16 + 8, 16 + 8);
    Shell("xdotool click 1");
    Key("r");
    DragCells(1, 8, 10, 8);
    DragCells(1, 5, 1, 7);
    DragCells(10, 5, 10, 7);
    Key("h");
    ClickCell(3, 7);
    Key("x");
    ClickCell(8, 7);
    Key("s");
    SleepMs(300);

    std::string level = Read(m_mission + "/level1.lvl");
    ASSERT_EQ(level.size(), (size_t)LEVEL_SIZE);
    auto Fore = [&](int x, int y)
    {
        size_t i = (size_t)(y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES;
        return std::to_string((unsigned char)level[i]) + ":" +
               std::to_string((unsigned char)level[i + 1]);
    };
    for (int x = 1; x <= 10; x++)
        EXPECT_EQ(Fore(x, 8), "0:5") << x;
    EXPECT_EQ(Fore(1, 6), "0:5");
    EXPECT_EQ(Fore(10, 6), "0:5");
    EXPECT_NE(Fore(3, 7), "0:0");
    EXPECT_NE(Fore(8, 7), "0:0");
    EXPECT_NE(Read(m_mission + "/mission.txt").find("level1.lvl"), std::string::npos);

    Key("F5");
    // The skin's right-hand edge: the game is on.
    ASSERT_TRUE(ShowsSkin(316, 20, 4, 160, true)) << "the try did not start";
    Key("Right", 1500);
    Key("Up", 400);
    EXPECT_FALSE(ShowsSkin(316, 20, 4, 160, false)) << "the exit did not lead back to the editor";
    EXPECT_FALSE(access((m_mission + "/.try.lvl").c_str(), F_OK) == 0);

    Key("Escape");
    EXPECT_EQ(WaitForGameProcess(m_pid, 10), 0);
    std::string log = Read(m_dir + "/zapnor.log");
    EXPECT_NE(log.find("the hero reached the exit"), std::string::npos) << log;
}

// With edits unsaved, on the map or with the key list up, a signal (one, or two at once) or the
// close button ends the editor at once with status 0.
TEST_F(EditorWindow, ASignalOrTheCloseButtonEndsIt)
{
    struct
    {
        const char* szWhat;
        int nSignal;
        int nTimes;
        bool bKeyList;
    } const aCases[] = {
        {"SIGTERM", SIGTERM, 1, false},     {"Ctrl+C", SIGINT, 1, false},
        {"two in a row", SIGINT, 2, false}, {"SIGTERM over the key list", SIGTERM, 1, true},
        {"the close button", 0, 0, false},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.szWhat);
        // The edit each case leaves unsaved would be offered back at the next start.
        std::system(("rm -f '" + m_mission + "'/recovery-*.lvl").c_str());
        Start();
        ClickCell(4, 4);
        if (c.bKeyList)
            Key("F1");
        // Signals sent together merge into one: the second comes while the first is handled.
        for (int i = 0; i < c.nTimes; i++)
        {
            kill(m_pid, c.nSignal);
            SleepMs(5);
        }
        if (!c.nSignal)
        {
            EXPECT_TRUE(SendDeleteWindow(std::stoul(m_wid)));
        }
        EXPECT_EQ(WaitForGameProcess(m_pid, 10), 0) << Read(m_dir + "/zapnor.log");
        StopGameProcess(m_pid);
    }
}

} // namespace

// The two bytes of a level file's foreground at cell (x, y), or "" when the file is shorter.
std::string ForeBytes(const std::string& level, int x, int y)
{
    size_t i = (size_t)(y * LEVEL_WIDTH + x) * LEVEL_BLOCK_BYTES;
    return level.size() >= i + 2 ? level.substr(i, 2) : std::string();
}

// An editor ended from outside keeps what was not saved, and the next one offers it back.
TEST_F(EditorWindow, UnsavedEditsEndedFromOutsideAreKeptAndOfferedBack)
{
    Start();
    ClickCell(4, 4);
    SleepMs(300);
    kill(m_pid, SIGTERM);
    ASSERT_EQ(WaitForGameProcess(m_pid, 10), 0);
    StopGameProcess(m_pid);
    std::string copy = Read(m_mission + "/recovery-1.lvl");
    ASSERT_EQ(copy.size(), (size_t)LEVEL_SIZE) << Read(m_dir + "/zapnor.log");
    EXPECT_NE(ForeBytes(copy, 4, 4), std::string(2, '\0')) << "the painted cell";
    EXPECT_NE(ForeBytes(Read(m_mission + "/level1.lvl"), 4, 4), ForeBytes(copy, 4, 4))
        << "nothing was saved";

    // The offer comes before the level: Return restores, S saves.
    Start(false);
    SleepMs(700);
    Key("Return");
    SleepMs(300);
    Key("s");
    SleepMs(300);
    EXPECT_TRUE(SendDeleteWindow(std::stoul(m_wid)));
    EXPECT_EQ(WaitForGameProcess(m_pid, 10), 0);
    EXPECT_EQ(ForeBytes(Read(m_mission + "/level1.lvl"), 4, 4), ForeBytes(copy, 4, 4))
        << Read(m_dir + "/zapnor.log");
    EXPECT_NE(access((m_mission + "/recovery-1.lvl").c_str(), F_OK), 0) << "the copy has served";
}
