// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "block.h"
#include "mission.h"
#include "tempdir.h"
#include "testdirs.h"

using namespace std::string_literals;

namespace
{

// Writes mission files into the test's own data folder, loads them and checks what was kept. A
// lone ~ line divides a mission into title and description, then levels, then sprite sets, and
// what follows the third ~ is ignored. Some tests load one file into a local CMission, while
// others go through LoadMissions, which fills the globals g_apMissions and g_pCurMission. TearDown
// has to empty those globals, or missions would leak into the next test.
class Missions : public TempDataDirTest
{
protected:
    void TearDown() override
    {
        // The list owns the missions. g_pCurMission only points at one of them, so it is set to
        // null and not deleted a second time.
        for (CMission* mission : g_apMissions)
            delete mission;
        g_apMissions.clear();
        g_pCurMission = nullptr;
        TempDataDirTest::TearDown();
    }
};

const char* const kExample = "Caverns of Fen\n"
                             "A first description line\n"
                             "and a second one\n"
                             "~\n"
                             "fen1.lvl,data/fen1.tga,third,fourth\n"
                             "fen2.lvl\n"
                             " fen3.lvl , data/bg.tga\n"
                             "~\n"
                             "0,sprites0.tga,sprites0.dat\n"
                             "4,sprites4.tga,sprites4.dat\n"
                             "~\n"
                             "9,ignored.tga,ignored.dat\n";

TEST_F(Missions, ExampleFileGivesThreeLevelsAndTwoSets)
{
    WriteText("data/fen.txt", kExample);
    CMission mission;
    // Load looks in data/ by itself, so the name is passed without the folder.
    ASSERT_EQ(mission.Load("fen.txt"), 0);
    EXPECT_STREQ(mission.GetName(), "Caverns of Fen");
    ASSERT_EQ(mission.NumLevels(), 3);

    CLevel* first = mission.GetLevel(0);
    EXPECT_STREQ(first->GetFilename(), "fen1.lvl");
    EXPECT_STREQ(first->GetBackground(), "data/fen1.tga");
    EXPECT_STREQ(first->GetThirdText(), "third");
    EXPECT_STREQ(first->GetFourthText(), "fourth");
    EXPECT_EQ(first->GetName(), nullptr);

    CLevel* bare = mission.GetLevel(1);
    EXPECT_STREQ(bare->GetFilename(), "fen2.lvl");
    // Fields missing from the line come back as null, not as empty strings.
    EXPECT_EQ(bare->GetBackground(), nullptr);
    EXPECT_EQ(bare->GetThirdText(), nullptr);
    EXPECT_EQ(bare->GetFourthText(), nullptr);

    EXPECT_STREQ(mission.GetLevel(2)->GetFilename(), " fen3.lvl ") << "blanks belong to the field";
    EXPECT_STREQ(mission.GetLevel(2)->GetBackground(), " data/bg.tga");

    // Going through every number also covers set 9, whose line stands after the closing ~ and must
    // not be loaded.
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
    {
        CSpriteData* set = mission.GetSpriteData(n);
        if (n == 0 || n == 4)
        {
            ASSERT_NE(set, nullptr) << n;
            EXPECT_EQ(set->m_nSetNumber, n);
        }
        else
            EXPECT_EQ(set, nullptr) << n;
    }
    EXPECT_STREQ(mission.GetSpriteData(4)->GetImageFile(), "sprites4.tga");
    EXPECT_STREQ(mission.GetSpriteData(4)->GetDataFile(), "sprites4.dat");

    // Levels count from 0, so 3 is the first number past the end. Out-of-range numbers give null.
    EXPECT_EQ(mission.GetLevel(3), nullptr);
    EXPECT_EQ(mission.GetLevel(-1), nullptr);
    EXPECT_EQ(mission.GetSpriteData(256), nullptr);
    EXPECT_EQ(mission.GetSpriteData(-1), nullptr);
}

TEST_F(Missions, SeparatorsAndLineEndings)
{
    // Without a ~ all lines stay in the first section, hence no levels. A ~ followed by a blank
    // counts as a level line, which makes two with a.lvl. The s suffix on the last text keeps its
    // zero byte; a plain literal would end there.
    struct
    {
        const char* what;
        std::string text;
        int levels;
        bool hasSet3;
    } cases[] = {
        {"no separator at all: title only", "T\nd\nl.lvl\n", 0, false},
        {"a CR-LF line ending is a line ending", "T\r\n~\r\na.lvl\r\n~\r\n3,s.tga,s.dat\n~\n", 1,
         true},
        {"~ with a blank is data", "T\n~\na.lvl\n~ \n~\n3,s.tga,s.dat\n~\n", 2, true},
        {"the last line counts without its newline", "T\n~\na.lvl\n~\n3,s.tga,s.dat", 1, true},
        {"the last line with its newline counts", "T\n~\na.lvl\n~\n3,s.tga,s.dat\n", 1, true},
        {"a zero byte in a line does no harm", "T\n~\n\0\n~\n3,s.tga,s.dat\n"s, 1, true},
    };
    for (const auto& c : cases)
    {
        WriteText("data/m.txt", c.text);
        CMission mission;
        ASSERT_EQ(mission.Load("m.txt"), 0) << c.what;
        EXPECT_STREQ(mission.GetName(), "T") << c.what;
        EXPECT_EQ(mission.NumLevels(), c.levels) << c.what;
        EXPECT_EQ(mission.GetSpriteData(3) != nullptr, c.hasSet3) << c.what;
    }
}

TEST_F(Missions, SpriteSetLinesOutsideTheFormatAreSkipped)
{
    WriteText("data/m.txt", "T\n~\n~\n"
                            "7,a.tga\n"
                            "256,a.tga,a.dat\n"
                            "-1,a.tga,a.dat\n"
                            "99999999999999999999,a.tga,a.dat\n"
                            "x,zero.tga,zero.dat\n"
                            " +5xyz,five.tga,five.dat\n"
                            "5,again.tga,again.dat\n"
                            "~\n");
    CMission mission;
    testing::internal::CaptureStdout();
    ASSERT_EQ(mission.Load("m.txt"), 0);
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();

    for (int line : {4, 5, 6, 7})
        EXPECT_NE(out.find("data/m.txt ): line " + std::to_string(line) + ":"), std::string::npos)
            << "line " << line << " reported in:\n"
            << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << out;
    EXPECT_EQ(mission.GetSpriteData(7), nullptr);
    ASSERT_NE(mission.GetSpriteData(0), nullptr) << "a number without digits is 0";
    EXPECT_STREQ(mission.GetSpriteData(0)->GetImageFile(), "zero.tga");
    // The number is read from " +5xyz" past the blank and the sign and stops at the first letter.
    ASSERT_NE(mission.GetSpriteData(5), nullptr);
    EXPECT_STREQ(mission.GetSpriteData(5)->GetImageFile(), "again.tga") << "the later line wins";
}

TEST_F(Missions, LoadResults)
{
    CMission mission;
    EXPECT_EQ(mission.Load(nullptr), -1);
    EXPECT_EQ(mission.Load(""), -2);
    EXPECT_EQ(mission.Load("missing.txt"), -3);
    // The same object went through all three failures and still has no title.
    EXPECT_EQ(mission.GetName(), nullptr);
}

TEST_F(Missions, MissionListSkipsEmptyLinesAndReadsAnUnterminatedLastLine)
{
    WriteText("data/a.txt", "Alpha\n");
    WriteText("data/b.txt", "Beta\n");
    WriteText("data/c.txt", "Gamma");
    // Four lines name a mission. The missing one keeps its place in the list, so Beta is number 2
    // and not 1, and the load as a whole still returns 0.
    WriteText("data/missions.txt", "\n\na.txt\n\nmissing.txt\r\nb.txt\nc.txt");
    ASSERT_EQ(LoadMissions("data/missions.txt"), 0);
    ASSERT_EQ(g_apMissions.size(), 4u);
    EXPECT_STREQ(g_apMissions[3]->GetName(), "Gamma") << "the last line and the title";
    EXPECT_EQ(g_pCurMission, g_apMissions[0]);
    EXPECT_STREQ(g_apMissions[0]->GetName(), "Alpha");
    EXPECT_EQ(g_apMissions[1]->GetName(), nullptr) << "an unreadable mission stays, empty";
    EXPECT_EQ(g_apMissions[1]->NumLevels(), 0);
    EXPECT_STREQ(g_apMissions[2]->GetName(), "Beta");
}

TEST_F(Missions, MissionNamingAFolderEndsEmptyInsteadOfHanging)
{
    // On Linux a folder can be opened for reading but each read fails without reaching end of
    // file, so a loop that waits only for end of file would never finish.
    ASSERT_EQ(system("mkdir data/folder"), 0);
    WriteText("data/missions.txt", "folder\n");
    ASSERT_EQ(LoadMissions("data/missions.txt"), 0);
    ASSERT_EQ(g_apMissions.size(), 1u);
    EXPECT_EQ(g_apMissions[0]->GetName(), nullptr);
}

TEST_F(Missions, MissionListResults)
{
    WriteText("data/a.txt", "Alpha\n");
    // LoadMissions takes its path as given, so the list can lie outside data/, while the a.txt it
    // names is still looked up inside.
    WriteText("only.txt", "a.txt");
    WriteText("empty.txt", "\n\n");
    EXPECT_EQ(LoadMissions(nullptr), -1);
    EXPECT_EQ(LoadMissions(""), -2);
    EXPECT_EQ(LoadMissions("nothere.txt"), -3);
    EXPECT_EQ(LoadMissions("only.txt"), 0) << "a last line without its newline is a mission";
    // Clears the mission just loaded, so that the empty list checked below is the result of
    // empty.txt alone.
    FreeMissions();
    // A list that names no mission returns -1, the same value as a null path.
    EXPECT_EQ(LoadMissions("empty.txt"), -1);
    EXPECT_TRUE(g_apMissions.empty());
    EXPECT_EQ(g_pCurMission, nullptr);
}

TEST_F(Missions, SpriteSetsLoadAndSaveThroughTheirDataFiles)
{
    WriteText("data/m.txt", "T\n~\n~\n2,none.tga,two.dat\n~\n");
    CMission mission;
    // Loading succeeds although neither the sheet nor the data file exists yet.
    ASSERT_EQ(mission.Load("m.txt"), 0);
    CSpriteData* set = mission.GetSpriteData(2);
    ASSERT_NE(set, nullptr);
    set->m_anTypes[10] = 32;
    // Extra 4 is where GetFlags finds a sprite's flags.
    set->m_anExtras[10][4] = SPRITE_SOLID;
    EXPECT_EQ(mission.SaveSprites(), 0);

    // Both values are wiped so that they can only come back from the file.
    set->m_anTypes[10] = 0;
    set->m_anExtras[10][4] = 0;
    EXPECT_EQ(mission.LoadSprites(), 0);
    EXPECT_EQ(set->GetType(10), 32) << "read back from data/two.dat";
    EXPECT_EQ(set->GetFlags(10), SPRITE_SOLID);
    EXPECT_NE(set->GetImage(), nullptr) << "a missing sheet leaves an empty image";
}

} // namespace
