// SPDX-License-Identifier: GPL-3.0-or-later
#include "vxinput.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <csignal>
#include <cstring>
#include <sys/select.h>

#include "vxgraph.h"

#define VX_LETTER_ROWS(c)                                                                          \
    {VXKEY_A + (c - 'a'), c},                                                                      \
    {                                                                                              \
        VXKEY_A + (c - 'a'), c                                                                     \
    }

const int key_pairs[VX_NUM_KEY_PAIRS][2] = {
    {VXKEY_F1, SDLK_F1},
    {VXKEY_F4, SDLK_F4},
    {VXKEY_F5, SDLK_F5},
    {VXKEY_SPACE, SDLK_SPACE},
    {VXKEY_ENTER, SDLK_RETURN},
    {VXKEY_ESCAPE, SDLK_ESCAPE},
    {VXKEY_LEFT, SDLK_LEFT},
    {VXKEY_RIGHT, SDLK_RIGHT},
    {VXKEY_UP, SDLK_UP},
    {VXKEY_PAGEUP, SDLK_PAGEUP},
    {VXKEY_PAGEDOWN, SDLK_PAGEDOWN},
    {VXKEY_DOWN, SDLK_DOWN},
    {VXKEY_HOME, SDLK_HOME},
    {VXKEY_END, SDLK_END},
    {VXKEY_ALT, SDLK_RALT},
    {VXKEY_ALT, SDLK_LALT},
    {VXKEY_CTRL, SDLK_RCTRL},
    {VXKEY_CTRL, SDLK_LCTRL},
    VX_LETTER_ROWS('a'),
    VX_LETTER_ROWS('b'),
    VX_LETTER_ROWS('c'),
    VX_LETTER_ROWS('d'),
    VX_LETTER_ROWS('e'),
    VX_LETTER_ROWS('f'),
    VX_LETTER_ROWS('g'),
    VX_LETTER_ROWS('h'),
    VX_LETTER_ROWS('i'),
    VX_LETTER_ROWS('j'),
    VX_LETTER_ROWS('k'),
    VX_LETTER_ROWS('l'),
    VX_LETTER_ROWS('m'),
    VX_LETTER_ROWS('n'),
    VX_LETTER_ROWS('o'),
    VX_LETTER_ROWS('p'),
    VX_LETTER_ROWS('q'),
    VX_LETTER_ROWS('r'),
    VX_LETTER_ROWS('s'),
    VX_LETTER_ROWS('t'),
    VX_LETTER_ROWS('u'),
    VX_LETTER_ROWS('v'),
    VX_LETTER_ROWS('w'),
    VX_LETTER_ROWS('x'),
    VX_LETTER_ROWS('y'),
    VX_LETTER_ROWS('z'),
    {VXKEY_0, SDLK_0},
    {VXKEY_1, SDLK_1},
    {VXKEY_2, SDLK_2},
    {VXKEY_3, SDLK_3},
    {VXKEY_4, SDLK_4},
    {VXKEY_5, SDLK_5},
    {VXKEY_6, SDLK_6},
    {VXKEY_7, SDLK_7},
    {VXKEY_8, SDLK_8},
    {VXKEY_9, SDLK_9},
    {-1, 0},
};

int g_iKeys[256];
int g_iKeysLast[256];
int mouse_x = -1;
int mouse_y = -1;
int mouse_b = 0;
int mouse_pressed = 0;
int mouse_press_x = -1;
int mouse_press_y = -1;
vxVisual* g_pVisInput = nullptr;
int g_iFlags = 0;
bool g_bCloseAsked = false;

// A code is down while the keyboard or any gamepad input holds it, so letting go of one does
// not release a key the other still holds. s_aPadHolds has one bit per gamepad input.
static int s_aKeyboard[256];
static unsigned int s_aPadHolds[256];
static SDL_Joystick* s_pPad = nullptr;
// Set by a wait that saw nothing arrive: the next poll then has no events to fetch and leaves
// SDL's queue alone, which spares it a round of calls to the display connection.
static bool s_bQuietWait = false;

