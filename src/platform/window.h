// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// What the game does for its window besides drawing the game: switching full screen, screenshots
// and messages for the player.

// Makes the polls of the input act on F11, Alt+Enter (full screen) and F12 (screenshot), and
// shows what WindowNotice was told before the screen was open.
void WindowInit();
void WindowDone();

// Tells the player something that went wrong outside the game's rules (a file that could not be
// saved or read): on standard output and in a message box over the game's picture, which waits
// for Return. Told before the screen is open, the box waits for WindowInit.
void WindowNotice(const char* szText);

// Switches full screen (F11, Alt+Enter, the options screen); tells the player when that mode
// cannot be had, and then the handler, when one is set, which mode is shown.
bool WindowToggleFullScreen();
void WindowSetFullScreenHandler(void (*pfnHandler)(bool bFullScreen));
// Called with the factor a window whose edge was dragged now shows the frame at.
void WindowSetScaleHandler(void (*pfnHandler)(int nScale));

// Screenshots at the window's size (else the 320 x 200 frame): the setting screenshot_size.
extern bool g_bShotAtWindowSize;

// The folder that screenshots go to: "screenshots" in the player's data folder.
std::string WindowScreenshotDir();
// Writes the frame shown into a new file of that folder, named by the time, and says where: the
// whole name on standard output, the file's own in a notice at the bottom of the picture. The
// file's name, or "" when it could not be written.
std::string WindowScreenshot();
