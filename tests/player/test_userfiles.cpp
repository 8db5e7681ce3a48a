// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files as several instances, a hostile home and a machine without a home see them:
// nothing hangs, nothing is overwritten, nothing is written where it does not belong.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "asplayer.h"
#include "hiscores.h"
#include "mission.h"
#include "paths.h"
#include "progress.h"
#include "settings.h"
#include "tempdir.h"
#include "userhome.h"
#include "vxinput.h"

namespace
{

// Each test gets a home folder of its own inside the temporary directory, so the game's settings,
// high scores and progress can be tried without touching the real ones. The game code under test
// mostly runs in child processes, through AsPlayer or a plain fork, and returns a yes or no; the
// parent then looks at what is left on disk. The mission list, score table and progress are
// globals of the process, so a test takes its own missions out again, and TearDown resets the rest
// for the next test.
class UserFiles : public TempDataDirTest
{
protected:
    void SetUp() override
    {
        TempDataDirTest::SetUp();
        // The base class must have run first, because the home is built below m_dir.
        m_home.reset(new CUserHome(m_dir + "/home"));
        // The folders have to exist before a test starts: mkfifo() does not make the folders on
        // its path.
        ASSERT_TRUE(PathMakeDirs(m_home->DataDir()));
        ASSERT_TRUE(PathMakeDirs(m_home->ConfigDir()));
    }
    void TearDown() override
    {
        // The home lies inside the temporary directory, so it goes before the base class tears
        // down.
        m_home.reset();
        vxiDefaultBindings();
        g_aScores.clear();
        ProgressForget();
        TempDataDirTest::TearDown();
    }
    std::unique_ptr<CUserHome> m_home;
};

// A FIFO where a file of the player's should be is refused at once, said so, and left alone.
TEST_F(UserFiles, AFifoInPlaceOfAFileDoesNotHangTheStart)
{
    CMission* pMission = new CMission();
    pMission->SetFolder("/x/mine");
    for (int i = 0; i < 5; i++)
        pMission->AddLevel(new CLevel());
    g_apMissions.push_back(pMission);
    // Each start function returns true when the game coped as expected with the FIFO at path.
    struct
    {
        const char* szWhat;
        std::string path;
        std::function<bool()> start;
    } const aCases[] = {
        {"zapnor.conf", m_home->ConfigDir() + "/zapnor.conf",
         []
         {
             testing::internal::CaptureStdout();
             SettingsLoad();
             std::string said = testing::internal::GetCapturedStdout();
             return said.find("not a regular file") != std::string::npos &&
                    !SettingsStore("last_name", "Ada");
         }},
        {"hiscores.dat", m_home->DataDir() + "/hiscores.dat",
         []
         {
             testing::internal::CaptureStdout();
             HighScoresOpen();
             AddHighScore("Ada", 999999);
             bool bStored = HighScoresStore();
             std::string said = testing::internal::GetCapturedStdout();
             return said.find("not a regular file") != std::string::npos && !bStored;
         }},
        {"progress.txt", m_home->DataDir() + "/progress.txt",
         [pMission]
         {
             testing::internal::CaptureStdout();
             // The call gives no result to test here, so the printed message is the only evidence.
             ProgressNoteReached(pMission, 3);
             std::string said = testing::internal::GetCapturedStdout();
             return said.find("Cannot read the levels reached") != std::string::npos;
         }},
        {"./hiscores.dat", m_dir + "/hiscores.dat",
         []
         {
             // This FIFO lies in m_dir, outside the home: the table must still open with five
             // entries and be stored.
             HighScoresOpen();
             return g_aScores.size() == 5 && HighScoresStore();
         }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.szWhat);
        ASSERT_EQ(mkfifo(c.path.c_str(), 0644), 0);
        // A hang ends the child after five seconds, and fails.
        EXPECT_TRUE(AsPlayer(c.start, 5, (int)geteuid()));
        // lstat() does not follow a link, so a link put in the FIFO's place would fail the check
        // too.
        struct stat st;
        ASSERT_EQ(lstat(c.path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it is";
        // Removed so that the next case meets its own FIFO alone.
        unlink(c.path.c_str());
    }
    // Taken off the list before the delete, so that the list never holds a dead pointer.
    g_apMissions.pop_back();
    delete pMission;
}

// Two instances entering a score at the same moment, and reaching a level of two missions: both
// entries are kept every time, and the files always read whole.
TEST_F(UserFiles, TwoInstancesSavingAtOnceKeepBothEntries)
{
    CMission* apMissions[2] = {new CMission(), new CMission()};
    for (int m = 0; m < 2; m++)
    {
        apMissions[m]->SetFolder(m == 0 ? "/x/first" : "/x/second");
        for (int i = 0; i < 200; i++)
            apMissions[m]->AddLevel(new CLevel());
        g_apMissions.push_back(apMissions[m]);
    }
    const std::string table = m_home->DataDir() + "/hiscores.dat";
    for (int nRound = 1; nRound <= 100; nRound++)
    {
        // The children wait on this pipe until both have been forked.
        int aGo[2];
        ASSERT_EQ(pipe(aGo), 0);
        pid_t aPids[2];
        for (int k = 0; k < 2; k++)
        {
            // Output still buffered at the fork would be copied into the child and could be
            // printed twice.
            fflush(stdout);
            aPids[k] = fork();
            if (aPids[k] == 0)
            {
                // With its own write end open, a child's read() could never see the end of the
                // pipe and might wait for good.
                close(aGo[1]);
                // The child inherits the parent's memory, including progress read in the round
                // before, and must start from the files instead.
                ProgressForget();
                HighScoresOpen();
                ProgressLoad();
                char c;
                // Both have read the files before either saves.
                bool ok = read(aGo[0], &c, 1) == 1;
                // Round 1 enters 1000002 and 1000003, round 2 enters 1000004 and 1000005: each
                // pair beats all before it and so must hold the top two places.
                AddHighScore(k == 0 ? "First" : "Second", 1000000 + 2 * nRound + k);
                ProgressNoteReached(apMissions[k], nRound);
                ok = HighScoresStore() && ok;
                // _exit() skips the exit handlers and static destructors that belong to the
                // parent's test run.
                _exit(ok ? 0 : 1);
            }
        }
        close(aGo[0]);
        // Two bytes, one for each child's read().
        ASSERT_EQ(write(aGo[1], "go", 2), 2);
        close(aGo[1]);
        for (pid_t pid : aPids)
        {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ASSERT_EQ(ReadHighScores(table.c_str()), SCORES_READ);
        // The file opens with its number of entries, which atoi() takes from the front of the
        // text; it must agree with the entries read.
        int nHeader = atoi(ReadText(table).c_str());
        ASSERT_EQ(nHeader, (int)g_aScores.size()) << "round " << nRound;
        ASSERT_GE(g_aScores.size(), 2u);
        ASSERT_EQ(g_aScores[0].m_nScore, 1000000 + 2 * nRound + 1) << "round " << nRound;
        ASSERT_EQ(g_aScores[1].m_nScore, 1000000 + 2 * nRound) << "round " << nRound;
        // Makes the levels come from the file, not from what the parent remembers.
        ProgressForget();
        ASSERT_EQ(ProgressReached(apMissions[0]), nRound) << "round " << nRound;
        ASSERT_EQ(ProgressReached(apMissions[1]), nRound) << "round " << nRound;
    }
    // The exact text also shows that a hundred rounds leave one line for each mission, named by
    // the last part of its folder.
    std::string listing = ReadText(m_home->DataDir() + "/progress.txt");
    EXPECT_EQ(listing, "zapnor-progress 1\nfirst 100\nsecond 100\n");
    for (CMission* p : apMissions)
        g_apMissions.erase(std::find(g_apMissions.begin(), g_apMissions.end(), p));
    delete apMissions[0];
    delete apMissions[1];
}

// Without $HOME the password entry's home holds the files; without that either, nothing is
// written, not even beside data/, and the player is told once.
TEST_F(UserFiles, WithoutAHomeNothingIsWrittenAndThePlayerIsToldOnce)
{
    unsetenv("HOME");
    const passwd* pEntry = getpwuid(getuid());
    ASSERT_TRUE(pEntry);
    EXPECT_EQ(PathUserDataDir(), std::string(pEntry->pw_dir) + "/.local/share/zapnor");
    EXPECT_EQ(PathUserConfigDir(), std::string(pEntry->pw_dir) + "/.config/zapnor");
    // The skip ends the test here, so the checks above still count for other users.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can become a user without a password entry";
    // Anyone may write here now, so a missing hiscores.dat at the end cannot be put down to
    // permissions.
    ASSERT_EQ(chmod(m_dir.c_str(), 0777), 0);
    bool ok = AsPlayer(
        []
        {
            testing::internal::CaptureStdout();
            HighScoresOpen();
            AddHighScore("Ada", 999999);
            bool bStored = HighScoresStore();
            bool bSettings = SettingsLoad().empty();
            std::string said = testing::internal::GetCapturedStdout();
            size_t at = said.find("There is no home folder");
            // The second search starts one character after the first find, so a repeated message
            // fails the test although three calls had cause to print it.
            return !bStored && bSettings && at != std::string::npos &&
                   said.find("There is no home folder", at + 1) == std::string::npos;
        },
        20, 54321);
    EXPECT_TRUE(ok);
    EXPECT_NE(access("hiscores.dat", F_OK), 0) << "nothing beside data/";
}

} // namespace
