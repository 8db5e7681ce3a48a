// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

class CMission;

// A player's own missions: a folder each under $XDG_DATA_HOME/zapnor/missions/ holding the
// mission file USER_MISSION_FILE (the game's mission format), its levels and any sheets or
// backgrounds it brings. Every name in it is resolved inside that folder or the data folder.
const char* const USER_MISSION_FILE = "mission.txt";

// PathUserDataDir()/missions; empty without a per-user folder.
std::string UserMissionsDir();
// The folder of the player's mission szName; empty when the name is not one plain folder name.
std::string UserMissionDir(const char* szName);

// The most player missions listed; the rest (in name order) are left out with a message.
const int USER_MISSIONS_MAX = 64;

// Appends every player mission to g_apMissions, after the shipped ones, in name order. One that
// cannot be used (its file unreadable, no level, a name reaching outside, a file missing) is
// listed with m_bUnreadable set and "(unreadable)" after its folder's name; so is one listing
// more than USER_MISSION_MAX_LEVELS levels, which is not checked at all. Titles and descriptions
// keep printable ASCII, anything else shows as '?'. First removes what killed imports left
// behind. Returns how many were added.
int LoadUserMissions();

// Whether a loaded mission can be played: it passes GameCheckMission (missioncheck.h) with its
// names resolved in its own folder and the data folder, and no level has a fault (levelcheck.h).
// False with *pFault saying what is wrong. Loads the mission's sprite sets.
bool UserMissionCheck(CMission* pMission, std::string* pFault);

// Writes pMission's mission file into its folder (title, levels, sprite sets); 0 or -1.
int UserMissionWrite(const CMission* pMission);

// A new mission in the folder szName, titled szName, using pTemplate's sprite sets (by the
// names the template gives them, found in the data folder); its folder is made and its file
// written. Null when the name is not a plain folder name or the folder cannot be made.
CMission* UserMissionCreate(const char* szName, const CMission* pTemplate);
