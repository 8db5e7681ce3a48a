// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "graph.h"
#include "hiscores.h"
#include "scores.h"
#include "tempdir.h"
#include "testdirs.h"
#include "userhome.h"
#include "vxgraph.h"
#include "vximage.h"

namespace
{

// Drives the high-score table through loading, ranking, saving and its menu screen, and compares
// the global g_aScores, the text of files and the drawn pixels with what is expected. The table is
// shared by the whole process, so the fixture empties it before and after each test. PlayerTable
// adds a home folder per player and goes through HighScoresOpen, AddHighScore and HighScoresStore
// in that order. Failures are made real with folders in place of files, permissions, links and a
// limit on file size. Relative names land in the test's own folder, which is the current one.
class HighScores : public TempDataDirTest
{
protected:
    void SetUp() override
    {
        TempDataDirTest::SetUp();
        g_aScores.clear();
    }
    void TearDown() override
    {
        g_aScores.clear();
        TempDataDirTest::TearDown();
    }

    // Copies the names in table order, so one comparison checks their order, their number and
    // their text together.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const SScore& entry : g_aScores)
            names.push_back(entry.m_szName);
        return names;
    }
    static std::vector<int> Scores()
    {
        std::vector<int> scores;
        for (const SScore& entry : g_aScores)
            scores.push_back(entry.m_nScore);
        return scores;
    }
};