enum
{
    PAD_AXIS = 1 << 0,
    PAD_HAT = 1 << 1,
    PAD_BUTTON_0 = 1 << 2, // button n holds with PAD_BUTTON_0 << n
};

// An axis pushed more than half way counts as a cursor key.
static const int PAD_AXIS_THRESHOLD = 16384;
static const int PAD_JUMP_BUTTON = 0;

struct SPadButton
{
    int m_nButton;
    int m_nCode;
};

static const SPadButton s_aPadButtons[] = {
    {PAD_JUMP_BUTTON, VXKEY_CTRL},
    {PAD_JUMP_BUTTON, VXKEY_ENTER},
    {1, VXKEY_ALT},
    {2, VXKEY_UP},
    {7, VXKEY_ESCAPE},
    {9, VXKEY_ESCAPE},
};

// What each action is bound to. A key bound to an action holds it with its own bit in
// s_aKeyboard, so letting go of one of two keys bound to it keeps it held.
struct SBinding
{
    int m_aKeys[VX_MAX_BINDINGS];
    int m_nKeys;
    int m_aButtons[VX_MAX_BINDINGS];
    int m_nButtons;
};
static SBinding s_aBindings[VX_NUM_ACTIONS];

struct SKeyName
{
    const char* m_szName;
    int m_aSymbols[2];
};

static const SKeyName s_aKeyNames[] = {
    {"left", {SDLK_LEFT, 0}},
    {"right", {SDLK_RIGHT, 0}},
    {"up", {SDLK_UP, 0}},
    {"down", {SDLK_DOWN, 0}},
    {"ctrl", {SDLK_LCTRL, SDLK_RCTRL}},
    {"lctrl", {SDLK_LCTRL, 0}},
    {"rctrl", {SDLK_RCTRL, 0}},
    {"alt", {SDLK_LALT, SDLK_RALT}},
    {"lalt", {SDLK_LALT, 0}},
    {"ralt", {SDLK_RALT, 0}},
    {"shift", {SDLK_LSHIFT, SDLK_RSHIFT}},
    {"lshift", {SDLK_LSHIFT, 0}},
    {"rshift", {SDLK_RSHIFT, 0}},
    {"space", {SDLK_SPACE, 0}},
    {"return", {SDLK_RETURN, 0}},
    {"escape", {SDLK_ESCAPE, 0}},
    {"tab", {SDLK_TAB, 0}},
    {"backspace", {SDLK_BACKSPACE, 0}},
    {"insert", {SDLK_INSERT, 0}},
    {"delete", {SDLK_DELETE, 0}},
    {"home", {SDLK_HOME, 0}},
    {"end", {SDLK_END, 0}},
    {"pageup", {SDLK_PAGEUP, 0}},
    {"pagedown", {SDLK_PAGEDOWN, 0}},
    {"kpenter", {SDLK_KP_ENTER, 0}},
    {"comma", {SDLK_COMMA, 0}},
    {"period", {SDLK_PERIOD, 0}},
    {"slash", {SDLK_SLASH, 0}},
    {"semicolon", {SDLK_SEMICOLON, 0}},
    {"minus", {SDLK_MINUS, 0}},
};

static void Bind(int* pTo, int* pCount, const int* pFrom, int nCount)
{
    *pCount = 0;
    for (int i = 0; i < nCount && *pCount < VX_MAX_BINDINGS; i++)
        pTo[(*pCount)++] = pFrom[i];
}

static SBinding* Binding(int nAction)
{
    int n = nAction - VXKEY_WALK_LEFT;
    return n >= 0 && n < VX_NUM_ACTIONS ? &s_aBindings[n] : nullptr;
}

void vxiBindKeys(int nAction, const int* pSymbols, int nCount)
{
    if (SBinding* pBinding = Binding(nAction))
        Bind(pBinding->m_aKeys, &pBinding->m_nKeys, pSymbols, nCount);
}

