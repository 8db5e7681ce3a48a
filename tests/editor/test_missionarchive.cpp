// SPDX-License-Identifier: GPL-3.0-or-later
// Sharing a mission: the export unpacks to the same files, and hostile archives are refused as a
// whole, leaving nothing behind.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "mission.h"
#include "missionarchive.h"
#include "paths.h"
#include "tempdir.h"
#include "testdirs.h"
#include "userhome.h"
#include "usermission.h"

namespace
{

// Packs lists of SEntry into gzip tars in memory, feeds them to the mission import and checks both
// the error text and what is left in the missions folder. The fixture gives each test a temporary
// folder with an empty missions folder inside, so a listing by Names shows what an import added.
// Other tests export a folder and import the result, or run the command that handles both.
// Refusals are matched by a piece of their reason, so that a case does not pass by failing for
// another cause.
struct SEntry
{
    std::string sName;
    std::string sData;
    mode_t nType = AE_IFREG;
    const char* szLink = nullptr; // a symbolic link's target
    bool bHardLink = false;
    long nBigSize = 0; // written as that many zero bytes instead of sData
};

// A gzip-compressed tar of the entries.
std::string MakeArchive(const std::vector<SEntry>& entries)
{
    // The buffer is fixed at 1 MiB and has to hold only the compressed archive. Cases of many
    // megabytes fit because their data is zero bytes, which gzip shrinks to a tiny fraction.
    std::vector<char> out(1 << 20);
    size_t nUsed = 0;
    struct archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    // libarchive keeps the pointer to nUsed and updates it as it writes, so the count is complete
    // only after the close below.
    archive_write_open_memory(a, out.data(), out.size(), &nUsed);
    std::string zeros(1 << 16, '\0');
    for (const SEntry& e : entries)
    {
        struct archive_entry* pEntry = archive_entry_new();
        archive_entry_set_pathname(pEntry, e.sName.c_str());
        // A link keeps nType at AE_IFREG in the list and becomes AE_IFLNK here, which is why the
        // size and data conditions below test szLink as well as nType.
        archive_entry_set_filetype(pEntry, e.szLink ? AE_IFLNK : e.nType);
        archive_entry_set_perm(pEntry, 0644);
        if (e.szLink)
            archive_entry_set_symlink(pEntry, e.szLink);
        if (e.bHardLink)
            archive_entry_set_hardlink(pEntry, "m/mission.txt");
        long nSize = e.nBigSize ? e.nBigSize : (long)e.sData.size();
        archive_entry_set_size(pEntry,
                               e.nType == AE_IFREG && !e.szLink && !e.bHardLink ? nSize : 0);
        archive_write_header(a, pEntry);
        if (e.nType == AE_IFREG && !e.szLink && !e.bHardLink)
        {
            // The zeros go out in pieces of 65536 bytes and the last piece is cut to the rest: a
            // size of 65537 is written as 65536 and then 1.
            if (e.nBigSize)
                for (long n = 0; n < e.nBigSize; n += (long)zeros.size())
                    archive_write_data(a, zeros.data(),
                                       (size_t)std::min<long>((long)zeros.size(), e.nBigSize - n));
            else
                archive_write_data(a, e.sData.data(), e.sData.size());
        }
        archive_entry_free(pEntry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return std::string(out.data(), nUsed);
}

// Sorts the entries, since readdir promises no order and the tests compare with fixed lists. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* pDir = opendir(dir.c_str()))
    {
        // Drops . and .. but keeps names such as .try.lvl or .import-x, so hidden leftovers fail a
        // comparison too.
        while (dirent* e = readdir(pDir))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.'))
                names.push_back(e->d_name);
        closedir(pDir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class MissionArchive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sDir = MakeTempDir();
        m_sMissions = m_sDir + "/missions";
        ASSERT_TRUE(PathMakeDirs(m_sMissions));
    }
    void TearDown() override { ASSERT_EQ(system(("rm -rf '" + m_sDir + "'").c_str()), 0); }
    int Import(const char* szFile, std::string* pName, std::string* pError)
    {
        return MissionArchiveImport((m_sDir + "/" + szFile).c_str(), m_sMissions.c_str(), pName,
                                    pError);
    }
    std::string m_sDir, m_sMissions;
};

TEST_F(MissionArchive, ExportImportsAsTheSameFiles)
{
    std::string source = m_sDir + "/shared";
    ASSERT_TRUE(PathMakeDirs(source + "/art"));
    WriteText(source + "/mission.txt", "Shared\n~\nlevel1.lvl,,One\n~\n~\n");
    WriteText(source + "/level1.lvl", std::string(51200, '\x05'));
    WriteText(source + "/art/sheet.tga", "sheet");
    // What the editor keeps aside, and links, stay at home.
    WriteText(source + "/.try.lvl", "try");
    ASSERT_EQ(symlink("/etc/passwd", (source + "/passwd").c_str()), 0);

    std::string file = m_sDir + "/shared.tar.gz", error, name;
    ASSERT_EQ(MissionArchiveExport(source.c_str(), file.c_str(), &error), 0) << error;
    ASSERT_EQ(MissionArchiveImport(file.c_str(), m_sMissions.c_str(), &name, &error), 0) << error;
    // The name comes from the top folder inside the archive, not from the archive's file name:
    // good.tar.gz in a later test unpacks as m.
    EXPECT_EQ(name, "shared");
    std::string copy = m_sMissions + "/shared";
    // Names would show .try.lvl as well, so this exact list proves that both it and the passwd
    // link were left out.
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"art", "level1.lvl", "mission.txt"}));
    EXPECT_EQ(ReadText(copy + "/level1.lvl"), ReadText(source + "/level1.lvl"));
    EXPECT_EQ(ReadText(copy + "/mission.txt"), ReadText(source + "/mission.txt"));
    EXPECT_EQ(ReadText(copy + "/art/sheet.tga"), "sheet");