TEST_F(HighScores, MissingFileGivesTheBuiltInTable)
{
    // False reports that no file was read, yet the call still fills the table, here with the five
    // built-in entries.
    EXPECT_FALSE(LoadHighScores("hiscores.dat"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Wisp", "Glint", "Marrow", "Fen", "Ember"}));
    EXPECT_EQ(Scores(), (std::vector<int>{40000, 30000, 20000, 10000, 5000}));
    // A score of 1 is far below the lowest entry of 5000 and still qualifies, because five of the
    // ten places are free.
    EXPECT_TRUE(IsNewHighScore(1)) << "only five entries";
    for (int nNothing : {0, -100})
        EXPECT_FALSE(IsNewHighScore(nNothing)) << "a game that scored nothing: " << nNothing;

    // A folder under the file's name exists but cannot be read as a table, which must be told
    // apart from a missing file.
    ASSERT_EQ(system("mkdir folder.dat"), 0);
    EXPECT_EQ(ReadHighScores("folder.dat"), SCORES_UNREADABLE) << "a folder is no missing file";
    EXPECT_EQ(g_aScores.size(), 5u);
    EXPECT_FALSE(g_bScoresChanged);

    // Glint already has 30000 at index 1, so the newcomer goes to index 2: ties are ranked by who
    // came first.
    AddHighScore("Second", 30000);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Wisp", "Glint", "Second", "Marrow", "Fen", "Ember"}))
        << "an equal score ranks below";
}

TEST_F(HighScores, FullTableQualifiesOnlyAboveItsLowest)
{
    // SetUp left the table empty and nothing is loaded, so these ten scores, 5000 down to 500 in
    // steps of 500, fill it exactly.
    for (int k = 0; k < 10; k++)
        AddHighScore(("P" + std::to_string(k)).c_str(), 5000 - k * 500);
    ASSERT_EQ(g_aScores.back().m_nScore, 500);
    EXPECT_FALSE(IsNewHighScore(500));
    EXPECT_TRUE(IsNewHighScore(501));

    AddHighScore("Low", 500);
    EXPECT_EQ(g_aScores.back().m_nScore, 500);
    EXPECT_STREQ(g_aScores.back().m_szName, "P9") << "an equal score does not enter a full table";

    // One point more than the lowest is enough: P9 with 500 falls out and the size stays at ten.
    AddHighScore("New", 501);
    ASSERT_EQ(g_aScores.size(), 10u);
    EXPECT_STREQ(g_aScores.back().m_szName, "New") << "the old tenth is dropped";

    SScore entry;
    GetHighScore(0, entry);
    EXPECT_STREQ(entry.m_szName, "P0");
    EXPECT_EQ(entry.m_nScore, 5000);
    // The entry still holds P0 and 5000 when index 10 is asked for, so the call has to overwrite
    // it with blanks and not just return.
    for (int i : {10, 11, -1, -100})
    {
        GetHighScore(i, entry);
        EXPECT_STREQ(entry.m_szName, "") << i;
        EXPECT_EQ(entry.m_nScore, 0) << i;
    }
}

TEST_F(HighScores, FilesLoadSortedAndAtMostTen)
{
    // The scores rise from 100 to 1200 in the file. A loader that kept the first ten lines would
    // lose the best two, so all twelve must be ranked before 100 and 200 are dropped.
    std::string twelve = "12\n";
    for (int k = 1; k <= 12; k++)
        twelve += "N" + std::to_string(k) + "\n" + std::to_string(k * 100) + "\n";
    WriteText("twelve.dat", twelve);
    EXPECT_TRUE(LoadHighScores("twelve.dat"));
    EXPECT_EQ(Scores(), (std::vector<int>{1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300}));
    ASSERT_TRUE(SaveHighScores("saved.dat"));
    std::string saved = ReadText("saved.dat");
    // Eleven characters cover the count line, the best name and its score: 3 + 4 + 4.
    EXPECT_EQ(saved.substr(0, 11), "10\nN12\n1200");
    // One line for the count and two for each of the ten entries make 21.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 21);

    EXPECT_TRUE(LoadHighScores("saved.dat"));
    EXPECT_EQ(Scores(), (std::vector<int>{1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300}));
    EXPECT_EQ(Names()[0], "N12");
}

TEST_F(HighScores, DamagedFilesStayWithinTheirEntries)
{
    // Each case gives a file's text and the table expected from it, already in ranked order.
    // Loading returns true even for a file without a usable count, which leaves an empty table and
    // not the built-in one. In the over-long case the name is cut to 127 characters and the rest
    // of its line is skipped; otherwise the tail would be taken for the score.
    struct
    {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        std::vector<int> scores;
    } cases[] = {
        {"fewer entries than announced", "3\nA\n10\nB\n20\n", {"B", "A"}, {20, 10}},
        {"a name without its score line", "2\nA\n10\nB\n", {"A"}, {10}},
        {"a score line without a number is 0", "2\nA\nlots\nB\n 7 points\n", {"B", "A"}, {7, 0}},
        {"no count", "many\nA\n10\n", {}, {}},
        {"a last line without newline", "1\nA\n10", {"A"}, {10}},
        {"an over-long name line",
         "2\n" + std::string(600, 'x') + "\n10\nB\n20\n",
         {"B", std::string(127, 'x')},
         {20, 10}},
    };
    for (const auto& c : cases)
    {
        // The same name is written again for every case, so each load must also replace the
        // entries of the case before.
        WriteText("h.dat", c.text);
        EXPECT_TRUE(LoadHighScores("h.dat")) << c.what;
        EXPECT_EQ(Names(), c.names) << c.what;
        EXPECT_EQ(Scores(), c.scores) << c.what;
    }

    // The table holds 20 and 10 from the last case, so a score of 1 lands at the back, where the
    // next line looks.
    AddHighScore(std::string(300, 'y').c_str(), 1);
    EXPECT_EQ(strlen(g_aScores.back().m_szName), 127u) << "names are cut to 127 characters";
}

TEST_F(HighScores, FailedSaveLeavesTheOldFile)
{
    // There is no such file, which is the short way to get the built-in table with known contents.
    LoadHighScores("none.dat");
    ASSERT_TRUE(SaveHighScores("hiscores.dat"));
    const std::string before = ReadText("hiscores.dat");
    ASSERT_EQ(before, "5\nWisp\n40000\nGlint\n30000\nMarrow\n20000\nFen\n10000\nEmber\n5000\n");

    // Ten names of 120 characters push out the built-in entries and make a file of 1273 bytes, far
    // over the limit set below.
    for (int k = 0; k < 10; k++)
        AddHighScore(std::string(120, 'a' + k).c_str(), 90000 + k);

    // Let the process write only a few bytes per file, so the save fails part way.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the save can report.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // without special rights.
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool saved = SaveHighScores("hiscores.dat");
    // The limit and the handler go back before any check is made, since a failure message written
    // to a file would run into the same limit.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadText("hiscores.dat"), before);
    EXPECT_NE(access("hiscores.dat.tmp", F_OK), 0) << "no partial file is left behind";
    // The shell pattern also catches temporary names with a further suffix. ls fails when nothing
    // matches, so a non-zero status is the good result.
    EXPECT_NE(system("ls hiscores.dat.tmp* >/dev/null 2>&1"), 0) << "nor a temporary of its own";

    // The same table now saves, which shows that the failed attempt changed nothing in memory. The
    // best score is 90000 + 9.
    ASSERT_TRUE(SaveHighScores("hiscores.dat"));
    EXPECT_TRUE(LoadHighScores("hiscores.dat"));
    EXPECT_EQ(g_aScores[0].m_nScore, 90009);
    // SaveHighScores does not make missing folders; HighScoresStore does, as
    // EachHomeKeepsItsOwnTable checks.
    EXPECT_FALSE(SaveHighScores("nodir/hiscores.dat"));
}

TEST_F(HighScores, StaleTemporaryFileIsReplacedNotWrittenThrough)
{
    LoadHighScores("none.dat");
    const std::string table =
        "5\nWisp\n40000\nGlint\n30000\nMarrow\n20000\nFen\n10000\nEmber\n5000\n";

    WriteText("victim", "keep me\n");
    // Opening this name for writing would follow the link and overwrite the victim, so the save
    // has to remove the name before it creates its own file.
    ASSERT_EQ(symlink("victim", "hiscores.dat.tmp"), 0);
    EXPECT_TRUE(SaveHighScores("hiscores.dat"));
    EXPECT_EQ(ReadText("victim"), "keep me\n")
        << "a link left as the temporary file is not followed";
    EXPECT_EQ(ReadText("hiscores.dat"), table);

    WriteText("hiscores.dat.tmp", "half a tab");
    // A file with mode 0444 cannot be opened for writing by an ordinary user, but it can be
    // removed, as that needs write permission on the folder only.
    chmod("hiscores.dat.tmp", 0444);
    EXPECT_TRUE(SaveHighScores("hiscores.dat")) << "a read-only leftover";

    // This mkdir succeeds only if the save above left no temporary file under that name.
    ASSERT_EQ(mkdir("hiscores.dat.tmp", 0755), 0);
    EXPECT_TRUE(SaveHighScores("hiscores.dat")) << "an empty folder left in its place";
    EXPECT_EQ(ReadText("hiscores.dat"), table);
    EXPECT_NE(access("hiscores.dat.tmp", F_OK), 0);
}

// Runs the body in a child process without root's right to read and write everything, so file
// permissions count as they do for a player. The child's exit status is the body's result.
static bool AsPlayer(const std::function<bool()>& body)
{
    // Without root the body runs in this process and its changes stay. After a fork they are lost
    // with the child, so callers must judge everything inside the body and return it as one bool.
    if (geteuid() != 0)
        return body();
    // Output still in the buffer would be copied into the child and printed twice.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0)
    {
        // The group is dropped first, because after setuid the process has no right to change it.
        // If either call fails, the body is not run at all.
        bool ok = setgid(65534) == 0 && setuid(65534) == 0 && body();
        fflush(stdout);
        // _exit ends the child here without running the test program's own exit handlers. It does
        // not flush streams either, hence the fflush before it.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The per-user table with $HOME in the test's folder.
class PlayerTable : public HighScores
{
protected:
    void SetUp() override
    {
        // The base class comes first because the home path is built from its m_dir.
        HighScores::SetUp();
        m_home.reset(new CUserHome(m_dir + "/home"));
        // The child that plays without root's rights must reach every file here.
        chmod(m_dir.c_str(), 0777);
    }
    void TearDown() override
    {
        m_home.reset();
        HighScores::TearDown();
    }
    // Switches to another player in the middle of a test; callers then call HighScoresOpen again
    // to get that player's table.
    void Home(const std::string& name) { m_home->Set(m_dir + "/" + name); }
    // A file that does not exist reads as empty text, which the tests use to see that nothing was
    // stored.
    std::string TableOf(const std::string& home)
    {
        return ReadText(m_dir + "/" + home + "/.local/share/zapnor/hiscores.dat");
    }
    // Returns what the body prints to standard output. The capture goes through a file, so a file
    // size limit applies to the message too, and two captures may not overlap.
    static std::string Captured(const std::function<void()>& body)
    {
        testing::internal::CaptureStdout();
        body();
        return testing::internal::GetCapturedStdout();
    }
    std::unique_ptr<CUserHome> m_home;
};

const char* const BUILT_IN =
    "5\nWisp\n40000\nGlint\n30000\nMarrow\n20000\nFen\n10000\nEmber\n5000\n";

TEST_F(PlayerTable, EachHomeKeepsItsOwnTable)
{
    HighScoresOpen();
    EXPECT_EQ(std::string(HighScoresFile()), m_dir + "/home/.local/share/zapnor/hiscores.dat");
    EXPECT_EQ(g_aScores.size(), 5u);
    // Storing reports success though it writes nothing: an unchanged built-in table needs no file.
    EXPECT_TRUE(HighScoresStore());
    EXPECT_EQ(TableOf("home"), "") << "the built-in table unchanged is not written";

    AddHighScore("Ada", 50000);
    EXPECT_TRUE(HighScoresStore()) << "the folders are made as needed";
    Home("other");
    // Opening again must drop Ada from memory, or her score would end up in the second player's
    // file.
    HighScoresOpen();
    EXPECT_EQ(Names()[0], "Wisp");
    AddHighScore("Bob", 45000);
    EXPECT_TRUE(HighScoresStore());

    // rfind with position 0 tests only the start of the text. The count is 6: five built-in
    // entries and the one added.
    EXPECT_EQ(TableOf("home").rfind("6\nAda\n50000\nWisp\n", 0), 0u) << TableOf("home");
    EXPECT_EQ(TableOf("other").rfind("6\nBob\n45000\nWisp\n40000\n", 0), 0u) << TableOf("other");
    Home("home");
    HighScoresOpen();
    EXPECT_EQ(Names()[0], "Ada");
    EXPECT_FALSE(g_bScoresChanged);
}

TEST_F(PlayerTable, AnUnchangedTableIsNotRewritten)
{
    ASSERT_EQ(system("mkdir -p home/.local/share/zapnor"), 0);
    // A rewrite would tidy this text into "2\nA\n10\nB\n5\n", so finding the odd spacing and the
    // missing last newline again proves that the file was not touched.
    const std::string odd = "2\nA\n 10 points\nB\n5";
    WriteText("home/.local/share/zapnor/hiscores.dat", odd);
    HighScoresOpen();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(HighScoresStore());
    EXPECT_EQ(TableOf("home"), odd);
}

TEST_F(PlayerTable, TheOldTableBesideDataIsReadAndKept)
{
    const std::string old = "1\nVeteran\n99999\n";
    WriteText("hiscores.dat", old);
    HighScoresOpen();
    EXPECT_EQ(Names(), std::vector<std::string>{"Veteran"});
    // No score was added, yet this store writes, unlike the one for an unchanged built-in table:
    // entries from the old place still have to reach the player's folder.
    EXPECT_TRUE(HighScoresStore());
    EXPECT_EQ(TableOf("home"), old) << "the next save moves it to the player's folder";
    EXPECT_EQ(ReadText("hiscores.dat"), old) << "and leaves it where it was";

    WriteText(m_dir + "/home/.local/share/zapnor/hiscores.dat", BUILT_IN);
    HighScoresOpen();
    EXPECT_EQ(Names()[0], "Wisp") << "once the player's table exists the old one is not read";

    // hiscores.dat still lies in the current folder, but with data/ gone it no longer counts as
    // the old table, so five built-in entries appear and not Veteran.
    ASSERT_EQ(system("rm -r data home"), 0);
    HighScoresOpen();
    EXPECT_EQ(g_aScores.size(), 5u) << "only a folder that holds data/ has an old table";
}

TEST_F(PlayerTable, AnUnreadableTableIsLeftAloneAndThePlayerIsTold)
{
    const std::string file = m_dir + "/home/.local/share/zapnor/hiscores.dat";
    // F in each shell command is a placeholder for the table's path. Mode 200 lets the owner write
    // but not read.
    struct
    {
        const char* what;
        const char* make;
    } cases[] = {
        {"no read permission", "printf '1\\nMine\\n7\\n' > F && chmod 200 F"},
        {"a folder", "mkdir F"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string make =
            "rm -rf home && mkdir -p -m 777 home/.local/share/zapnor && " + std::string(c.make);
        // The search includes the blank before F, so only the separate word is replaced. The first
        // command holds two of them, one after the redirection and one after chmod.
        for (size_t at; (at = make.find(" F")) != std::string::npos;)
            make.replace(at, 2, " '" + file + "'");
        ASSERT_EQ(system(make.c_str()), 0);
        bool ok = AsPlayer(
            [&]
            {
                std::string said = Captured([] { HighScoresOpen(); });
                // The game goes on with the five built-in entries and this one in memory, which
                // makes the six checked below.
                AddHighScore("New", 100000);
                bool bStored = true;
                // The player is told once, on opening; the refused store returns false and prints
                // nothing.
                std::string told = Captured([&] { bStored = HighScoresStore(); });
                return said.find("Cannot read the high scores in " + file + " (") == 0 &&
                       said.find("no score is saved in this run") != std::string::npos &&
                       !bStored && told.empty() && g_aScores.size() == 6 &&
                       access((file + ".tmp").c_str(), F_OK) != 0;
            });
        EXPECT_TRUE(ok);
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        if (S_ISREG(st.st_mode))
        {
            EXPECT_EQ(ReadText(file), "1\nMine\n7\n") << "never saved over";
        }
    }
}

TEST_F(PlayerTable, AReadOnlyCurrentFolderStillSaves)
{
    // home is made before the current folder becomes read-only, since it could not be created
    // afterwards. A save that put its temporary file in the current folder would fail here.
    ASSERT_EQ(system("mkdir -m 777 home && chmod 555 ."), 0);
    bool ok = AsPlayer(
        [&]
        {
            HighScoresOpen();
            AddHighScore("Ro", 60000);
            return HighScoresStore();
        });
    // Write permission returns before the checks, so the folder can be emptied later whatever they
    // find.
    chmod(".", 0777);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TableOf("home").rfind("6\nRo\n60000\n", 0), 0u);
}

TEST_F(PlayerTable, AFailedSaveSaysSoAndKeepsBothTables)
{
    HighScoresOpen();
    AddHighScore("First", 70000);
    ASSERT_TRUE(HighScoresStore());
    const std::string before = TableOf("home");
    // Three such entries alone take 381 bytes, more than the 300 allowed below.
    for (char c : {'z', 'y', 'x'})
        AddHighScore(std::string(120, c).c_str(), 80000);

    // Room for the message, not for the table.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    tight.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool saved = true;
    std::string told = Captured([&] { saved = HighScoresStore(); });
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(
        told.rfind("Cannot save the high scores to " + std::string(HighScoresFile()) + " (", 0), 0u)
        << told;
    EXPECT_NE(told.find("the file there is kept"), std::string::npos) << told;
    EXPECT_EQ(TableOf("home"), before);
    EXPECT_EQ(g_aScores[0].m_nScore, 80000) << "the table in memory is kept";
    // The failed store must leave the table marked as changed, or this call would succeed without
    // writing.
    EXPECT_TRUE(HighScoresStore()) << "and saved once saving works again";
    // Nine entries are the five built-in ones, First and the three long names. z was added first
    // among equal scores and stays on top.
    EXPECT_EQ(TableOf("home").substr(0, 3), "9\nz");
}

static void PushKey(Uint8 type, SDLKey key)
{
    SDL_Event event;
    // Clearing the event leaves no random modifier or character in it. SDL_PushEvent copies it
    // into the queue, so a local variable will do.
    memset(&event, 0, sizeof event);
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// A font whose every glyph has its own pattern, so misplaced or wrong text changes the picture.
static vxImage* PatternFont()
{
    // The picture holds 32 glyphs a row in 8 rows, each 8 x 8 pixels. 'A' is 65, so it sits in
    // column 1 of row 2, at pixel (8, 16).
    vxImage* font = new vxImage(256, 64, 32);
    for (int c = 0; c < 256; c++)
        for (int py = 0; py < 8; py++)
            for (int px = 0; px < 8; px++)
                if (((c * 7 + py * 3) >> (px % 4)) & 1)
                    font->PutPixel((c % 32) * 8 + px, (c / 32) * 8 + py,
                                   0xFF000000u | (c * 0x010203u));
    return font;
}

TEST_F(HighScores, ScreenListsTheTableFromRankOne)
{
    // A 3 x 2 backdrop of one colour in data/hiscores.tga.
    std::string tga(18, '\0');
    tga[2] = 2, tga[12] = 3, tga[14] = 2, tga[16] = 24, tga[17] = 0x20;
    for (int i = 0; i < 6; i++)
        tga += std::string("\x10\x20\x30", 3);
    WriteText("data/hiscores.tga", tga);

    vxgInit();
    pVisMain = vxgOpenVisual(nullptr, 320, 200, 32, false);
    pVisBack = vxgOpenVisual("memory", 320, 200, 32, false);
    // A second picture of the same size is drawn by hand below and compared with what the menu
    // draws into pVisBack.
    vxVisual* expected = vxgOpenVisual("memory", 320, 200, 32, false);
    ASSERT_TRUE(pVisMain && pVisBack && expected);
    g_pFont8x8 = PatternFont();
    vxgClear(pVisBack);
    vxgClear(expected);
    LoadHighScores("none.dat");

    // Return chooses OK; it is let go a little later, once the menu waits for that.
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    // ShowHighScores keeps this thread until the menu is left, so the release has to come from
    // another one. It must be joined, as destroying a running std::thread ends the program.
    std::thread release(
        []
        {
            SDL_Delay(300);
            PushKey(SDL_KEYUP, SDLK_RETURN);
        });
    ShowHighScores();
    release.join();

    EXPECT_EQ(HighScoresMenu.m_nX, 220);
    EXPECT_EQ(HighScoresMenu.m_nY, 128);
    EXPECT_EQ(HighScoresMenu.m_nSize, 3);
    EXPECT_EQ(HighScoresMenu.m_clrBack.g, 173);
    EXPECT_EQ(HighScoresMenu.m_clrBack.b, 173);
    ASSERT_NE(pImgHighScores, nullptr);
    EXPECT_EQ(pImgHighScores->m_nWidth, 3);

    vxgDrawImage(expected, pImgHighScores, 0, 0, 3, 2);
    // Ranks from 1, names and scores in columns of their own.
    const char* lines[] = {" 1 Wisp          40000", " 2 Glint         30000",
                           " 3 Marrow        20000", " 4 Fen           10000",
                           " 5 Ember          5000"};
    // The lines are 12 pixels apart, the last one at y 72. With 22 characters of 8 pixels from x
    // 24 they end at x 200, clear of the menu box at 220.
    for (int i = 0; i < 5; i++)
        GraphDrawString(expected, g_pFont8x8, 24, 24 + 12 * i, lines[i]);

    // Everything left of and above the menu box must match: the backdrop and the five lines.
    int differing = 0;
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 220; x++)
        {
            // Rows are addressed by the pitch in bytes, since a surface may pad its rows beyond
            // the visible width.
            unsigned int got = ((unsigned int*)((unsigned char*)pVisBack->m_pSurface->pixels +
                                                y * pVisBack->m_pSurface->pitch))[x];
            unsigned int want = ((unsigned int*)((unsigned char*)expected->m_pSurface->pixels +
                                                 y * expected->m_pSurface->pitch))[x];
            // Differences are counted, as a check on each of the 28160 pixels could flood the
            // output.
            differing += got != want;
        }
    EXPECT_EQ(differing, 0);

    vxgCloseVisual(expected);
    vxgCloseVisual(pVisBack);
    vxgCloseVisual(pVisMain);
    // The globals are cleared along with what they point to, so a later test cannot draw into
    // freed memory.
    pVisBack = pVisMain = nullptr;
    delete g_pFont8x8;
    g_pFont8x8 = nullptr;
    vxgDone();
}

} // namespace