void vxiBindPadButtons(int nAction, const int* pButtons, int nCount)
{
    SBinding* pBinding = Binding(nAction);
    if (!pBinding)
        return;
    int aKept[VX_MAX_BINDINGS];
    int nKept = 0;
    for (int i = 0; i < nCount && nKept < VX_MAX_BINDINGS; i++)
        if (pButtons[i] >= 0 && pButtons[i] <= VX_MAX_PAD_BUTTON)
            aKept[nKept++] = pButtons[i];
    Bind(pBinding->m_aButtons, &pBinding->m_nButtons, aKept, nKept);
}

void vxiDefaultBindings()
{
    const int aLeft[] = {SDLK_LEFT}, aRight[] = {SDLK_RIGHT}, aUse[] = {SDLK_UP},
              aMenu[] = {SDLK_ESCAPE}, aJump[] = {SDLK_LCTRL, SDLK_RCTRL, SDLK_p},
              aFire[] = {SDLK_LALT, SDLK_RALT};
    vxiBindKeys(VXKEY_WALK_LEFT, aLeft, 1);
    vxiBindKeys(VXKEY_WALK_RIGHT, aRight, 1);
    vxiBindKeys(VXKEY_JUMP, aJump, 3);
    vxiBindKeys(VXKEY_FIRE, aFire, 2);
    vxiBindKeys(VXKEY_USE, aUse, 1);
    vxiBindKeys(VXKEY_MENU, aMenu, 1);
    const int aPadJump[] = {PAD_JUMP_BUTTON}, aPadFire[] = {1}, aPadUse[] = {2},
              aPadMenu[] = {7, 9};
    vxiBindPadButtons(VXKEY_WALK_LEFT, nullptr, 0);
    vxiBindPadButtons(VXKEY_WALK_RIGHT, nullptr, 0);
    vxiBindPadButtons(VXKEY_JUMP, aPadJump, 1);
    vxiBindPadButtons(VXKEY_FIRE, aPadFire, 1);
    vxiBindPadButtons(VXKEY_USE, aPadUse, 1);
    vxiBindPadButtons(VXKEY_MENU, aPadMenu, 2);
}

static struct SDefaultBindings
{
    SDefaultBindings() { vxiDefaultBindings(); }
} s_defaultBindings;

