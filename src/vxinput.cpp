/*
 * Turns SDL's event queue into key and mouse state that can be queried between polls. vxiPoll
 * copies the current key table into the previous one, then drains the queue and writes each known
 * key or button change into the globals. The key queries only read those tables, so their answers
 * change with a call of vxiPoll and not by themselves. A key counts as pressed when it is down in
 * the current table and up in the previous one.
 */
#include "vxinput.h"

#include <SDL.h>
#include <cstring>

// The sum needs the VXKEY letter codes to run on from VXKEY_A without gaps: 'c' gives VXKEY_A + 2.
// The letter itself serves as the SDL symbol, which SDL defines as the lower-case character.
#define VX_LETTER_ROWS(c) {VXKEY_A + (c - 'a'), c}, {VXKEY_A + (c - 'a'), c}

// Column 0 is the code used as index into g_iKeys, column 1 the SDL symbol. The row with -1 ends
// the search in SetKey, so it must stay last.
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
    VX_LETTER_ROWS('a'), VX_LETTER_ROWS('b'), VX_LETTER_ROWS('c'), VX_LETTER_ROWS('d'),
    VX_LETTER_ROWS('e'), VX_LETTER_ROWS('f'), VX_LETTER_ROWS('g'), VX_LETTER_ROWS('h'),
    VX_LETTER_ROWS('i'), VX_LETTER_ROWS('j'), VX_LETTER_ROWS('k'), VX_LETTER_ROWS('l'),
    VX_LETTER_ROWS('m'), VX_LETTER_ROWS('n'), VX_LETTER_ROWS('o'), VX_LETTER_ROWS('p'),
    VX_LETTER_ROWS('q'), VX_LETTER_ROWS('r'), VX_LETTER_ROWS('s'), VX_LETTER_ROWS('t'),
    VX_LETTER_ROWS('u'), VX_LETTER_ROWS('v'), VX_LETTER_ROWS('w'), VX_LETTER_ROWS('x'),
    VX_LETTER_ROWS('y'), VX_LETTER_ROWS('z'),
    {VXKEY_0, SDLK_0}, {VXKEY_1, SDLK_1}, {VXKEY_2, SDLK_2}, {VXKEY_3, SDLK_3},
    {VXKEY_4, SDLK_4}, {VXKEY_5, SDLK_5}, {VXKEY_6, SDLK_6}, {VXKEY_7, SDLK_7},
    {VXKEY_8, SDLK_8}, {VXKEY_9, SDLK_9},
    {-1, 0},
};

int g_iKeys[256];
int g_iKeysLast[256];
// Both are -1 until the first mouse event after vxiInit.
int mouse_x = -1;
int mouse_y = -1;
// Bit 1 is the left button, bit 2 the right one.
int mouse_b = 0;
vxVisual* g_pVisInput = nullptr;
int g_iFlags = 0;

bool vxiInit(vxVisual* pVisual, int nFlags)
{
    g_pVisInput = pVisual;
    g_iFlags = nFlags;
    mouse_b = 0;
    mouse_x = -1;
    mouse_y = -1;
    return true;
}

void vxiDone()
{
}

// A symbol without a row in key_pairs changes nothing.
static void SetKey(int nSymbol, int nState)
{
    for (int i = 0; key_pairs[i][0] != -1; ++i)
    {
        if (key_pairs[i][1] == nSymbol)
            g_iKeys[key_pairs[i][0]] = nState;
    }
}

static int ButtonBit(int nButton)
{
    if (nButton == SDL_BUTTON_LEFT)
        return 1;
    if (nButton == SDL_BUTTON_RIGHT)
        return 2;
    // Zero leaves mouse_b as it is, both when or-ed in and when its complement is and-ed.
    return 0;
}

void vxiPoll()
{
    // The copy must come before the events; after them both tables would agree and vxiKeyPressed
    // could not see a new press. A repeated SDL_KEYDOWN writes 1 over 1, so holding a key is one
    // press.
    memcpy(g_iKeysLast, g_iKeys, sizeof(g_iKeys));
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_KEYDOWN:
            SetKey(event.key.keysym.sym, 1);
            break;
        case SDL_KEYUP:
            SetKey(event.key.keysym.sym, 0);
            break;
        case SDL_MOUSEMOTION:
            mouse_x = event.motion.x;
            mouse_y = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouse_b |= ButtonBit(event.button.button);
            mouse_x = event.button.x;
            mouse_y = event.button.y;
            break;
        case SDL_MOUSEBUTTONUP:
            mouse_b &= ~ButtonBit(event.button.button);
            mouse_x = event.button.x;
            mouse_y = event.button.y;
            break;
        default:
            // Closing the window included: the game is left through its menus.
            break;
        }
    }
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
    // A plain char may be signed: code 200 arrives as -56 and is turned back into 200 before it is
    // used as an index.
    int nIndex = (unsigned char)nCode;
    // Polling first makes the test use fresh state, even when the key was released before the
    // call.
    do
        vxiPoll();
    while (g_iKeys[nIndex] != 0);
}
