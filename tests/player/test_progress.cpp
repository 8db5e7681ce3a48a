// SPDX-License-Identifier: GPL-3.0-or-later
// The player's progress: the name box, saved games, the levels reached, the ending. Every test
// runs with its home and XDG folders in a fresh temporary folder.
#include <SDL.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "block.h"
#include "checkpoint.h"
#include "demo.h"
#include "ending.h"
#include "demofile.h"
#include "game.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "hiscores.h"
#include "inventory.h"
#include "main.h"
#include "mission.h"
#include "nameentry.h"
#include "paths.h"
#include "progress.h"
#include "savegame.h"
#include "selection.h"
#include "settings.h"
#include "slots.h"
#include "tempdir.h"
#include "testdirs.h"
#include "thing.h"
#include "vxinput.h"

namespace
{

// Plays through name entry, saving, restoring, level choice and the end of a mission, then
// compares game globals, files and pixels. The round trip of a save needs two processes: the
// parent plays, writes slot 1, notes GameState after a death and starts this same program for
// RestoreInFreshProcess alone. The environment variable named here switches that child test on and
// tells it where to write its own state. Fixtures build on each other: UserFolders redirects the
// folders, Progress opens a screen, Ending adds a small mission. Levels and finds are recorded
// only while ProgressWatchGame is on.
const char* const FRESH_PROCESS_OUT = "ZAPNOR_TEST_RESTORE_OUT";

// The player's folders in a fresh temporary folder. The child run of the round trip takes its
// parent's, the folder of the file it is to write.
class UserFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set only in the child. Cutting at the last slash turns "/tmp/a/restored.txt" into
        // "/tmp/a", the folder in which the parent has saved slot 1.
        const char* szOut = getenv(FRESH_PROCESS_OUT);
        m_bOwnDir = !szOut;
        m_dir = szOut ? std::string(szOut).substr(0, std::string(szOut).rfind('/')) : MakeTempDir();
        setenv("HOME", (m_dir + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
        // Progress held in memory from an earlier test is dropped after the folders have changed,
        // so the next question is answered from the new ones.
        ProgressForget();
    }
    void TearDown() override
    {
        ProgressForget();
        // The child leaves the folder alone, because its parent still has to read the result and
        // the log there.
        if (m_bOwnDir)
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    // Follows XDG_DATA_HOME as set above, not HOME, so data files are found under data/zapnor.
    std::string UserFile(const std::string& name) { return m_dir + "/data/zapnor/" + name; }

    std::string m_dir;
    // Decides who removes the folder: true in an ordinary run, false in the child.
    bool m_bOwnDir = true;
};

class Progress : public UserFolders
{
protected:
    void SetUp() override
    {
        UserFolders::SetUp();
        HarnessOpenScreen();
    }
    void TearDown() override
    {
        // Recording stops before the game is ended, so nothing done while cleaning up counts as
        // progress.
        ProgressWatchGame(false);
        HarnessEndGame();
        // The shipped missions (a harness mission stays the harness's own).
        if (!g_apMissions.empty())
            FreeMissions();
        // Comes last, since it deletes the folders the game was using.
        UserFolders::TearDown();
    }

    // The shipped missions with Outpost current, or a skip without data.
    bool Shipped()
    {
        // False means the missions could not be loaded. Most callers then skip, but the child of
        // the round trip fails, as its parent had the data.
        if (!HarnessShippedMissions())
            return false;
        g_pCurMission = g_apMissions[DemoMissionIndex("missions/outpost.txt")];
        return true;
    }
    // Restores slot 1 in a fresh run of this program (RestoreInFreshProcess): the same state.
    void ExpectRestoredInFreshProcess(const std::vector<std::string>& death);
};

// Changes the first match only. A missing match fails the test, so a damage case cannot quietly go
// on with an undamaged save.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// ---- Name entry -------------------------------------------------------------------------------

struct SKey
{
    // One key as the keyboard reports it. A zero in m_nUnicode means that SDL gave no character,
    // and the name box has to work it out from the symbol and the shift state.
    SDLKey m_sym;
    int m_nMod;
    int m_nUnicode;
};

// By default one call queues a press and a release. PressLater passes a single state at a time to
// keep a key held for a while.
void PushKey(const SKey& key, std::initializer_list<bool> aDown = {true, false})
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    for (bool bDown : aDown)
    {
        e.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.type = e.type;
        e.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key.m_sym;
        e.key.keysym.mod = (SDLMod)key.m_nMod;
        // SDL fills in the character for presses only, so a release carries 0 here too.
        e.key.keysym.unicode = bDown ? (Uint16)key.m_nUnicode : 0;
        SDL_PushEvent(&e);
    }
}

// Turns text into keys without SDL's translation. 'A' becomes the symbol 'a' with left shift held,
// as on a real keyboard.
std::vector<SKey> Typed(const std::string& text)
{
    std::vector<SKey> keys;
    for (char c : text)
    {
        bool bCapital = c >= 'A' && c <= 'Z';
        keys.push_back({(SDLKey)(bCapital ? c - 'A' + 'a' : c), bCapital ? KMOD_LSHIFT : 0, 0});
    }
    return keys;
}

const SKey RETURN = {SDLK_RETURN, 0, 0};
const SKey ESCAPE = {SDLK_ESCAPE, 0, 0};
const SKey BACKSPACE = {SDLK_BACKSPACE, 0, 0};

TEST_F(Progress, NameBoxTakesTypedKeys)
{
    // Return accepts the text, and typing adds to the proposal: "Bo" and b give "Bob". The third
    // case sends four backspaces for three letters, so one meets an empty text. Escape drops what
    // was typed, and an emptied name falls back to the proposal. In the last case F1, Left and the
    // character 0xE9 add nothing, which leaves "? 1".
    struct
    {
        const char* szProposal;
        std::vector<SKey> keys;
        const char* szName;
    } aCases[] = {
        {"zed", {RETURN}, "zed"},
        {"Bo", {Typed("b")[0], RETURN}, "Bob"},
        {"zed",
         {BACKSPACE, BACKSPACE, BACKSPACE, BACKSPACE, Typed("A")[0], Typed("n")[0], Typed("n")[0],
          RETURN},
         "Ann"},
        {"zed", {Typed("x")[0], ESCAPE}, "zed"},
        {"zed", {BACKSPACE, BACKSPACE, BACKSPACE, RETURN}, "zed"},
        // Keys without a character are passed over; SDL's translation wins over the symbol, and
        // only ASCII is taken.
        {"",
         {{SDLK_F1, 0, 0},
          {SDLK_LEFT, 0, 0},
          {SDLK_SLASH, KMOD_LSHIFT, '?'},
          {SDLK_e, 0, 0xE9},
          {SDLK_SPACE, 0, 0},
          Typed("1")[0],
          RETURN},
         "? 1"},
    };
    for (const auto& c : aCases)
    {
        // The keys are all queued before the box opens, as it reads them in this same thread.
        // Every case ends with Return or Escape, so the box closes and no key is left for the next
        // case.
        for (const SKey& key : c.keys)
            PushKey(key);
        EXPECT_EQ(NameEntryRun(c.szProposal), c.szName) << "proposal " << c.szProposal;
    }
}

TEST_F(Progress, NameKeepsTheTableLimitAndTheBoxShowsItsEnd)
{
    SNameEntry entry;
    NameEntryStart(&entry, "");
    // The letters run through the alphabet over and over, so a cut at the wrong end would show as
    // different text.
    for (int i = 0; i < 200; i++)
        NameEntryType(&entry, 'a' + i % 26);
    // The limit leaves one place of the table's name field for the terminating zero.
    EXPECT_EQ(entry.m_text.size(), (size_t)HIGH_SCORE_NAME_SIZE - 1);
    std::string shown = NameEntryShown(entry);
    EXPECT_EQ(shown.size(), (size_t)NAME_ENTRY_COLUMNS - 1);
    EXPECT_EQ(shown, entry.m_text.substr(entry.m_text.size() - shown.size()));
    NameEntryType(&entry, VX_TYPED_RETURN);
    // The table cuts names that are too long. Finding this one whole shows that the box and the
    // table use the same limit.
    AddHighScore(entry.m_result.c_str(), 5);
    EXPECT_STREQ(g_aScores.back().m_szName, entry.m_text.c_str());
}

TEST_F(Progress, ProposalIsTheLastNameKeptInTheSettingsElseTheLogin)
{
    // Without a last name in the settings the proposal has to come from the system.
    SettingsDefaults(&g_Settings);
    const passwd* pEntry = getpwuid(getuid());
    // getlogin may return null, for example without a terminal, so the name in the password entry
    // is accepted as well.
    const char* szLogin = getlogin();
    std::string proposal = ProgressProposedName();
    EXPECT_TRUE((szLogin && proposal == szLogin) || (pEntry && proposal == pEntry->pw_name))
        << proposal;

    // The first name kept writes the whole settings file; control characters and '#' stay out.
    std::string conf = m_dir + "/config/zapnor/zapnor.conf";
    // '#' starts a comment in the settings file, as the "Old  # mine" line below shows, and a tab
    // is a control character. Both are dropped, not replaced: "ZedZapper".
    ProgressSetLastName("Zed#\tZapper");
    EXPECT_EQ(ProgressProposedName(), "ZedZapper");
    EXPECT_EQ(ReadText(conf),
              Replace(SettingsDefaultText(), "last_name =\n", "last_name = ZedZapper\n"));
    // The defaults wipe the name from memory, so the next answer can only come from the file.
    SettingsDefaults(&g_Settings);
    SettingsLoad();
    EXPECT_EQ(ProgressProposedName(), "ZedZapper") << "read back in the next run";

    // The player's own lines stay as they are.
    WriteText(conf, "scale = 2\n  last_name = Old  # mine\nfullscreen = no\n");
    SettingsLoad();
    EXPECT_EQ(ProgressProposedName(), "Old");
    ProgressSetLastName("New One");
    EXPECT_EQ(ReadText(conf), "scale = 2\nlast_name = New One\nfullscreen = no\n");
    // The settings are global, so the name is cleared again for the tests that follow.
    SettingsDefaults(&g_Settings);
}

// ---- Saved games ------------------------------------------------------------------------------

// Everything a level set-up leaves, one "name value" line each.
std::vector<std::string> GameState()
{
    // State is kept as text so that it can pass from one process to another and a mismatch names
    // its field. The order is fixed: the checkpoint test reads the score from index 2. Boots are
    // written as 0 or 1, since a pointer means nothing in another process.
    std::vector<std::string> lines = {
        std::string("mission ") + (g_pCurMission ? g_pCurMission->GetName() : "none"),
        "level " + std::to_string(ilevel),
        "score " + std::to_string(score),
        "health " + std::to_string(health),
        "firepower " + std::to_string(g_nFirepower),
        "boots " + std::to_string(pJumpInfo == &jumpBoots),
        "lives " + std::to_string(g_iLives),
        "foocount " + std::to_string(foocount),
        "bulletcount " + std::to_string(bulletcount),
        "hero " + std::to_string(x) + " " + std::to_string(x_small) + " " + std::to_string(y) +
            " " + std::to_string(hero_mode) + " " + std::to_string(hero_dir),
        "view " + std::to_string(xo) + " " + std::to_string(xo_small) + " " + std::to_string(yo),
        "things " + std::to_string(g_apThings.size()),
        "stats " + std::to_string(g_MissionStats.m_nSecretsFound) + " " +
            std::to_string(g_MissionStats.m_nSecrets) + " " +
            std::to_string(g_MissionStats.m_nWordsFound) + " " +
            std::to_string(g_MissionStats.m_nWords),
    };
    // Items come last because their number varies. They follow the inventory's own order, so a
    // changed order counts as a difference.
    for (int i = 0; i < InvGetSize(); i++)
        lines.push_back("item " + std::to_string(InvGetItem(i)->m_nSpriteSet) + ":" +
                        std::to_string(InvGetItem(i)->m_nSpriteIndex));
    return lines;
}

// Puts an item into the inventory without the hero having to find it. A failed ASSERT leaves only
// this function, and the calling test goes on.
void GiveItem(int set, int index)
{
    CThing* pItem = g_ThingFactory.Allocate(g_pCurMission->GetSpriteData(set)->GetType(index));
    ASSERT_NE(pItem, nullptr);
    pItem->SetSprite(set, index);
    pItem->Initialize(set, index);
    ASSERT_TRUE(InvAdd(pItem));
}

// The child half of the round trip: restores slot 1 as the title menu does and writes the state.
TEST_F(Progress, RestoreInFreshProcess)
{
    // In an ordinary run the variable is not set and there is no saved slot to restore, so the
    // test steps aside.
    const char* szOut = getenv(FRESH_PROCESS_OUT);
    if (!szOut)
        GTEST_SKIP() << "run by SaveRestoresWhatADeathGives";
    ASSERT_TRUE(Shipped());
    SSaveGame save;
    int nMission = -1, nLevel = -1;
    // Reads slot 1 and finds the mission and the level the save belongs to in the missions loaded
    // now.
    ASSERT_TRUE(SaveLoadChosen(1, &save, &nMission, &nLevel));
    g_pCurMission = g_apMissions[nMission];
    // The order matters: the saved totals and the record to replay must be in place before
    // GameBegin, which starts the level with the carried values.
    ProgressWatchGame(true, &save.m_stats);
    CheckpointResumeNextGame(SaveRecord(save));
    GameBegin(nLevel, &save.m_carried);
    std::ofstream out(szOut);
    for (const std::string& line : GameState())
        out << line << "\n";
}

TEST_F(Progress, SaveRestoresWhatADeathGives)
{
    if (!Shipped())
        GTEST_SKIP() << "no data";
    SMissionStats stats;
    // Totals of 2 out of 3 differ from those of a new game, so losing them on the way would show
    // in the "stats" line.
    stats.m_nSecrets = 3;
    stats.m_nSecretsFound = 2;
    ProgressWatchGame(true, &stats);
    HarnessStartGame(1);
    // What the next level carries over: score, firepower, boots, the kept boots but not the
    // plain ones.
    score = 2345;
    // Firepower and boots are changed too, so a restore that fell back to starting values would
    // differ.
    HeroModifyFirepower(2);
    HeroSetJumpMode(JUMP_BOOTS);
    // Set 2, index 19 is the item that stays with the hero and 18 the one that SetLevel takes
    // away.
    GiveItem(2, 19);
    GiveItem(2, 18);
    SetLevel(2);
    // Saved right after the level change, before anything happens in it, because a death goes back
    // to this state.
    SSaveGame save;
    ASSERT_TRUE(SaveCheckpoint(&save));
    ASSERT_TRUE(SaveWriteSlot(1, save));

    // A death a few frames in, hurt and holding more, restarts the level.
    HarnessFrame(6);
    // The wound, the second 2:18 item and the frames played must all be undone by the death. Each
    // makes the state before it differ from the save.
    update_health(-4);
    GiveItem(2, 18);
    update_health(-10);
    std::vector<std::string> death = GameState();
    // These checks make sure that the death restarted level 2 with the kept item, so two equally
    // empty states cannot pass.
    ASSERT_EQ(ilevel, 2);
    ASSERT_NE(std::find(death.begin(), death.end(), "item 2:19"), death.end());
    ExpectRestoredInFreshProcess(death);
}

// A save after a checkpoint: the fresh process replays the record and stands where a death
// brings the hero back, field by field.
TEST_F(Progress, SaveAfterACheckpointRestoresWhatADeathThereGives)
{
    if (!Shipped())
        GTEST_SKIP() << "no data";
    ProgressWatchGame(true, nullptr);
    HarnessStartGame(1);
    score = 700; // carried from the level before
    SetLevel(2);
    // Walking gives the record real input to replay. The two frames without a key belong to it as
    // well.
    HarnessHold(VXKEY_RIGHT, true);
    HarnessFrame(12);
    HarnessHold(VXKEY_RIGHT, false);
    HarnessFrame(2);
    // Noted before the checkpoint, so the score after the death can be compared with a known
    // value.
    int nScoreThere = score;
    CheckpointTouched(x, y); // as a post on the hero's cell would
    // The touch is followed by one more frame before the recorded cell is checked and the save is
    // made.
    HarnessFrame();
    ASSERT_EQ(x, CheckpointRecord().m_nCheckX);
    SSaveGame save;
    ASSERT_TRUE(SaveCheckpoint(&save));
    // A save from the start of a level could have no frames. Here they are needed, since the fresh
    // process gets to the checkpoint by replaying them.
    ASSERT_FALSE(save.m_aFrames.empty());
    // Equal frames in a row are written as one run, as in "1*2", which keeps a record of mostly
    // unchanged keys short.
    std::string text = SaveFormat(save);
    EXPECT_LT(text.size(), 1024u) << "a save stays small: " << text;
    ASSERT_TRUE(SaveWriteSlot(1, save));

    HarnessFrame(6);
    update_health(-10);
    std::vector<std::string> death = GameState();
    ASSERT_EQ(ilevel, 2);
    EXPECT_EQ(death[2], "score " + std::to_string(nScoreThere)) << "the checkpoint's score";
    ExpectRestoredInFreshProcess(death);
}

void Progress::ExpectRestoredInFreshProcess(const std::vector<std::string>& death)
{
    std::string out = m_dir + "/restored.txt";
    // The parent's own process number is used because /proc/self would name the readlink program,
    // not this test.
    std::string self = Shell("readlink /proc/" + std::to_string(getpid()) + "/exe");
    // The shell's answer ends in a newline that would break the quoted path below.
    self.erase(self.find_last_not_of('\n') + 1);
    // The child inherits the environment, which is how it learns the file name.
    setenv(FRESH_PROCESS_OUT, out.c_str(), 1);
    std::string log = m_dir + "/child.log";
    int nStatus = std::system(
        ("'" + self + "' --gtest_filter=Progress.RestoreInFreshProcess >'" + log + "' 2>&1")
            .c_str());
    // Removed at once. Left in place, it would make the next test here take itself for the child
    // and use this folder.
    unsetenv(FRESH_PROCESS_OUT);
    // The child's output went to a log file and is shown only when the run fails.
    ASSERT_EQ(nStatus, 0) << ReadText(log);
    std::ifstream in(out);
    std::vector<std::string> restored;
    for (std::string line; std::getline(in, line);)
        restored.push_back(line);
    // An exit status of 0 says only that nothing failed. A child that wrote no state is caught
    // here, and the loop below may then index both lists alike.
    ASSERT_EQ(restored.size(), death.size());
    for (size_t i = 0; i < death.size(); i++)
        EXPECT_EQ(restored[i], death[i]);
}

// Presses the keys one after another from a second thread, each held across a menu's polls.
std::thread PressLater(std::vector<SKey> keys)
{
    // The keys are captured by copy, as the thread outlives this function's parameter. The caller
    // has to join the thread it gets.
    return std::thread(
        [keys]
        {
            for (const SKey& key : keys)
            {
                // The pause before each press gives the menu time to open and to see the key
                // before it as released. Two keys take about 600 ms.
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                PushKey(key, {true});
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                PushKey(key, {false});
            }
        });
}

// The in-game menu's Restore Game replaces the game being played, mission and all.
TEST_F(Progress, RestoreGameInTheMenuReplacesTheGame)
{
    if (!Shipped())
        GTEST_SKIP() << "no data";
    ProgressWatchGame(true);
    HarnessStartGame(0);
    score = 777;
    SetLevel(3);
    SSaveGame save;
    ASSERT_TRUE(SaveCheckpoint(&save));
    ASSERT_TRUE(SaveWriteSlot(2, save));

    // Another mission, level and score are in play before the restore, so each of the three has to
    // change for the checks to pass.
    g_pCurMission = g_apMissions[DemoMissionIndex("missions/deepcore.txt")];
    HarnessStartGame(0);
    score = 5;
    // Down moves from the first slot to the second, the one written above.
    std::thread keys = PressLater({{SDLK_DOWN, 0, 0}, RETURN});
    SaveGameMenuChoice(GAME_MENU_RESTORE);
    keys.join();
    EXPECT_EQ(g_pCurMission, g_apMissions[DemoMissionIndex("missions/outpost.txt")]);
    EXPECT_EQ(ilevel, 3);
    EXPECT_EQ(score, 777);
    EXPECT_TRUE(g_bGameRunning);

    // Not while a demo is recorded: the recording could not replay it.
    SGameRecorder recorder = {[] {}, [](const SFrameInput&) {}, [] {}};
    g_pGameRecorder = &recorder;
    SetLevel(1);
    SaveGameMenuChoice(GAME_MENU_RESTORE);
    // The recorder is a local variable and must not stay reachable through the global pointer.
    g_pGameRecorder = nullptr;
    EXPECT_EQ(ilevel, 1);
}

// Fields not set here keep their defaults, which the damage cases also rely on, such as "lives 3"
// and "boots 0". Changing a value means changing the lines that other tests search for.
SSaveGame ValidSaveGame()
{
    SSaveGame save;
    save.m_mission = "missions/outpost.txt";
    save.m_missionTitle = "Outpost";
    save.m_nLevel = 1;
    save.m_levelFile = "levels/yard.lvl";
    save.m_title = "The Yard";
    save.m_nTime = 1766395800;
    save.m_carried.m_nScore = 1500;
    save.m_carried.m_nItems = 1;
    save.m_carried.m_aItemSet[0] = 2;
    save.m_carried.m_aItemIndex[0] = 19;
    save.m_nCheckX = 12;
    save.m_nCheckY = 30;
    // Two equal frames and a different one are written as "frames 1*2 32": the value 1 twice as a
    // run, then 32 on its own.
    save.m_aFrames.resize(3);
    save.m_aFrames[0].m_nLatches = save.m_aFrames[1].m_nLatches = GAME_LATCH_UP;
    save.m_aFrames[2].m_nLatches = GAME_LATCH_SHOOT;
    return save;
}

std::string ValidSave()
{
    return SaveFormat(ValidSaveGame());
}

TEST_F(Progress, SlotsAreListedInOrder)
{
    mkdir((m_dir + "/data").c_str(), 0755);
    ASSERT_TRUE(PathMakeDirs(m_dir + "/data/zapnor/saves"));
    // The slots are written as 2, 5 and 4 and must still be listed by number, with the gaps shown
    // as empty.
    WriteText(UserFile("saves/slot2.sav"), ValidSave());
    WriteText(UserFile("saves/slot5.sav"), Replace(ValidSave(), "score 1500", "score 99"));
    WriteText(UserFile("saves/slot4.sav"), "junk\n");
    std::vector<std::string> rows;
    for (int n = 1; n <= SAVE_SLOTS; n++)
    {
        SSaveGame save;
        rows.push_back(SaveSlotRow(n, SaveReadSlot(n, &save), save));
        EXPECT_LE(rows.back().size(), 38u) << "it fits the list's frame";
    }
    EXPECT_EQ(rows[0], "1 (empty)");
    // The score is set to the right, so 99 takes the same width as 1500. Only the first 26
    // characters are compared; the rest of the row is held by the length limit alone.
    EXPECT_EQ(rows[1].substr(0, 26), "2 Outpost  The Yard  1500 ");
    EXPECT_EQ(rows[2], "3 (empty)");
    EXPECT_EQ(rows[3], "4 (unreadable)");
    EXPECT_EQ(rows[4].substr(0, 26), "5 Outpost  The Yard    99 ");
    EXPECT_EQ(rows[5], "6 (empty)");
}

TEST_F(Progress, DamagedSavesAreUnreadable)
{
    std::string valid = ValidSave();
    SSaveGame save;
    ASSERT_TRUE(SaveParse(valid.data(), valid.size(), &save));
    // Every file cut short.
    for (size_t n = 0; n < valid.size(); n++)
        EXPECT_FALSE(SaveParse(valid.data(), n, &save)) << "cut at " << n;

    // The "end" line is taken out and newlines are added up to more than the allowed size.
    std::string oversized = Replace(valid, "end\n", "") + std::string(SAVE_MAX_BYTES, '\n');
    // Every case but the foreign files changes a valid save in one place. A run of one is refused,
    // as a single frame is written plainly, and a fourth frame breaks the announced count. The
    // binary text gives its length of 17, because a string made from a plain literal would stop at
    // the zero byte.
    const std::vector<std::pair<const char*, std::string>> aFiles = {
        {"a newer version", Replace(valid, "zapnor-save 2", "zapnor-save 3")},
        {"frames beyond their count", Replace(valid, "frames 1*2 32", "frames 1*2 32 0")},
        {"a frame with a bad run", Replace(valid, "frames 1*2 32", "frames 1*1 32")},
        {"a frame beyond its keys", Replace(valid, "frames 1*2 32", "frames 1*2 99999")},
        {"no checkpoint line", Replace(valid, "checkpoint 12 30\n", "")},
        {"a checkpoint off the level", Replace(valid, "checkpoint 12 30", "checkpoint 12 100")},
        {"a bullet cut short", Replace(valid, "checkpoint", "bullet 1 2 3\ncheckpoint")},
        {"a version 1 save with frames", Replace(valid, "zapnor-save 2", "zapnor-save 1")},
        {"a foreign file", "[Desktop Entry]\nName=Zapnor\n"},
        {"a high-score table", "1\nWisp\n40000\n"},
        {"binary", std::string("zapnor-save 1\n\0\x01\x02", 17)},
        {"oversized", oversized},
        {"text after the end", valid + "score 1\n"},
        {"a key twice", Replace(valid, "lives 3\n", "lives 3\nlives 3\n")},
        {"an unknown key", Replace(valid, "lives 3\n", "cheats on\n")},
        {"a missing key", Replace(valid, "boots 0\n", "")},
        {"a score beyond an int", Replace(valid, "score 1500", "score 99999999999")},
        {"a number with a tail", Replace(valid, "firepower 1", "firepower 1x")},
        {"an item outside the sets", Replace(valid, "item 2 19", "item 2 128")},
        {"eleven items", Replace(valid, "item 2 19\n",
                                 []
                                 {
                                     // Replaces the one item line with eleven, more than a save
                                     // may hold.
                                     std::string items;
                                     for (int i = 0; i < 11; i++)
                                         items += "item 2 19\n";
                                     return items;
                                 }())},
        {"more found than there are", Replace(valid, "secrets 0 0", "secrets 1 0")},
        {"a control character in a title", Replace(valid, "The Yard", "The\tYard")},
        {"Windows line ends", Replace(Replace(valid, "end\n", "end\r\n"), "\n", "\r\n")},
    };
    ASSERT_TRUE(PathMakeDirs(m_dir + "/data/zapnor/saves"));
    for (const auto& file : aFiles)
    {
        WriteText(UserFile("saves/slot3.sav"), file.second);
        EXPECT_EQ(SaveReadSlot(3, &save), SLOT_UNREADABLE) << file.first;
    }
    // Not a file at all.
    std::remove(UserFile("saves/slot3.sav").c_str());
    ASSERT_EQ(mkdir(UserFile("saves/slot3.sav").c_str(), 0755), 0);
    EXPECT_EQ(SaveReadSlot(3, &save), SLOT_UNREADABLE);
}

// The frames to the checkpoint read back as they were written, runs and debug keys included;
// a save of the first version has none and restores to its level's start.
TEST_F(Progress, SavedFramesReadBackAndOldSavesStillRead)
{
    SSaveGame save;
    save.m_mission = "missions/outpost.txt";
    save.m_missionTitle = save.m_levelFile = save.m_title = "x";
    // Each number packs one frame: the low six bits are the latches, 64 and 128 the two debug
    // keys, and the multiples of 256 the H presses. 64 + 128 is both keys without a latch, and 1 +
    // 256 * 3 is latch 1 with three presses. The list has a run of three, a single frame and a run
    // of two.
    const int aValues[] = {0, 0, 0, 32, 5, 5, 64 + 128, 1 + 256 * 3};
    for (int nValue : aValues)
    {
        SFrameInput frame;
        frame.m_nLatches = nValue & 63;
        frame.m_bKeyL = nValue & 64;
        frame.m_bKeyK = nValue & 128;
        frame.m_nHPresses = nValue / 256;
        save.m_aFrames.push_back(frame);
    }
    // Repeats the eight frames up to 108 in all, so runs also have to start and end correctly in
    // the middle of a long record. Appending a vector's own element is allowed even when it has to
    // grow.
    for (int i = 0; i < 100; i++)
        save.m_aFrames.push_back(save.m_aFrames[(size_t)i % 8]);
    save.m_aBullets.resize(1);
    // Negative values show that position and speed keep their sign in the text.
    save.m_aBullets[0].px = -5;
    save.m_aBullets[0].dx = -16;
    save.m_aBullets[0].bFlying = true;
    std::string text = SaveFormat(save);
    SSaveGame read;
    ASSERT_TRUE(SaveParse(text.data(), text.size(), &read)) << text;
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(save.m_aFrames.size(), read.m_aFrames.size());
    for (size_t i = 0; i < save.m_aFrames.size(); i++)
    {
        EXPECT_EQ(save.m_aFrames[i].m_nLatches, read.m_aFrames[i].m_nLatches) << i;
        EXPECT_EQ(save.m_aFrames[i].m_bKeyL, read.m_aFrames[i].m_bKeyL) << i;
        EXPECT_EQ(save.m_aFrames[i].m_bKeyK, read.m_aFrames[i].m_bKeyK) << i;
        EXPECT_EQ(save.m_aFrames[i].m_nHPresses, read.m_aFrames[i].m_nHPresses) << i;
    }
    ASSERT_EQ(1u, read.m_aBullets.size());
    EXPECT_EQ(-5, read.m_aBullets[0].px);
    EXPECT_EQ(-16, read.m_aBullets[0].dx);
    EXPECT_TRUE(read.m_aBullets[0].bFlying);

    std::string old = SaveFormat(ValidSaveGame());
    old = Replace(old, "zapnor-save 2", "zapnor-save 1");
    // Takes out everything from the checkpoint line up to the "end" line, which a version 1 save
    // does not have.
    old = Replace(
        old, old.substr(old.find("checkpoint "), old.find("end\n") - old.find("checkpoint ")), "");
    ASSERT_TRUE(SaveParse(old.data(), old.size(), &read)) << old;
    EXPECT_EQ(1, read.m_nVersion);
    // The same object still held 108 frames from the save before, so parsing has to clear it. A
    // checkpoint of -1 stands for none.
    EXPECT_TRUE(read.m_aFrames.empty());
    EXPECT_EQ(-1, read.m_nCheckX);
    EXPECT_EQ(1500, read.m_carried.m_nScore);
}

TEST_F(Progress, SaveOfARemovedLevelOrMissionIsRefused)
{
    if (!Shipped())
        GTEST_SKIP() << "no data";
    std::string valid = ValidSave();
    // The level is looked up by its file, not by its number: with "level 4" and yard.lvl the
    // answer is still 1. When the file or the mission is gone, no level is given.
    struct
    {
        std::string text;
        bool bFound;
        int nLevel;
    } aCases[] = {
        {valid, true, 1},
        // A level that moved within its mission is found where it is now.
        {Replace(valid, "level 1 ", "level 4 "), true, 1},
        {Replace(valid, "levels/yard.lvl", "levels/gone.lvl"), false, -1},
        {Replace(valid, "mission missions/outpost.txt", "mission missions/gone.txt"), false, -1},
    };
    for (const auto& c : aCases)
    {
        SSaveGame save;
        // All four texts are well formed and must parse. Only locating them among the loaded
        // missions can fail.
        ASSERT_TRUE(SaveParse(c.text.data(), c.text.size(), &save));
        int nMission = -1, nLevel = -1;
        std::string why;
        EXPECT_EQ(SaveLocate(save, &nMission, &nLevel, &why), c.bFound) << c.text;
        EXPECT_EQ(nLevel, c.nLevel);
        // A reason is given exactly when the save is refused.
        EXPECT_EQ(why.empty(), c.bFound) << why;
    }
}

// ---- Levels reached -----------------------------------------------------------------------------

TEST_F(Progress, LevelsReachedAreKeptAndOffered)
{
    if (!Shipped())
        GTEST_SKIP() << "no data";
    EXPECT_EQ(ProgressReached(g_pCurMission), 0) << "a new player";
    // No key is queued, so a menu opened here would wait for one. With a single level to choose
    // the function must return by itself.
    EXPECT_EQ(ChooseStartLevel(), 0) << "only the first level, without asking";

    // An unwatched game (a demo, the headless runner) records nothing.
    HarnessStartGame(0);
    SetLevel(3);
    EXPECT_EQ(ProgressReached(g_pCurMission), 0);
    struct stat info;
    // Playing unwatched must not even create the file.
    EXPECT_NE(stat(UserFile("progress.txt").c_str(), &info), 0);

    ProgressWatchGame(true);
    HarnessStartGame(0);
    SetLevel(1);
    SetLevel(2);
    // Going back to level 1 must not lower what was reached, so 2 is expected below.
    SetLevel(1);
    // Forgetting the progress in memory makes the next answer come from the file.
    ProgressForget();
    EXPECT_EQ(ProgressReached(g_pCurMission), 2) << ReadText(UserFile("progress.txt"));
    // Levels are kept for each mission; playing the Outpost opens nothing in Deep Core.
    EXPECT_EQ(ProgressReached(g_apMissions[DemoMissionIndex("missions/deepcore.txt")]), 0);

    // Reaching level 2, counted from 0, offers levels 0, 1 and 2.
    std::vector<SMenuRow> rows = StartLevelRows(g_pCurMission, 2);
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; i++)
    {
        char want[64];
        // The title is cut or padded to 28 characters, which makes the row 36 wide like the frame
        // asked for below. The row shows the level from 1, while its id stays counted from 0.
        snprintf(want, sizeof want, "|  %2d %-28.28s |", i + 1,
                 g_pCurMission->GetLevel(i)->GetThirdText());
        EXPECT_EQ(rows[(size_t)i].m_nId, i);
        EXPECT_EQ(MenuFrameRows({rows[(size_t)i]}, {36, 2, true})[1], want);
    }
    // A long mission offers the first level and the furthest ones.
    rows = StartLevelRows(g_pCurMission, 29);
    ASSERT_EQ((int)rows.size(), START_LEVEL_ROWS);
    EXPECT_EQ(rows[0].m_nId, 0);
    // One row goes to the first level and the rest to the furthest ones. With 10 rows these would
    // be 21 to 29, since 29 - (10 - 2) is 21.
    EXPECT_EQ(rows[1].m_nId, 29 - (START_LEVEL_ROWS - 2));
    EXPECT_EQ(rows.back().m_nId, 29);
}

