// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <vector>

#include "vxgraph.h"
#include "vxinput.h"

namespace
{

// Drives the input layer by pushing made-up SDL events and comparing the key tables after vxiPoll.
// The helpers Key, Mouse and the Pad functions merely queue an event, so a test has to poll before
// it can see the effect. Down and Actions then list what is held, the first for plain key codes
// and the second for the action codes above them. The tables, bindings and request handler are
// shared by the whole process, so SetUp clears the tables and TearDown puts the other two back.
class VxInput : public testing::Test
{
protected:
    // SDL video must be up before the screen is opened, and vxiInit takes that screen, so the
    // order is fixed.
    void SetUp() override
    {
        SDL_Init(SDL_INIT_VIDEO);
        m_pScreen = vxgOpenVisual(nullptr, 32, 32, 32, false);
        ASSERT_NE(m_pScreen, nullptr);
        ASSERT_TRUE(vxiInit(m_pScreen, 14));
        memset(g_iKeys, 0, sizeof(g_iKeys));
        memset(g_iKeysLast, 0, sizeof(g_iKeysLast));
        // Opening the window can queue events of its own; they are dropped here so that the first
        // poll of a test sees just what the test pushed.
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
        }
    }
    // Undoes SetUp in reverse, with the input layer closed before the screen it was given. A test
    // that rebinds keys or sets a handler needs no cleanup of its own.
    void TearDown() override
    {
        vxiDefaultBindings();
        vxiSetRequestHandler(nullptr);
        vxiDone();
        vxgCloseVisual(m_pScreen);
        SDL_Quit();
    }

    // The modifiers travel inside the event and are not worked out from earlier Key calls, so a
    // test can pass a Shift or Alt state that agrees with the keys pushed or one that does not.
    static void Key(int nSymbol, bool bDown, int nMod = KMOD_NONE)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = (SDLKey)nSymbol;
        event.key.keysym.mod = (SDLMod)nMod;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // Motion and button events use different members of the SDL_Event union, so the position has
    // to go into the one that fits the type. Buttons carry a position too.
    static void Mouse(Uint8 nType, int nButton, int x, int y)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = nType;
        if (nType == SDL_MOUSEMOTION)
        {
            event.motion.x = (Uint16)x;
            event.motion.y = (Uint16)y;
        }
        else
        {
            event.button.button = (Uint8)nButton;
            event.button.x = (Uint16)x;
            event.button.y = (Uint16)y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    static void PadButton(int nButton, bool bDown, int nPad = 0)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = bDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.which = (Uint8)nPad;
        event.jbutton.button = (Uint8)nButton;
        event.jbutton.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // The zeroed event means gamepad 0. Axis 0 runs left to right and axis 1 up to down, with
    // negative values for left and up.
    static void PadAxis(int nAxis, int nValue)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = (Uint8)nAxis;
        event.jaxis.value = (Sint16)nValue;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // The value is the whole position of the hat, not a change, so SDL_HAT_CENTERED lets go of
    // both directions of a diagonal at once.
    static void PadHat(int nValue, int nHat = 0)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = SDL_JOYHATMOTION;
        event.jhat.hat = (Uint8)nHat;
        event.jhat.value = (Uint8)nValue;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // The key codes that are down, so a test sees stray changes as well as missing ones; the
    // action codes (from VXKEY_WALK_LEFT on) are Actions().
    static std::vector<int> Down()
    {
        // Codes are gathered in rising order, so an expected list with several codes must be
        // written in that order too.
        std::vector<int> codes;
        for (int i = 0; i < VXKEY_WALK_LEFT; ++i)
            if (g_iKeys[i])
                codes.push_back(i);
        return codes;
    }
    static std::vector<int> Actions()
    {
        std::vector<int> codes;
        for (int i = VXKEY_WALK_LEFT; i < 256; ++i)
            if (g_iKeys[i])
                codes.push_back(i);
        return codes;
    }

    vxVisual* m_pScreen = nullptr;
};

TEST_F(VxInput, EveryKeyMapsToItsCode)
{
    // Left and right Alt share a code, as do the two Ctrl keys. Letters run from 39 for a to 39 +
    // 25 = 64 for z, and digits from 82 for 0 to 91 for 9.
    struct
    {
        int nSymbol, nCode;
    } cases[] = {
        {SDLK_ESCAPE, VXKEY_ESCAPE},
        {SDLK_F1, VXKEY_F1},
        {SDLK_F4, VXKEY_F4},
        {SDLK_F5, VXKEY_F5},
        {SDLK_a, 39},
        {SDLK_d, 42},
        {SDLK_z, 64},
        {SDLK_RETURN, VXKEY_ENTER},
        {SDLK_SPACE, VXKEY_SPACE},
        {SDLK_UP, VXKEY_UP},
        {SDLK_DOWN, VXKEY_DOWN},
        {SDLK_LEFT, VXKEY_LEFT},
        {SDLK_RIGHT, VXKEY_RIGHT},
        {SDLK_PAGEUP, VXKEY_PAGEUP},
        {SDLK_PAGEDOWN, VXKEY_PAGEDOWN},
        {SDLK_HOME, VXKEY_HOME},
        {SDLK_END, VXKEY_END},
        {SDLK_LALT, VXKEY_ALT},
        {SDLK_RALT, VXKEY_ALT},
        {SDLK_LCTRL, VXKEY_CTRL},
        {SDLK_RCTRL, VXKEY_CTRL},
        {SDLK_0, 82},
        {SDLK_5, 87},
        {SDLK_9, 91},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.nSymbol);
        Key(c.nSymbol, true);
        vxiPoll();
        EXPECT_EQ(Down(), std::vector<int>({c.nCode}));
        Key(c.nSymbol, false);
        vxiPoll();
        EXPECT_EQ(Down(), std::vector<int>());
    }
    for (int c = 'a'; c <= 'z'; ++c)
    {
        Key(c, true);
        vxiPoll();
        EXPECT_EQ(Down(), std::vector<int>({VXKEY_A + c - 'a'})) << (char)c;
        // The release is not polled here. It is handled with the next letter's press, so b must
        // come out alone although a was let go in the same poll.
        Key(c, false);
    }
}

