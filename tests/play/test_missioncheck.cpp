// SPDX-License-Identifier: GPL-3.0-or-later
// A mission is checked before it is played: each fault is refused with one message naming the
// file, and no name a mission gives reaches a file outside the data folder or waits on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "block.h"
#include "game.h"
#include "harness.h"
#include "level.h"
#include "mission.h"
#include "missioncheck.h"
#include "paths.h"
#include "testdirs.h"

namespace
{

const int HERO = 1, EXIT = 2, PICKUP = 3;
const int TYPE_PICKUP = 17;

// A playable mission: one level with a hero start, an exit and a pickup.
void PlayableMission()
{
    HarnessNewMission();
    HarnessSprite(0, HERO, BLOCK_HERO_START);
    HarnessSprite(0, EXIT, BLOCK_EXIT);
    HarnessSprite(0, PICKUP, TYPE_PICKUP);
    HarnessAddLevel({"H.P.E"}, {{'H', 0, HERO, 0, 0}, {'E', 0, EXIT, 0, 0}, {'P', 0, PICKUP, 0, 0}},
                    2, 10);
}

// n pickups in rows of 100 from row 20, besides the hero start and exit.
std::vector<std::string> Pickups(int n)
{
    // For n = 2047 this gives twenty rows of 100 and a last one of 47; the row with the start and
    // exit then goes in front.
    std::vector<std::string> rows;
    for (; n > 0; n -= 100)
        rows.push_back(std::string((size_t)std::min(n, 100), 'P'));
    rows.insert(rows.begin(), "H.E");
    return rows;
}

void DropLevels()
{
    // The levels are deleted before the list is cleared, so no dangling pointer remains.
    // GetLevel(0) has nothing to return until a case adds another level.
    for (CLevel* pLevel : g_pCurMission->m_apLevels)
        delete pLevel;
    g_pCurMission->m_apLevels.clear();
}

// Returns "ok" for a mission that passes and the fault text otherwise. Standard output is captured
// around the call so that refusals don't clutter the test log.
std::string Check()
{
    char szFault[512] = "";
    testing::internal::CaptureStdout();
    bool bOk = GameCheckMission(g_pCurMission, szFault, sizeof(szFault));
    testing::internal::GetCapturedStdout();
    return bOk ? "ok" : szFault;
}

class MissionCheck : public testing::Test
{
protected:
    void TearDown() override { HarnessNewMission(); }
};

TEST_F(MissionCheck, EachFaultIsNamedWithItsFile)
{
    // A data folder of its own, so that its FIFO is in no folder anything else copies: it holds
    // the harness's files through a link, and files outside it that a name reaching out finds.
    PlayableMission();
    // The image file name begins with the harness's own folder; the part before the first slash is
    // what gets linked into the temporary data folder.
    std::string harness = HarnessSet(0)->GetImageFile();
    harness = harness.substr(0, harness.find('/'));
    std::string dir = MakeTempDir();
    // The link needs an absolute target, because a relative one would be resolved from the
    // temporary folder instead of the working folder.
    char szCwd[4096];
    ASSERT_NE(getcwd(szCwd, sizeof(szCwd)), nullptr);
    ASSERT_EQ(mkdir((dir + "/data").c_str(), 0755), 0);
    ASSERT_EQ(symlink((std::string(szCwd) + "/data/" + harness).c_str(),
                      (dir + "/data/" + harness).c_str()),
              0);
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo((dir + "/data/fifo").c_str(), 0644), 0);
    PathSetDataDir((dir + "/data").c_str());
    // Resolved from the temporary data folder, this leads to outside.lvl and outside.tga one level
    // up. Both exist by the time a case runs, so a refusal can't be put down to a missing file.
    const std::string outside = "../outside";
    struct
    {
        const char* szWhat;
        std::function<void()> breakIt;
        std::string fault; // after "Mission (none) refused: "; "ok" for none
    } cases[] = {
        {"playable", [] {}, "ok"},
        {"no level", [] { DropLevels(); }, "(none) lists no level."},
        {"no exit",
         []
         {
             // The changed sprite type has to be written out again, since the sets were already
             // written before breakIt runs.
             HarnessSprite(0, EXIT, 0);
             HarnessWriteSets();
         },
         "@ has no exit."},
        {"no hero start",
         []
         {
             HarnessSprite(0, HERO, 0);
             HarnessWriteSets();
         },
         "@ has no hero start."},
        {"the empty pair is nothing, whatever its type",
         []
         {
             // Pair (0, 0) is typed as a hero start while the real start sprite becomes a pickup.
             // If empty cells counted, the level would seem to have a start and the fault would be
             // missed.
             HarnessSprite(0, 0, BLOCK_HERO_START);
             HarnessSprite(0, HERO, TYPE_PICKUP);
             HarnessWriteSets();
         },
         "@ has no hero start."},
        {"the last thing that fits",
         []
         {
             // The hero start doesn't count as a thing but the exit does: 2047 pickups and one
             // exit make exactly 2048.
             DropLevels();
             HarnessAddLevel(Pickups(GAME_MAX_LEVEL_THINGS - 1),
                             {{'H', 0, HERO, 0, 0}, {'E', 0, EXIT, 0, 0}, {'P', 0, PICKUP, 0, 0}},
                             0, 20);
         },
         "ok"},
        {"a thing too many",
         []
         {
             // One pickup more than the case above: 2048 and the exit make 2049, the number in the
             // message.
             DropLevels();
             HarnessAddLevel(Pickups(GAME_MAX_LEVEL_THINGS),
                             {{'H', 0, HERO, 0, 0}, {'E', 0, EXIT, 0, 0}, {'P', 0, PICKUP, 0, 0}},
                             0, 20);
         },
         "@ holds 2049 things, more than 2048."},
        {"a missing level", [] { g_pCurMission->GetLevel(0)->SetFilename("gone.lvl"); },
         "gone.lvl cannot be read as a level."},
        {"a level outside",
         [&] { g_pCurMission->GetLevel(0)->SetFilename((outside + ".lvl").c_str()); },
         "../outside.lvl cannot be read as a level."},
        {"a level by its full name", [] { g_pCurMission->GetLevel(0)->SetFilename("/etc/passwd"); },
         "/etc/passwd cannot be read as a level."},
        {"a level that is a FIFO", [] { g_pCurMission->GetLevel(0)->SetFilename("fifo"); },
         "fifo cannot be read as a level."},
        {"a background outside",
         [] { g_pCurMission->GetLevel(0)->SetBackground("data/../../x.tga"); },
         "data/../../x.tga is outside the data folder."},
        {"a missing background is no fault",
         [] { g_pCurMission->GetLevel(0)->SetBackground("data/none.tga"); }, "ok"},
        {"sprite data outside", [] { HarnessSet(4)->SetDataFile("/etc/passwd"); },
         "/etc/passwd cannot be read as sprite data."},
        {"missing sprite data", [] { HarnessSet(4)->SetDataFile("none.dat"); },
         "none.dat cannot be read as sprite data."},
        {"a sheet outside", [&] { HarnessSet(5)->SetImageFile((outside + ".tga").c_str()); },
         "../outside.tga cannot be read as a picture."},
        {"a sheet that is a FIFO", [] { HarnessSet(5)->SetImageFile("fifo"); },
         "fifo cannot be read as a picture."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        // Each case starts from a fresh playable mission, so damage done by one doesn't carry into
        // the next.
        PlayableMission();
        // Files outside the data folder that a name reaching out would find.
        HarnessWriteSets();
        // The name is taken before breakIt, which may rename the level or delete it.
        std::string levelFile = std::string("data/") + g_pCurMission->GetLevel(0)->GetFilename();
        ASSERT_EQ(system(("cp " + levelFile + " " + dir + "/outside.lvl").c_str()), 0);
        ASSERT_EQ(system(("cp data/" + std::string(HarnessSet(5)->GetImageFile()) + " " + dir +
                          "/outside.tga")
                             .c_str()),
                  0);
        // The damage comes last, after the sets are written and the outside copies made, so both
        // are made from intact files.
        c.breakIt();
        std::string fault = c.fault;
        // The '@' stands for the level's file name. It is filled in after breakIt because a case
        // may have replaced the level, and only when present because the "no level" case leaves no
        // level to ask.
        size_t at = fault.find('@');
        if (at != std::string::npos)
            fault.replace(at, 1, g_pCurMission->GetLevel(0)->GetFilename());
        EXPECT_EQ(Check(), fault == "ok" ? fault : "Mission (none) refused: " + fault);
    }
    // The data folder is set back before the temporary one goes. Removing that tree deletes the
    // link to the harness's files, not the files themselves.
    PathSetDataDir("data");
    ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

// At start a broken current mission gives way to the first that passes, said once; with none the
// start-up fails.
TEST_F(MissionCheck, StartTakesTheFirstPlayableMission)
{
    PlayableMission();
    HarnessWriteSets();
    CMission* pPlayable = g_pCurMission;
    // Neither mission has a level, so both are refused for listing none.
    CMission broken, alsoBroken;
    broken.SetName("Broken");
    alsoBroken.SetName("Also broken");
    g_apMissions = {&broken, pPlayable, &alsoBroken};
    // The current mission is also last in the list. It is refused first, then broken is refused,
    // then pPlayable passes, so the search ends with two refusals printed.
    g_pCurMission = &alsoBroken;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(GameChooseCheckedMission());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_pCurMission, pPlayable);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // The messages must open the output and be followed directly by the next line, without a third
    // refusal.
    EXPECT_EQ(out.rfind("Mission (none) refused: (none) lists no level.\n"
                        "Mission (none) refused: (none) lists no level.\nvxImage",
                        0),
              0u)
        << "the current one, then the first of the list:\n"
        << out;

    g_apMissions = {&broken, &alsoBroken};
    g_pCurMission = &broken;
    testing::internal::CaptureStdout();
    // The result is kept until the capture ends, so that a failed expectation is reported on the
    // real output.
    bool bChosen = GameChooseCheckedMission();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(bChosen);
    // The list points at two locals, so it is emptied before they go out of scope. The current
    // mission must also stop pointing at one of them before TearDown runs.
    g_apMissions.clear();
    g_pCurMission = pPlayable;
}

TEST_F(MissionCheck, EveryShippedMissionPasses)
{
    // Stopping here keeps the loop from passing over a list that was never loaded.
    ASSERT_TRUE(HarnessShippedMissions()) << "run in the build folder";
    for (CMission* pMission : g_apMissions)
    {
        char szFault[512] = "";
        testing::internal::CaptureStdout();
        bool bOk = GameCheckMission(pMission, szFault, sizeof(szFault));
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(bOk) << szFault;
    }
    FreeMissions();
}

// In play the empty pair never becomes a thing, and a level set-up stops at the limit.
TEST_F(MissionCheck, LevelSetUpBoundsItsThings)
{
    PlayableMission();
    // The level row "H.P.E" has two empty cells. With pair (0, 0) typed as a pickup, each would
    // add a thing if empty cells were not skipped.
    HarnessSprite(0, 0, TYPE_PICKUP);
    HarnessStartGame(0);
    EXPECT_EQ(g_apThings.size(), 2u) << "the pickup and the exit, not every empty cell";
    // The running game is ended before its mission is replaced below.
    HarnessEndGame();

    PlayableMission();
    DropLevels();
    // 2098 pickups and the exit make 2099 things, so 51 are left out at the limit of 2048.
    HarnessAddLevel(Pickups(GAME_MAX_LEVEL_THINGS + 50),
                    {{'H', 0, HERO, 0, 0}, {'E', 0, EXIT, 0, 0}, {'P', 0, PICKUP, 0, 0}}, 0, 20);
    // The limit message is printed while the level is set up, so the capture has to surround the
    // start of the game.
    testing::internal::CaptureStdout();
    HarnessStartGame(0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_apThings.size(), (size_t)GAME_MAX_LEVEL_THINGS);
    EXPECT_NE(
        out.find("parse_level(): more than 2048 things; the rest of the level is left out.\n"),
        std::string::npos);
    HarnessEndGame();
}

} // namespace