    // A second import of the same mission would overwrite the first: refused.
    EXPECT_EQ(MissionArchiveImport(file.c_str(), m_sMissions.c_str(), &name, &error), -1);
    EXPECT_NE(error.find("already"), std::string::npos) << error;
    EXPECT_EQ(Names(m_sMissions), std::vector<std::string>{"shared"});
    // Only a mission folder is exported.
    EXPECT_EQ(MissionArchiveExport((m_sDir + "/missions").c_str(), file.c_str(), &error), -1);
}

TEST_F(MissionArchive, HostileArchivesAreRefusedWhole)
{
    // A complete mission file: title, ~, one level line, ~, no sprite sets, ~. There is no m/l.lvl
    // in good.tar.gz either, so the import does not ask for the levels listed.
    const SEntry mission = {"m/mission.txt", "M\n~\nl.lvl,,One\n~\n~\n"};
    // With the mission file this makes ARCHIVE_MAX_ENTRIES + 1 entries, one over the limit.
    std::vector<SEntry> many = {mission};
    for (int i = 0; i < ARCHIVE_MAX_ENTRIES; i++)
        many.push_back({"m/f" + std::to_string(i), "x"});
    std::vector<SEntry> heavy = {mission};
    // Each file has the largest allowed size, so no single one is refused. Because n may equal the
    // total limit, one file more than fits is added: a total of 16 with files of 4 would give 5
    // files, making 20.
    for (long n = 0; n <= ARCHIVE_MAX_TOTAL_BYTES; n += ARCHIVE_MAX_FILE_BYTES)
        heavy.push_back(
            {"m/big" + std::to_string(n), "", AE_IFREG, nullptr, false, ARCHIVE_MAX_FILE_BYTES});
    struct
    {
        const char* szName;
        std::vector<SEntry> entries;
        // Part of the expected error. The ../ forms, the absolute path, the hidden folder and a
        // second top folder share one reason, while a lone mission.txt is a file where the folder
        // should be. In the last case the second copy meets the first one already unpacked.
        const char* szWhy;
    } const aCases[] = {
        {"parent folder", {mission, {"../evil.txt", "x"}}, "plain name"},
        {"parent inside", {mission, {"m/../../evil.txt", "x"}}, "plain name"},
        {"absolute", {mission, {"/tmp/evil.txt", "x"}}, "plain name"},
        {"hidden top", {{".m/mission.txt", "x"}}, "plain name"},
        {"two folders", {mission, {"other/x.lvl", "x"}}, "plain name"},
        {"loose file", {{"mission.txt", "x"}}, "folder is a file"},
        {"symbolic link", {mission, {"m/passwd", "", AE_IFREG, "/etc/passwd"}}, "link"},
        {"hard link", {mission, {"m/copy", "", AE_IFREG, nullptr, true}}, "link"},
        {"device", {mission, {"m/dev", "", AE_IFCHR}}, "special"},
        {"fifo", {mission, {"m/pipe", "", AE_IFIFO}}, "special"},
        {"no mission file", {{"m/l.lvl", "x"}}, "no mission.txt"},
        {"too many entries", many, "entries"},
        {"oversized file",
         {mission, {"m/big", "", AE_IFREG, nullptr, false, ARCHIVE_MAX_FILE_BYTES + 1}},
         "too large"},
        {"too much in all", heavy, "MB"},
        {"twice the same file", {mission, mission}, "cannot unpack"},
    };
    for (const auto& c : aCases)
    {
        std::string name, error;
        WriteText(m_sDir + "/hostile.tar.gz", MakeArchive(c.entries));
        EXPECT_EQ(Import("hostile.tar.gz", &name, &error), -1) << c.szName;
        EXPECT_NE(error.find(c.szWhy), std::string::npos) << c.szName << ": " << error;
        EXPECT_EQ(Names(m_sMissions), std::vector<std::string>()) << c.szName;
    }
    // Joined to the missions folder, both ../ names lead here: missions/../evil.txt and
    // missions/m/../../evil.txt are the same file. From a staging folder one level deeper they
    // would land in missions itself, which the Names check covers.
    EXPECT_EQ(access((m_sDir + "/evil.txt").c_str(), F_OK), -1);
    EXPECT_EQ(access("/tmp/evil.txt", F_OK), -1);

    std::string name, error;
    WriteText(m_sDir + "/junk.tar.gz", "not an archive at all");
    EXPECT_EQ(Import("junk.tar.gz", &name, &error), -1);
    EXPECT_EQ(Import("missing.tar.gz", &name, &error), -1);
    EXPECT_EQ(Names(m_sMissions), std::vector<std::string>());
    // The entry m/ is a directory and m/sub has no entry of its own, so the import has to accept
    // the first and make the second.
    WriteText(m_sDir + "/good.tar.gz",
              MakeArchive({{"m/", "", AE_IFDIR}, mission, {"m/sub/l.lvl", "x"}}));
    EXPECT_EQ(Import("good.tar.gz", &name, &error), 0) << error;
    EXPECT_EQ(ReadText(m_sMissions + "/m/sub/l.lvl"), "x");
}