TEST_F(UserFolders, DemosLeaveThePlayersFilesAlone)
{
    char szError[256];
    if (!DemoHeadlessOpen(szError, sizeof szError))
        GTEST_SKIP() << szError;
    SDemoResult result;
    EXPECT_TRUE(DemoRunHeadless((SourceDir() + "/assets/demos/yard.dem").c_str(), &result))
        << result.m_szMessage;
    DemoHeadlessDone();
    // SetUp only names the folders and does not create them, so the directory has to be completely
    // empty. -A lists hidden entries too.
    EXPECT_EQ(Shell("ls -A '" + m_dir + "' 2>/dev/null"), "");
}

// Each crate of the Outpost and Deep Core is shot open by a demo that leaves its level (the
// level's own demo or its NAME-secret.dem), and what the mission-complete screen counts for the
// level agrees with the crates the level sets up.
TEST_F(UserFolders, ShippedDemosOpenEveryCrateOfTheFirstMissions)
{
    char szError[512];
    if (!DemoHeadlessOpen(szError, sizeof szError))
        GTEST_SKIP() << szError;
    const std::vector<std::string> missions = {"missions/outpost.txt", "missions/deepcore.txt"};
    // Keyed by mission and level, because a level may have more than one demo.
    std::map<std::pair<std::string, int>, SMissionStats> best;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/assets/demos"))
        if (entry.path().extension() == ".dem")
            files.push_back(entry.path().string());
    // A directory is listed in no fixed order; sorting makes every run play the demos alike.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
    {
        SDemo demo;
        ASSERT_TRUE(DemoLoad(file.c_str(), &demo, szError, sizeof szError)) << szError;
        // A demo may name no mission, and a std::string must not be built from a null pointer.
        std::string mission = demo.m_szMission ? demo.m_szMission : "";
        if (std::find(missions.begin(), missions.end(), mission) == missions.end())
            continue;
        // Watching is switched on anew for each demo, so that its counts belong to that one level.
        ProgressWatchGame(true);
        SDemoResult result;
        EXPECT_TRUE(DemoRunHeadless(demo, &result)) << file << ": " << result.m_szMessage;
        // A mission's last level counts once the game asks whether the mission is complete.
        if (demo.m_nLevel == g_apMissions[DemoMissionIndex(mission.c_str())]->NumLevels() - 1)
            ProgressMissionComplete();
        ProgressWatchGame(false);
        EXPECT_TRUE(result.m_bExitReached) << file;
        SMissionStats& b = best[{mission, demo.m_nLevel}];
        b.m_nSecrets = g_MissionStats.m_nSecrets;
        // The best single demo counts and finds are not added up: two demos that each open a
        // different two of four crates leave the result at 2.
        b.m_nSecretsFound = std::max(b.m_nSecretsFound, g_MissionStats.m_nSecretsFound);
    }
    for (const std::string& mission : missions)
    {
        CMission* pMission = g_apMissions[DemoMissionIndex(mission.c_str())];
        for (int l = 0; l < pMission->NumLevels(); l++)
        {
            SDemo demo;
            demo.SetMission(mission.c_str());
            demo.m_nLevel = l;
            // Sets the level up without playing it, so its untouched crates can be counted.
            ASSERT_TRUE(DemoBegin(demo, szError, sizeof szError)) << szError;
            int nCrates = (int)HarnessAll<CBox>().size();
            DemoEnd();
            SCOPED_TRACE(mission + " level " + std::to_string(l + 1));
            auto found = best.find({mission, l});
            // Stops before the iterator is used when no demo was recorded for the level.
            ASSERT_NE(found, best.end()) << "no demo";
            // Two separate checks: the game must count as many secrets as there are crates, and a
            // demo must have opened them all.
            EXPECT_EQ(found->second.m_nSecrets, nCrates);
            EXPECT_EQ(found->second.m_nSecretsFound, nCrates) << "a crate no demo opens";
        }
    }
    DemoHeadlessDone();
}

