// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>

const char* const GAME_TABLE = "home/.local/share/zapnor/hiscores.dat";
const char* const GAME_SETTINGS = "home/.config/zapnor/zapnor.conf";

// The built game started as a child process: in folder dir, on the x11 video driver, with
// these command-line options and both of its output streams in log (a path from dir). -1 when
// it cannot be started. Its home is dir/home, so its table is GAME_TABLE and its settings
// GAME_SETTINGS in dir.
pid_t StartGameProcess(const std::string& dir, const std::string& log, const std::string& options);
// Waits up to nSeconds for the child to end and returns its exit status, 1000 + the signal that
// ended it, or -1000 while it still runs; pid becomes -1 once it has ended.
int WaitForGameProcess(pid_t& pid, int nSeconds);
// Ends a child that still runs and clears pid.
void StopGameProcess(pid_t& pid);
// The id of the game's window, waiting up to ten seconds for it to appear; "" when none does.
std::string FindGameWindow();
void SleepMs(int nMilliseconds);

// A window test's own folder, a fresh temporary one (with the build's data/ linked in unless
// bLinkData is false), and the game it starts, stopped at the end. A failed test keeps the folder
// and says where.
class GameWindowTest : public ::testing::Test
{
protected:
    explicit GameWindowTest(bool bLinkData = true) : m_bLinkData(bLinkData) {}
    void SetUp() override;
    void TearDown() override;

    std::string m_dir;
    pid_t m_pid = -1;

private:
    bool m_bLinkData;
};
