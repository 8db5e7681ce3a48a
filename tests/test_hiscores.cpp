/*
 * Tests the high score table: its order, its limit of ten entries, and how it is loaded from and
 * saved to files. The fixture moves each test into a fresh temporary folder and empties the global
 * g_aScores, so plain file names and the table start clean. Tests write files byte by byte as they
 * need them, call the score functions, and compare the table through its lists of names and
 * scores. The last test makes a save fail part way to check that the old file survives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "hiscores.h"
#include "paths.h"

namespace {

class HighScores : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_szOldDir, sizeof m_szOldDir), nullptr);
        m_dir = MakeTempDir();
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        // The table is global and outlives a test, so it is emptied both before and after each
        // one.
        g_aScores.clear();
    }
    void TearDown() override
    {
        g_aScores.clear();
        // Leaves the folder before it is removed; the next test's SetUp needs a working folder
        // that exists.
        ASSERT_EQ(chdir(m_szOldDir), 0);
        std::string cmd = "rm -rf " + m_dir;
        ASSERT_EQ(system(cmd.c_str()), 0);
    }

    static std::string Read(const char *path)
    {
        std::string text;
        FILE *file = fopen(path, "rb");
        if (!file)
            return text;
        int c;
        while ((c = fgetc(file)) != EOF)
            text += (char)c;
        fclose(file);
        return text;
    }
    static void Write(const char *path, const std::string &text)
    {
        FILE *file = fopen(path, "wb");
        // Ends only this helper when it fails, not the test that called it.
        ASSERT_NE(file, nullptr);
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const SScore &entry : g_aScores)
            names.push_back(entry.m_szName);
        return names;
    }
    static std::vector<int> Scores()
    {
        std::vector<int> scores;
        for (const SScore &entry : g_aScores)
            scores.push_back(entry.m_nScore);
        return scores;
    }

    char m_szOldDir[4096];
    std::string m_dir;
};

TEST_F(HighScores, MissingFileGivesTheBuiltInTable)
{
    // False means that no file was read, yet the table is filled.
    EXPECT_FALSE(LoadHighScores("hiscores.dat"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Wisp", "Glint", "Marrow", "Fen", "Ember"}));
    EXPECT_EQ(Scores(), (std::vector<int>{40000, 30000, 20000, 10000, 5000}));
    EXPECT_TRUE(IsNewHighScore(1)) << "only five entries";

    // Ties with Glint's 30000, so it must land behind Glint and before Marrow's 20000.
    AddHighScore("Second", 30000);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Wisp", "Glint", "Second", "Marrow", "Fen", "Ember"}))
        << "an equal score ranks below";
}

TEST_F(HighScores, FullTableQualifiesOnlyAboveItsLowest)
{
    // Fills the empty table from P0 with 5000 down to P9 with 5000 - 9 * 500 = 500.
    for (int k = 0; k < 10; k++)
        AddHighScore(("P" + std::to_string(k)).c_str(), 5000 - k * 500);
    ASSERT_EQ(g_aScores.back().m_nScore, 500);
    EXPECT_FALSE(IsNewHighScore(500));
    EXPECT_TRUE(IsNewHighScore(501));

    AddHighScore("Low", 500);
    EXPECT_EQ(g_aScores.back().m_nScore, 500);
    EXPECT_STREQ(g_aScores.back().m_szName, "P9") << "an equal score does not enter a full table";

    AddHighScore("New", 501);
    ASSERT_EQ(g_aScores.size(), 10u);
    EXPECT_STREQ(g_aScores.back().m_szName, "New") << "the old tenth is dropped";

    SScore entry;
    GetHighScore(0, entry);
    EXPECT_STREQ(entry.m_szName, "P0");
    EXPECT_EQ(entry.m_nScore, 5000);
    // 10 and 11 lie past the last index, 9. The entry still holds P0's values at first, so the
    // checks show that GetHighScore overwrites it.
    for (int i : {10, 11, -1, -100})
    {
        GetHighScore(i, entry);
        EXPECT_STREQ(entry.m_szName, "") << i;
        EXPECT_EQ(entry.m_nScore, 0) << i;
    }
}

TEST_F(HighScores, FilesLoadSortedAndAtMostTen)
{
    std::string twelve = "12\n";
    // The file runs upwards from N1 with 100 to N12 with 1200. The load must sort all twelve
    // before cutting, or it would keep the first ten instead of the best.
    for (int k = 1; k <= 12; k++)
        twelve += "N" + std::to_string(k) + "\n" + std::to_string(k * 100) + "\n";
    Write("twelve.dat", twelve);
    EXPECT_TRUE(LoadHighScores("twelve.dat"));
    EXPECT_EQ(Scores(), (std::vector<int>{1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300}));
    ASSERT_TRUE(SaveHighScores("saved.dat"));
    std::string saved = Read("saved.dat");
    // Eleven characters cover the count and the whole first entry.
    EXPECT_EQ(saved.substr(0, 11), "10\nN12\n1200");
    // One line for the count and two for each of the ten entries make 21.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 21);

    EXPECT_TRUE(LoadHighScores("saved.dat"));
    EXPECT_EQ(Scores(), (std::vector<int>{1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300}));
    EXPECT_EQ(Names()[0], "N12");
}

TEST_F(HighScores, DamagedFilesStayWithinTheirEntries)
{
    // Each of these files can be opened, so the load returns true even if no entry is found, and
    // the built-in names do not appear. The rest of the over-long name must be skipped, or it
    // would be read as the score.
    struct
    {
        const char *what;
        std::string text;
        std::vector<std::string> names;
        std::vector<int> scores;
    } cases[] = {
        {"fewer entries than announced", "3\nA\n10\nB\n20\n", {"B", "A"}, {20, 10}},
        {"a name without its score line", "2\nA\n10\nB\n", {"A"}, {10}},
        {"a score line without a number is 0", "2\nA\nlots\nB\n 7 points\n", {"B", "A"}, {7, 0}},
        {"no count", "many\nA\n10\n", {}, {}},
        {"a last line without newline", "1\nA\n10", {"A"}, {10}},
        {"an over-long name line", "2\n" + std::string(600, 'x') + "\n10\nB\n20\n",
         {"B", std::string(127, 'x')}, {20, 10}},
    };
    for (const auto &c : cases)
    {
        Write("h.dat", c.text);
        EXPECT_TRUE(LoadHighScores("h.dat")) << c.what;
        EXPECT_EQ(Names(), c.names) << c.what;
        EXPECT_EQ(Scores(), c.scores) << c.what;
    }

    // The table still holds the last case's scores 20 and 10, so a score of 1 goes to the end,
    // where back() finds it.
    AddHighScore(std::string(300, 'y').c_str(), 1);
    EXPECT_EQ(strlen(g_aScores.back().m_szName), 127u) << "names are cut to 127 characters";
}

TEST_F(HighScores, FailedSaveLeavesTheOldFile)
{
    // The file does not exist; the call is made for the built-in table, which becomes the old
    // file's content.
    LoadHighScores("none.dat");
    ASSERT_TRUE(SaveHighScores("hiscores.dat"));
    const std::string before = Read("hiscores.dat");
    ASSERT_EQ(before, "5\nWisp\n40000\nGlint\n30000\nMarrow\n20000\nFen\n10000\nEmber\n5000\n");

    // Ten scores from 90000 to 90009 push out all the built-in entries, so old and new content
    // cannot be confused.
    for (int k = 0; k < 10; k++)
        AddHighScore(std::string(120, 'a' + k).c_str(), 90000 + k);

    // Let the process write only a few bytes per file, so the save fails part way.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write beyond the limit returns
    // an error that the save can notice.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // Only the soft limit drops; the hard limit stays, so the old value can be set again without
    // special rights.
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool saved = SaveHighScores("hiscores.dat");
    // Restored before the checks, because the limit would also hit test output that goes to a
    // file.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Read("hiscores.dat"), before);
    EXPECT_NE(access("hiscores.dat.tmp", F_OK), 0) << "no partial file is left behind";

    // The same save works once the limit is gone, so the limit was what stopped it.
    ASSERT_TRUE(SaveHighScores("hiscores.dat"));
    EXPECT_TRUE(LoadHighScores("hiscores.dat"));
    EXPECT_EQ(g_aScores[0].m_nScore, 90009);
    // The folder nodir does not exist, so the file cannot even be created.
    EXPECT_FALSE(SaveHighScores("nodir/hiscores.dat"));
}

} // namespace
