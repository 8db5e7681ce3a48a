// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, start-up and shut-down, headless.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
#include "title.h"
#include "userhome.h"
#include "vxsound.h"

namespace
{

// The usage's first lines; the option table goes on from there.
const char* const USAGE = "---------------------------------------------------------\n"
                          " Command-line options:\n"
                          "   -f, --fullscreen\n"
                          "         Fullscreen mode\n"
                          "   -s, --scale N\n"
                          "         Scale by N, 1 to 8 (default: fit the desktop)\n";

// Each argument gets a leading space: {"-s", "3"} gives " -s 3". The tests use it to name the
// failing case.
std::string Joined(const std::vector<const char*>& args)
{
    std::string joined;
    for (const char* a : args)
        joined += std::string(" ") + a;
    return joined;
}

// MurgParseCommandLine on "zapnor" and these arguments; what it printed goes to *pOut.
int Parse(const std::vector<const char*>& args, SCommandLine* pLine, std::string* pOut)
{
    // The casts drop const from string literals, so this works only while the parser leaves the
    // argument texts unwritten.
    std::vector<char*> argv{(char*)"zapnor"};
    for (const char* a : args)
        argv.push_back((char*)a);
    // The list ends with a null as main's argv does, and the count passed on leaves it out: for
    // {"-f"} the vector holds 3 entries and argc is 2.
    argv.push_back(nullptr);
    // The capture spans just the parser call, so that gtest's own output for a failed check is not
    // swallowed.
    testing::internal::CaptureStdout();
    int nStatus = MurgParseCommandLine((int)argv.size() - 1, argv.data(), pLine);
    *pOut = testing::internal::GetCapturedStdout();
    return nStatus;
}

// Gives an absent file name a readable form for the comparisons.
const char* Str(const char* sz)
{
    return sz ? sz : "(null)";
}

// The status is COMMAND_LINE_START to go on, 0 to leave after help or version, and 2 for a bad
// command line. Options in front of a bad argument have already taken effect: "-f stray" fails
// with bFullScreen set. A bad argument also beats an earlier --help.
TEST(CommandLine, OptionsTheirValuesAndTheExitStatus)
{
    const int START = COMMAND_LINE_START;
    enum
    {
        SILENT,
        USAGE_ONLY,
        COMPLAINT, // a line naming the argument, then the usage
        VERSION,
    };
    // The three file names default to null, so a row lists them only when it expects some. A
    // COMPLAINT row must end with the argument at fault, because the check below takes the last
    // one.
    struct
    {
        std::vector<const char*> args;
        int nStatus;
        bool bFullScreen;
        int nOutput;
        const char *szRecord = nullptr, *szPlay = nullptr, *szTime = nullptr;
    } cases[] = {
        {{}, START, false, USAGE_ONLY},
        {{"-f"}, START, true, SILENT},
        {{"-fast"}, START, true, SILENT},
        {{"-fullscreen", "-f"}, START, true, SILENT},
        {{"--fullscreen"}, START, true, SILENT},
        {{"--record", "r.dem", "--playdemo", "p.dem", "--timedemo", "t.dem", "--fullscreen"},
         START,
         true,
         SILENT,
         "r.dem",
         "p.dem",
         "t.dem"},
        {{"-h"}, 0, false, USAGE_ONLY},
        {{"--help"}, 0, false, USAGE_ONLY},
        {{"-f", "--version"}, 0, true, VERSION},
        {{"--help", "--bogus"}, 2, false, COMPLAINT},
        {{"-F"}, 2, false, COMPLAINT},
        {{"--f"}, 2, false, COMPLAINT},
        {{"-"}, 2, false, COMPLAINT},
        {{"f"}, 2, false, COMPLAINT},
        {{"-f", "stray"}, 2, true, COMPLAINT},
        {{"-help"}, 2, false, COMPLAINT},
        // A demo file named -f... is no option, and no option is a demo file.
        {{"-record", "-fun.dem", "-playdemo", "p.dem", "-timedemo", "t.dem"},
         START,
         false,
         SILENT,
         "-fun.dem",
         "p.dem",
         "t.dem"},
        {{"-timedemo", "-f", "-f"}, START, true, SILENT, nullptr, nullptr, "-f"},
        {{"-record"}, 2, false, COMPLAINT},
        {{"-f", "-playdemo"}, 2, true, COMPLAINT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Joined(c.args));
        // A fresh structure for each case, so nothing set by the row before can show up in this
        // one.
        SCommandLine line;
        std::string out;
        EXPECT_EQ(Parse(c.args, &line, &out), c.nStatus);
        EXPECT_EQ(line.bFullScreen, c.bFullScreen);
        EXPECT_STREQ(Str(line.demo.szRecord), Str(c.szRecord));
        EXPECT_STREQ(Str(line.demo.szPlay), Str(c.szPlay));
        EXPECT_STREQ(Str(line.demo.szTime), Str(c.szTime));
        switch (c.nOutput)
        {
        case SILENT:
            EXPECT_EQ(out, "");
            break;
        case USAGE_ONLY:
            // rfind with position 0 can match only at the start, so this tests that the output
            // begins with the usage.
            EXPECT_EQ(out.rfind(USAGE, 0), 0u) << out;
            EXPECT_NE(out.find("\n   -h, --help\n"), std::string::npos) << out;
            break;
        case COMPLAINT:
        {
            const char* szLast = c.args.back();
            // Two wordings are accepted after the program's name: the argument directly, or the
            // phrase for an unknown option. Each must stand at the very start.
            EXPECT_EQ(
                out.rfind(std::string("zapnor: ") + szLast, 0) == 0 ||
                    out.rfind(std::string("zapnor: unknown option \"") + szLast + "\".\n", 0) == 0,
                true)
                << out;
            EXPECT_NE(out.find(USAGE), std::string::npos) << out;
            break;
        }
        case VERSION:
            EXPECT_EQ(out.rfind("Murg Zapnor ", 0), 0u) << out;
            // The first newline is also the last character, so the version is exactly one line.
            EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
            break;
        }
    }
}

// A volume of -1 means that none was given. The limit here is 100: 100 is taken, while 101 and 128
// are complained about and leave -1. Such a value still lets the game start, but a volume option
// at the end with no value gives status 2.
TEST(CommandLine, SoundOptionsAndVolumes)
{
    struct
    {
        std::vector<const char*> args;
        int nStatus;
        bool bNoSound, bNoMusic;
        int nEffects, nMusic;
        bool bComplains;
    } cases[] = {
        {{"-nosound"}, COMMAND_LINE_START, true, false, -1, -1, false},
        {{"-nomusic", "-f"}, COMMAND_LINE_START, false, true, -1, -1, false},
        {{"-sfxvol", "64", "-musicvol", "0"}, COMMAND_LINE_START, false, false, 64, 0, false},
        {{"--sfx-volume", "100", "--music-volume", "7"},
         COMMAND_LINE_START,
         false,
         false,
         100,
         7,
         false},
        {{"--nosound", "--nomusic"}, COMMAND_LINE_START, true, true, -1, -1, false},
        {{"-musicvol", "128"}, COMMAND_LINE_START, false, false, -1, -1, true},
        {{"-sfxvol", "101"}, COMMAND_LINE_START, false, false, -1, -1, true},
        {{"-sfxvol", "loud", "-f"}, COMMAND_LINE_START, false, false, -1, -1, true},
        {{"-musicvol"}, 2, false, false, -1, -1, true},
        {{"-sound"}, 2, false, false, -1, -1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Joined(c.args));
        SCommandLine line;
        std::string out;
        EXPECT_EQ(Parse(c.args, &line, &out), c.nStatus);
        EXPECT_EQ(line.bNoSound, c.bNoSound);
        EXPECT_EQ(line.bNoMusic, c.bNoMusic);
        EXPECT_EQ(line.nEffectVolume, c.nEffects);
        EXPECT_EQ(line.nMusicVolume, c.nMusic);
        // Only whether something was printed is compared, not its wording.
        EXPECT_EQ(!out.empty(), c.bComplains) << out;
    }
}

// Looks for the option's row together with the start of its description on the next line, so an
// option listed without its text fails too. The newline put in front ties each row to the start of
// a line.
TEST(CommandLine, UsageBoxesEveryOption)
{
    SCommandLine line;
    std::string out;
    Parse({"--help"}, &line, &out);
    for (const char* szRow :
         {"   -record, --record FILE\n         Record",
          "   -playdemo, --playdemo FILE\n         Play",
          "   -timedemo, --timedemo FILE\n         Play", "   -h, --help\n         Print",
          "   -sfxvol, --sfx-volume N\n         Volume", "   -debug, --debug\n         The",
          "   -f, --fullscreen\n         Full", "   --version\n         Print"})
        EXPECT_NE(out.find(std::string("\n") + szRow), std::string::npos) << szRow << "\n" << out;
    // The last line of dashes with its two newlines takes up the final 59 characters, so nothing
    // may follow it.
    EXPECT_EQ(out.rfind("\n---------------------------------------------------------\n"),
              out.size() - 59)
        << "the box closes with the line of dashes";
}

// The factor goes into the global g_nGraphScale and not into SCommandLine, with 0 for none chosen.
// A number out of range is used up as the factor, or "9" would count as a stray argument and give
// status 2. An option after -s is left to be read as itself.
TEST(CommandLine, DashSNamesTheScaleFactor)
{
    const std::string complaint =
        "-s wants a factor from 1 to 8; the picture is fitted to the screen.\n";
    struct
    {
        std::vector<const char*> args;
        int nStatus, nScale;
        bool bFullScreen, bComplains;
    } cases[] = {
        {{"-s", "3"}, COMMAND_LINE_START, 3, false, false},
        {{"-f", "-s", "8"}, COMMAND_LINE_START, 8, true, false},
        {{"-s", "1", "-f"}, COMMAND_LINE_START, 1, true, false},
        {{"-s", "9"}, COMMAND_LINE_START, 0, false, true}, // a bad factor, still the factor
        {{"-s", "0"}, COMMAND_LINE_START, 0, false, true},
        {{"-s"}, COMMAND_LINE_START, 0, false, true},
        {{"-s", "-f"}, COMMAND_LINE_START, 0, true, true}, // the -f is still read as full screen
        {{"-s3"}, 2, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Joined(c.args));
        // The parser writes this global only for a good factor, so a value from the row before
        // would hide a refused one.
        g_nGraphScale = 0;
        SCommandLine line;
        std::string out;
        EXPECT_EQ(Parse(c.args, &line, &out), c.nStatus);
        EXPECT_EQ(g_nGraphScale, c.nScale);
        EXPECT_EQ(line.bFullScreen, c.bFullScreen);
        // "-s3" is an unknown option and ends with status 2; its output is not compared here.
        if (c.nStatus == COMMAND_LINE_START)
        {
            EXPECT_EQ(out, c.bComplains ? complaint : "");
        }
    }
    // The other tests share this global.
    g_nGraphScale = 0;
}

// Runs each test in a fresh folder; "data" may be linked to the build's generated data.
class StartupTest : public ::testing::Test
{
protected:
    // The old folder is noted before the change of folder, since TearDown needs it to get back. A
    // failed ASSERT here makes gtest skip the test's body, but TearDown still runs.
    void SetUp() override
    {
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
        m_oldCwd = szCwd;
        m_dir = MakeTempDir();
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        // The tests below expect the player's settings and scores under this home folder, apart
        // from the folder the game runs in.
        m_home.reset(new CUserHome(m_dir + "/home"));
    }
    // The process steps out of the temporary folder before it is removed. If that step fails, the
    // ASSERT returns and nothing is deleted.
    void TearDown() override
    {
        m_home.reset();
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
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

TEST_F(StartupTest, WithoutDataTheProgramNamesEveryFolderItSearchedAndFails)
{
    // An existing but empty folder makes the search pass over the one place named by the
    // environment.
    ASSERT_EQ(mkdir("empty", 0755), 0);
    std::string env = m_dir + "/empty";
    setenv("ZAPNOR_DATA_DIR", env.c_str(), 1);
    char szName[] = "zapnor";
    char* argv[] = {szName, nullptr};
    testing::internal::CaptureStdout();
    // With no arguments the usage is printed and the start-up goes on, so the output holds both
    // the usage and the failed search.
    int nStatus = MurgMain(1, argv);
    std::string out = testing::internal::GetCapturedStdout();
    // Cleared before the skip and the checks, so that no way out of the test from here on leaves
    // it set for later ones.
    unsetenv("ZAPNOR_DATA_DIR");
    if (nStatus == 0)
        GTEST_SKIP() << "an installed copy of the game data was found";
    EXPECT_EQ(nStatus, -1);
    EXPECT_EQ(out.rfind(USAGE, 0), 0u) << out;
    EXPECT_NE(out.find("No game data found"), std::string::npos) << out;
    // The folder from the environment is listed first and the relative "data" after it.
    EXPECT_NE(out.find("  " + env + "\n  data\n"), std::string::npos) << out;
    EXPECT_EQ(pVisMain, nullptr) << "no window is opened without data";
    EXPECT_TRUE(ReadFile("hiscores.dat").empty()) << "nothing is shut down or written";
}

// The audio device is the one thing a failed start-up closes: left open to the program's exit,
// it now and then crashes the exit on sdl12-compat.
TEST_F(StartupTest, AFailedStartUpClosesTheSoundItOpened)
{
    ASSERT_EQ(mkdir("data", 0755), 0);
    // The list names a mission that does not exist in the folder, which makes the start-up fail at
    // the missions. The temporary stream closes at the end of the statement, so the list is on
    // disk before MurgStartup reads it.
    std::ofstream("data/missions.txt") << "gone.txt\n";
    testing::internal::CaptureStdout();
    int nStatus = MurgStartup(false);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nStatus, -1);
    EXPECT_NE(out.find("Mission gone.txt refused"), std::string::npos) << out;
    EXPECT_FALSE(vxSoundIsOpen());
    EXPECT_NE(pVisMain, nullptr) << "the screen stays open";
    // The failed start-up leaves the screen and the missions in place, so the test releases them
    // itself.
    GraphDone();
    FreeMissions();
}

// Follows one whole run without a window loop: start-up, a look at the menu, picture, missions and
// scores, a new score, then the clean-up that saves the table.
TEST_F(StartupTest, StartsWithTheShippedDataAndWritesTheTableOnlyWhenItChanged)
{
    ASSERT_EQ(symlink((BuildDir() + "/data").c_str(), "data"), 0);
    ASSERT_EQ(MurgStartup(false), 0);

    ASSERT_NE(mainMenu.m_pItems, nullptr);
    EXPECT_STREQ(mainMenu.m_pItems[1].m_szText, "|  Start zap game |");
    EXPECT_EQ(mainMenu.m_szCursor, mainMenuCursor);
    EXPECT_EQ(mainMenu.m_nX, -1);
    EXPECT_EQ(mainMenu.m_nY, -1);
    EXPECT_EQ(mainMenu.m_clrBack.r, 10);
    EXPECT_EQ(mainMenu.m_clrBack.g, 40);
    EXPECT_EQ(mainMenu.m_clrBack.b, 150);
    EXPECT_GE(mainMenu.m_nSound, 0) << "the dummy driver opens the mixer";
    // vxSoundLoad returns the existing handle for a file it already knows, so equal handles show
    // that the menu loaded this very sound.
    EXPECT_EQ(mainMenu.m_nSound, vxSoundLoad("data/sounds/cardflip.wav"));
    ASSERT_NE(pImgMain, nullptr);
    EXPECT_EQ(pImgMain->m_nWidth, 320);
    EXPECT_EQ(pImgMain->m_nHeight, 200);
    ASSERT_FALSE(g_apMissions.empty());
    EXPECT_EQ(g_pCurMission, g_apMissions[0]);
    ASSERT_EQ(g_aScores.size(), 5u) << "no hiscores.dat: the built-in table";

    // 100 is below the lowest built-in score of 5000, so the entry becomes the sixth and last.
    AddHighScore("Player", 100);
    MurgCleanup();
    // The file starts with the number of entries; then each entry has a line for the name and a
    // line for the score.
    EXPECT_EQ(
        ReadFile("home/.local/share/zapnor/hiscores.dat"),
        "6\nWisp\n40000\nGlint\n30000\nMarrow\n20000\nFen\n10000\nEmber\n5000\nPlayer\n100\n");
    EXPECT_TRUE(ReadFile("hiscores.dat").empty()) << "never into the folder the game runs from";

    // The program keeps its missions to the end of the process; a test gives them back.
    for (CMission* p : g_apMissions)
        delete p;
    // The pointers now lead to deleted missions, and g_pCurMission was one of them.
    g_apMissions.clear();
    g_pCurMission = nullptr;
}

// Parsing comes first and the settings file second, so MurgReadSettings must leave alone what the
// command line chose: "-s 2" stays 2 although the file says 3. Its result is the final choice of
// full screen.
TEST_F(StartupTest, TheCommandLineWinsOverTheSettingsFile)
{
    // The rows with "-playdemo x" name neither scale nor full screen, so there the file alone
    // decides.
    struct
    {
        const char* conf;
        std::vector<const char*> args;
        int nScale;
        bool bFullScreen;
    } cases[] = {
        {"scale = 3\n", {"-playdemo", "x"}, 3, false},
        {"scale = 3\n", {"-s", "2"}, 2, false},
        {"fullscreen = yes\n", {"-playdemo", "x"}, 0, true},
        {"fullscreen = no\n", {"-f"}, 0, true},
    };
    ASSERT_EQ(system("mkdir -p home/.config/zapnor"), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.conf + Joined(c.args));
        // Opening the stream truncates the file, which removes the setting of the row before, and
        // the temporary closes before the file is read.
        std::ofstream("home/.config/zapnor/zapnor.conf") << c.conf;
        g_nGraphScale = 0;
        SCommandLine line;
        std::string out;
        ASSERT_EQ(Parse(c.args, &line, &out), COMMAND_LINE_START);
        EXPECT_EQ(MurgReadSettings(line), c.bFullScreen);
        EXPECT_EQ(g_nGraphScale, c.nScale);
    }
    g_nGraphScale = 0;
}

// Debugging switches on both the keys and the frame rate, while frame_rate switches on the second
// alone.
TEST_F(StartupTest, DebugKeysAndTheFrameRateComeFromTheCommandLineOrTheSettings)
{
    // The last row follows one that left both flags true, so it passes only if g_bDebugKeys is
    // also set back to false.
    struct
    {
        const char* conf;
        std::vector<const char*> args;
        bool bDebugKeys, bFrameRate;
    } cases[] = {
        {"", {"-playdemo", "x"}, false, false},
        {"", {"--debug"}, true, true},
        {"", {"-debug"}, true, true},
        {"debug = yes\n", {"-playdemo", "x"}, true, true},
        {"frame_rate = yes\n", {"-playdemo", "x"}, false, true},
    };
    ASSERT_EQ(system("mkdir -p home/.config/zapnor"), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.conf + Joined(c.args));
        std::ofstream("home/.config/zapnor/zapnor.conf") << c.conf;
        SCommandLine line;
        std::string out;
        ASSERT_EQ(Parse(c.args, &line, &out), COMMAND_LINE_START);
        MurgReadSettings(line);
        EXPECT_EQ(g_bDebugKeys, c.bDebugKeys);
        EXPECT_EQ(g_bShowFrameRate, c.bFrameRate);
    }
    // Both flags are globals that would carry over into later tests.
    g_bDebugKeys = g_bShowFrameRate = false;
}

