// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "paths.h"
#include "testdirs.h"

// The rule works on whole path components. Dots inside a longer name pass, as does a leading "./",
// but a ".." component is refused even where the result would stay inside, as in "levels/..".
// Empty components, from a double or trailing slash, and control characters such as a tab are
// refused too.
TEST(Paths, SafeNamesStayInsideTheirFolder)
{
    struct
    {
        const char* szName;
        bool bSafe;
    } cases[] = {
        {"levels/yard.lvl", true},
        {"tiles.tga", true},
        {"a..b/c", true},
        {"./tiles.tga", true},
        {"", false},
        {"/etc/shadow", false},
        {"..", false},
        {"../x", false},
        {"levels/../../x", false},
        {"levels/..", false},
        {"levels//yard.lvl", false},
        {"levels/", false},
        {"tab\there", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathIsSafeName(c.szName), c.bSafe) << c.szName;
    EXPECT_FALSE(PathIsSafeName(nullptr));
}

TEST(Paths, RegularFilesOnly)
{
    std::string dir = MakeTempDir();
    std::string file = dir + "/f", fifo = dir + "/p";
    // Creating the file is enough: an empty file still counts as regular.
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(PathIsRegularFile(file.c_str()));
    EXPECT_FALSE(PathIsRegularFile(fifo.c_str()));
    EXPECT_FALSE(PathIsRegularFile(dir.c_str()));
    EXPECT_FALSE(PathIsRegularFile((dir + "/missing").c_str()));

    // Opening to read: a FIFO is refused at once instead of waiting for a writer.
    struct
    {
        std::string path;
        bool bOpens, bNotRegular;
    } cases[] = {
        {file, true, false},
        {fifo, false, true},
        {dir, false, true},
        {"/dev/null", false, true},
        {dir + "/missing", false, false},
    };
    for (const auto& c : cases)
    {
        // The flag starts as the opposite of the expected value, so the check below passes only if
        // PathOpenRegular writes it in every case, on success and for a missing file as well.
        bool bNotRegular = !c.bNotRegular;
        int fd = PathOpenRegular(c.path.c_str(), &bNotRegular);
        EXPECT_EQ(fd >= 0, c.bOpens) << c.path;
        // A missing path fails with the flag false, while a FIFO, folder or device sets it, so a
        // caller can tell the two failures apart.
        EXPECT_EQ(bNotRegular, c.bNotRegular) << c.path;
        // Descriptor 0 is valid, hence >= 0. The caller owns an opened descriptor and has to close
        // it.
        if (fd >= 0)
            close(fd);
    }
    Shell("rm -rf " + dir);
}

TEST(Paths, UserFoldersFollowXdgThenHome)
{
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/ada", 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PathUserDataDir(), "/home/ada/.local/share/zapnor");
    EXPECT_EQ(PathUserConfigDir(), "/home/ada/.config/zapnor");
    setenv("XDG_DATA_HOME", "/x/data", 1);
    // Each variable is judged by itself: the absolute data path is used, while the relative config
    // path falls back to the folder under HOME.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(PathUserDataDir(), "/x/data/zapnor");
    EXPECT_EQ(PathUserConfigDir(), "/home/ada/.config/zapnor");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(Paths, MakeDirsCreatesParents)
{
    std::string dir = MakeTempDir();
    EXPECT_TRUE(PathMakeDirs(dir + "/a/b/c"));
    // A folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(PathMakeDirs(dir + "/a/b/c"));
    Shell("touch " + dir + "/file");
    // A plain file in the way is a failure, both as the last component and as a parent.
    EXPECT_FALSE(PathMakeDirs(dir + "/file"));
    EXPECT_FALSE(PathMakeDirs(dir + "/file/below"));
    Shell("rm -rf " + dir);
}

TEST(Paths, DataFolderSearchOrder)
{
    std::string dir = MakeTempDir();
    char old[4096];
    // One candidate is the relative ./data, so the test has to change the working folder and needs
    // the old one to return to.
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // Both candidates hold missions.txt, the file that marks a data folder, so the first result
    // shows which one is preferred.
    Shell("mkdir -p " + dir + "/cwd/data " + dir + "/env && touch " + dir +
          "/cwd/data/missions.txt " + dir + "/env/missions.txt");
    ASSERT_EQ(chdir((dir + "/cwd").c_str()), 0);

    setenv("ZAPNOR_DATA_DIR", (dir + "/env/").c_str(), 1);
    EXPECT_TRUE(PathsInit(nullptr));
    // The variable wins over ./data, and its trailing slash is dropped so that joined paths do not
    // get a double one.
    EXPECT_EQ(std::string(PathDataDir()), dir + "/env");
    EXPECT_EQ(PathData("levels/a.lvl"), dir + "/env/levels/a.lvl");

    // A variable naming a folder without missions.txt falls through to ./data.
    setenv("ZAPNOR_DATA_DIR", dir.c_str(), 1);
    EXPECT_TRUE(PathsInit(nullptr));
    EXPECT_STREQ(PathDataDir(), "data");

    unsetenv("ZAPNOR_DATA_DIR");
    Shell("rm " + dir + "/cwd/data/missions.txt");
    testing::internal::CaptureStdout();
    bool found = PathsInit(nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    // With both candidates gone either result is accepted; only a failed search has to print
    // something that mentions data.
    if (!found)
    {
        EXPECT_NE(out.find("data"), std::string::npos) << out;
    }

    // Leave the temporary folder before it is deleted, and put back the data folder, which is
    // shared state that later tests would otherwise inherit.
    ASSERT_EQ(chdir(old), 0);
    PathSetDataDir("data");
    Shell("rm -rf " + dir);
}

// A leading "data/" stands for the data folder and is replaced by it; other relative names are
// joined as they are. The slash is part of the match, so "database/x.tga" keeps its full name.
// Refused names give an empty path.
TEST(Paths, MissionFileNamesResolveInsideTheDataFolder)
{
    PathSetDataDir("/usr/share/games/zapnor/");
    struct
    {
        const char* szName;
        const char* szPath;
    } cases[] = {
        {"data/back_stars.tga", "/usr/share/games/zapnor/back_stars.tga"},
        {"data/sub/x.tga", "/usr/share/games/zapnor/sub/x.tga"},
        {"back_stars.tga", "/usr/share/games/zapnor/back_stars.tga"},
        {"database/x.tga", "/usr/share/games/zapnor/database/x.tga"},
        {"/tmp/x.tga", ""},
        {"data/../../etc/shadow", ""},
        {nullptr, ""},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases)
        EXPECT_EQ(PathDataFile(c.szName), c.szPath) << (c.szName ? c.szName : "null");
    // One line for each of the three refused names, in table order; null is reported as an empty
    // name. The four accepted names print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The name \"/tmp/x.tga\" would reach outside the data folder; it is not read.\n"
              "The name \"data/../../etc/shadow\" would reach outside the data folder; it is not "
              "read.\n"
              "The name \"\" would reach outside the data folder; it is not read.\n");
    PathSetDataDir("data");
    // With the folder set to "data", removing the prefix and joining it again gives back the same
    // name.
    EXPECT_EQ(PathDataFile("data/back_stars.tga"), "data/back_stars.tga");
}
