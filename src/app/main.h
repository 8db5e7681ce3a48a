#pragma once
#include <string>
#include <vector>

#include "demo.h"
#include "menu.h"

class vxImage;

// Title picture, loaded at start-up from main.tga of the data folder.
extern vxImage* pImgMain;

// The title screen's menu, filled once by MurgStartup.
extern CMenu mainMenu;
extern SMenuItem mainMenuItems[];
extern const char mainMenuCursor[];
extern const char mainMenuCursorSkull[];

struct SCommandLine
{
    bool bFullScreen = false;
    SDemoOptions demo;
    bool bHelp = false;
    bool bVersion = false;
    bool bNoSound = false;
    bool bNoMusic = false;
    int nEffectVolume = -1; // 0 to 128; -1 when not given
    int nMusicVolume = -1;
    const char* szEdit = nullptr;   // the player's mission to edit instead of playing
    const char* szExport = nullptr; // the player's mission to write into an archive
    const char* szImport = nullptr; // an archive to unpack as a player's mission
};

// MurgParseCommandLine's result when the game is to start.
const int COMMAND_LINE_START = -1;

// Reads the command line into *pLine through the table of options in main.cpp (a new option is
// one row there). Prints the usage when there is no argument and the game starts. Returns
// COMMAND_LINE_START, or the status to exit with at once: 0 after --help or --version, 2 after
// an unknown argument or an option missing its value (with the usage).
int MurgParseCommandLine(int argc, char** argv, SCommandLine* pLine);
void MurgPrintUsage();

// Reads the player's settings (SettingsLoad); -s, -f, -sfxvol and -musicvol of the command line
// win over them. Sets g_nGraphScale and the sound's volumes, and returns whether to start in
// full screen.
bool MurgReadSettings(const SCommandLine& line);

// The whole program: command line, start-up, main menu, shut-down. Returns the process status.
int MurgMain(int argc, char** argv);

// Returns 0 on success, -1 when the screen, the mission list or the keyboard failed.
int MurgStartup(bool bFullScreen);
// MurgStartup once the screen is open, which the headless demo runner shares: sound, title
// picture, missions, input, main menu, high scores, the game's own set-up. MurgStopEngine is
// MurgCleanup, which the runner calls without saving the high scores, and also releases the
// title picture and the skin.
int MurgStartEngine();
void MurgStopEngine(bool bSaveHighScores);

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

// The levels reached so far in the current mission, most START_LEVEL_ROWS of them (the first and
// the furthest), to start from; 0 without asking when only the first is reached, -1 for Escape.
const int START_LEVEL_ROWS = 20;
int ChooseStartLevel();
class CMission;
// That menu's rows between its frame rows ("|   3 The Machines ... |"), with the level of each.
std::vector<std::string> StartLevelRows(const CMission* pMission, int nReached,
                                        std::vector<int>* pLevels);

void MurgCleanup();

// Runs the title screen until the player quits.
void DoMainMenu();

// Lets the player choose the current mission, showing the description of the one under the cursor
// and marking the current one; Escape keeps the current one. A mission played further than its
// first level then offers the levels reached and plays the chosen one.
void SelectMission();