TEST_F(VxInput, KeysOutsideTheTableChangeNothingAndClosingAsksToQuit)
{
    for (int nSymbol :
         {SDLK_F2, SDLK_TAB, SDLK_KP0, SDLK_KP5, SDLK_LSHIFT, SDLK_BACKSPACE, SDLK_DELETE})
    {
        Key(nSymbol, true);
        vxiPoll();
        EXPECT_EQ(Down(), std::vector<int>()) << nSymbol;
    }
    // A key is held while the quit event arrives, to show that closing the window does not release
    // keys.
    Key(SDLK_UP, true);
    vxiPoll();
    SDL_Event quit;
    memset(&quit, 0, sizeof(quit));
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Key(SDLK_F2, false);
    // The quit event is still in the queue at this point; the request shows after the poll that
    // reads it.
    EXPECT_FALSE(vxiQuitRequested());
    vxiPoll();
    EXPECT_EQ(Down(), std::vector<int>({VXKEY_UP}));
    EXPECT_TRUE(vxiQuitRequested());
}

TEST_F(VxInput, LettersIgnoreShift)
{
    Key(SDLK_LSHIFT, true, KMOD_LSHIFT);
    // SDL keeps the symbol SDLK_a while Shift is held and reports Shift as a modifier, so the
    // letter has to give the code it gives without Shift.
    Key(SDLK_a, true, KMOD_LSHIFT);
    vxiPoll();
    EXPECT_EQ(Down(), std::vector<int>({VXKEY_A}));
}

TEST_F(VxInput, PressedMeansDownSinceThePollBefore)
{
    Key(SDLK_RETURN, true);
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(65));
    EXPECT_TRUE(vxiKeyPressed(65));
    EXPECT_TRUE(vxiAnyKeyDown());
    // No event is waiting, but the poll still copies the current table to the last one. Return is
    // now down in both, so it counts as held and no longer as pressed.
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(65));
    EXPECT_FALSE(vxiKeyPressed(65));
    EXPECT_EQ(g_iKeysLast[65], 1);

    // Down and up between two polls: the press is never seen.
    Key(SDLK_SPACE, true);
    // Both events are read by a single poll, and the table keeps just the final state.
    Key(SDLK_SPACE, false);
    vxiPoll();
    EXPECT_FALSE(vxiKeyDown(VXKEY_SPACE));
    EXPECT_FALSE(vxiKeyPressed(VXKEY_SPACE));

    Key(SDLK_RETURN, false);
    vxiPoll();
    EXPECT_FALSE(vxiAnyKeyDown());
    // Codes below 0 or past the 256 entries are answered with false and must not index the table.
    EXPECT_FALSE(vxiKeyDown(-1));
    EXPECT_FALSE(vxiKeyPressed(256));
}

