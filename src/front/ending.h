// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The mission-complete screen (and after the last mission the game-complete picture), each until
// Return or Escape.
void ProgressShowEnding(bool bLastMission);
