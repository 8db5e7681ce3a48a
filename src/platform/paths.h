// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdio>
#include <string>

// Where the game's files are. The data folder is found once at start-up; everything that opens a
// data file asks for its name here. Per-user files follow the XDG base directories.

// Finds the data folder, the first of: $ZAPNOR_DATA_DIR, ./data, the install location relative to
// the executable (szArgv0, or /proc/self/exe), the compiled-in install location. The folder must
// hold missions.txt. Returns false after printing every folder searched.
bool PathsInit(const char* szArgv0);

// The data folder without a trailing slash; "data" until PathsInit finds another.
const char* PathDataDir();
// Sets the data folder directly (tools and tests that know where the data is).
void PathSetDataDir(const char* szDir);

// A data file's full name: PathData("levels/yard.lvl") is "<data folder>/levels/yard.lvl".
std::string PathData(const char* szName);

// The per-user folders, $XDG_DATA_HOME/zapnor (default ~/.local/share/zapnor) and
// $XDG_CONFIG_HOME/zapnor (default ~/.config/zapnor); without $HOME the home is the password
// entry's. Empty, said once on standard output, when there is none. They are not created here:
// see PathMakeDirs.
std::string PathUserDataDir();
std::string PathUserConfigDir();

// Creates a folder and its parents (mode 0755). True when it exists as a folder afterwards.
bool PathMakeDirs(const std::string& dir);

// A name that a data file gives for another (a level, a picture, a sprite file): relative, no
// ".." part, no empty part, no control characters. Such a name cannot leave the folder it is
// resolved in.
bool PathIsSafeName(const char* szName);

// True for an existing regular file (after following links); false for folders, FIFOs, devices.
bool PathIsRegularFile(const char* szPath);

// The full name of a file that a data file names (a mission in the mission list; a level,
// background, sprite sheet or sprite data file in a mission), inside the data folder. Mission
// files name their backgrounds from the game's folder ("data/back.tga"): a leading "data/" stands
// for the data folder. Empty, with a message printed, when the name is not safe (PathIsSafeName).
std::string PathDataFile(const char* szName);

// Opens an existing regular file to read. A FIFO, device or folder is refused without waiting on
// it (it is opened without blocking, looked at, and closed again). -1 when the file cannot be
// opened or is refused; *pbNotRegular, when given, tells the two apart.
int PathOpenRegular(const char* szPath, bool* pbNotRegular = nullptr);
// The same as a stdio stream opened "r"; null when refused.
FILE* PathOpenRegularFile(const char* szPath, bool* pbNotRegular = nullptr);

// A player's mission brings its own files in its own folder. While one is set (the mission being
// played or edited), PathContentFile looks there first; "" (the start) means the data folder only.
void PathSetMissionDir(const char* szDir);
const char* PathMissionDir();
// The full name of a file a mission names (a level, sprite sheet, sprite data, background): in
// the mission's folder when it holds that regular file, else PathDataFile's. A leading "data/"
// (how mission files name backgrounds) always means the data folder. Empty, with PathDataFile's
// message, when the name is not safe, so nothing a mission names leads outside the two folders.
std::string PathContentFile(const char* szName);
// Where a mission's own file is written: in the mission's folder when one is set, else the data
// folder; empty for a name that is not safe.
std::string PathContentTarget(const char* szName);
