// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: parsing, the first run's file, and bindings reaching the game's latches.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "asplayer.h"
#include "block.h"
#include "game.h"
#include "harness.h"
#include "paths.h"
#include "settings.h"
#include "tempdir.h"
#include "userhome.h"
#include "vxinput.h"

namespace
{

// Tests settings from text to effect: what a parsed line does to an SSettings, how loading and
// storing treat the file on disk, and how bindings reach the game's latches. The settings code
// prints its complaints on stdout, so calls run inside Captured and the text is compared; Keys and
// Buttons turn the struct's arrays and counts into vectors that compare in one step. The file
// tests work in a temporary home and read g_Settings, which SettingsLoad fills, so each loads
// before it looks. Bindings outlive a test, so they are put back to the defaults afterwards.
std::string Captured(const std::function<void()>& body)
{
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

// Slots are numbered from VXKEY_WALK_LEFT, so nAction must be one of the bindable actions from
// there on; nothing checks the range. Only the first m_anKeys entries count, in the order they
// were listed.
std::vector<int> Keys(const SSettings& s, int nAction)
{
    int a = nAction - VXKEY_WALK_LEFT;
    return std::vector<int>(s.m_aKeys[a], s.m_aKeys[a] + s.m_anKeys[a]);
}

std::vector<int> Buttons(const SSettings& s, int nAction)
{
    int a = nAction - VXKEY_WALK_LEFT;
    return std::vector<int>(s.m_aButtons[a], s.m_aButtons[a] + s.m_anButtons[a]);
}

TEST(Settings, TheDefaultsAreTheFirstRunFileAndTheKeysTheReadmeLists)
{
    SSettings s;
    std::string said = Captured([&] { SettingsDefaults(&s); });
    EXPECT_EQ(said, "") << "the shipped text has no bad line";
    EXPECT_EQ(s.m_nScale, 0);
    EXPECT_FALSE(s.m_bFullScreen);
    EXPECT_EQ(s.m_nSoundVolume, 100);
    EXPECT_EQ(s.m_nMusicVolume, 100);
    EXPECT_EQ(Keys(s, VXKEY_WALK_LEFT), std::vector<int>({SDLK_LEFT}));
    EXPECT_EQ(Keys(s, VXKEY_WALK_RIGHT), std::vector<int>({SDLK_RIGHT}));
    // Vector equality checks order and count too, so an extra or swapped default key fails here.
    EXPECT_EQ(Keys(s, VXKEY_JUMP), std::vector<int>({SDLK_LCTRL, SDLK_RCTRL, SDLK_p}));
    EXPECT_EQ(Keys(s, VXKEY_FIRE), std::vector<int>({SDLK_LALT, SDLK_RALT}));
    EXPECT_EQ(Keys(s, VXKEY_USE), std::vector<int>({SDLK_UP}));
    EXPECT_EQ(Keys(s, VXKEY_MENU), std::vector<int>({SDLK_ESCAPE}));
    EXPECT_EQ(Buttons(s, VXKEY_WALK_LEFT), std::vector<int>());
    EXPECT_EQ(Buttons(s, VXKEY_JUMP), std::vector<int>({0}));
    EXPECT_EQ(Buttons(s, VXKEY_FIRE), std::vector<int>({1}));
    EXPECT_EQ(Buttons(s, VXKEY_USE), std::vector<int>({2}));
    EXPECT_EQ(Buttons(s, VXKEY_MENU), std::vector<int>({7, 9}));
}

TEST(Settings, GoodLinesApplyAndBadOnesAreReportedAndSkipped)
{
    struct
    {
        const char* line;
        // Holds only the start of the message after the file name and line number, so a short
        // piece such as "scale wants" is enough.
        const char* complaint; // "" for a good line
        // Null where the line names no known setting and there is no field to look at. For a bad
        // value it checks that the default survived.
        std::function<bool(const SSettings&)> holds;
    } cases[] = {
        {"scale = 3", "", [](const SSettings& s) { return s.m_nScale == 3; }},
        {"  scale=8   # the largest", "", [](const SSettings& s) { return s.m_nScale == 8; }},
        {"scale = 9", "scale wants a whole factor from 0 to 8, not \"9\"",
         [](const SSettings& s) { return s.m_nScale == 0; }},
        {"scale = -1", "scale wants", [](const SSettings& s) { return s.m_nScale == 0; }},
        {"scale = 2x", "scale wants", [](const SSettings& s) { return s.m_nScale == 0; }},
        {"scale =", "scale wants", [](const SSettings& s) { return s.m_nScale == 0; }},
        {"fullscreen = yes\r", "", [](const SSettings& s) { return s.m_bFullScreen; }},
        {"fullscreen = on", "", [](const SSettings& s) { return s.m_bFullScreen; }},
        {"fullscreen = maybe", "fullscreen wants yes or no, not \"maybe\"",
         [](const SSettings& s) { return !s.m_bFullScreen; }},
        {"sound_volume = 0", "", [](const SSettings& s) { return s.m_nSoundVolume == 0; }},
        {"music_volume = 55", "", [](const SSettings& s) { return s.m_nMusicVolume == 55; }},
        {"music_volume = 101", "music_volume wants a number from 0 to 100, not \"101\"",
         [](const SSettings& s) { return s.m_nMusicVolume == 100; }},
        {"key_jump = space kp0", "",
         [](const SSettings& s) {
             // A binding line replaces the default list and does not add to it: Ctrl and P are
             // gone from jump.
             return Keys(s, VXKEY_JUMP) == std::vector<int>{' ', SDLK_KP0};
         }},
        {"key_fire = ctrl ralt", "",
         [](const SSettings& s) {
             // "ctrl" stands for both Ctrl keys while "ralt" is one key, so two words give three
             // entries, in the order of the words.
             return Keys(s, VXKEY_FIRE) == std::vector<int>{SDLK_LCTRL, SDLK_RCTRL, SDLK_RALT};
         }},
        {"key_menu =", "", [](const SSettings& s) { return Keys(s, VXKEY_MENU).empty(); }},
        {"key_map = m tab", "",
         [](const SSettings& s) {
             return Keys(s, VXKEY_MAP) == std::vector<int>{'m', '\t'};
         }},
        {"key_use = up Jump", "key_use: there is no key \"Jump\"",
         [](const SSettings& s) { return Keys(s, VXKEY_USE) == std::vector<int>{SDLK_UP}; }},
        {"key_use = a b c d e f g h i", "key_use: at most 8 keys",
         [](const SSettings& s) { return Keys(s, VXKEY_USE) == std::vector<int>{SDLK_UP}; }},
        {"pad_walk_left = 4 15", "",
         [](const SSettings& s) {
             return Buttons(s, VXKEY_WALK_LEFT) == std::vector<int>{4, 15};
         }},
        {"pad_fire = 16", "pad_fire: \"16\" is no button number from 0 to 15",
         [](const SSettings& s) { return Buttons(s, VXKEY_FIRE) == std::vector<int>{1}; }},
        {"pad_fire = left", "pad_fire: \"left\" is no button",
         [](const SSettings& s) { return Buttons(s, VXKEY_FIRE) == std::vector<int>{1}; }},
        {"key_crouch = down", "there is no setting \"key_crouch\"", nullptr},
        {"volume = 3", "there is no setting \"volume\"", nullptr},
        {"key_ = a", "there is no setting \"key_\"", nullptr},
        {"fullscreen", "\"fullscreen\" is no setting: name = value", nullptr},
        {"# fullscreen = yes", "", [](const SSettings& s) { return !s.m_bFullScreen; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        SSettings s;
        // Each case starts from fresh defaults, so a refused value shows as the default: scale 0,
        // music volume 100, Up for use.
        SettingsDefaults(&s);
        // The line between two good ones: only the line itself may be lost.
        std::string text = std::string("pad_use = 5\n") + c.line + "\npad_walk_right = 3";
        int nBad = 0;
        std::string said = Captured([&] { nBad = SettingsParse(text.c_str(), "my.conf", &s); });
        // An empty complaint marks a good line, which must be neither counted nor reported.
        if (*c.complaint)
        {
            EXPECT_EQ(nBad, 1);
            // Searching backwards from position 0 can match only at the start, so this is a
            // "begins with" test. The number is 2 because the pad_use line stands above the tested
            // one.
            EXPECT_EQ(said.rfind(std::string("my.conf:2: ") + c.complaint, 0), 0u) << said;
            EXPECT_NE(said.find("the line is skipped.\n"), std::string::npos) << said;
        }
        else
        {
            EXPECT_EQ(nBad, 0);
            EXPECT_EQ(said, "");
        }
        // An empty std::function tests false; calling it would throw.
        if (c.holds)
        {
            EXPECT_TRUE(c.holds(s));
        }
        // The default for use is button 2, so 5 shows that the line before the tested one took
        // effect.
        EXPECT_EQ(Buttons(s, VXKEY_USE), std::vector<int>{5});
        EXPECT_EQ(Buttons(s, VXKEY_WALK_RIGHT), std::vector<int>{3})
            << "the last line has no newline and still counts";
    }
}

class SettingsFile : public TempDataDirTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the home's path is built on its m_dir.
        TempDataDirTest::SetUp();
        m_home.reset(new CUserHome(m_dir + "/home"));
    }
    void TearDown() override
    {
        // The home lies inside the temporary directory, so it is let go before the base class
        // tears down.
        m_home.reset();
        vxiDefaultBindings();
        TempDataDirTest::TearDown();
    }
    std::string File() const { return m_home->ConfigDir() + "/zapnor.conf"; }
    std::unique_ptr<CUserHome> m_home;
};

TEST_F(SettingsFile, TheFirstRunWritesTheDefaultsAndLaterRunsReadThem)
{
    std::string file;
    EXPECT_EQ(Captured([&] { file = SettingsLoad(); }), "");
    EXPECT_EQ(file, File());
    EXPECT_EQ(ReadText(File()), SettingsDefaultText());

    WriteText(File(), "scale = 2\nkey_jump = spacebar\nfullscreen = yes\n");
    // Drops any fault left over from an earlier load, so the one checked below can only come from
    // the next load.
    SettingsTakeFault();
    std::string said = Captured([] { SettingsLoad(); });
    EXPECT_EQ(said, File() + ":2: key_jump: there is no key \"spacebar\"; the line is skipped.\n");
    // Printed text carries the full path and the skip note; the fault kept for the screen has the
    // bare file name and neither.
    EXPECT_EQ(SettingsTakeFault(), "zapnor.conf:2: key_jump: there is no key \"spacebar\"")
        << "the first bad line, for the screen";
    EXPECT_EQ(SettingsTakeFault(), "") << "shown once";
    EXPECT_EQ(g_Settings.m_nScale, 2);
    EXPECT_TRUE(g_Settings.m_bFullScreen);
    EXPECT_EQ(Keys(g_Settings, VXKEY_JUMP), std::vector<int>({SDLK_LCTRL, SDLK_RCTRL, SDLK_p}));
    EXPECT_EQ(ReadText(File()), "scale = 2\nkey_jump = spacebar\nfullscreen = yes\n")
        << "a file that is there is never written";
}

TEST_F(SettingsFile, AFileThatCannotBeReadOrWrittenIsToldAndTheDefaultsCount)
{
    // A directory in the file's place makes reading fail even for root, whom permission bits would
    // not stop.
    ASSERT_EQ(system(("mkdir -p '" + File() + "'").c_str()), 0);
    std::string said = Captured([] { SettingsLoad(); });
    EXPECT_EQ(said.rfind("Cannot read the settings in " + File() + " (", 0), 0u) << said;
    EXPECT_EQ(g_Settings.m_nScale, 0);

    // The paths are relative, so the working directory must be the one holding home. With .config
    // a plain file, no folder can be made beneath it and the first run's file cannot be written.
    ASSERT_EQ(system("rm -rf home && mkdir home && touch home/.config"), 0);
    said = Captured([] { SettingsLoad(); });
    EXPECT_EQ(said.rfind("Cannot write the settings file " + File() + " (", 0), 0u) << said;
    EXPECT_EQ(Keys(g_Settings, VXKEY_USE), std::vector<int>({SDLK_UP}));
}

// A file that is there but cannot be read, at the start or when the name is stored, is never
// replaced by the defaults: the player's own lines stay, and so do its permissions.
TEST_F(SettingsFile, AnUnreadableFileIsLeftAsItIsForTheWholeRun)
{
    const std::string mine = "key_jump = space\n# my own bindings\n";
    // In the first round the load itself fails; in the second the load succeeds and the file turns
    // unreadable just before the store.
    for (bool bAtStart : {true, false})
    {
        SCOPED_TRACE(bAtStart ? "unreadable at the start" : "unreadable when the name is stored");
        ASSERT_TRUE(PathMakeDirs(m_home->ConfigDir()));
        WriteText(File(), mine);
        // The player in the child reaches every folder on the way.
        ASSERT_EQ(chmod(m_dir.c_str(), 0777), 0);
        ASSERT_EQ(chmod(m_home->ConfigDir().c_str(), 0777), 0);
        // Giving a file away needs privileges, so without them the test stops here. The child must
        // own the file for its own chmod below to work.
        ASSERT_EQ(chown(File().c_str(), 65534, 65534), 0);
        // Mode 0200 still lets the owner write, so a refused store is the settings code's own
        // decision and not the system's.
        ASSERT_EQ(chmod(File().c_str(), bAtStart ? 0200 : 0600), 0);
        // The verdict comes back as a bool, since a failed expectation inside a child process
        // would not reach this one.
        bool ok = AsPlayer(
            [&]
            {
                std::string said = Captured([] { SettingsLoad(); });
                bool bTold = said.find("Cannot read the settings in " + File() + " (") == 0 &&
                             said.find("the file is left as it is") != std::string::npos;
                // Second round only: the load must be silent, and then the read permission is
                // taken away.
                if (!bAtStart && (!said.empty() || chmod(File().c_str(), 0200) != 0))
                    return false;
                // The first round needs both the message and a refused store; in the second bTold
                // is false and only the refusal counts.
                return (bTold || !bAtStart) && !SettingsStore("last_name", "Ada");
            });
        EXPECT_TRUE(ok);
        struct stat st;
        ASSERT_EQ(stat(File().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0200u) << "not made readable";
        chmod(File().c_str(), 0600);
        EXPECT_EQ(ReadText(File()), mine);
    }
}

// A file of any size up to a megabyte is read whole and stored into whole; a larger one, or one
// holding a zero byte, is refused whole, said so, and never written.
TEST_F(SettingsFile, ALargeFileIsReadWholeOrRefusedWhole)
{
    // 102,412 bytes with no newline at the end, so the one setting lies past 64 KB and on an
    // unfinished line.
    const std::string large = "# " + std::string(100 * 1024, 'c') + "\nscale = 5";
    ASSERT_TRUE(PathMakeDirs(m_home->ConfigDir()));
    WriteText(File(), large);
    EXPECT_EQ(Captured([] { SettingsLoad(); }), "");
    EXPECT_EQ(g_Settings.m_nScale, 5) << "the last line past 64 KB counts";
    ASSERT_TRUE(SettingsStore("last_name", "Ada"));
    // The store ends the unfinished last line first; otherwise the name would be glued to "scale =
    // 5".
    EXPECT_EQ(ReadText(File()), large + "\nlast_name = Ada\n") << "nothing is cut";

    struct
    {
        const char* szWhat;
        // The first text is 11 bytes over the limit. The second needs its length of 22 (10 + 1 + 1
        // + 10), because a plain C string would end at the zero byte.
        std::string text;
        const char* szWhy;
    } const aRefused[] = {
        {"past a megabyte", std::string(1024 * 1024, '#') + "\nscale = 4\n",
         "larger than 1048576 bytes"},
        {"a zero byte", std::string("scale = 4\n\0\nscale = 3\n", 22), "a zero byte"},
    };
    for (const auto& c : aRefused)
    {
        SCOPED_TRACE(c.szWhat);
        WriteText(File(), c.text);
        std::string said = Captured([] { SettingsLoad(); });
        EXPECT_NE(said.find(c.szWhy), std::string::npos) << said;
        // Neither the 4 nor the 3 from the refused text gets through, nor the 5 loaded before.
        EXPECT_EQ(g_Settings.m_nScale, 0) << "the defaults count";
        EXPECT_FALSE(SettingsStore("last_name", "Bo"));
        EXPECT_EQ(ReadText(File()), c.text);
    }
}

// A name cut to the table's 127 characters reads back from the stored file as it was read.
TEST_F(SettingsFile, ANameCutToItsLimitReadsBackTheSame)
{
    ASSERT_TRUE(PathMakeDirs(m_home->ConfigDir()));
    // The value has 131 characters. A cut at 127 leaves 126 letters and a space, and that space
    // must go too: kept, it would be trimmed when the stored line is read, and the name would
    // change.
    WriteText(File(), "last_name = " + std::string(126, 'a') + " tail\n");
    SettingsLoad();
    const std::string name = g_Settings.m_lastName;
    EXPECT_EQ(name, std::string(126, 'a'));
    ASSERT_TRUE(SettingsStore("last_name", name));
    SettingsLoad();
    EXPECT_EQ(g_Settings.m_lastName, name);
}

// Rebound keys and buttons drive the latches the frame update reads; the old keys no longer do.
TEST(SettingsBindings, LatchesFollowTheBoundKeys)
{
    HarnessOpenScreen();
    HarnessNewMission();
    HarnessSprite(0, 2, 0, SPRITE_SOLID);
    HarnessSprite(0, 3, 32);
    std::vector<SHarnessTile> legend = {{'#', 0, 2, 0, 0}, {'S', 0, 3, 0, 0}};
    HarnessStartGame(HarnessAddLevel({"    S     ", "##########"}, legend, 10, 20));

    SSettings s;
    SettingsDefaults(&s);
    // Parsing goes on top of the defaults, so only jump, walk left and fire on the pad change.
    // Captured merely keeps any output out of the test's log here.
    Captured([&]
             { SettingsParse("key_jump = space\nkey_walk_left = a\npad_fire = 4\n", "t", &s); });
    SettingsApplyBindings(s);

    // Ctrl and Left are the default keys for jump and walk left. The latches key_ctrl and key_left
    // keep those names but follow the actions, whatever key is bound.
    HarnessHold(VXKEY_CTRL, true);
    HarnessHold(VXKEY_LEFT, true);
    GameLatchKeys();
    EXPECT_EQ(key_ctrl, 0) << "Ctrl jumps no more";
    EXPECT_EQ(key_left, 0) << "nor does Left walk";
    HarnessHold(VXKEY_CTRL, false);
    HarnessHold(VXKEY_LEFT, false);

    HarnessHold(VXKEY_SPACE, true);
    HarnessHold(VXKEY_A, true);
    GameLatchKeys();
    // Space goes up before the second latching, which must not clear what the first one set.
    HarnessHold(VXKEY_SPACE, false);
    GameLatchKeys();
    EXPECT_EQ(key_ctrl, 1) << "a tap of Space stays latched to the frame";
    EXPECT_EQ(key_left, 1);
    // The reset falls back to what is held right now: Space is up and gives 0, A is down and gives
    // 1.
    GameResetLatches();
    EXPECT_EQ(key_ctrl, 0);
    EXPECT_EQ(key_left, 1) << "A is still held";
    HarnessHold(VXKEY_A, false);

    SDL_Event event;
    // Zeroes the fields not set below, such as the joystick's id.
    memset(&event, 0, sizeof(event));
    event.type = SDL_JOYBUTTONDOWN;
    // Fire's default is button 1, so button 4 can only work through the new binding.
    event.jbutton.button = 4;
    event.jbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    GameLatchKeys();
    EXPECT_EQ(key_shoot, 1) << "pad button 4 fires";
    event.type = SDL_JOYBUTTONUP;
    event.jbutton.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    // The release has to be taken in before the reset; a button still counted as held would keep
    // key_shoot at 1, as A did above.
    GameLatchKeys();
    GameResetLatches();
    EXPECT_EQ(key_shoot, 0);

    // This test has no fixture to restore the bindings, so it does so itself.
    vxiDefaultBindings();
    HarnessEndGame();
}

} // namespace
