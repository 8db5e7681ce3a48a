// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// The options screen, from the title menu and the in-game menu: volumes, full screen, the
// window's factor, the frame rate, and the keys and pad buttons of the game's actions. Every
// change takes effect at once and is written to the settings file (g_Settings and zapnor.conf).
//
// Up and Down pick a row, Left and Right change its value, Return changes it or opens it,
// Escape goes back; the pad's hat or stick, button 0 and Start do the same. On the keys and
// pad pages Return on an action waits for the key or button to bind to it (Escape on the
// keyboard cancels); one already bound to another action is named, and Return swaps the two
// actions' bindings, Escape keeps them.

enum EOptionsPage
{
    OPTIONS_PAGE_MAIN,
    OPTIONS_PAGE_KEYS,
    OPTIONS_PAGE_PAD,
};

enum EOptionsWait
{
    OPTIONS_WAIT_NONE,
    OPTIONS_WAIT_KEY,     // for the key to bind to the row's action
    OPTIONS_WAIT_BUTTON,  // for the pad button
    OPTIONS_WAIT_CONFIRM, // Return swaps with the action holding it, Escape keeps
};

struct SOptionsState
{
    int m_nPage = OPTIONS_PAGE_MAIN;
    int m_nRow = 0;
    int m_eWait = OPTIONS_WAIT_NONE;
    int m_nPending = -1;      // the key symbol or pad button waiting on the confirmation
    int m_nPendingOwner = -1; // the action that has it
    std::string m_message;    // the line under the rows
    bool m_bOpen = true;
};

// The rows of a page, and one row's label and value as drawn.
int OptionsRowCount(int nPage);
std::string OptionsRowLabel(int nPage, int nRow);
std::string OptionsRowValue(int nPage, int nRow);

// One pass of the screen's input: polls and acts on what was pressed. False once it closed.
bool OptionsStep(SOptionsState* pState);
// Draws the screen as pState stands into the back buffer; nFrame animates the cursor.
void OptionsDraw(const SOptionsState& state, int nFrame);

// Runs the screen until the player leaves it.
void OptionsScreen();
