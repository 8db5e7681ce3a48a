// SPDX-License-Identifier: GPL-3.0-or-later
// Player missions: their folder, the names they may give, their listing after the shipped
// missions, and one played headless. Every test runs in a temporary home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "game.h"
#include "harness.h"
#include "hero.h"
#include "level.h"
#include "leveledit.h"
#include "mission.h"
#include "missionarchive.h"
#include "paths.h"
#include "progress.h"
#include "savegame.h"
#include "tempdir.h"
#include "userhome.h"
#include "usermission.h"
#include "vxinput.h"

namespace
{

// Writes mission folders into a temporary home, loads them and checks how they are listed, played,
// saved and cleaned up. SetUp sets the home before it loads the shipped missions into
// g_apMissions; LoadUserMissions then adds the player's after them, so a test has to write its
// files before that call. FindSprite and PlayableLevel build a level and sprite set lines from the
// shipped sets, giving tests a mission that passes the checks. The mission list, the current
// mission and the mission folder are global state, and TearDown frees the list and resets the
// folder before the home is removed.
class UserMission : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char szTemplate[] = "/tmp/zapnor-home-XXXXXX";
        ASSERT_TRUE(mkdtemp(szTemplate));
        m_sHome = szTemplate;
        m_pHome = new CUserHome(m_sHome);
        ASSERT_TRUE(HarnessShippedMissions());
        m_nShipped = (int)g_apMissions.size();
    }
    void TearDown() override
    {
        // The next test loads the shipped missions afresh.
        FreeMissions();
        // A test may leave this pointing into the home that is about to be deleted.
        PathSetMissionDir(nullptr);
        delete m_pHome;
        std::string cmd = "rm -rf '" + m_sHome + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string Dir(const char* szName) { return UserMissionDir(szName); }
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Finds a loaded mission by its folder, since a damaged one need not keep its title. Shipped
    // missions have no folder and are passed over. The pointer is good until FreeMissions; null
    // means not listed.
    CMission* Listed(const char* szName)
    {
        std::string dir = Dir(szName);
        for (CMission* p : g_apMissions)
            if (p->GetFolder() && dir == p->GetFolder())
                return p;
        return nullptr;
    }

    std::string m_sHome;
    CUserHome* m_pHome = nullptr;
    int m_nShipped = 0;
};

// A sprite of the shipped sets with the given type (and solid when asked), as the editor finds one.
SSpritePair FindSprite(const CMission* pMission, int nType, bool bSolid)
{
    // Takes the first match in set order. Sprite 0 of a set is passed over, and bSolid must match
    // exactly, so false asks for one that is not solid.
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (const CSpriteData* pSet = pMission->GetSpriteData(n))
            for (int i = 1; i < SPRITES_PER_SET; i++)
                if (pSet->GetType(i) == nType &&
                    ((pSet->GetFlags(i) & SPRITE_SOLID) != 0) == bSolid)
                    return SSpritePair{n, i};
    // Index 0 is outside the search, so callers can read it as nothing found.
    return SSpritePair{0, 0};
}