int vxiKeysByName(const char* szName, int* pSymbols)
{
    if (!szName)
        return 0;
    char c = szName[0];
    if (c && !szName[1] && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
    {
        // SDL's symbols for letters and digits are their characters.
        pSymbols[0] = c;
        return 1;
    }
    if (szName[0] == 'k' && szName[1] == 'p' && szName[2] >= '0' && szName[2] <= '9' && !szName[3])
    {
        pSymbols[0] = SDLK_KP0 + (szName[2] - '0');
        return 1;
    }
    for (const SKeyName& row : s_aKeyNames)
    {
        if (strcmp(row.m_szName, szName) != 0)
            continue;
        pSymbols[0] = row.m_aSymbols[0];
        pSymbols[1] = row.m_aSymbols[1];
        return row.m_aSymbols[1] ? 2 : 1;
    }
    return 0;
}

// ---- The window ---------------------------------------------------------------------------------

static void (*s_pfnRequests)(int) = nullptr;
static int s_nRequests = 0;
static bool s_bQuit = false;
static volatile sig_atomic_t s_nQuitSignal = 0;
static bool s_bFocusLost = false;
// The Alt of an Alt+Enter is let go at once, and its own release is all that still counts of it.
static bool s_bAltDown = false;

static int s_nPressedSymbol = -1;
static int s_nResizeWidth = 0;
static int s_nResizeHeight = 0;
static int s_nPressedButton = -1;

static void OnQuitSignal(int nSignal)
{
    s_nQuitSignal = nSignal;
}

static bool s_bKeepQuitSignals = false;

// The program ends through its own shut-down: the signal is only noted here, and a second one,
// for a program that does not get there, ends it as before, unless vxiKeepQuitSignals said
// that every loop of the program honours the first.
static void CatchQuitSignals()
{
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = OnQuitSignal;
    action.sa_flags = s_bKeepQuitSignals ? 0 : SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void vxiSetRequestHandler(void (*pfnHandler)(int nRequests))
{
    s_pfnRequests = pfnHandler;
}

bool vxiQuitRequested()
{
    return s_bQuit || s_nQuitSignal != 0;
}

bool vxiFocusLost()
{
    return s_bFocusLost;
}

bool vxiInit(vxVisual* pVisual, int nFlags)
{
    g_pVisInput = pVisual;
    g_iFlags = nFlags;
    mouse_b = 0;
    mouse_x = -1;
    mouse_y = -1;
    memset(s_aPadHolds, 0, sizeof(s_aPadHolds));
    s_bQuit = false;
    // A signal that came while a program keeping them started up still counts.
    if (!s_bKeepQuitSignals)
        s_nQuitSignal = 0;
    CatchQuitSignals();
    // Without a gamepad, or without joystick support, the keyboard works alone.
    if (!s_pPad && SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0)
    {
        s_pPad = SDL_JoystickOpen(0);
        SDL_JoystickEventState(SDL_ENABLE);
    }
    return true;
}

void vxiDone()
{
    if (s_pPad)
    {
        SDL_JoystickClose(s_pPad);
        s_pPad = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    // A program that keeps its signals is on its way out through its own shut-down.
    if (!s_bKeepQuitSignals)
    {
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
    }
}

static int s_aTyped[VX_TYPED_QUEUE];
static int s_nTyped = 0;
static int s_nTypedRead = 0;

void vxiEnableTyping(bool bOn)
{
    SDL_EnableUNICODE(bOn ? 1 : 0);
}

void vxiClearTyped()
{
    s_nTyped = 0;
    s_nTypedRead = 0;
}

int vxiTakeTyped()
{
    if (s_nTypedRead >= s_nTyped)
    {
        vxiClearTyped();
        return -1;
    }
    return s_aTyped[s_nTypedRead++];
}

// Without unicode translation (or for a key it leaves empty) the symbol itself is the character;
// Shift makes a letter a capital. Only ASCII: the font's upper half holds the game's own glyphs.
static int TypedCharacter(const SDL_keysym& key)
{
    if (key.sym == SDLK_BACKSPACE)
        return VX_TYPED_BACKSPACE;
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)
        return VX_TYPED_RETURN;
    if (key.sym == SDLK_ESCAPE)
        return VX_TYPED_ESCAPE;
    int c = key.unicode;
    if (c == 0 && key.sym >= 32 && key.sym < 127)
    {
        c = key.sym;
        if ((key.mod & KMOD_SHIFT) && c >= 'a' && c <= 'z')
            c = c - 'a' + 'A';
    }
    return c >= 32 && c < 127 ? c : -1;
}

static void QueueTyped(const SDL_keysym& key)
{
    int c = TypedCharacter(key);
    if (c >= 0 && s_nTyped < VX_TYPED_QUEUE)
        s_aTyped[s_nTyped++] = c;
}

static void Refresh(int nCode)
{
    g_iKeys[nCode] = (s_aKeyboard[nCode] || s_aPadHolds[nCode]) ? 1 : 0;
}

static void SetKey(int nSymbol, int nState)
{
    for (int i = 0; key_pairs[i][0] != -1; ++i)
    {
        if (key_pairs[i][1] == nSymbol)
        {
            s_aKeyboard[key_pairs[i][0]] = nState;
            Refresh(key_pairs[i][0]);
        }
    }
    for (int a = 0; a < VX_NUM_ACTIONS; a++)
    {
        const SBinding& binding = s_aBindings[a];
        int nCode = VXKEY_WALK_LEFT + a;
        for (int k = 0; k < binding.m_nKeys; k++)
        {
            if (binding.m_aKeys[k] != nSymbol)
                continue;
            if (nState)
                s_aKeyboard[nCode] |= 1 << k;
            else
                s_aKeyboard[nCode] &= ~(1 << k);
            Refresh(nCode);
        }
    }
}

static void ReleaseKeyboard()
{
    for (int i = 0; i < 256; i++)
    {
        s_aKeyboard[i] = 0;
        Refresh(i);
    }
    s_bAltDown = false;
}

// The keys that work the window rather than the game; true when the key was one of them.
static bool WindowKey(const SDL_keysym& key)
{
    bool bAlt = s_bAltDown || (key.mod & KMOD_ALT) != 0;
    if (key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && bAlt))
    {
        s_nRequests |= VXREQ_FULL_SCREEN;
        if (key.sym == SDLK_RETURN)
        {
            SetKey(SDLK_LALT, 0);
            SetKey(SDLK_RALT, 0);
        }
        return true;
    }
    if (key.sym == SDLK_F12)
    {
        s_nRequests |= VXREQ_SCREENSHOT;
        return true;
    }
    return false;
}

static void PadHold(int nCode, unsigned int nInput, bool bDown)
{
    if (bDown)
        s_aPadHolds[nCode] |= nInput;
    else
        s_aPadHolds[nCode] &= ~nInput;
    Refresh(nCode);
}

// A direction holds its cursor key and the action that goes with it.
static void PadDirection(int nCode, unsigned int nInput, bool bDown)
{
    PadHold(nCode, nInput, bDown);
    if (nCode == VXKEY_LEFT)
        PadHold(VXKEY_WALK_LEFT, nInput, bDown);
    else if (nCode == VXKEY_RIGHT)
        PadHold(VXKEY_WALK_RIGHT, nInput, bDown);
    else if (nCode == VXKEY_UP)
        PadHold(VXKEY_USE, nInput, bDown);
}

static void PadAxis(int nAxis, int nValue)
{
    if (nAxis > 1)
        return;
    PadDirection(nAxis == 0 ? VXKEY_LEFT : VXKEY_UP, PAD_AXIS, nValue < -PAD_AXIS_THRESHOLD);
    PadDirection(nAxis == 0 ? VXKEY_RIGHT : VXKEY_DOWN, PAD_AXIS, nValue > PAD_AXIS_THRESHOLD);
}

static void PadHat(int nValue)
{
    PadDirection(VXKEY_UP, PAD_HAT, (nValue & SDL_HAT_UP) != 0);
    PadDirection(VXKEY_DOWN, PAD_HAT, (nValue & SDL_HAT_DOWN) != 0);
    PadDirection(VXKEY_LEFT, PAD_HAT, (nValue & SDL_HAT_LEFT) != 0);
    PadDirection(VXKEY_RIGHT, PAD_HAT, (nValue & SDL_HAT_RIGHT) != 0);
}

static void PadButton(int nButton, bool bDown)
{
    // Nothing is bound past the last button that has a bit of its own.
    if (nButton < 0 || nButton > VX_MAX_PAD_BUTTON)
        return;
    unsigned int nInput = (unsigned int)PAD_BUTTON_0 << nButton;
    for (const SPadButton& row : s_aPadButtons)
    {
        if (row.m_nButton == nButton)
            PadHold(row.m_nCode, nInput, bDown);
    }
    for (int a = 0; a < VX_NUM_ACTIONS; a++)
        for (int k = 0; k < s_aBindings[a].m_nButtons; k++)
            if (s_aBindings[a].m_aButtons[k] == nButton)
                PadHold(VXKEY_WALK_LEFT + a, nInput, bDown);
}

static int ButtonBit(int nButton)
{
    if (nButton == SDL_BUTTON_LEFT)
        return 1;
    if (nButton == SDL_BUTTON_RIGHT)
        return 2;
    return 0;
}

// Callers may clear an entry themselves to wait for a fresh press; a cleared entry is released
// for every source, and one set without the gamepad belongs to the keyboard.
static void AdoptTable()
{
    for (int i = 0; i < 256; ++i)
    {
        if (!g_iKeys[i])
        {
            s_aKeyboard[i] = 0;
            s_aPadHolds[i] = 0;
        }
        else if (!s_aPadHolds[i] && !s_aKeyboard[i])
        {
            s_aKeyboard[i] = 1;
        }
    }
}

void vxiPoll()
{
    memcpy(g_iKeysLast, g_iKeys, sizeof(g_iKeys));
    AdoptTable();
    s_bFocusLost = false;
    if (s_nQuitSignal)
        s_bQuit = true;
    if (s_bQuietWait)
    {
        s_bQuietWait = false;
        return;
    }
    mouse_pressed = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT)
                s_bAltDown = true;
            if (!WindowKey(event.key.keysym))
            {
                SetKey(event.key.keysym.sym, 1);
                QueueTyped(event.key.keysym);
                s_nPressedSymbol = event.key.keysym.sym;
            }
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT)
                s_bAltDown = false;
            SetKey(event.key.keysym.sym, 0);
            break;
        case SDL_VIDEORESIZE:
            s_nRequests |= VXREQ_RESIZE;
            s_nResizeWidth = event.resize.w;
            s_nResizeHeight = event.resize.h;
            break;
        case SDL_QUIT:
            // It answers a message box, and the program ends through its shut-down.
            g_bCloseAsked = true;
            s_bQuit = true;
            break;
        case SDL_ACTIVEEVENT:
            // Keys let go while another window has the keyboard send no release here.
            if (!event.active.gain && (event.active.state & SDL_APPINPUTFOCUS))
            {
                ReleaseKeyboard();
                s_bFocusLost = true;
            }
            break;
        case SDL_MOUSEMOTION:
            mouse_x = event.motion.x;
            mouse_y = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!mouse_pressed)
            {
                mouse_press_x = event.button.x;
                mouse_press_y = event.button.y;
            }
            mouse_pressed |= ButtonBit(event.button.button);
            mouse_b |= ButtonBit(event.button.button);
            mouse_x = event.button.x;
            mouse_y = event.button.y;
            break;
        case SDL_MOUSEBUTTONUP:
            mouse_b &= ~ButtonBit(event.button.button);
            mouse_x = event.button.x;
            mouse_y = event.button.y;
            break;
        case SDL_JOYAXISMOTION:
            if (event.jaxis.which == 0)
                PadAxis(event.jaxis.axis, event.jaxis.value);
            break;
        case SDL_JOYHATMOTION:
            if (event.jhat.which == 0 && event.jhat.hat == 0)
                PadHat(event.jhat.value);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (event.jbutton.which == 0)
                PadButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
            if (event.jbutton.which == 0 && event.type == SDL_JOYBUTTONDOWN)
                s_nPressedButton = event.jbutton.button;
            break;
        default:
            break;
        }
    }
    int nRequests = s_nRequests;
    s_nRequests = 0;
    if (nRequests && s_pfnRequests)
        s_pfnRequests(nRequests);
}

