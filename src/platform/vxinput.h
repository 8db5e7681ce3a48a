// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Keyboard, gamepad and mouse state from SDL events, indexed by our own key codes.
//
// The first gamepad presses the same codes as the keyboard: its first hat and its first two
// axes are the cursor keys, button 0 is Ctrl and Return, button 1 Alt, button 2 Up, and buttons
// 7 and 9 (start on the common layouts) Escape.
//
// The game's actions have codes of their own (VXKEY_WALK_LEFT ...), pressed by the keys and pad
// buttons bound to them (vxiBindKeys, vxiBindPadButtons); the hat and the stick always walk, and
// push up to use. Menus read the plain codes, the game's frame input the action codes.
//
// The poll also looks after the window: the close button, SIGINT and SIGTERM ask the program to
// quit (vxiQuitRequested); F11 and Alt+Enter ask for full screen to be switched, F12 for a
// screenshot (passed to the request handler); a window that loses the keyboard releases every
// key and says so once (vxiFocusLost).

struct vxVisual;

enum
{
    VXKEY_ESCAPE = 0,
    VXKEY_F1 = 1,
    VXKEY_F4 = 4,
    VXKEY_F5 = 5,
    VXKEY_A = 39,
    VXKEY_B,
    VXKEY_C,
    VXKEY_D,
    VXKEY_E,
    VXKEY_F,
    VXKEY_G,
    VXKEY_H,
    VXKEY_I,
    VXKEY_J,
    VXKEY_K,
    VXKEY_L,
    VXKEY_M,
    VXKEY_N,
    VXKEY_O,
    VXKEY_P,
    VXKEY_Q,
    VXKEY_R,
    VXKEY_S,
    VXKEY_T,
    VXKEY_U,
    VXKEY_V,
    VXKEY_W,
    VXKEY_X,
    VXKEY_Y,
    VXKEY_Z,
    VXKEY_ENTER = 65,
    VXKEY_SPACE = 66,
    VXKEY_UP = 67,
    VXKEY_DOWN = 68,
    VXKEY_LEFT = 69,
    VXKEY_RIGHT = 70,
    VXKEY_PAGEUP = 71,
    VXKEY_PAGEDOWN = 72,
    VXKEY_HOME = 73,
    VXKEY_END = 74,
    VXKEY_ALT = 80,
    VXKEY_CTRL = 81,
    VXKEY_0 = 82,
    VXKEY_1,
    VXKEY_2,
    VXKEY_3,
    VXKEY_4,
    VXKEY_5,
    VXKEY_6,
    VXKEY_7,
    VXKEY_8,
    VXKEY_9,
    // The game's actions.
    VXKEY_WALK_LEFT = 100,
    VXKEY_WALK_RIGHT,
    VXKEY_JUMP,
    VXKEY_FIRE,
    VXKEY_USE,
    VXKEY_MENU,
    VXKEY_MAP,
};
const int VX_NUM_ACTIONS = 7;  // VXKEY_WALK_LEFT + n for n below this
const int VX_MAX_BINDINGS = 8; // keys or pad buttons per action
const int VX_MAX_PAD_BUTTON = 15;

// Rows of (key code, SDL key symbol); the last row is (-1, 0).
const int VX_NUM_KEY_PAIRS = 81;
extern const int key_pairs[VX_NUM_KEY_PAIRS][2];

extern int g_iKeys[256];     // 1 while the key is down
extern int g_iKeysLast[256]; // g_iKeys as it was when the latest poll began
extern int mouse_x;          // in screen pixels, also when the frame is shown enlarged
extern int mouse_y;
extern int mouse_b; // bit 0 left button, bit 1 right button
// Buttons pressed during the latest poll (a click may go down and up between two polls), and
// where the first of them went down.
extern int mouse_pressed;
extern int mouse_press_x;
extern int mouse_press_y;
extern vxVisual* g_pVisInput;
extern int g_iFlags;
// Set by a poll that saw the window's close button pressed; whoever answers it clears it.
extern bool g_bCloseAsked;

