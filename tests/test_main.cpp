// The program's command line, start-up and shut-down, headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "demo.h"
#include "graph.h"
#include "hiscores.h"
#include "main.h"
#include "mission.h"
#include "testdirs.h"
#include "userhome.h"

namespace
{

// Compared letter for letter with the captured output, so a change to the program's usage text has
// to be made here too.
const char* const USAGE = "---------------------------------------------------------\n"
                          " Command-line options:\n"
                          "   -f    Fullscreen mode\n"
                          "   -s N  Scale by N, 1 to 8 (default: fit the desktop)\n"
                          "---------------------------------------------------------\n";

std::string Joined(const std::vector<const char*>& args)
{
    std::string joined;
    for (const char* a : args)
        joined += std::string(" ") + a;
    return joined;
}

// MurgParseCommandLine on "zapnor" and these arguments; what it printed goes to *pOut.
bool Parse(const std::vector<const char*>& args, std::string* pOut)
{
    // The casts drop const only to fit the argv type; the strings are literals, so the parser must
    // not write to them.
    std::vector<char*> argv{(char*)"zapnor"};
    for (const char* a : args)
        argv.push_back((char*)a);
    // As in a real argv, a null pointer follows the last argument. It is not counted, hence the
    // size() - 1 below.
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    bool bFull = MurgParseCommandLine((int)argv.size() - 1, argv.data());
    *pOut = testing::internal::GetCapturedStdout();
    return bFull;
}

// The rows fix the match as a case-sensitive prefix: -fast counts, while -F, --f and a bare f do
// not.
TEST(CommandLine, FullScreenByAnyArgumentStartingWithDashF)
{
    struct
    {
        std::vector<const char*> args;
        bool bFullScreen;
    } cases[] = {
        {{}, false},       {{"-f"}, true},          {{"x", "y", "-f"}, true},
        {{"-fast"}, true}, {{"-fullscreen"}, true}, {{"f"}, false},
        {{"-"}, false},    {{"-F"}, false},         {{"--f"}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Joined(c.args));
        std::string out;
        bool bFull = Parse(c.args, &out);
        EXPECT_EQ(bFull, c.bFullScreen);
        // The usage text only when there is no argument at all.
        EXPECT_EQ(out, c.args.empty() ? USAGE : "");
    }
}

// A bad or missing factor leaves the scale at 0 and prints the complaint. -s3 is no such option at
// all, so it changes nothing and prints nothing.
TEST(CommandLine, DashSNamesTheScaleFactor)
{
    const std::string complaint =
        "-s wants a factor from 1 to 8; the picture is fitted to the screen.\n";
    struct
    {
        std::vector<const char*> args;
        int nScale;
        bool bFullScreen, bComplains;
    } cases[] = {
        {{"-s", "3"}, 3, false, false},      {{"-f", "-s", "8"}, 8, true, false},
        {{"-s", "1", "-f"}, 1, true, false}, {{"-s", "9"}, 0, false, true},
        {{"-s", "0"}, 0, false, true},       {{"-s"}, 0, false, true},
        {{"-s", "-f"}, 0, true, true}, // the -f is still read as full screen
        {{"-s3"}, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Joined(c.args));
        // The scale is a global; without this a rejected factor could show the value of the row
        // before.
        g_nGraphScale = 0;
        std::string out;
        bool bFull = Parse(c.args, &out);
        EXPECT_EQ(g_nGraphScale, c.nScale);
        EXPECT_EQ(bFull, c.bFullScreen);
        EXPECT_EQ(out, c.bComplains ? complaint : "");
    }
    g_nGraphScale = 0;
}

// Runs each test in a fresh folder; "data" may be linked to the build's generated data.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
        // Kept for TearDown, which has to leave the temporary folder before deleting it.
        m_oldCwd = szCwd;
        m_dir = MakeTempDir();
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        m_home.reset(new CUserHome(m_dir + "/home"));
    }
    void TearDown() override
    {
        // The home lies inside m_dir, so its object goes first, while the folder still exists.
        m_home.reset();
        // Deleting the folder the process stands in would make getcwd fail in the next SetUp.
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
        // rm removes a "data" link itself without following it, so the build's data stays.
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    // A missing file reads as an empty string, which is how the tests check that nothing was
    // written.
    static std::string ReadFile(const char* szName)
    {
        std::ifstream in(szName);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string m_oldCwd, m_dir;
    std::unique_ptr<CUserHome> m_home;
};

// The usage text must come first, as there are no arguments, and the message about the missing
// list somewhere after it.
TEST_F(StartupTest, WithoutTheMissionListTheProgramSaysWhereToStartAndFails)
{
    char szName[] = "zapnor";
    char* argv[] = {szName, nullptr};
    testing::internal::CaptureStdout();
    int nStatus = MurgMain(1, argv);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nStatus, -1);
    EXPECT_EQ(out.rfind(USAGE, 0), 0u) << out;
    EXPECT_NE(
        out.find(
            "Cannot open data/missions.txt: start the game from the folder that holds data/.\n"),
        std::string::npos)
        << out;
    EXPECT_NE(pVisMain, nullptr) << "the window was opened first";
    EXPECT_TRUE(ReadFile("hiscores.dat").empty()) << "nothing is shut down or written";
}