TEST_F(VxInput, ReleasingOneCtrlReleasesTheCode)
{
    // Both Ctrl keys write one shared code and the presses are not counted, so letting go of the
    // right one clears it while the left is still held.
    Key(SDLK_LCTRL, true);
    Key(SDLK_RCTRL, true);
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(VXKEY_CTRL));
    Key(SDLK_RCTRL, false);
    vxiPoll();
    EXPECT_FALSE(vxiKeyDown(VXKEY_CTRL));
}

TEST_F(VxInput, WaitForKeyUpPollsUntilReleased)
{
    // Already up: exactly one poll, seen in what the last table holds.
    Key(SDLK_b, true);
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    // The press of b was read by the one poll, so it is in the current table but not the last. A
    // second poll would have copied it there and made the next value 1.
    EXPECT_EQ(g_iKeys[VXKEY_B], 1);
    EXPECT_EQ(g_iKeysLast[VXKEY_B], 0);

    Key(SDLK_ESCAPE, true);
    vxiPoll();
    // The release is queued before the wait starts; without it the wait would go on polling with
    // nothing to end it.
    Key(SDLK_ESCAPE, false);
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    EXPECT_FALSE(vxiKeyDown(VXKEY_ESCAPE));
}

TEST_F(VxInput, MouseTracksPositionAndTwoButtons)
{
    // Until the mouse first moves, the position is -1, which no real position can be confused
    // with.
    EXPECT_EQ(mouse_x, -1);
    EXPECT_EQ(mouse_y, -1);
    EXPECT_EQ(mouse_b, 0);
    EXPECT_EQ(g_pVisInput, m_pScreen);
    EXPECT_EQ(g_iFlags, 14);

    Mouse(SDL_MOUSEMOTION, 0, 5, 6);
    vxiPoll();
    EXPECT_EQ(mouse_x, 5);
    EXPECT_EQ(mouse_y, 6);

    // The left button counts 1 and the right 2, and the middle is ignored: left then right gives 1
    // + 2 = 3, and releasing the left leaves 2.
    struct
    {
        Uint8 nType;
        int nButton, nWant;
    } steps[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1},   {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3}, {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 2},   {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0},
    };
    // Moves with each step, so the checks also show that a button event updates the position
    // without a motion event.
    int x = 10;
    for (auto& s : steps)
    {
        Mouse(s.nType, s.nButton, x, 20);
        vxiPoll();
        EXPECT_EQ(mouse_b, s.nWant) << x;
        EXPECT_EQ(mouse_x, x);
        EXPECT_EQ(mouse_y, 20);
        ++x;
    }
    EXPECT_EQ(Down(), std::vector<int>());

    // Initialising again forgets the last position, (15, 20), as well as the buttons.
    vxiInit(m_pScreen, 0);
    EXPECT_EQ(mouse_x, -1);
    EXPECT_EQ(mouse_b, 0);
}

