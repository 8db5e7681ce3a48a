#pragma once
#include <string>

// What the game does for its window besides drawing the game: switching full screen, screenshots
// and messages for the player.

// Makes the polls of the input act on F11, Alt+Enter (full screen) and F12 (screenshot).
void WindowInit();
void WindowDone();

// Tells the player something that went wrong outside the game's rules (a file that could not be
// saved or read, where a screenshot went): on standard output and in the game's picture.
void WindowNotice(const char* szText);

// The folder that screenshots go to: "screenshots" in the player's data folder.
std::string WindowScreenshotDir();
// Writes the frame shown into a new file of that folder, named by the time, and tells the player
// where; the file's name, or "" when it could not be written.
std::string WindowScreenshot();
