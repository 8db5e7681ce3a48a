// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

struct vxVisual;

// The box that asks for the player's name for the score table, in the game's font.
//
// Typing adds printable characters up to the table's name limit, Backspace takes the last one
// away, Return accepts what is typed (the proposal when nothing is), Escape (or the window's close
// button) keeps the proposal. The box shows the last NAME_ENTRY_COLUMNS characters typed.

const int NAME_ENTRY_COLUMNS = 30;

struct SNameEntry
{
    std::string m_proposal;
    std::string m_text;
    bool m_bDone = false;
    std::string m_result; // once m_bDone
};

void NameEntryStart(SNameEntry* pEntry, const std::string& proposal);
// One typed code (a character or VX_TYPED_*); other codes are ignored.
void NameEntryType(SNameEntry* pEntry, int c);
// The part of the text the box shows.
std::string NameEntryShown(const SNameEntry& entry);
void NameEntryDraw(vxVisual* pVisual, const SNameEntry& entry);

// Runs the box over the current picture until the player answers; returns the name.
std::string NameEntryRun(const std::string& proposal);
