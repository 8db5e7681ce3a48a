// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

enum EvxLayer : int;

// The game view, drawn from the game's state into pVisView: background, blocks, things by layer,
// the hero, bullets, the debug overlay; then copied into the back buffer (GraphFlipView).
void GameDrawView();
void DrawThingsAtLayer(EvxLayer layer);
void DrawBullets();
// The picture of a frame after GameHeartBeat: the status display, and unless the frame's steps
// ended early, the view and the flip.
void GameDrawFrame();
// Skin, view and the status display again, flipped: the picture after the in-game menu.
void GameRedrawScreen();
// Makes the view draw every game's pictures (g_pGameDrawer).
void GameViewInstall();
