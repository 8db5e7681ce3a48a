// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The status display beside the view, drawn into the back buffer from the game's state.
void GameDrawSkin(); // the whole screen's skin
// Score, health bar (as g_GameShown holds it), firepower and inventory.
void GameDrawStatus();
void GameDrawFirepower();
void InvDraw();
