// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "testdirs.h"

pid_t StartGameProcess(const std::string& dir, const std::string& log, const std::string& options)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child leaves with _exit so that it never runs on as a second copy of the test program.
    if (chdir(dir.c_str()) != 0 || !freopen(log.c_str(), "w", stdout))
        _exit(100);
    dup2(fileno(stdout), 2);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The game's per-user files go into the test's folder, whatever the test's environment says.
    setenv("HOME", (dir + "/home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    // With exec the game takes over the shell's process, so the returned pid, its signals and its
    // exit status are the game's own.
    std::string command = "exec '" + BuildDir() + "/zapnor' " + options;
    execl("/bin/sh", "sh", "-c", command.c_str(), (char*)nullptr);
    _exit(102);
}

int WaitForGameProcess(pid_t& pid, int nSeconds)
{
    // Ten tries a second: nSeconds = 5 gives 50 polls, 100 ms apart.
    for (int i = 0; i < nSeconds * 10; i++)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            // An end by SIGKILL (9) gives 1009, clear of the plain exit statuses 0 to 255.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        }
        SleepMs(100);
    }
    return -1000;
}

void StopGameProcess(pid_t& pid)
{
    // An ended child has pid -1, and kill(-1) would signal every process the user may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string FindGameWindow()
{
    std::string wid;
    for (int i = 0; i < 100 && wid.empty(); i++)
    {
        wid = Shell("xdotool search --name '^Murg Zapnor$' 2>/dev/null | head -1");
        if (wid.empty())
            SleepMs(100);
    }
    // Cuts the newline that ends the output; on an empty string find gives npos and the result
    // stays empty.
    return wid.substr(0, wid.find('\n'));
}

void SleepMs(int nMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds));
}

void GameWindowTest::SetUp()
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under tests/with-xvfb";
    m_dir = MakeTempDir();
    if (m_bLinkData)
    {
        ASSERT_EQ(symlink((BuildDir() + "/data").c_str(), (m_dir + "/data").c_str()), 0);
    }
}

void GameWindowTest::TearDown()
{
    // The game stops before its folder is removed, since it may still be writing there.
    StopGameProcess(m_pid);
    if (HasFailure())
        printf("the test's files and the game's output are kept in %s\n", m_dir.c_str());
    else
        std::system(("rm -rf '" + m_dir + "'").c_str());
}
