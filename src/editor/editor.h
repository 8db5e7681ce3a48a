// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CMission;

// The level editor: a window in the game's own look, at the game's scaling, run on the screen
// and missions MurgStartup brought up. It edits the levels of one of the player's own missions
// (see usermission.h), which it makes when there is none of that name yet; levels of the shipped
// missions can be copied into it.

// Runs the editor on the player's mission szMission until the player leaves it; the process
// status (0, or 1 when the mission cannot be opened or made).
int EditorRun(const char* szMission);

// The file the level being tried is written to, inside the mission's folder, while it is tried.
const char* const EDITOR_TRY_FILE = ".try.lvl";

// Plays the level file szFile (named as the mission names its levels) of pMission as a fresh
// game with the real engine and loop, and returns when the hero dies, the level is left or the
// game is quit. The mission's level list is not touched.
void EditorTryLevel(const CMission* pMission, const char* szFile, const char* szBackground,
                    const char* szTitle);