TEST_F(UserMission, NamesResolveInsideTheMissionFolderOrTheDataFolder)
{
    std::string dir = Dir("mine");
    ASSERT_TRUE(PathMakeDirs(dir + "/folder.lvl"));
    Write(dir + "/own.lvl", "x");
    Write(m_sHome + "/outside.lvl", "x");
    PathSetMissionDir(dir.c_str());
    // An empty sWant means refused. The prefix data/ picks the data folder even though the mission
    // has its own own.lvl, and a/../../outside.lvl is refused although it begins inside.
    struct
    {
        const char* szName;
        std::string sWant;
    } const aCases[] = {
        {"own.lvl", dir + "/own.lvl"},
        {"tiles.tga", PathData("tiles.tga")},
        {"data/own.lvl", PathData("own.lvl")},
        // A folder is no level file: the data folder is asked instead.
        {"folder.lvl", PathData("folder.lvl")},
        {"../outside.lvl", ""},
        {"../../../outside.lvl", ""},
        {"a/../../outside.lvl", ""},
        {"data/../outside.lvl", ""},
        {"/etc/passwd", ""},
        {"own.lvl/", ""},
        {"", ""},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(PathContentFile(c.szName), c.sWant) << c.szName;
    // A file about to be written does not fall back to the data folder: a new name stays in the
    // mission folder.
    EXPECT_EQ(PathContentTarget("new.lvl"), dir + "/new.lvl");
    EXPECT_EQ(PathContentTarget("../new.lvl"), "");
    EXPECT_EQ(UserMissionDir("../up"), "");
    EXPECT_EQ(UserMissionDir("a/b"), "");
    EXPECT_EQ(UserMissionDir(".hidden"), "");
}

// A level the checks pass, and the shipped sprite sets as a mission file lists them.
std::string PlayableLevel(CMission* pShipped, std::string* pSets)
{
    pShipped->LoadSprites();
    *pSets = "";
    // Each set present becomes one line in the mission file's form, such as 0,tiles.tga,tiles.dat,
    // and a ~ closes the list.
    for (int n = 0; n < MAX_SPRITE_SETS; n++)
        if (const CSpriteData* pSet = pShipped->GetSpriteData(n))
            *pSets +=
                std::to_string(n) + "," + pSet->GetImageFile() + "," + pSet->GetDataFile() + "\n";
    *pSets += "~\n";
    CLevelEdit edit;
    edit.Paint(5, 19, LAYER_FORE, FindSprite(pShipped, BLOCK_HERO_START, false));
    edit.Paint(9, 19, LAYER_FORE, FindSprite(pShipped, BLOCK_EXIT, false));
    // The length is given because the grid is raw bytes, and a zero byte would end a plain C
    // string.
    return std::string((const char*)edit.Grid(), LEVEL_SIZE);
}

TEST_F(UserMission, DamagedMissionsAreListedAsUnreadable)
{
    std::string sets;
    const std::string level = PlayableLevel(g_apMissions[0], &sets);
    struct
    {
        const char* szName;
        const char* szMission; // null: no mission file at all
        std::string sLevel;    // own.lvl; empty: none
    } const aCases[] = {
        {"good", "Good\n~\nown.lvl,data/back_stars.tga,One\n~\n", level},
        {"up", "Up\n~\n../../outside.lvl,,One\n~\n", ""},
        {"absolute", "Abs\n~\n/etc/passwd,,One\n~\n", ""},
        {"missing", "Missing\n~\nnone.lvl,,One\n~\n", ""},
        {"nolevel", "None\n~\n~\n", level},
        {"background", "Back\n~\nown.lvl,/etc/passwd,One\n~\n", level},
        {"sheet", "Sheet\n~\nown.lvl,,One\n~\n0,../tiles.tga,tiles.dat\n~\n", level},
        {"faulty-level", "Faulty\n~\nown.lvl,,One\n~\n", std::string(LEVEL_SIZE, '\0')},
        {"empty", "", level},
        {"nofile", nullptr, level},
    };
    for (const auto& c : aCases)
    {
        std::string dir = Dir(c.szName);
        ASSERT_TRUE(PathMakeDirs(dir));
        // A text with its own sprite sets, as in the case sheet, is recognised by the "0," in it;
        // the others get the shipped sets added. The file of the case empty therefore still holds
        // the set lines.
        if (c.szMission)
            Write(dir + "/" + USER_MISSION_FILE,
                  c.szMission + (strstr(c.szMission, "0,") ? std::string() : sets));
        if (!c.sLevel.empty())
            Write(dir + "/own.lvl", c.sLevel);
    }
    // A good level outside the folder, so the case up fails over its path and not over the level.
    Write(m_sHome + "/outside.lvl", level);
    Write(UserMissionsDir() + "/stray.txt", "not a folder");

    // Damaged missions count as well, even the folder without a mission file, while stray.txt does
    // not.
    EXPECT_EQ(LoadUserMissions(), (int)(sizeof aCases / sizeof aCases[0]));
    for (int i = 0; i < m_nShipped; i++)
        EXPECT_EQ(g_apMissions[i]->GetFolder(), nullptr) << "shipped missions come first";
    for (const auto& c : aCases)
    {
        CMission* p = Listed(c.szName);
        ASSERT_TRUE(p) << c.szName;
        bool bGood = std::string(c.szName) == "good";
        EXPECT_EQ(p->m_bUnreadable, !bGood) << c.szName;
        if (!bGood)
        {
            EXPECT_NE(strstr(p->GetName(), "(unreadable)"), nullptr) << c.szName;
        }
    }
}

TEST_F(UserMission, MadeEditedAndPlayedFromItsFolder)
{
    CMission* pMade = UserMissionCreate("played", g_apMissions[0]);
    ASSERT_TRUE(pMade);
    pMade->LoadSprites();
    SSpritePair floor = FindSprite(pMade, BLOCK_NOTHING, true);
    SSpritePair start = FindSprite(pMade, BLOCK_HERO_START, false);
    SSpritePair exit = FindSprite(pMade, BLOCK_EXIT, false);
    ASSERT_TRUE(floor.m_nIndex && start.m_nIndex && exit.m_nIndex);

    CLevelEdit edit;
    // The floor lies in row 20, directly under the start and exit in row 19, so the hero can walk
    // from column 5 to 9.
    edit.FillRect(0, 20, 30, 20, LAYER_FORE, floor);
    edit.Paint(5, 19, LAYER_FORE, start);
    edit.Paint(9, 19, LAYER_FORE, exit);
    CLevel* pLevel = new CLevel();
    pLevel->SetFilename("first.lvl");
    pLevel->SetThirdText("First");
    pMade->AddLevel(pLevel);
    // Save gets a bare file name, which is resolved in the mission folder, so the folder must be
    // set first.
    PathSetMissionDir(pMade->GetFolder());
    ASSERT_EQ(edit.Save("first.lvl"), 0);
    ASSERT_EQ(UserMissionWrite(pMade), 0);
    delete pMade;
    PathSetMissionDir(nullptr);

    ASSERT_EQ(LoadUserMissions(), 1);
    CMission* pMission = Listed("played");
    ASSERT_TRUE(pMission);
    ASSERT_FALSE(pMission->m_bUnreadable);
    EXPECT_STREQ(pMission->GetName(), "played");
    g_pCurMission = pMission;
    HarnessStartGame(0);
    ASSERT_NE(g_pLevel, nullptr);
    EXPECT_EQ(x, 5);
    HarnessHold(VXKEY_RIGHT, true);
    // Stops when the hero reaches the exit's column; the limit of 200 frames keeps a blocked hero
    // from hanging the test.
    for (int i = 0; i < 200 && x < 9; i++)
        HarnessFrame(1);
    HarnessHold(VXKEY_RIGHT, false);
    // Up takes the hero into the exit, and with no second level the game ends, within 20 frames at
    // most.
    HarnessHold(VXKEY_UP, true);
    for (int i = 0; i < 20 && g_bGameRunning; i++)
        HarnessFrame(1);
    HarnessHold(VXKEY_UP, false);
    EXPECT_FALSE(g_bGameRunning) << "the hero walks into the exit, past the mission's one level";
    HarnessEndGame();
}

// A player's mission saves, restores and keeps its progress as a shipped one does, by its
// folder's name, and plays the tune its file names.
TEST_F(UserMission, SavesProgressAndTuneWorkInAPlayersMission)
{
    std::string sets;
    const std::string level = PlayableLevel(g_apMissions[0], &sets);
    std::string dir = Dir("mine");
    ASSERT_TRUE(PathMakeDirs(dir));
    Write(dir + "/own.lvl", level);
    // Both levels use one file, which is enough to tell level 0 from level 1. The tune line stands
    // after the ~ that closes the sprite sets.
    Write(dir + "/" + USER_MISSION_FILE,
          "Mine\n~\nown.lvl,,First\nown.lvl,,Second\n~\n" + sets + "tune mission2\n");
    ASSERT_TRUE(PathMakeDirs(Dir("other")));
    Write(Dir("other") + "/own.lvl", level);
    Write(Dir("other") + "/" + USER_MISSION_FILE,
          "Other\n~\nown.lvl,,One\n~\n" + sets + "tune ../../title\n");
    ASSERT_EQ(LoadUserMissions(), 2);
    CMission* pMine = Listed("mine");
    ASSERT_TRUE(pMine && !pMine->m_bUnreadable);
    EXPECT_STREQ(pMine->GetTune(), "mission2");
    EXPECT_EQ(Listed("other")->GetTune(), nullptr) << "only a shipped tune, by its plain name";
    EXPECT_EQ(MissionKey(pMine), "mine");
    EXPECT_EQ(g_apMissions[MissionIndexByKey("mine")], pMine);
    ASSERT_EQ(UserMissionWrite(pMine), 0);
    EXPECT_NE(ReadText(dir + "/" + USER_MISSION_FILE).find("~\ntune mission2\n"), std::string::npos)
        << "the editor's writing keeps the tune";

    ProgressForget();
    g_pCurMission = pMine;
    ProgressWatchGame(true);
    HarnessStartGame(0);
    score = 4321;
    SetLevel(1);
    SSaveGame save;
    ASSERT_TRUE(SaveCheckpoint(&save)) << "the level can be saved";
    EXPECT_EQ(save.m_mission, "mine");
    ASSERT_TRUE(SaveWriteSlot(1, save));
    HarnessEndGame();
    ProgressWatchGame(false);
    // What is held in memory is dropped, so the 1 below has to come from what was stored.
    ProgressForget();
    EXPECT_EQ(ProgressReached(pMine), 1) << "progress is kept";

    SSaveGame read;
    ASSERT_EQ(SaveReadSlot(1, &read), SLOT_SAVED);
    int nMission = -1, nLevel = -1;
    std::string why;
    // The save holds the folder's name instead of a position in the list, and SaveLocate turns it
    // back into an index.
    ASSERT_TRUE(SaveLocate(read, &nMission, &nLevel, &why)) << why;
    EXPECT_EQ(g_apMissions[nMission], pMine);
    EXPECT_EQ(nLevel, 1);
    g_pCurMission = g_apMissions[nMission];
    // GameBegin is called directly because it takes the saved state, so the screen and the sets
    // are prepared by hand first.
    HarnessOpenScreen();
    HarnessWriteSets();
    GameBegin(nLevel, &read.m_carried);
    EXPECT_EQ(ilevel, 1);
    EXPECT_EQ(score, 4321);
    HarnessEndGame();
}

// What a player's mission may ask at start is bounded: at most 100 levels a mission, checked only
// when within that, and at most 64 missions.
TEST_F(UserMission, StartChecksAtMostSixtyFourMissionsOfAHundredLevels)
{
    std::string sets;
    const std::string level = PlayableLevel(g_apMissions[0], &sets);
    // At the limit, one over and far over: 100 is playable, 101 is not, and 100000 must be refused
    // with its full count in the message.
    for (int nLevels : {USER_MISSION_MAX_LEVELS, USER_MISSION_MAX_LEVELS + 1, 100000})
    {
        std::string name = "m" + std::to_string(nLevels);
        ASSERT_TRUE(PathMakeDirs(Dir(name.c_str())));
        Write(Dir(name.c_str()) + "/own.lvl", level);
        std::string text = "Many\n~\n";
        for (int i = 0; i < nLevels; i++)
            text += "own.lvl,,L\n";
        Write(Dir(name.c_str()) + "/" + USER_MISSION_FILE, text + "~\n" + sets);
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(LoadUserMissions(), 3);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(Listed("m100")->m_bUnreadable);
    EXPECT_TRUE(Listed("m101")->m_bUnreadable);
    EXPECT_TRUE(Listed("m100000")->m_bUnreadable);
    EXPECT_NE(said.find("Your mission m100000 cannot be played: it lists 100000 levels, more than "
                        "100."),
              std::string::npos)
        << said;
    // Empties the list, while the three folders stay on disk and count again below.
    FreeMissions();

    // These 66 folders and the three from before make 69, five over the limit of 64. They list no
    // levels, which makes them unreadable, but such missions take up places as well.
    for (int i = 0; i < USER_MISSIONS_MAX + 2; i++)
    {
        std::string name = "z" + std::to_string(100 + i);
        ASSERT_TRUE(PathMakeDirs(Dir(name.c_str())));
        Write(Dir(name.c_str()) + "/" + USER_MISSION_FILE, "Z\n~\n~\n");
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadUserMissions(), USER_MISSIONS_MAX);
    said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("You have 69 missions; the first 64 are listed"), std::string::npos)
        << said;
}

// A killed import's staging folder goes at the next start; a running one's stays.
TEST_F(UserMission, AKilledImportsStagingFolderIsRemovedAtStart)
{
    std::string base = UserMissionsDir();
    // Three staging names: one without a process number, one with a number beyond what Linux gives
    // out, and one with this test's own, which is surely running. Only the last must survive.
    std::string killed = base + "/.import-aB3dE9";
    std::string dead = base + "/.import-999999999-xYz123";
    std::string running = base + "/.import-" + std::to_string(getpid()) + "-qRs456";
    for (const std::string& stage : {killed, dead, running})
    {
        ASSERT_TRUE(PathMakeDirs(stage + "/m"));
        Write(stage + "/m/" + USER_MISSION_FILE, "M\n~\n~\n");
    }
    testing::internal::CaptureStdout();
    LoadUserMissions();
    testing::internal::GetCapturedStdout();
    EXPECT_NE(access(killed.c_str(), F_OK), 0);
    EXPECT_NE(access(dead.c_str(), F_OK), 0);
    EXPECT_EQ(access(running.c_str(), F_OK), 0);
}

// Folder names are letters, digits, - and _, never a shipped mission's; titles and descriptions
// from the file show only what the font draws, anything else as '?'.
TEST_F(UserMission, NamesFollowTheRuleAndTitlesShowOnlyWhatTheFontDraws)
{
    // Level_2-b shows that a dash is fine after the first character, where -f is not. outpost and
    // DeepCore use allowed letters and are refused as shipped missions' names.
    struct
    {
        const char* szName;
        bool bAllowed;
    } const aNames[] = {
        {"mine", true},
        {"Level_2-b", true},
        {"-f", false},
        {"sp ace", false},
        {"\xc3\xbcn\xc3\xaf", false},
        {"outpost", false},
        {"DeepCore", false},
        {"a\x7f", false},
        {"a\x1b[2J", false},
        {".hidden", false},
        {"", false},
        {"a/b", false},
    };
    for (const auto& c : aNames)
        EXPECT_EQ(UserMissionDirName(c.szName), c.bAllowed) << c.szName;

    std::string sets;
    const std::string level = PlayableLevel(g_apMissions[0], &sets);
    ASSERT_TRUE(PathMakeDirs(Dir("odd")));
    Write(Dir("odd") + "/own.lvl", level);
    Write(Dir("odd") + "/" + USER_MISSION_FILE, "T\x1b[31m\xc3\xbc\xff"
                                                "z\n\x07"
                                                "desc\xe2\x82\xac\n~\nown.lvl,,Lev\xff"
                                                "el\n~\n" +
                                                    sets);
    ASSERT_EQ(LoadUserMissions(), 1);
    CMission* p = Listed("odd");
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->GetName(), "T?[31m??z");
    ASSERT_EQ(p->NumDescriptionLines(), 1);
    EXPECT_STREQ(p->GetDescriptionLine(0), "?desc?");
    EXPECT_STREQ(p->GetLevel(0)->GetThirdText(), "Lev?el");
}

} // namespace