static bool ValidCode(int nCode)
{
    return nCode >= 0 && nCode < 256;
}

bool vxiKeyDown(int nCode)
{
    return ValidCode(nCode) && g_iKeys[nCode] != 0;
}

bool vxiKeyPressed(int nCode)
{
    return ValidCode(nCode) && g_iKeys[nCode] != 0 && g_iKeysLast[nCode] == 0;
}

bool vxiAnyKeyDown()
{
    for (int i = 0; i < 128; ++i)
    {
        if (g_iKeys[i])
            return true;
    }
    return false;
}

void vxiWaitForKeyUp(char nCode)
{
    int nIndex = (unsigned char)nCode;
    // The jump button is Return only for presses made on the screen that reads them: one held
    // or pressed while the screens change over is dropped.
    unsigned int nJumpReturn = (unsigned int)PAD_BUTTON_0 << PAD_JUMP_BUTTON;
    for (;;)
    {
        vxiPoll();
        if (nIndex != VXKEY_ENTER && (s_aPadHolds[VXKEY_ENTER] & nJumpReturn))
            PadHold(VXKEY_ENTER, nJumpReturn, false);
        if (g_iKeys[nIndex] == 0 || vxiQuitRequested())
            break;
        // A person lets go of the key: sleep between polls rather than hold a core meanwhile.
        SDL_Delay(1);
    }
}

