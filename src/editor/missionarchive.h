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

// A name that can be a mission's folder: one plain name, not starting with '.'.
bool UserMissionDirName(const char* szName);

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

// The file name of the libarchive that export and import load on first use.
const char* const MISSION_ARCHIVE_LIBRARY = "libarchive.so.13";

// For tests: export and import load szLibrary instead (null: MISSION_ARCHIVE_LIBRARY again).
void MissionArchiveSetLibrary(const char* szLibrary);

// -export MISSION (into MISSION.tar.gz in the working folder) and -import FILE: does them, says
// what became of them on standard output, and returns the process status, 0 or 1.
int MissionArchiveCommand(const char* szExport, const char* szImport);