TEST_F(VxInput, GamepadPressesTheMappedKeys)
{
    using Codes = std::vector<int>;
    // The lambdas capture nothing, so they convert to plain function pointers and each row can
    // carry its own press and release.
    struct
    {
        const char* szInput;
        void (*press)();
        void (*release)();
        Codes down;
    } cases[] = {
        {"hat up", [] { PadHat(SDL_HAT_UP); }, [] { PadHat(SDL_HAT_CENTERED); }, {VXKEY_UP}},
        {"hat down-left",
         [] { PadHat(SDL_HAT_LEFTDOWN); },
         [] { PadHat(SDL_HAT_CENTERED); },
         {VXKEY_DOWN, VXKEY_LEFT}},
        {"hat right",
         [] { PadHat(SDL_HAT_RIGHT); },
         [] { PadHat(SDL_HAT_CENTERED); },
         {VXKEY_RIGHT}},
        {"stick left", [] { PadAxis(0, -20000); }, [] { PadAxis(0, 0); }, {VXKEY_LEFT}},
        {"stick right", [] { PadAxis(0, 32767); }, [] { PadAxis(0, 100); }, {VXKEY_RIGHT}},
        {"stick up", [] { PadAxis(1, -32768); }, [] { PadAxis(1, -1000); }, {VXKEY_UP}},
        {"stick down", [] { PadAxis(1, 20000); }, [] { PadAxis(1, 0); }, {VXKEY_DOWN}},
        {"stick barely pushed", [] { PadAxis(0, 10000); }, [] { PadAxis(0, 0); }, {}},
        {"third axis", [] { PadAxis(2, 32767); }, [] { PadAxis(2, 0); }, {}},
        {"jump",
         [] { PadButton(0, true); },
         [] { PadButton(0, false); },
         {VXKEY_ENTER, VXKEY_CTRL}},
        {"fire", [] { PadButton(1, true); }, [] { PadButton(1, false); }, {VXKEY_ALT}},
        {"use", [] { PadButton(2, true); }, [] { PadButton(2, false); }, {VXKEY_UP}},
        {"start 7", [] { PadButton(7, true); }, [] { PadButton(7, false); }, {VXKEY_ESCAPE}},
        {"start 9", [] { PadButton(9, true); }, [] { PadButton(9, false); }, {VXKEY_ESCAPE}},
        {"unmapped button", [] { PadButton(3, true); }, [] { PadButton(3, false); }, {}},
        {"button 40", [] { PadButton(40, true); }, [] { PadButton(40, false); }, {}},
        {"second gamepad", [] { PadButton(0, true, 1); }, [] { PadButton(0, false, 1); }, {}},
        {"second hat", [] { PadHat(SDL_HAT_UP, 1); }, [] { PadHat(SDL_HAT_CENTERED, 1); }, {}},
    };
    // The stick has a dead zone: 10000 presses nothing while 20000 does, and values such as 100 or
    // -1000 count as let go. The jump button presses two codes at once, Return and Ctrl.
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.szInput);
        c.press();
        vxiPoll();
        EXPECT_EQ(Down(), c.down);
        c.release();
        vxiPoll();
        EXPECT_EQ(Down(), Codes());
    }
}

// A code stays down while anything still holds it: keyboard, hat, stick or button.
TEST_F(VxInput, GamepadAndKeyboardHoldKeysTogether)
{
    // Three sources hold the left code. Keyboard and hat let go first, so the code can stay down
    // only if the stick's hold is tracked apart from theirs.
    Key(SDLK_LEFT, true);
    PadHat(SDL_HAT_LEFT);
    PadAxis(0, -30000);
    vxiPoll();
    Key(SDLK_LEFT, false);
    PadHat(SDL_HAT_CENTERED);
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(VXKEY_LEFT));
    PadAxis(0, 0);
    vxiPoll();
    EXPECT_FALSE(vxiKeyDown(VXKEY_LEFT));

    PadButton(2, true);
    Key(SDLK_UP, true);
    vxiPoll();
    PadButton(2, false);
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(VXKEY_UP));
    Key(SDLK_UP, false);
    vxiPoll();
    EXPECT_FALSE(vxiKeyDown(VXKEY_UP));
}

// Jump held through the end of a game or into the in-game menu must not choose a menu row.
TEST_F(VxInput, JumpButtonIsReturnOnlyOnTheScreenItWasPressedOn)
{
    PadButton(0, true);
    vxiPoll();
    // Escape is already up, so this returns after one poll. The wait also takes away the Return
    // that came from the held button, but leaves its Ctrl, so the jump goes on.
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    EXPECT_FALSE(vxiKeyDown(VXKEY_ENTER));
    EXPECT_TRUE(vxiKeyDown(VXKEY_CTRL));

    // A release and a new press in the same poll count as a fresh press, which brings Return back.
    PadButton(0, false);
    PadButton(0, true);
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(VXKEY_ENTER));
    // A menu closed with it waits for the button itself.
    PadButton(0, false);
    // Waiting for Return itself must not drop it at once, or the menu would close with the button
    // still held. The queued release ends the wait and clears Ctrl too.
    vxiWaitForKeyUp(VXKEY_ENTER);
    EXPECT_EQ(Down(), std::vector<int>());

    // The keyboard's Return is never dropped.
    Key(SDLK_RETURN, true);
    // Keyboard and button hold Return together; the wait removes the button's share and the
    // keyboard's keeps the code down.
    PadButton(0, true);
    vxiPoll();
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    EXPECT_TRUE(vxiKeyDown(VXKEY_ENTER));
    Key(SDLK_RETURN, false);
    PadButton(0, false);
    vxiPoll();
    EXPECT_EQ(Down(), std::vector<int>());
}