TEST_F(StartupTest, StartsWithTheShippedDataAndWritesTheTableOnlyWhenItChanged)
{
    // Relative to the fresh folder, so the program finds data/ where it looks for it, in the
    // current folder.
    ASSERT_EQ(symlink((BuildDir() + "/data").c_str(), "data"), 0);
    ASSERT_EQ(MurgStartup(false), 0);

    EXPECT_EQ(mainMenu.m_pItems, mainMenuItems);
    EXPECT_EQ(mainMenu.m_szCursor, mainMenuCursor);
    EXPECT_EQ(mainMenu.m_nX, -1);
    EXPECT_EQ(mainMenu.m_nY, -1);
    EXPECT_EQ(mainMenu.m_clrBack.r, 10);
    EXPECT_EQ(mainMenu.m_clrBack.g, 40);
    EXPECT_EQ(mainMenu.m_clrBack.b, 150);
    EXPECT_EQ(mainMenu.m_nSound, -1);
    ASSERT_NE(pImgMain, nullptr);
    EXPECT_EQ(pImgMain->m_nWidth, 320);
    EXPECT_EQ(pImgMain->m_nHeight, 200);
    ASSERT_FALSE(g_apMissions.empty());
    EXPECT_EQ(g_pCurMission, g_apMissions[0]);
    ASSERT_EQ(g_aScores.size(), 5u) << "no hiscores.dat: the built-in table";

    // Below the lowest built-in score of 5000, so the new entry comes last and the five others
    // keep their places.
    AddHighScore("Player", 100);
    MurgCleanup();
    // The file holds the number of entries, then a name and a score on lines of their own for
    // each: 6, then six pairs.
    EXPECT_EQ(
        ReadFile("home/.local/share/zapnor/hiscores.dat"),
        "6\nWisp\n40000\nGlint\n30000\nMarrow\n20000\nFen\n10000\nEmber\n5000\nPlayer\n100\n");
    EXPECT_TRUE(ReadFile("hiscores.dat").empty()) << "never into the folder the game runs from";

    // The program keeps its missions to the end of the process; a test gives them back.
    for (CMission* p : g_apMissions)
        delete p;
    // The list and the current mission still point at the deleted objects, so both are emptied
    // before another test loads missions.
    g_apMissions.clear();
    g_pCurMission = nullptr;
}

// Rows with -x show the file's value taking effect; the others set the same thing both ways. With
// scale = 3 and -s 2 the result is 2.
TEST_F(StartupTest, TheCommandLineWinsOverTheSettingsFile)
{
    struct
    {
        const char* conf;
        std::vector<const char*> args;
        int nScale;
        bool bFullScreen;
    } cases[] = {
        {"scale = 3\n", {"-x"}, 3, false},
        {"scale = 3\n", {"-s", "2"}, 2, false},
        {"fullscreen = yes\n", {"-x"}, 0, true},
        {"fullscreen = no\n", {"-f"}, 0, true},
    };
    ASSERT_EQ(system("mkdir -p home/.config/zapnor"), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.conf + Joined(c.args));
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // MurgMain reads it.
        std::ofstream("home/.config/zapnor/zapnor.conf") << c.conf;
        std::vector<char*> argv{(char*)"zapnor"};
        for (const char* a : c.args)
            argv.push_back((char*)a);
        argv.push_back(nullptr);
        // Set back for each row, or the 2 from the second row would still be there in the third,
        // which expects 0.
        g_nGraphScale = 0;
        testing::internal::CaptureStdout();
        // The run ends at the missing mission list, but by then the settings and arguments have
        // been applied and the window is open, which is all the checks below need.
        EXPECT_EQ(MurgMain((int)argv.size() - 1, argv.data()), -1) << "no data here";
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_nGraphScale, c.nScale);
        ASSERT_NE(pVisMain, nullptr);
        EXPECT_EQ(pVisMain->m_bFullScreen, c.bFullScreen);
        // The failed start leaves the window open, so it is closed here before the next row opens
        // its own.
        GraphDone();
    }
    g_nGraphScale = 0;
}

// Plays the same demo twice, through the command line and through the headless runner, and looks
// for a new table after each.
TEST_F(StartupTest, DemosNeverWriteTheTable)
{
    ASSERT_EQ(symlink((BuildDir() + "/data").c_str(), "data"), 0);
    // An old table beside data/ would be moved to the player's folder by the next save.
    std::ofstream("hiscores.dat") << "1\nOld\n5\n";
    std::string demo = SourceDir() + "/assets/demos/landing.dem";
    // -playdemo takes the same way out, at 18 frames a second.
    {
        char szName[] = "zapnor";
        char szOption[] = "-timedemo";
        // The pointer into demo stays valid because the string outlives this block and is not
        // changed in it.
        std::vector<char*> argv{szName, szOption, (char*)demo.c_str(), nullptr};
        testing::internal::CaptureStdout();
        int nStatus = MurgMain(3, argv.data());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(nStatus, 0) << out;
        EXPECT_NE(access("home/.local/share/zapnor/hiscores.dat", F_OK), 0);
        // Gives back the missions of the first run, so the headless run below starts with an empty
        // list.
        for (CMission* p : g_apMissions)
            delete p;
        g_apMissions.clear();
        g_pCurMission = nullptr;
    }

    SDemoResult result;
    EXPECT_TRUE(DemoRunHeadless(demo.c_str(), &result)) << result.szMessage;
    DemoHeadlessDone();
    EXPECT_NE(access("home/.local/share/zapnor/hiscores.dat", F_OK), 0)
        << "nor the headless runner";
    // Still in place with the same text, so neither run moved or rewrote it.
    EXPECT_EQ(ReadFile("hiscores.dat"), "1\nOld\n5\n");
}

} // namespace
