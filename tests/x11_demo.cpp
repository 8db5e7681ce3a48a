// The built game in a real window: a game played with xdotool under -record, then the demo shown
// again with -playdemo and timed with -timedemo, and a corrupted demo refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "paths.h"

namespace {

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// m_pid is positive only while a started game has not been reaped. Start sets it, WaitForExit puts
// it back to -1, and TearDown kills whatever is still running, so a test may stop at a failed
// assertion without leaving a game behind.
class DemoWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under tests/with-xvfb";
        m_dir = MakeTempDir();
        // The game finds its data through this link while its demos and logs land in the temporary
        // folder. Removing the folder later deletes the link and leaves the build's data alone.
        ASSERT_EQ(symlink((BuildDir() + "/data").c_str(), (m_dir + "/data").c_str()), 0);
    }
    void TearDown() override
    {
        // The test for a positive value matters: kill with -1 would signal every process the user
        // may signal.
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (HasFailure())
            printf("the demos and the game's output are kept in %s\n", m_dir.c_str());
        else
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // The game started in the test folder with these options, its output in LOG.
    void Start(const std::string& options, const std::string& log)
    {
        // The child must never return into the test runner, so each of its paths ends in exec or
        // _exit. It changes folder before opening the log, which makes relative log and demo names
        // land in m_dir.
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0)
        {
            if (chdir(m_dir.c_str()) != 0 || !freopen(log.c_str(), "w", stdout))
                _exit(100);
            // Errors share the log's descriptor, so both streams end up in one file.
            dup2(fileno(stdout), 2);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            // The shell splits the options into arguments, then exec replaces it with the game.
            // m_pid is therefore the game's own process, and signals and exit codes are not the
            // shell's.
            std::string command = "exec '" + BuildDir() + "/zapnor' " + options;
            execl("/bin/sh", "sh", "-c", command.c_str(), (char*)nullptr);
            _exit(102);
        }
    }

    // Tries for about ten seconds. A failed assertion here only leaves this function, so the
    // caller has to check HasFatalFailure before sending keys.
    void FocusWindow()
    {
        std::string wid;
        for (int i = 0; i < 100 && wid.empty(); i++)
        {
            wid = Shell("xdotool search --name '^Murg Zapnor$' 2>/dev/null | head -1");
            if (wid.empty())
                Sleep(100);
        }
        ASSERT_FALSE(wid.empty()) << "no game window";
        Shell("xdotool windowfocus " + wid.substr(0, wid.find('\n')) + " 2>/dev/null");
    }

    void Key(const char* szKey, int nHoldMs = 80)
    {
        Shell(std::string("xdotool keydown ") + szKey);
        Sleep(nHoldMs);
        Shell(std::string("xdotool keyup ") + szKey);
        Sleep(100);
    }

    // Looks ten times a second without blocking. An exit code comes back as it is, a death by
    // signal as 1000 plus its number (SIGKILL, 9, gives 1009), and a timeout as -1000 with m_pid
    // kept for TearDown.
    int WaitForExit(int nSeconds)
    {
        for (int i = 0; i < nSeconds * 10; i++)
        {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            }
            Sleep(100);
        }
        return -1000;
    }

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

    std::string m_dir;
    pid_t m_pid = -1;
};

TEST_F(DemoWindow, RecordedGamePlaysBackAndTimes)
{
    Start("-record game.dem", "record.log");
    FocusWindow();
    ASSERT_FALSE(HasFatalFailure());
    Sleep(500);
    Key("Return"); // Start zap game
    Sleep(800);
    // Right stays down until the matching keyup, so Control and Alt are pressed while it is held.
    Shell("xdotool keydown Right");
    Sleep(700);
    Key("Control_L");
    Sleep(500);
    Key("Alt_L");
    Shell("xdotool keyup Right");
    Key("h");
    Key("Escape", 150);
    Sleep(300);
    for (int i = 0; i < 3; i++)
        Key("Down");
    Key("Return"); // Abort Game
    Sleep(800);
    Key("Escape", 150); // leaves the title screen
    ASSERT_EQ(WaitForExit(20), 0) << Read("record.log");

    std::string demo = Read("game.dem");
    EXPECT_NE(Read("record.log").find("Demo recorded to game.dem"), std::string::npos) << Read("record.log");
    EXPECT_NE(demo.find("\ncheck level=0 "), std::string::npos) << demo;
    EXPECT_NE(demo.find(" menu=4\n"), std::string::npos) << demo;
    EXPECT_NE(demo.find(" h=1\n"), std::string::npos) << demo;

    EXPECT_EQ(Run("-playdemo game.dem", "play.log"), 0) << Read("play.log");
    EXPECT_NE(Read("play.log").find("the check matches"), std::string::npos) << Read("play.log");

    EXPECT_EQ(Run("-timedemo game.dem", "time.log"), 0) << Read("time.log");
    EXPECT_NE(Read("time.log").find(" frames per second\n"), std::string::npos) << Read("time.log");

    // The same input with another end recorded is a desync, and the game says so.
    size_t at = demo.find("score=");
    // Only the digits are replaced: "score=250 " becomes "score=1 ", and the text from the next
    // space on is kept.
    Write("changed.dem", demo.substr(0, at) + "score=1" + demo.substr(demo.find(' ', at)));
    EXPECT_EQ(Run("-timedemo changed.dem", "changed.log"), 1) << Read("changed.log");
    EXPECT_NE(Read("changed.log").find("desync: score is"), std::string::npos) << Read("changed.log");
}

TEST_F(DemoWindow, CorruptedDemoIsRefused)
{
    // The unknown key stands on the fifth line, which is the 5 in the expected message.
    Write("bad.dem", "zapnor-demo 1\nmission missions/outpost.txt\nlevel 0\n"
                     "start bulletcount=0 foocount=0 debug=0\n12 R?\n");
    EXPECT_EQ(Run("-playdemo bad.dem", "bad.log"), 1) << Read("bad.log");
    EXPECT_NE(Read("bad.log").find("Demo refused: bad.dem:5: keys are"), std::string::npos) << Read("bad.log");
}

} // namespace