// The actions follow the keys and buttons bound to them; the plain codes stay with their keys.
TEST_F(VxInput, BoundKeysAndButtonsPressTheActions)
{
    using Codes = std::vector<int>;
    // One key can press a plain code and an action at the same time. Down, a and Return are bound
    // to no action by default, so their lists are empty.
    struct
    {
        int nSymbol;
        Codes actions;
    } defaults[] = {
        {SDLK_LEFT, {VXKEY_WALK_LEFT}},
        {SDLK_RIGHT, {VXKEY_WALK_RIGHT}},
        {SDLK_LCTRL, {VXKEY_JUMP}},
        {SDLK_RCTRL, {VXKEY_JUMP}},
        {SDLK_p, {VXKEY_JUMP}},
        {SDLK_LALT, {VXKEY_FIRE}},
        {SDLK_RALT, {VXKEY_FIRE}},
        {SDLK_UP, {VXKEY_USE}},
        {SDLK_ESCAPE, {VXKEY_MENU}},
        {SDLK_DOWN, {}},
        {SDLK_a, {}},
        {SDLK_RETURN, {}},
    };
    for (auto& c : defaults)
    {
        SCOPED_TRACE(c.nSymbol);
        Key(c.nSymbol, true);
        vxiPoll();
        EXPECT_EQ(Actions(), c.actions);
        Key(c.nSymbol, false);
        vxiPoll();
        EXPECT_EQ(Actions(), Codes());
    }

    const int aJump[] = {SDLK_SPACE, SDLK_TAB};
    // Binding replaces the default keys and does not add to them. Tab has no plain code of its
    // own, yet it can still press an action.
    vxiBindKeys(VXKEY_JUMP, aJump, 2);
    Key(SDLK_LCTRL, true);
    vxiPoll();
    EXPECT_EQ(Actions(), Codes()) << "a key bound elsewhere no longer jumps";
    EXPECT_EQ(Down(), Codes({VXKEY_CTRL})) << "but still presses its own code";
    Key(SDLK_SPACE, true);
    Key(SDLK_TAB, true);
    vxiPoll();
    EXPECT_EQ(Actions(), Codes({VXKEY_JUMP}));
    // Keys bound to an action are tracked one by one, unlike the shared Ctrl code, so Tab keeps
    // the jump down after Space is released.
    Key(SDLK_SPACE, false);
    vxiPoll();
    EXPECT_EQ(Actions(), Codes({VXKEY_JUMP})) << "the other bound key still holds it";
    Key(SDLK_TAB, false);
    Key(SDLK_LCTRL, false);
    vxiPoll();
    EXPECT_EQ(Actions(), Codes());

    // The list replaces button 1, which fires by default. Button 99 is never pressed here and must
    // not keep button 3 from working.
    const int aFire[] = {3, 99};
    vxiBindPadButtons(VXKEY_FIRE, aFire, 2);
    PadButton(1, true);
    vxiPoll();
    EXPECT_EQ(Actions(), Codes());
    PadButton(1, false);
    PadButton(3, true);
    // One diagonal gives walk left and use together, and changing the fire buttons does not affect
    // the hat.
    PadHat(SDL_HAT_LEFTUP);
    vxiPoll();
    EXPECT_EQ(Actions(), Codes({VXKEY_WALK_LEFT, VXKEY_FIRE, VXKEY_USE}))
        << "the hat always walks and uses";
    PadButton(3, false);
    PadHat(SDL_HAT_CENTERED);
    vxiPoll();
    EXPECT_EQ(Actions(), Codes());
}

TEST_F(VxInput, KeyNames)
{
    // Names are matched whole and in lower case: "kp5" is known while "kp" and "kp55" are not. A
    // name such as "ctrl" stands for two keys, and an unknown name gives none.
    struct
    {
        const char* szName;
        std::vector<int> symbols;
    } cases[] = {
        {"a", {SDLK_a}},
        {"z", {SDLK_z}},
        {"7", {SDLK_7}},
        {"left", {SDLK_LEFT}},
        {"ctrl", {SDLK_LCTRL, SDLK_RCTRL}},
        {"ralt", {SDLK_RALT}},
        {"kp5", {SDLK_KP5}},
        {"space", {SDLK_SPACE}},
        {"escape", {SDLK_ESCAPE}},
        {"A", {}},
        {"Left", {}},
        {"kp", {}},
        {"kp55", {}},
        {"", {}},
        {"f11", {}},
    };
    for (auto& c : cases)
    {
        // Two slots are needed because "ctrl" fills both; the returned count says how many of them
        // hold a symbol.
        int aSymbols[2] = {0, 0};
        int n = vxiKeysByName(c.szName, aSymbols);
        EXPECT_EQ(std::vector<int>(aSymbols, aSymbols + n), c.symbols) << c.szName;
    }
}

