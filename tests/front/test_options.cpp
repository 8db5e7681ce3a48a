// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen driven headless by pushed key and pad events: each row changes its setting
// and the file at once, bindings move and swap, and a fresh start reads it all back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game.h"
#include "graph.h"
#include "instructions.h"
#include "options.h"
#include "paths.h"
#include "settings.h"
#include "tempdir.h"
#include "userhome.h"
#include "vxinput.h"

namespace
{

// A failed ASSERT here leaves just this helper; the test is marked failed but its caller runs on.
void Push(SDL_Event& event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void PushKey(int nSymbol, bool bDown)
{
    SDL_Event event;
    // Clears the fields that are not set below, so no stray modifier or scan code goes out with
    // the key.
    memset(&event, 0, sizeof event);
    event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = (SDLKey)nSymbol;
    Push(event);
}

void PushButton(int nButton, bool bDown)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = bDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.button = (Uint8)nButton;
    event.jbutton.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
}

// One input the screen is given: a key (an SDL symbol) or, with bPad, a pad button.
struct SPress
{
    int m_n;
    // False by default, so that a bare {SDLK_LEFT} in a table means a key.
    bool m_bPad = false;
};
SPress Pad(int nButton)
{
    return {nButton, true};
}

// Drives the options screen one step at a time over a throwaway home directory. m_state lives
// through a whole test, so each Run goes on from the page and row where the last one stopped,
// unless the test resets it.
class OptionsScreenTest : public TempDataDirTest
{
protected:
    void SetUp() override
    {
        TempDataDirTest::SetUp();
        // Comes first because the settings file's path is taken from it, both here and in the
        // tests.
        m_home.reset(new CUserHome(m_dir + "/home"));
        ASSERT_TRUE(GraphInitHeadless(320, 200));
        ASSERT_TRUE(vxiInit(pVisMain, 14));
        memset(g_iKeys, 0, sizeof g_iKeys);
        // The poll takes in events left in the queue, then the two calls below discard the last
        // pressed key and button. A leftover press could otherwise be taken as the answer when a
        // row waits for a new binding.
        vxiPoll();
        vxiTakePressedSymbol();
        vxiTakePressedButton();
        g_bDebugKeys = false;
        // A comment and a line of a later version that the rewrites must keep.
        ASSERT_TRUE(PathMakeDirs(m_home->ConfigDir()));
        WriteText(File(), std::string(SettingsDefaultText()) + "# mine\nfuture_setting = 3\n");
        // Loaded after the file is written, so each test starts from the default settings.
        SettingsLoad();
    }
    // Bindings and the two flags are globals that a test may have changed, so they are put back
    // for the tests that follow. The input is closed before the graphics it was opened on.
    void TearDown() override
    {
        vxiDone();
        GraphDone();
        vxiDefaultBindings();
        g_bDebugKeys = false;
        g_bShowFrameRate = false;
        m_home.reset();
        TempDataDirTest::TearDown();
    }
    std::string File() const { return m_home->ConfigDir() + "/zapnor.conf"; }

    // Each press goes down in one pass of the screen and up in the next.
    void Run(const std::vector<SPress>& presses)
    {
        for (const SPress& press : presses)
        {
            for (bool bDown : {true, false})
            {
                if (press.m_bPad)
                    PushButton(press.m_n, bDown);
                else
                    PushKey(press.m_n, bDown);
                OptionsStep(&m_state);
            }
        }
    }
    // The value the file gives szName, "?" when no line sets it.
    std::string FileValue(const char* szName)
    {
        std::string text = ReadText(File());
        std::string start = std::string(szName) + " = ";
        for (size_t at = 0; at < text.size();)
        {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            // A last line without a newline ends the loop at the end of the text; going on from
            // npos + 1 would start again at 0.
            at = end == std::string::npos ? text.size() : end + 1;
            if (line.compare(0, start.size(), start) == 0)
                return line.substr(start.size());
            // A setting with no value is written without a space after the sign. It gives an empty
            // string, which tells it apart from a missing line.
            if (line == szName + std::string(" ="))
                return "";
        }
        return "?";
    }