// ---- The ending ---------------------------------------------------------------------------------

class Ending : public Progress
{
protected:
    // Sprite numbers in set 0, used both to define the sprites and in the level's legend.
    enum
    {
        FLOOR = 2,
        START = 3,
        EXIT = 4,
        CRATE = 5,
        LETTER = 10, // ten to fifteen: the word's letters in order
    };
    void SetUp() override
    {
        Progress::SetUp();
        // The sprites and the level belong to the new mission, so they are defined after it and
        // before the game starts.
        HarnessNewMission();
        HarnessSprite(0, FLOOR, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, EXIT, BLOCK_EXIT);
        HarnessSprite(0, CRATE, BLOCK_BOX);
        for (int i = 0; i < 6; i++)
        {
            HarnessSprite(0, LETTER + i, BLOCK_LETTER);
            // Gives each letter its place in the word, from 0 to 5, which tells the six sprites
            // apart.
            HarnessExtra(0, LETTER + i, 11, i);
        }
        // 'E' puts the start and the exit on the same cell, so the hero can leave without walking.
        std::vector<SHarnessTile> legend = {
            {'#', 0, FLOOR, 0, 0}, {'E', 0, START, 0, EXIT}, {'c', 0, CRATE, 0, 0}};
        for (int i = 0; i < 6; i++)
            legend.push_back({"zapnor"[i], 0, LETTER + i, 0, 0});
        HarnessAddLevel({"E      c  c  zapnor", "###################"}, legend, 10, 10);
        // Switched on before the level starts, so that its crates and word are counted.
        ProgressWatchGame(true);
        HarnessStartGame(0);
    }

