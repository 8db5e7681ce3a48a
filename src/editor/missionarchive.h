// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// A player's mission shared as one file: a gzip-compressed tar archive of its folder, every
// entry under the mission's folder name ("mine/mission.txt", "mine/level1.lvl").

// What an archive may hold to be imported. The whole of it unpacks to at most
// ARCHIVE_MAX_TOTAL_BYTES in at most ARCHIVE_MAX_ENTRIES entries, no file past
// ARCHIVE_MAX_FILE_BYTES (a level is 51200 bytes, a sheet about 130 kB).
const int ARCHIVE_MAX_ENTRIES = 256;
const long ARCHIVE_MAX_FILE_BYTES = 4L << 20;
const long ARCHIVE_MAX_TOTAL_BYTES = 16L << 20;

// A name that can be a mission's folder: ASCII letters, digits, '-' and '_' only, not starting
// with '-', and never a shipped mission's name (its file's in the mission list, any case).
bool UserMissionDirName(const char* szName);
const char* const USER_MISSION_NAME_RULE =
    "a mission's name is letters, digits, - and _ only, does not start with -, and is no shipped "
    "mission's name";
// True when szName is a shipped mission's name (outpost for missions/outpost.txt), any case.
bool UserMissionShippedName(const char* szName);
// The most levels a player's mission may list; import and export refuse more, the listing
// refuses to check more.
const int USER_MISSION_MAX_LEVELS = 100;

// Writes the mission folder szDir (its regular files and folders; links and names starting
// with '.' are left out) into szArchive. 0, or -1 with *pError saying why.
int MissionArchiveExport(const char* szDir, const char* szArchive, std::string* pError);

// Unpacks an archive (tar or zip, compressed or not) into a new mission folder in szMissionsDir,
// named as the archive's top folder. Refused as a whole, with nothing left behind, when any entry
// is a link, a device or anything but a file or folder, has an absolute name or a ".." part, lies
// outside the one top folder, or passes the limits above; when the archive holds no mission file;
// and when a mission of that name exists already. 0 with *pName the mission's name, or -1 with
// *pError saying why.
int MissionArchiveImport(const char* szArchive, const char* szMissionsDir, std::string* pName,
                         std::string* pError);

// Removes what killed imports left in szMissionsDir (their hidden staging folders); the folder
// of an import still running in another instance stays.
void MissionArchiveRemoveStaging(const char* szMissionsDir);

// The file name of the libarchive that export and import load on first use.
const char* const MISSION_ARCHIVE_LIBRARY = "libarchive.so.13";

// For tests: export and import load szLibrary instead (null: MISSION_ARCHIVE_LIBRARY again).
void MissionArchiveSetLibrary(const char* szLibrary);

// -export MISSION (into MISSION.tar.gz in the working folder) and -import FILE: does them, says
// what became of them on standard output, and returns the process status, 0 or 1.
int MissionArchiveCommand(const char* szExport, const char* szImport);