// Plays the same demo twice, through the program's normal entry and through the headless runner.
// Neither run may create the player's table or touch the old one in the working folder.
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
        // The demo's path is only pointed to, so the string has to outlive the call; it is
        // declared outside this block.
        std::vector<char*> argv{szName, szOption, (char*)demo.c_str(), nullptr};
        testing::internal::CaptureStdout();
        int nStatus = MurgMain(3, argv.data());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(nStatus, 0) << out;
        // access gives 0 when the file exists, so a result other than 0 is the wanted one.
        EXPECT_NE(access("home/.local/share/zapnor/hiscores.dat", F_OK), 0);
        for (CMission* p : g_apMissions)
            delete p;
        // Leaves no stale mission pointers behind for the second run, which starts within the same
        // process.
        g_apMissions.clear();
        g_pCurMission = nullptr;
    }

    SDemoResult result;
    EXPECT_TRUE(DemoRunHeadless(demo.c_str(), &result)) << result.m_szMessage;
    DemoHeadlessDone();
    EXPECT_NE(access("home/.local/share/zapnor/hiscores.dat", F_OK), 0)
        << "nor the headless runner";
    // Still the exact text written at the top: neither moved nor rewritten.
    EXPECT_EQ(ReadFile("hiscores.dat"), "1\nOld\n5\n");
}

} // namespace
