// SPDX-License-Identifier: GPL-3.0-or-later
// The built game's window manners in a real window: the close button and the signals end it
// through its shut-down from any screen, F11 and Alt+Enter switch full screen, F12 writes a
// screenshot.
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
#include "testdirs.h"

#include "closebutton.h"

namespace
{

class WindowManners : public GameWindowTest
{
protected:
    void Start(const std::string& options)
    {
        m_pid = StartGameProcess(m_dir, "zapnor.log", options);
        ASSERT_GE(m_pid, 0);
        std::string wid = FindGameWindow();
        ASSERT_FALSE(wid.empty()) << "no game window";
        m_window = std::stoul(wid);
        // Keys go to the window under the pointer on a screen without a window manager.
        Shell("xdotool mousemove 100 100");
        Shell("xdotool windowfocus " + wid + " 2>/dev/null");
        SleepMs(300);
    }
    // Held long enough for the menus' 10 ms polls to see it.
    void Key(const std::string& key)
    {
        Shell("xdotool keydown " + key);
        SleepMs(100);
        Shell("xdotool keyup " + key);
        SleepMs(100);
    }
    std::string Size()
    {
        std::string shell = Shell("xdotool getwindowgeometry --shell " + std::to_string(m_window));
        int w = 0, h = 0;
        const char* p = strstr(shell.c_str(), "WIDTH=");
        const char* q = strstr(shell.c_str(), "HEIGHT=");
        if (p && q)
        {
            sscanf(p, "WIDTH=%d", &w);
            sscanf(q, "HEIGHT=%d", &h);
        }
        return std::to_string(w) + "x" + std::to_string(h);
    }
    // The window's size once it is the one wanted, or the last one seen.
    std::string WaitForSize(const std::string& want)
    {
        std::string size;
        for (int i = 0; i < 30 && (size = Size()) != want; i++)
            SleepMs(100);
        return size;
    }
    std::string ReadFile(const std::string& name)
    {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    unsigned long m_window = 0;
};

TEST_F(WindowManners, CloseButtonAndSignalsEndTheGameThroughItsShutDown)
{
    enum EHow
    {
        CLOSE,
        TERM,
        INT
    };
    struct
    {
        const char* what;
        bool bDemo; // -playdemo
        bool bPlay; // start a game first, which scores nothing
        EHow how;
    } cases[] = {
        {"close button in a game", false, true, CLOSE},
        {"SIGTERM in a game", false, true, TERM},
        {"SIGINT on the title screen", false, false, INT},
        {"close button during a demo", true, false, CLOSE},
    };
    std::string demo = SourceDir() + "/assets/demos/chain.dem";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::system(
            ("rm -rf '" + m_dir + "/home' && cp '" + demo + "' '" + m_dir + "/demo.dem'").c_str());
        Start(c.bDemo ? "-playdemo '" + m_dir + "/demo.dem'" : "");
        ASSERT_FALSE(HasFatalFailure());
        if (c.bPlay)
        {
            // Once the title menu is up.
            SleepMs(700);
            Key("Return");
            SleepMs(1000);
        }
        SleepMs(500);
        if (c.how == CLOSE)
            ASSERT_TRUE(SendDeleteWindow(m_window));
        else
            kill(m_pid, c.how == TERM ? SIGTERM : SIGINT);
        EXPECT_EQ(WaitForGameProcess(m_pid, 10), 0) << ReadFile("zapnor.log");
        std::string table = ReadFile(GAME_TABLE);
        // The game's output is complete once it has ended.
        bool bPlayed = ReadFile("zapnor.log").find("level_load") != std::string::npos;
        EXPECT_EQ(bPlayed, c.bPlay || c.bDemo) << "a game ran";
        // A game that scored nothing enters nothing: the table is never written.
        EXPECT_EQ(table, "") << "nothing changed, nothing written";
        StopGameProcess(m_pid);
    }
}

TEST_F(WindowManners, FullScreenSwitchesBothWaysAndF12WritesTheFrame)
{
    Start("");
    ASSERT_FALSE(HasFatalFailure());
    std::string window = Size();
    ASSERT_EQ(window, "320x200") << "the window fits a 640x480 screen unscaled";
    EXPECT_EQ(ReadFile(GAME_SETTINGS).rfind("# Murg Zapnor settings.", 0), 0u)
        << "the first run writes the settings file";

    Key("F11");
    EXPECT_EQ(WaitForSize("640x480"), "640x480") << "full screen is the screen's size";
    Key("F11");
    EXPECT_EQ(WaitForSize(window), window);
    Key("alt+Return");
    EXPECT_EQ(WaitForSize("640x480"), "640x480");
    Shell("xdotool keydown Alt_L");
    SleepMs(150);
    Key("Return");
    Shell("xdotool keyup Alt_L");
    EXPECT_EQ(WaitForSize(window), window);

    Key("F12");
    std::string log;
    for (int i = 0;
         i < 30 && (log = ReadFile("zapnor.log")).find("Screenshot saved as ") == std::string::npos;
         i++)
        SleepMs(100);
    size_t at = log.find("Screenshot saved as ");
    ASSERT_NE(at, std::string::npos) << log;
    std::string file = log.substr(at + 20, log.find('\n', at) - at - 20);
    std::string folder = m_dir + "/home/.local/share/zapnor/screenshots/";
    EXPECT_EQ(file.rfind(folder, 0), 0u) << file;
    // A PNG of the window's size: the signature, then the header chunk's width and height.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read((char*)header, sizeof header);
    EXPECT_EQ(std::string((char*)header + 1, 3), "PNG");
    EXPECT_EQ(std::string((char*)header + 12, 4), "IHDR");
    auto BigEndian = [&](int at)
    { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(std::to_string(BigEndian(16)) + "x" + std::to_string(BigEndian(20)), window);

    // Neither the Return of Alt+Enter nor anything else started a game: Escape on the title
    // screen quits.
    Key("Escape");
    EXPECT_EQ(WaitForGameProcess(m_pid, 10), 0) << log;
    EXPECT_EQ(ReadFile("zapnor.log").find("level_load"), std::string::npos)
        << "Alt+Enter chose a menu row";
}

} // namespace
