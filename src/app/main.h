// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "demo.h"

struct SCommandLine
{
    bool bFullScreen = false;
    SDemoOptions demo;
    bool bHelp = false;
    bool bVersion = false;
    bool bNoSound = false;
    bool bNoMusic = false;
    int nEffectVolume = -1; // 0 to 100; -1 when not given
    int nMusicVolume = -1;
    bool bDebug = false;            // the developers' keys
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
// MurgStartup once the screen is open: the engine the headless runner shares (EngineStart, with
// the player's missions), then the high scores, the title screen and the in-game menu.
// MurgStopEngine is MurgCleanup without the window's own handlers, saving the table when asked.
int MurgStartEngine();
void MurgStopEngine(bool bSaveHighScores);

// Whether MurgCleanup saves the high-score table (not after watching a demo or editing).
void MurgSaveScoresAtExit(bool bSave);
void MurgCleanup();