// Kept outside the test because the handler captures nothing and so cannot reach a local variable.
// Requests are joined by OR, so an unexpected extra one shows as well.
int s_nRequests = 0;

TEST_F(VxInput, WindowKeysAskTheHandlerAndReachNoGame)
{
    vxiSetRequestHandler([](int n) { s_nRequests |= n; });
    // Alt+Enter has to be recognised from the modifiers in the event and also, when these are
    // empty, from the Alt key pressed just before.
    struct
    {
        const char* what;
        std::vector<std::pair<int, int>> keys; // symbol, modifiers
        int nRequests;
    } cases[] = {
        {"F11", {{SDLK_F11, KMOD_NONE}}, VXREQ_FULL_SCREEN},
        {"F12", {{SDLK_F12, KMOD_NONE}}, VXREQ_SCREENSHOT},
        {"Alt+Enter", {{SDLK_LALT, KMOD_LALT}, {SDLK_RETURN, KMOD_LALT}}, VXREQ_FULL_SCREEN},
        {"Alt+Enter, modifiers unknown",
         {{SDLK_RALT, KMOD_NONE}, {SDLK_RETURN, KMOD_NONE}},
         VXREQ_FULL_SCREEN},
        {"Return", {{SDLK_RETURN, KMOD_NONE}}, 0},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_nRequests = 0;
        for (auto& k : c.keys)
            Key(k.first, true, k.second);
        vxiPoll();
        EXPECT_EQ(s_nRequests, c.nRequests);
        // Plain Return asks for nothing and is rightly held at this point, so the check for empty
        // tables applies just to the window keys.
        if (c.nRequests)
        {
            EXPECT_EQ(Down(), std::vector<int>()) << "neither the Alt nor the Return is held";
            EXPECT_EQ(Actions(), std::vector<int>()) << "nor does the Alt fire";
        }
        // The releases of keys that were swallowed still arrive afterwards and must not leave a
        // code behind.
        for (auto& k : c.keys)
            Key(k.first, false);
        vxiPoll();
        EXPECT_EQ(Down(), std::vector<int>());
    }
}

TEST_F(VxInput, SignalsAskToQuitAndLosingTheKeyboardLetsGo)
{
    EXPECT_FALSE(vxiQuitRequested());
    // raise returns after the signal handler has run, so the request is visible without a poll,
    // unlike that of the SDL quit event.
    raise(SIGTERM);
    EXPECT_TRUE(vxiQuitRequested()) << "the process lives on to shut down";
    vxiDone();
    ASSERT_TRUE(vxiInit(m_pScreen, 14));
    EXPECT_FALSE(vxiQuitRequested());
    raise(SIGINT);
    EXPECT_TRUE(vxiQuitRequested());
    // Here vxiInit runs without vxiDone before it and must still clear the request for the rest of
    // the test.
    ASSERT_TRUE(vxiInit(m_pScreen, 14));

    Key(SDLK_RIGHT, true);
    vxiPoll();
    EXPECT_FALSE(vxiFocusLost());
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = SDL_ACTIVEEVENT;
    // Gain 0 with SDL_APPINPUTFOCUS means the keyboard went elsewhere. No release of the right
    // arrow follows, so the poll itself has to let go of held keys and actions.
    event.active.gain = 0;
    event.active.state = SDL_APPINPUTFOCUS;
    SDL_PushEvent(&event);
    vxiPoll();
    EXPECT_TRUE(vxiFocusLost());
    EXPECT_EQ(Down(), std::vector<int>());
    EXPECT_EQ(Actions(), std::vector<int>());
    vxiPoll();
    EXPECT_FALSE(vxiFocusLost()) << "said once";

    // The same event is sent again with gain still 0 and just the kind of focus changed, so the
    // difference in the result comes from that alone.
    event.active.state = SDL_APPMOUSEFOCUS;
    SDL_PushEvent(&event);
    vxiPoll();
    EXPECT_FALSE(vxiFocusLost()) << "the mouse leaving is no loss";
}

} // namespace