void vxiWaitForInput(float fSeconds)
{
    s_bQuietWait = false;
    if (fSeconds <= 0)
        return;
    // Keyboard and window events come over the display connection, so the wait can sleep until
    // one arrives or the time is up. A gamepad is only read by polling, and other drivers have
    // no connection to watch: there the wait is a short sleep between polls.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (s_pPad || SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
    {
        SDL_Delay(1);
        return;
    }
    int nFd = ConnectionNumber(info.info.x11.display);
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(nFd, &fds);
    long nMicroseconds = (long)(fSeconds * 1000000.0f) + 1;
    timeval timeout;
    timeout.tv_sec = nMicroseconds / 1000000;
    timeout.tv_usec = nMicroseconds % 1000000;
    // Quiet means nothing came in over the connection, nothing was already read into Xlib's
    // queue, and SDL holds no event of its own making.
    Display* pDisplay = info.info.x11.display;
    SDL_Event queued;
    s_bQuietWait = select(nFd + 1, &fds, nullptr, nullptr, &timeout) == 0 &&
                   QLength(pDisplay) == 0 &&
                   SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0;
}

void vxiScreenToFrame(int nScreenX, int nScreenY, int* pX, int* pY)
{
    int nScale = g_pVisInput && g_pVisInput->m_nScale > 0 ? g_pVisInput->m_nScale : 1;
    int nLeft = g_pVisInput ? g_pVisInput->m_nFrameX : 0;
    int nTop = g_pVisInput ? g_pVisInput->m_nFrameY : 0;
    int x = nScreenX - nLeft, y = nScreenY - nTop;
    bool bInside = nScreenX >= 0 && x >= 0 && y >= 0 && x < 320 * nScale && y < 200 * nScale;
    *pX = bInside ? x / nScale : -1;
    *pY = bInside ? y / nScale : -1;
}

