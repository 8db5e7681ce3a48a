#pragma once
#include "menu.h"

class vxImage;

// Title picture, loaded at start-up from "data/main.tga".
extern vxImage* pImgMain;

// The title screen's menu, filled once by MurgStartup.
extern CMenu mainMenu;
extern SMenuItem mainMenuItems[];
extern const char mainMenuCursor[];
extern const char mainMenuCursorSkull[];

// Reads the command line: prints the usage text when there is no argument, and returns whether
// any argument starting with "-f" asks for full screen.
bool MurgParseCommandLine(int argc, char** argv);

// The whole program: command line, start-up, main menu, shut-down. Returns the process status.
int MurgMain(int argc, char** argv);

// Returns 0 on success, -1 when the screen, the mission list or the keyboard failed.
int MurgStartup(bool bFullScreen);
// The start-up once the screen is open, which the headless demo runner shares: sound, missions,
// input, the game's own set-up. MurgStopEngine undoes it and closes the screen and the clock.
int MurgStartEngine();
void MurgStopEngine();

// Plays one game and enters a qualifying score in the high-score table.
void StartNewGame();

void MurgCleanup();

// Runs the title screen until the player quits.
void DoMainMenu();

// Lets the player choose the current mission; Escape keeps the current one.
void SelectMission();