// A point in screen pixels as a pixel of the 320 x 200 frame, however the flip enlarges and
// places it; -1, -1 outside the frame.
void vxiScreenToFrame(int nScreenX, int nScreenY, int* pX, int* pY);

// Also opens the first gamepad, when there is one.
bool vxiInit(vxVisual* pVisual, int nFlags);
void vxiDone();
void vxiPoll();
bool vxiKeyDown(int nCode);
bool vxiKeyPressed(int nCode);
bool vxiAnyKeyDown();
// The keyboard symbols a key name stands for (our own names, e.g. "left", "a", "ctrl" for both
// Ctrl keys, "kp5"): the count written to pSymbols (at most 2), 0 for an unknown name. Works
// without SDL being started.
int vxiKeysByName(const char* szName, int* pSymbols);
// Binds these keyboard symbols, or pad buttons (0 to VX_MAX_PAD_BUTTON), to an action code in
// place of what it had; at most VX_MAX_BINDINGS are kept. The start binds the keys and buttons
// the README lists; vxiDefaultBindings goes back to them.
void vxiBindKeys(int nAction, const int* pSymbols, int nCount);
void vxiBindPadButtons(int nAction, const int* pButtons, int nCount);
void vxiDefaultBindings();

enum
{
    VXREQ_FULL_SCREEN = 1, // F11 or Alt+Enter
    VXREQ_SCREENSHOT = 2,  // F12
    VXREQ_RESIZE = 4,      // the window's edge was dragged: vxiResizeAsked says to what
};
// Called by a poll, after its events are read, with the VXREQ_ bits they asked for.
void vxiSetRequestHandler(void (*pfnHandler)(int nRequests));
// True once the window's close button, SIGINT or SIGTERM asked the program to end. The signals
// are caught from vxiInit on; a second one ends the process at once.
bool vxiQuitRequested();
// The latest poll saw the window lose the keyboard.
bool vxiFocusLost();

// Sleeps until input may have arrived or fSeconds have passed, whichever is first; the caller
// polls afterwards. Where arrivals cannot be watched it sleeps about a millisecond.
void vxiWaitForInput(float fSeconds);
// Text typed since the last vxiClearTyped, for entering a name: each key press that gives a
// printable ASCII character (from SDL's unicode translation, else the key's own symbol, shifted)
// queues it, and Backspace, Return and Escape queue VX_TYPED_BACKSPACE, VX_TYPED_RETURN and
// VX_TYPED_ESCAPE. At most VX_TYPED_QUEUE presses are kept; later ones are dropped.
const int VX_TYPED_BACKSPACE = 8;
const int VX_TYPED_RETURN = 13;
const int VX_TYPED_ESCAPE = 27;
const int VX_TYPED_QUEUE = 64;
// Turns on SDL's unicode translation (off by default; it costs a little per key press).
void vxiEnableTyping(bool bOn);
void vxiClearTyped();
// The oldest queued character, or -1 when none is left.
int vxiTakeTyped();

// Waiting for any key but Return also hands over to a new screen: a gamepad Return (the jump
// button) held from before no longer counts until the button is pressed again.
void vxiWaitForKeyUp(char nCode);

// From now on no SIGINT or SIGTERM ends the process, however many come: each is only noted for
// vxiQuitRequested. For a program whose every loop honours it (the editor), so its own shut-down
// always runs.
void vxiKeepQuitSignals();
// After SDL has put in handlers of its own: the program's, when it keeps its signals, else the
// default ones.
void vxiReclaimQuitSignals();
// The last keyboard symbol pressed (the window's own keys aside), or gamepad button, since the
// previous take; -1 for none. For the options screen, which asks for a key to bind.
int vxiTakePressedSymbol();
int vxiTakePressedButton();
// The name vxiKeysByName knows a single symbol by ("left", "a", "lctrl"); "" for a key the
// settings cannot name.
std::string vxiKeyName(int nSymbol);
// The size the window's edge was last dragged to.
void vxiResizeAsked(int* pWidth, int* pHeight);