// Without a loadable libarchive, sharing fails with the reason and writes nothing; once it can be
// loaded again, it works.
TEST_F(MissionArchive, WithoutTheLibraryNothingIsWritten)
{
    std::string source = m_sDir + "/shared";
    ASSERT_TRUE(PathMakeDirs(source));
    WriteText(source + "/mission.txt", "Shared\n~\nlevel1.lvl,,One\n~\n~\n");
    // MakeArchive calls libarchive directly, so it does not depend on the library chosen below.
    WriteText(m_sDir + "/good.tar.gz",
              MakeArchive({{"m/mission.txt", "M\n~\nl.lvl,,One\n~\n~\n"}}));
    std::string file = m_sDir + "/out.tar.gz";
    // Missing, and present but no libarchive.
    for (const char* szLibrary : {"libzapnor-missing.so.13", "libz.so.1"})
    {
        // libz.so.1 can be loaded but has no archive functions, so a failed lookup must be
        // reported with the same opening words as a failed load.
        SCOPED_TRACE(szLibrary);
        MissionArchiveSetLibrary(szLibrary);
        std::string error, name;
        std::string why = std::string("cannot load ") + szLibrary + ": ";
        EXPECT_EQ(MissionArchiveExport(source.c_str(), file.c_str(), &error), -1);
        // rfind with position 0 matches only at the start, so the error has to begin with why.
        EXPECT_EQ(error.rfind(why, 0), 0u) << error;
        EXPECT_GT(error.size(), why.size()) << "the loader's reason follows";
        EXPECT_NE(access(file.c_str(), F_OK), 0) << "no archive is left behind";
        error.clear();
        EXPECT_EQ(Import("good.tar.gz", &name, &error), -1);
        EXPECT_EQ(error.rfind(why, 0), 0u) << error;
        EXPECT_EQ(Names(m_sMissions), std::vector<std::string>{});
    }
    // The chosen library stays in force between calls and has to be reset. The success afterwards
    // also shows that a failed load is not remembered.
    MissionArchiveSetLibrary(nullptr);
    std::string error, name;
    EXPECT_EQ(MissionArchiveExport(source.c_str(), file.c_str(), &error), 0) << error;
    EXPECT_EQ(Import("good.tar.gz", &name, &error), 0) << error;
}

