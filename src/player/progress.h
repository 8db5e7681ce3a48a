// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

class CMission;

// What the player takes from one run to the next: the furthest level reached in every mission
// (PathUserDataDir()/progress.txt) and the last name entered on the score table (the setting
// last_name, see settings.h). A live game started from the menus is
// watched (ProgressWatchGame) for the levels it enters, the secrets and bonus words it finds and
// the in-game menu's saving; demos, the headless runner and tests that do not ask are never
// watched, so they neither read nor write any of it.

// Writes text as the whole file as UserFileWrite does (userfile.h): through a temporary file of
// its own, flushed to disk and renamed over path, so a crash leaves the old file or the new one.
// Creates the folder first. False when it failed.
bool ProgressWriteFile(const std::string& path, const std::string& text);

// ---- Levels reached ---------------------------------------------------------------------------

// Reads progress.txt once (later calls keep what is known); a missing or broken file counts as a
// new player.
void ProgressLoad();
// Forgets what was read, so the next ProgressLoad reads the file again (tests).
void ProgressForget();
// The furthest level index reached in the mission (0 for a new player), within its levels.
int ProgressReached(const CMission* pMission);
// Notes that a level was entered; the file is written only when it moves the furthest on, merged
// under a lock with what another instance wrote meanwhile. Missions go by MissionKey.
void ProgressNoteReached(const CMission* pMission, int nLevel);

// ---- Names --------------------------------------------------------------------------------------

// The name to propose for the score table: the last one entered (g_Settings), else the login name
// (getlogin, the password entry, $USER), else "".
std::string ProgressProposedName();
// Keeps the name in g_Settings and, when it changed, in the settings file.
void ProgressSetLastName(const char* szName);

// ---- Secrets and bonus words --------------------------------------------------------------------

// A secret is a crate (a thing of type Box) a level sets up; it counts as found when it was shot
// open in the run that left the level through its exit. A level holding all six letters of the
// bonus word has one word, found when its letters were collected in order in that run.
struct SMissionStats
{
    int m_nSecrets = 0;
    int m_nSecretsFound = 0;
    int m_nWords = 0;
    int m_nWordsFound = 0;
};
// The finished levels of the game being played (also what a saved game carries).
extern SMissionStats g_MissionStats;

// ---- Watching a live game ---------------------------------------------------------------------

// Starts (or with false stops) watching the next game: the stats start from pStats (null: from
// nothing) and are kept after the game ends; every level entered is noted as reached, its title is shown over the view for its
// first two seconds (with a cue after a death), and pfnMenu hears the in-game menu's choices.
void ProgressWatchGame(bool bOn, const SMissionStats* pStats = nullptr,
                       void (*pfnMenu)(int nResult) = nullptr);
// At the end of a watched game: true when it left the last level of its mission through the exit.
// The stats then include that level. Asked again (also once the watching has stopped) it answers
// the same until the next game is watched.
bool ProgressMissionComplete();

// The lines the mission-complete screen shows.
std::string ProgressEndingText(const char* szMission, int nScore, const SMissionStats& stats);
