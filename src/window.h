#pragma once

// What the game does for its window besides drawing the game: messages for the player.

// Tells the player something that went wrong outside the game's rules (a file that could not be
// saved or read, where a screenshot went): on standard output and in the game's picture.
void WindowNotice(const char* szText);