// What -export and -import do: one player's mission reaches a friend's missions folder.
TEST_F(MissionArchive, ExportedForAFriendWhoImportsIt)
{
    // UserMissionDir follows this home, so the name gift means the player's folder now and the
    // friend's after Set.
    CUserHome home(m_sDir + "/player");
    CMission* pMade = UserMissionCreate("gift", nullptr);
    ASSERT_TRUE(pMade);
    delete pMade;
    WriteText(UserMissionDir("gift") + "/level1.lvl", std::string(51200, '\x01'));
    std::string mission = ReadText(UserMissionDir("gift") + "/" + USER_MISSION_FILE);
    char szOld[4096];
    ASSERT_TRUE(getcwd(szOld, sizeof szOld));
    // The command writes gift.tar.gz into the working directory and the import names it without a
    // path, so both must run from one folder.
    ASSERT_EQ(chdir(m_sDir.c_str()), 0);
    EXPECT_EQ(MissionArchiveCommand("gift", nullptr), 0);
    EXPECT_EQ(MissionArchiveCommand("nobody", nullptr), 1);
    EXPECT_EQ(MissionArchiveCommand("../player", nullptr), 1);

    home.Set(m_sDir + "/friend");
    EXPECT_EQ(MissionArchiveCommand(nullptr, "gift.tar.gz"), 0);
    EXPECT_EQ(ReadText(UserMissionDir("gift") + "/" + USER_MISSION_FILE), mission);
    EXPECT_EQ(ReadText(UserMissionDir("gift") + "/level1.lvl").size(), 51200u);
    EXPECT_EQ(MissionArchiveCommand(nullptr, "gift.tar.gz"), 1) << "a second import is refused";
    ASSERT_EQ(chdir(szOld), 0);
}

