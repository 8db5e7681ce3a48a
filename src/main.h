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

// Plays one game and enters a qualifying score in the high-score table.
void StartNewGame();

void MurgCleanup();

// Runs the title screen until the player quits.
void DoMainMenu();

// Lets the player choose the current mission; Escape keeps the current one.
void SelectMission();
