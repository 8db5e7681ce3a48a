/*
 * Checks keyboard, mouse and gamepad input by pushing made-up SDL events and reading the key
 * table, mouse variables and query functions afterwards. The fixture opens a small window and
 * starts input on it anew for each test, since that state is global and outlives a test. Its
 * helpers only queue an event; nothing shows until vxiPoll or vxiWaitForKeyUp reads the queue.
 * Tests then mostly compare the full list of held codes, so a key left down by one step shows up
 * in the next.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vxgraph.h"
#include "vxinput.h"

namespace
{

class VxInput : public testing::Test
{
protected:
    void SetUp() override
    {
        SDL_Init(SDL_INIT_VIDEO);
        m_pScreen = vxgOpenVisual(nullptr, 32, 32, 32, false);
        ASSERT_NE(m_pScreen, nullptr);
        ASSERT_TRUE(vxiInit(m_pScreen, 14));
        // Both tables are cleared: a code left in the last one would hide a fresh press, and one
        // left in the current one would look held.
        memset(g_iKeys, 0, sizeof(g_iKeys));
        memset(g_iKeysLast, 0, sizeof(g_iKeysLast));
        SDL_Event event;
        // Opening the window can queue events of its own; they are thrown away so that the first
        // poll sees only what the test pushes.
        while (SDL_PollEvent(&event))
        {
        }
    }
    // Undoes SetUp in reverse: input was started on the screen, and the screen needs SDL.
    void TearDown() override
    {
        vxiDone();
        vxgCloseVisual(m_pScreen);
        SDL_Quit();
    }

    static void Key(int nSymbol, bool bDown, int nMod = KMOD_NONE)
    {
        SDL_Event event;
        // Zeroes the fields not set below, so that no stray stack value reaches the code under
        // test.
        memset(&event, 0, sizeof(event));
        event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = (SDLKey)nSymbol;
        event.key.keysym.mod = (SDLMod)nMod;
        // SDL_PushEvent gives 0 on success. A failure here ends only this helper; the test is
        // marked failed but runs on.
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    static void Mouse(Uint8 nType, int nButton, int x, int y)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = nType;
        // Motion and button data are different members of the event union, so only the one that
        // belongs to the type may be filled in.
        if (nType == SDL_MOUSEMOTION)
        {
            event.motion.x = (Uint16)x;
            event.motion.y = (Uint16)y;
        }
        else
        {
            // The button's state stays 0, which is SDL_RELEASED, even for a press: the event type
            // alone has to tell the two apart.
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

    static void PadAxis(int nAxis, int nValue)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        // The gamepad number stays 0, so the event comes from the first one; PadHat does the same.
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = (Uint8)nAxis;
        event.jaxis.value = (Sint16)nValue;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    static void PadHat(int nValue, int nHat = 0)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = SDL_JOYHATMOTION;
        event.jhat.hat = (Uint8)nHat;
        event.jhat.value = (Uint8)nValue;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // The codes that are down, so a test sees stray changes as well as missing ones.
    static std::vector<int> Down()
    {
        // Filled in rising order, so expected lists must name their codes in rising order too.
        std::vector<int> codes;
        for (int i = 0; i < 256; ++i)
            if (g_iKeys[i])
                codes.push_back(i);
        return codes;
    }

    // Opened in SetUp and closed in TearDown; input holds the same pointer in between.
    vxVisual* m_pScreen = nullptr;
};

// Some codes are plain numbers, which pins the layout: letters run on from a = 39, so d is 39 + 3
// = 42 and z is 39 + 25 = 64; digits run from 82 to 91.
TEST_F(VxInput, EveryKeyMapsToItsCode)
{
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
    // SDL's letter symbols equal their ASCII codes, so c serves as both the symbol and the offset:
    // 'c' gives VXKEY_A + 2 = 41.
    for (int c = 'a'; c <= 'z'; ++c)
    {
        Key(c, true);
        vxiPoll();
        EXPECT_EQ(Down(), std::vector<int>({VXKEY_A + c - 'a'})) << (char)c;
        // Not polled here: the next round's poll reads this release together with the next press,
        // and only the new letter may be left.
        Key(c, false);
    }
}

// None of the odd keys is released in the loop, so a code that one of them set would also spoil
// the rows after it.
TEST_F(VxInput, KeysOutsideTheTableAndWindowClosingChangeNothing)
{
    for (int nSymbol :
         {SDLK_F2, SDLK_TAB, SDLK_KP0, SDLK_KP5, SDLK_LSHIFT, SDLK_BACKSPACE, SDLK_DELETE})
    {
        Key(nSymbol, true);
        vxiPoll();
        EXPECT_EQ(Down(), std::vector<int>()) << nSymbol;
    }
    Key(SDLK_UP, true);
    vxiPoll();
    SDL_Event quit;
    memset(&quit, 0, sizeof(quit));
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Queued behind the quit event; after both, the Up key pressed before them must still be down.
    Key(SDLK_F2, false);
    vxiPoll();
    EXPECT_EQ(Down(), std::vector<int>({VXKEY_UP}));
}

// Shift itself has no code, and SDL reports the plain letter symbol with shift only in the
// modifiers.
TEST_F(VxInput, LettersIgnoreShift)
{
    Key(SDLK_LSHIFT, true, KMOD_LSHIFT);
    Key(SDLK_a, true, KMOD_LSHIFT);
    vxiPoll();
    EXPECT_EQ(Down(), std::vector<int>({VXKEY_A}));
}

TEST_F(VxInput, PressedMeansDownSinceThePollBefore)
{
    Key(SDLK_RETURN, true);
    vxiPoll();
    // 65 is the code of Return, written as a number.
    EXPECT_TRUE(vxiKeyDown(65));
    EXPECT_TRUE(vxiKeyPressed(65));
    EXPECT_TRUE(vxiAnyKeyDown());
    // No new event is waiting, but the poll still moves the current state into g_iKeysLast, so the
    // key stays down and no longer counts as pressed.
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(65));
    EXPECT_FALSE(vxiKeyPressed(65));
    EXPECT_EQ(g_iKeysLast[65], 1);

    // Down and up between two polls: the press is never seen.
    Key(SDLK_SPACE, true);
    Key(SDLK_SPACE, false);
    vxiPoll();
    EXPECT_FALSE(vxiKeyDown(VXKEY_SPACE));
    EXPECT_FALSE(vxiKeyPressed(VXKEY_SPACE));

    Key(SDLK_RETURN, false);
    vxiPoll();
    EXPECT_FALSE(vxiAnyKeyDown());
    // The table runs from 0 to 255; codes just outside it must give false.
    EXPECT_FALSE(vxiKeyDown(-1));
    EXPECT_FALSE(vxiKeyPressed(256));
}

// Both Ctrl keys share one code and are not counted, so letting go of the right one clears it
// though the left is still held.
TEST_F(VxInput, ReleasingOneCtrlReleasesTheCode)
{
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
    // Escape is up, yet the wait must still poll once, which reads B. A second poll would have
    // copied B into the last table and made it 1.
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    EXPECT_EQ(g_iKeys[VXKEY_B], 1);
    EXPECT_EQ(g_iKeysLast[VXKEY_B], 0);

    Key(SDLK_ESCAPE, true);
    vxiPoll();
    // Queued before the wait, as nothing else would release the key while the wait is polling.
    Key(SDLK_ESCAPE, false);
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    EXPECT_FALSE(vxiKeyDown(VXKEY_ESCAPE));
}

// mouse_b is a set of bits, 1 for left and 2 for right, and the middle button adds none. The steps
// give 1, 3, 3, 2, 2, 0.
TEST_F(VxInput, MouseTracksPositionAndTwoButtons)
{
    EXPECT_EQ(mouse_x, -1);
    EXPECT_EQ(mouse_y, -1);
    EXPECT_EQ(mouse_b, 0);
    EXPECT_EQ(g_pVisInput, m_pScreen);
    EXPECT_EQ(g_iFlags, 14);

    Mouse(SDL_MOUSEMOTION, 0, 5, 6);
    vxiPoll();
    EXPECT_EQ(mouse_x, 5);
    EXPECT_EQ(mouse_y, 6);

    struct
    {
        Uint8 nType;
        int nButton, nWant;
    } steps[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1},   {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3}, {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 2},   {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0},
    };
    // Moves by one with each step, which shows that button events update the position without a
    // motion event.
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

    // Starting input again forgets the position, which was 15 after the last step.
    vxiInit(m_pScreen, 0);
    EXPECT_EQ(mouse_x, -1);
    EXPECT_EQ(mouse_b, 0);
}

TEST_F(VxInput, GamepadPressesTheMappedKeys)
{
    using Codes = std::vector<int>;
    struct
    {
        const char* szInput;
        // Lambdas that capture nothing turn into plain function pointers; this works because the
        // fixture's helpers are static.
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
        {"second gamepad", [] { PadButton(0, true, 1); }, [] { PadButton(0, false, 1); }, {}},
        {"second hat", [] { PadHat(SDL_HAT_UP, 1); }, [] { PadHat(SDL_HAT_CENTERED, 1); }, {}},
    };
    // The stick rows put the limit between 10000, which does nothing, and 20000, which presses the
    // key. Small values such as 100 and -1000 count as let go, so a stick need not return to
    // exactly 0.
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
    // Three sources hold Left. With the key and the hat let go, the stick alone must keep it down
    // until it is centred.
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

    // The same for a button and a key, unlike the two Ctrl keys, where one release is enough.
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
    // Escape is already up, so the wait returns after its one poll. That is enough to drop the
    // Return half of the jump button, while Ctrl stays as long as the button is held.
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    EXPECT_FALSE(vxiKeyDown(VXKEY_ENTER));
    EXPECT_TRUE(vxiKeyDown(VXKEY_CTRL));

    // A release and a new press read in one poll count as a fresh press, so Return comes back.
    PadButton(0, false);
    PadButton(0, true);
    vxiPoll();
    EXPECT_TRUE(vxiKeyDown(VXKEY_ENTER));
    // A menu closed with it waits for the button itself.
    PadButton(0, false);
    vxiWaitForKeyUp(VXKEY_ENTER);
    EXPECT_EQ(Down(), std::vector<int>());

    // The keyboard's Return is never dropped.
    Key(SDLK_RETURN, true);
    // Now both the keyboard and the button hold Return; the wait may drop only the button's share,
    // so the code stays down.
    PadButton(0, true);
    vxiPoll();
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    EXPECT_TRUE(vxiKeyDown(VXKEY_ENTER));
    // Letting go of both must leave no code behind, neither Return nor Ctrl.
    Key(SDLK_RETURN, false);
    PadButton(0, false);
    vxiPoll();
    EXPECT_EQ(Down(), std::vector<int>());
}

} // namespace