void vxiKeepQuitSignals()
{
    s_bKeepQuitSignals = true;
    CatchQuitSignals();
}

void vxiReclaimQuitSignals()
{
    if (s_bKeepQuitSignals)
        CatchQuitSignals();
    else
    {
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
    }
}

int vxiTakePressedSymbol()
{
    int n = s_nPressedSymbol;
    s_nPressedSymbol = -1;
    return n;
}

int vxiTakePressedButton()
{
    int n = s_nPressedButton;
    s_nPressedButton = -1;
    return n;
}

std::string vxiKeyName(int nSymbol)
{
    if ((nSymbol >= 'a' && nSymbol <= 'z') || (nSymbol >= '0' && nSymbol <= '9'))
        return std::string(1, (char)nSymbol);
    if (nSymbol >= SDLK_KP0 && nSymbol <= SDLK_KP9)
        return "kp" + std::to_string(nSymbol - SDLK_KP0);
    // The one-key names only: "ctrl" is two symbols.
    for (const SKeyName& row : s_aKeyNames)
        if (row.m_aSymbols[0] == nSymbol && !row.m_aSymbols[1])
            return row.m_szName;
    return std::string();
}

void vxiResizeAsked(int* pWidth, int* pHeight)
{
    *pWidth = s_nResizeWidth;
    *pHeight = s_nResizeHeight;
}
