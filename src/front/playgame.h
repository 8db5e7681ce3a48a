// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct SCarried;
struct SMissionStats;

// Plays one game of the current mission from nLevel, watched for the player's progress (with
// what pCarried and pStats hold, when given, as a restored game): the ending after its last
// level, then the name entry and the table for a qualifying score.
void PlayGame(int nLevel, const SCarried* pCarried, const SMissionStats* pStats);
// Plays one game, from the level the player picks among those reached (level 1 for a new player).
void StartNewGame();
// Title menu "Restore game": the slot list, then the chosen game.
void RestoreGame();