// Export refuses, with import's own words, what import would refuse, and writes nothing then.
TEST_F(MissionArchive, ExportRefusesWhatImportWouldRefuse)
{
    const std::string mission = "M\n~\nl.lvl,,One\n~\n~\n";
    std::string many = "Many\n~\n";
    // Runs up to the limit inclusive, giving 101 level lines where 100 are allowed.
    for (int i = 0; i <= USER_MISSION_MAX_LEVELS; i++)
        many += "l.lvl,,L\n";
    struct
    {
        const char* szName;
        // Turns a folder that already holds a good mission.txt into one to be refused. The last
        // two do nothing, as szName is also the folder's name and is itself the reason.
        std::function<void(const std::string&)> make;
        const char* szWhy;
    } const aCases[] = {
        {"files",
         [&](const std::string& d)
         {
             for (int i = 0; i < 300; i++)
                 WriteText(d + "/f" + std::to_string(i), "x");
         },
         "more than 256 entries"},
        {"big",
         [&](const std::string& d)
         {
             // truncate does not create a file, so an empty one is written first and then
             // stretched to 5 MB of zero bytes.
             WriteText(d + "/big", "");
             ASSERT_EQ(truncate((d + "/big").c_str(), 5L << 20), 0);
         },
         "too large"},
        {"heavy",
         [&](const std::string& d)
         {
             // Each file is 3.5 MB, small enough alone: four make 14 MB and the fifth brings the
             // sum to 17.5 MB, over 16.
             for (int i = 0; i < 5; i++)
             {
                 WriteText(d + "/h" + std::to_string(i), "");
                 ASSERT_EQ(truncate((d + "/h" + std::to_string(i)).c_str(), 7L << 19), 0);
             }
         },
         "more than 16 MB"},
        {"levels", [&](const std::string& d) { WriteText(d + "/mission.txt", many); },
         "lists 101 levels, more than 100"},
        {"sp ace", [](const std::string&) {}, "is not allowed: a mission's name is letters"},
        {"outpost", [](const std::string&) {}, "no shipped mission's name"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.szName);
        std::string dir = m_sDir + "/" + c.szName;
        ASSERT_TRUE(PathMakeDirs(dir));
        WriteText(dir + "/mission.txt", mission);
        c.make(dir);
        std::string file = m_sDir + "/out.tar.gz", error;
        EXPECT_EQ(MissionArchiveExport(dir.c_str(), file.c_str(), &error), -1);
        EXPECT_NE(error.find(c.szWhy), std::string::npos) << error;
        EXPECT_NE(access(file.c_str(), F_OK), 0) << "nothing is written";
    }
    std::string name, error;
    WriteText(m_sDir + "/levels.tar.gz", MakeArchive({{"m/mission.txt", many}}));
    EXPECT_EQ(Import("levels.tar.gz", &name, &error), -1);
    EXPECT_NE(error.find("lists 101 levels, more than 100"), std::string::npos) << error;
}

// Names against the rule are refused with the rule; no name reaches the terminal raw.
TEST_F(MissionArchive, NamesAreHeldToTheRuleAndPrintedEscaped)
{
    const std::string mission = "M\n~\nl.lvl,,One\n~\n~\n";
    struct
    {
        const char* szEntry;
        const char* szWhy;
    } const aCases[] = {
        {"sp ace/mission.txt", "a mission's name is letters, digits, - and _ only"},
        {"-f/mission.txt", "does not start with -"},
        {"outpost/mission.txt", "no shipped mission's name"},
        {"a\x7f/mission.txt", "\"a\\x7f\" is not allowed"},
        {"\xc3\xbcn\xc3\xaf/mission.txt", "is not allowed"},
        {"\x1b[2J/mission.txt", "\\x1b[2J"},
        {"m/\x1b[2J.lvl", "\"m/\\x1b[2J.lvl\" is not a plain name"},
        {"m/\xff\xfe.lvl", "is not a plain name"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(testing::PrintToString(c.szEntry));
        std::string name, error;
        WriteText(m_sDir + "/odd.tar.gz",
                  MakeArchive({{"m/mission.txt", mission}, {c.szEntry, mission}}));
        // Names outside m/ get an archive of their own. Next to m/mission.txt they would be a
        // second top folder and be refused for that instead of for their name.
        if (std::string(c.szEntry).rfind("m/", 0) != 0)
            WriteText(m_sDir + "/odd.tar.gz", MakeArchive({{c.szEntry, mission}}));
        EXPECT_EQ(Import("odd.tar.gz", &name, &error), -1);
        EXPECT_NE(error.find(c.szWhy), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos);
        EXPECT_EQ(Names(m_sMissions), std::vector<std::string>());
    }
    char szOld[4096];
    ASSERT_TRUE(getcwd(szOld, sizeof szOld));
    ASSERT_EQ(chdir(m_sDir.c_str()), 0);
    testing::internal::CaptureStdout();
    // Both arguments are bad, and the first would set a terminal's title if printed raw. The
    // import's line is expected although the export is refused too.
    EXPECT_EQ(MissionArchiveCommand("\x1b]0;x\x07", "\x1b[2J.tar.gz"), 1);
    std::string said = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(szOld), 0);
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_NE(said.find("\\x1b[2J.tar.gz not imported"), std::string::npos) << said;
}

} // namespace