    std::unique_ptr<CUserHome> m_home;
    SOptionsState m_state;
};

std::vector<SPress> Downs(int n)
{
    return std::vector<SPress>(n, SPress{SDLK_DOWN});
}

// Takes the first list by value, so the caller's stays as it was.
std::vector<SPress> Then(std::vector<SPress> a, const std::vector<SPress>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The screen's state is reset for each case but the settings are not, so the order of the table
// matters. Sound goes from 100 to 90 in steps of 5, and three steps up then stop at 100. Scale
// goes from fit to 1, and two steps back pass fit and wrap round to 8.
TEST_F(OptionsScreenTest, EachRowChangesItsSettingAndTheFileKeepsTheRest)
{
    struct SCase
    {
        const char* m_szWhat;
        std::vector<SPress> m_presses; // from the first row of the main page
        const char* m_szSetting;
        const char* m_szValue;
    } aCases[] = {
        {"sound down twice", {{SDLK_LEFT}, {SDLK_LEFT}}, "sound_volume", "90"},
        {"sound up past 100 stays",
         {{SDLK_RIGHT}, {SDLK_RIGHT}, {SDLK_RIGHT}},
         "sound_volume",
         "100"},
        {"music down, by the pad's stick", Then(Downs(1), {{SDLK_LEFT}}), "music_volume", "95"},
        {"scale from fit to 1", Then(Downs(3), {{SDLK_RIGHT}}), "scale", "1"},
        {"scale back past fit to 8", Then(Downs(3), {{SDLK_LEFT}, {SDLK_LEFT}}), "scale", "8"},
        {"frame rate on", Then(Downs(4), {{SDLK_RETURN}}), "frame_rate", "yes"},
        {"frame rate off again by the pad", Then(Downs(4), {Pad(0)}), "frame_rate", "no"},
        {"screenshots at 320 x 200", Then(Downs(5), {{SDLK_RIGHT}}), "screenshot_size", "frame"},
    };
    for (const SCase& c : aCases)
    {
        m_state = SOptionsState();
        Run(c.m_presses);
        EXPECT_EQ(FileValue(c.m_szSetting), c.m_szValue) << c.m_szWhat;
    }
    EXPECT_FALSE(g_bShowFrameRate);
    std::string text = ReadText(File());
    EXPECT_NE(text.find("# Murg Zapnor settings.\n"), std::string::npos);
    EXPECT_NE(text.find("# mine\nfuture_setting = 3\n"), std::string::npos);

    // Copied before the reload replaces g_Settings, to compare what the screen had set in memory
    // with what the file gives back.
    SSettings before = g_Settings;
    SettingsLoad();
    EXPECT_EQ(g_Settings.m_nSoundVolume, 100);
    EXPECT_EQ(g_Settings.m_nMusicVolume, 95);
    EXPECT_EQ(g_Settings.m_nScale, 8);
    EXPECT_EQ(g_Settings.m_nScale, before.m_nScale);
    EXPECT_FALSE(g_Settings.m_bFrameRate);
    EXPECT_FALSE(g_Settings.m_bShotAtWindowSize);

    Run({{SDLK_ESCAPE}});
    EXPECT_FALSE(m_state.m_bOpen) << "Escape leaves the main page";
}

TEST_F(OptionsScreenTest, AKeyIsBoundAndOneInUseIsNamedThenRefusedOrSwapped)
{
    const int KEYS_ROW = 6;
    // The keys page lists the actions in the order of their codes from walk left on, so the
    // difference is also the number of downs to the row. The same number indexes the saved
    // bindings.
    const int JUMP = VXKEY_JUMP - VXKEY_WALK_LEFT;
    Run(Then(Downs(KEYS_ROW), {{SDLK_RETURN}}));
    ASSERT_EQ(m_state.m_nPage, OPTIONS_PAGE_KEYS);

    // Return on the row starts the wait and the next key pressed becomes the binding.
    Run(Then(Downs(JUMP), {{SDLK_RETURN}, {SDLK_j}}));
    EXPECT_EQ(FileValue("key_jump"), "j");
    // Sent past the screen straight to the input, to show that the binding works without a reload;
    // the release below keeps j from staying held in the steps that follow.
    PushKey(SDLK_j, true);
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(VXKEY_JUMP)) << "the new key jumps at once";
    PushKey(SDLK_j, false);
    vxiPoll();

    // Fire asks for j, which Jump has: named, and Escape keeps both as they are.
    Run({{SDLK_DOWN}, {SDLK_RETURN}, {SDLK_j}});
    EXPECT_EQ(m_state.m_eWait, OPTIONS_WAIT_CONFIRM);
    EXPECT_NE(m_state.m_message.find("j is Jump's"), std::string::npos) << m_state.m_message;
    Run({{SDLK_ESCAPE}});
    EXPECT_EQ(FileValue("key_fire"), "alt");
    EXPECT_EQ(FileValue("key_jump"), "j");
    EXPECT_EQ(m_state.m_nPage, OPTIONS_PAGE_KEYS) << "the Escape answered, it did not leave";

    // Return swaps: Fire takes j, Jump Fire's old keys.
    Run({{SDLK_RETURN}, {SDLK_j}, {SDLK_RETURN}});
    // The selection is still on Fire, so no down is needed. Its second Return answers the
    // question, and Jump gets alt, so neither action is left without a key.
    EXPECT_EQ(FileValue("key_fire"), "j");
    EXPECT_EQ(FileValue("key_jump"), "alt");

    struct SRefused
    {
        int m_nSymbol;
        bool m_bDebug;
    } aRefused[] = {{SDLK_m, false}, {SDLK_F1, false}, {SDLK_d, true}};
    // M and F1 are refused even with the debug keys off, D just while they are on. A refusal ends
    // the wait, so the next round's Return opens a new one.
    for (const SRefused& r : aRefused)
    {
        g_bDebugKeys = r.m_bDebug;
        Run({{SDLK_RETURN}, {r.m_nSymbol}});
        EXPECT_EQ(FileValue("key_fire"), "j") << "refused: " << r.m_nSymbol;
        EXPECT_EQ(m_state.m_eWait, OPTIONS_WAIT_NONE);
    }
    g_bDebugKeys = false;
    Run({{SDLK_RETURN}, {SDLK_d}});
    EXPECT_EQ(FileValue("key_fire"), "d") << "D is free without the debug keys";

    // The row above the last puts all the keys back to their defaults, which undoes both the swap
    // and the D.
    Run({{SDLK_END}, {SDLK_UP}, {SDLK_RETURN}});
    EXPECT_EQ(FileValue("key_jump"), "ctrl p");
    EXPECT_EQ(FileValue("key_fire"), "alt");
    Run({{SDLK_ESCAPE}});
    EXPECT_EQ(m_state.m_nPage, OPTIONS_PAGE_MAIN);
    EXPECT_TRUE(m_state.m_bOpen);

    SettingsLoad();
    EXPECT_EQ(SettingsKeysValue(g_Settings, JUMP), "ctrl p");
}

TEST_F(OptionsScreenTest, PadButtonsAreBoundFromThePadAlone)
{
    const int PAD_ROW = 7;
    const int JUMP = VXKEY_JUMP - VXKEY_WALK_LEFT;
    // The pad's button 0 chooses, Start (7) goes back.
    Run(Then(Downs(PAD_ROW), {Pad(0)}));
    ASSERT_EQ(m_state.m_nPage, OPTIONS_PAGE_PAD);
    // The page opens on walk left: button 0 starts the wait and button 5 is the answer that gets
    // bound.
    Run({Pad(0), Pad(5)});
    EXPECT_EQ(FileValue("pad_walk_left"), "5");

    // Jump asks for button 1, Fire's: button 0 answers Return and swaps them.
    Run(Then(Downs(JUMP), {Pad(0), Pad(1), Pad(0)}));
    EXPECT_EQ(FileValue("pad_jump"), "1");
    EXPECT_EQ(FileValue("pad_fire"), "0");

    // Escape on the keyboard cancels the wait for a button.
    Run({Pad(0), {SDLK_ESCAPE}});
    EXPECT_EQ(m_state.m_eWait, OPTIONS_WAIT_NONE);
    EXPECT_EQ(FileValue("pad_jump"), "1");

    Run({{SDLK_END}, {SDLK_UP}, Pad(0)});
    EXPECT_EQ(FileValue("pad_jump"), "0");
    // Walk left has no pad button by default, so restoring the defaults empties its line instead
    // of naming one.
    EXPECT_EQ(FileValue("pad_walk_left"), "");
    Run({Pad(7)});
    EXPECT_EQ(m_state.m_nPage, OPTIONS_PAGE_MAIN);
}

// The text is asked for before and after each change, so it has to follow the current bindings.
// Changes carry over from case to case, but no case touches an action that a later one checks.
// Walk left shares its text with walk right, so a new key replaces just the part before the slash.
TEST_F(OptionsScreenTest, TheInstructionsNameTheKeysAsBound)
{
    struct
    {
        int m_nAction;
        const char* m_szBefore;
        std::vector<SPress> m_presses; // on the keys page
        const char* m_szAfter;
    } aCases[] = {
        {VXKEY_JUMP, "CTRL or P", {{SDLK_DOWN}, {SDLK_DOWN}, {SDLK_RETURN}, {SDLK_j}}, "J"},
        {VXKEY_WALK_LEFT, "LEFT/RIGHT", {{SDLK_RETURN}, {SDLK_a}}, "A/RIGHT"},
        {VXKEY_MENU,
         "ESCAPE",
         {{SDLK_END}, {SDLK_UP}, {SDLK_UP}, {SDLK_UP}, {SDLK_RETURN}, {SDLK_q}},
         "Q"},
    };
    for (const auto& c : aCases)
    {
        m_state = SOptionsState();
        // Starts on the first row of the keys page without going through the main page.
        m_state.m_nPage = OPTIONS_PAGE_KEYS;
        EXPECT_EQ(InstructionsKeyText(c.m_nAction), c.m_szBefore);
        Run(c.m_presses);
        EXPECT_EQ(InstructionsKeyText(c.m_nAction), c.m_szAfter);
    }
}

} // namespace