    // Hits a thing without a bullet and passes the outcome on to the game as a real hit would.
    static void Shoot(CThing* pThing) { GameThingResult(pThing, pThing->OnHeroShot()); }
    // Holds up for a single beat and lets go, so the exit is used once and the key does not stay
    // down for later beats.
    static void Use()
    {
        key_up = 1;
        HarnessHeartBeat();
        key_up = 0;
    }
    // Lets the hero touch every letter where it lies, without walking to it.
    static void CollectWord()
    {
        for (CLetter* pLetter : HarnessAll<CLetter>())
            GameThingResult(pLetter, pLetter->HeroOverlaps());
    }
};

TEST_F(Ending, LastExitCompletesTheMissionWithWhatWasFound)
{
    // The mission is not complete while its last level is still being played.
    EXPECT_FALSE(ProgressMissionComplete());
    // Only the first of the two crates is shot, which gives the "1 of 2" below.
    Shoot(HarnessFind<CBox>());
    CollectWord();
    Use();
    ASSERT_FALSE(g_bGameRunning);
    ASSERT_TRUE(ProgressMissionComplete());
    // As after a game from the menus: the watching ends before the ending is shown.
    ProgressWatchGame(false);
    EXPECT_EQ(g_MissionStats.m_nSecrets, 2);
    EXPECT_EQ(g_MissionStats.m_nSecretsFound, 1);
    EXPECT_EQ(g_MissionStats.m_nWords, 1);
    EXPECT_EQ(g_MissionStats.m_nWordsFound, 1);
    // The call above already added this level to the totals. Adding it again would make four
    // secrets out of two.
    EXPECT_TRUE(ProgressMissionComplete()) << "asked again, the level is not counted twice";
    EXPECT_EQ(g_MissionStats.m_nSecrets, 2);

    std::string text = ProgressEndingText("Harness", score, g_MissionStats);
    EXPECT_EQ(text, "Harness\n\nFinal score " + std::to_string(score) +
                        "\nSecrets found 1 of 2\nBonus words 1 of 1");
    // The screen: the lines centred from y 56 over the picture, the OK box below; Return leaves.
    // A menu needs Return held at one poll and let go at a later one.
    std::thread feeder(
        []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            PushKey(RETURN, {true});
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            PushKey(RETURN, {false});
        });
    ProgressShowEnding(false);
    feeder.join();
    std::string line = "Secrets found 1 of 2";
    // The line has 20 characters of 8 pixels, so it starts at (320 - 160) / 2 = 80.
    int x0 = (320 - 8 * (int)line.size()) / 2;
    for (size_t i = 0; i < line.size(); i++)
    {
        // A blank draws nothing, so there is no glyph colour to look for.
        if (line[i] == ' ')
            continue;
        // Looks at the middle of each glyph. The line is the fourth of the text, counting the
        // empty one, and with 12 pixels a line it begins 36 below the first.
        EXPECT_EQ(HarnessPixel(pVisBack, x0 + 8 * (int)i + 4, 56 + 36 + 4),
                  HarnessGlyphColor((unsigned char)line[i]))
            << i;
    }
}

TEST_F(Ending, FindsCountOnlyInTheRunThatLeavesTheLevel)
{
    Shoot(HarnessFind<CBox>());
    CollectWord();
    // The death restarts the level and puts the crates and letters back, so the finds before it
    // are lost.
    update_health(-10);
    // The hero is back on the start cell, which is also the exit, and leaves with nothing found.
    Use();
    ASSERT_TRUE(ProgressMissionComplete());
    EXPECT_EQ(g_MissionStats.m_nSecretsFound, 0);
    EXPECT_EQ(g_MissionStats.m_nWordsFound, 0);
    // The crates of the level still count towards the total, though none was opened in this run.
    EXPECT_EQ(g_MissionStats.m_nSecrets, 2);
}

} // namespace
