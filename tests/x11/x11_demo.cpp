// SPDX-License-Identifier: GPL-3.0-or-later
// The built game in a real window: a game played with xdotool under -record, then the demo shown
// again with -playdemo and timed with -timedemo, and a corrupted demo refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game_process.h"
#include "testdirs.h"

namespace
{

class DemoWindow : public GameWindowTest
{
protected:
    // The game started in the test folder with these options, its output in LOG.
    void Start(const std::string& options, const std::string& log)
    {
        m_pid = StartGameProcess(m_dir, log, options);
        ASSERT_GE(m_pid, 0);
    }

    void FocusWindow()
    {
        std::string wid = FindGameWindow();
        ASSERT_FALSE(wid.empty()) << "no game window";
        Shell("xdotool windowfocus " + wid + " 2>/dev/null");
    }

    void Key(const char* szKey, int nHoldMs = 80)
    {
        Shell(std::string("xdotool keydown ") + szKey);
        SleepMs(nHoldMs);
        Shell(std::string("xdotool keyup ") + szKey);
        SleepMs(100);
    }

    int WaitForExit(int nSeconds) { return WaitForGameProcess(m_pid, nSeconds); }

    int Run(const std::string& options, const std::string& log)
    {
        Start(options, log);
        return WaitForExit(60);
    }

    std::string Read(const std::string& name)
    {
        std::ifstream in(m_dir + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream out(m_dir + "/" + name);
        out << text;
    }
};

TEST_F(DemoWindow, RecordedGamePlaysBackAndTimes)
{
    Start("-debug -record game.dem", "record.log");
    FocusWindow();
    ASSERT_FALSE(HasFatalFailure());
    SleepMs(500);
    Key("Return"); // Start zap game
    SleepMs(800);
    Shell("xdotool keydown Right");
    SleepMs(700);
    Key("Control_L");
    SleepMs(500);
    Key("Alt_L");
    Shell("xdotool keyup Right");
    Key("h");
    Key("Escape", 150);
    SleepMs(300);
    for (int i = 0; i < 6; i++)
        Key("Down");
    Key("Return"); // Abort Game
    SleepMs(800);
    Key("Return"); // the coin on the way scored: the proposed name
    SleepMs(800);
    Key("Return"); // the table's OK
    SleepMs(800);
    Key("Escape", 150); // leaves the title screen
    ASSERT_EQ(WaitForExit(20), 0) << Read("record.log");

    std::string demo = Read("game.dem");
    EXPECT_NE(Read("record.log").find("Demo recorded to game.dem"), std::string::npos)
        << Read("record.log");
    EXPECT_NE(demo.find("\ncheck level=0 "), std::string::npos) << demo;
    EXPECT_NE(demo.find(" menu=4\n"), std::string::npos) << demo;
    EXPECT_NE(demo.find(" h=1\n"), std::string::npos) << demo;

    EXPECT_EQ(Run("-playdemo game.dem", "play.log"), 0) << Read("play.log");
    EXPECT_NE(Read("play.log").find("the check matches"), std::string::npos) << Read("play.log");

    EXPECT_EQ(Run("-timedemo game.dem", "time.log"), 0) << Read("time.log");
    EXPECT_NE(Read("time.log").find(" frames per second\n"), std::string::npos) << Read("time.log");

    // The same input with another end recorded is a desync, and the game says so.
    size_t at = demo.find("score=");
    Write("changed.dem", demo.substr(0, at) + "score=1" + demo.substr(demo.find(' ', at)));
    EXPECT_EQ(Run("-timedemo changed.dem", "changed.log"), 1) << Read("changed.log");
    EXPECT_NE(Read("changed.log").find("desync: score is"), std::string::npos)
        << Read("changed.log");
}

TEST_F(DemoWindow, CorruptedDemoIsRefused)
{
    Write("bad.dem", "zapnor-demo 1\nmission missions/outpost.txt\nlevel 0\n"
                     "start bulletcount=0 foocount=0 debug=0\n12 R?\n");
    EXPECT_EQ(Run("-playdemo bad.dem", "bad.log"), 1) << Read("bad.log");
    EXPECT_NE(Read("bad.log").find("Demo refused: bad.dem:5: keys are"), std::string::npos)
        << Read("bad.log");
}

} // namespace
