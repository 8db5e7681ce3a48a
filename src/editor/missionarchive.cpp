// SPDX-License-Identifier: GPL-3.0-or-later
#include "missionarchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "mission.h"
#include "paths.h"
#include "userfile.h"
#include "usermission.h"

namespace
{

// libarchive drags in a dozen libraries of its own, so the game loads it only when a mission is
// exported or imported, not at start-up.
#define MISSION_ARCHIVE_FUNCTIONS(X)                                                               \
    X(entry_filetype)                                                                              \
    X(entry_free)                                                                                  \
    X(entry_hardlink)                                                                              \
    X(entry_new)                                                                                   \
    X(entry_pathname)                                                                              \
    X(entry_set_filetype)                                                                          \
    X(entry_set_pathname)                                                                          \
    X(entry_set_perm)                                                                              \
    X(entry_set_size)                                                                              \
    X(entry_size)                                                                                  \
    X(entry_size_is_set)                                                                           \
    X(entry_symlink)                                                                               \
    X(error_string)                                                                                \
    X(read_data)                                                                                   \
    X(read_free)                                                                                   \
    X(read_new)                                                                                    \
    X(read_next_header)                                                                            \
    X(read_open_filename)                                                                          \
    X(read_support_filter_all)                                                                     \
    X(read_support_format_tar)                                                                     \
    X(read_support_format_zip)                                                                     \
    X(write_add_filter_gzip)                                                                       \
    X(write_close)                                                                                 \
    X(write_data)                                                                                  \
    X(write_free)                                                                                  \
    X(write_header)                                                                                \
    X(write_new)                                                                                   \
    X(write_open_filename)                                                                         \
    X(write_set_format_pax_restricted)

// The libarchive functions this module uses, archive_read_new as read_new and so on.
struct SArchiveApi
{
// Takes each pointer's type from the libarchive header. decltype does not evaluate its operand, so
// this adds no link-time reference to the library.
#define MISSION_ARCHIVE_POINTER(f) decltype(&::archive_##f) f;
    MISSION_ARCHIVE_FUNCTIONS(MISSION_ARCHIVE_POINTER)
#undef MISSION_ARCHIVE_POINTER
};

// The name dlopen is given; MissionArchiveSetLibrary can replace it.
std::string g_sLibrary = MISSION_ARCHIVE_LIBRARY;
// Non-null only while g_api holds a full set of functions from this handle.
void* g_pLibrary = nullptr;
SArchiveApi g_api;

// The loaded functions, or null with *pError saying why they cannot be had. A failure is not
// kept: the next export or import tries again.
const SArchiveApi* ArchiveApi(std::string* pError)
{
    if (g_pLibrary)
        return &g_api;
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
    // keeps the library's symbols from serving other libraries loaded later.
    void* pLibrary = dlopen(g_sLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pLibrary)
    {
        // dlerror clears its message once it is read, so the result is kept and tested instead of
        // calling it twice.
        const char* szWhy = dlerror();
        *pError = "cannot load " + g_sLibrary + ": " + (szWhy ? szWhy : "not found");
        return nullptr;
    }
    // Filled locally and copied to g_api only when complete, so a library that lacks a function
    // leaves the globals as they were.
    SArchiveApi api;
    const char* szMissing = nullptr;
// Once szMissing is set the remaining lookups are skipped, so the message names the first function
// that was not found.
#define MISSION_ARCHIVE_RESOLVE(f)                                                                 \
    if (!szMissing &&                                                                              \
        !(api.f = reinterpret_cast<decltype(api.f)>(dlsym(pLibrary, "archive_" #f))))              \
        szMissing = "archive_" #f;
    MISSION_ARCHIVE_FUNCTIONS(MISSION_ARCHIVE_RESOLVE)
#undef MISSION_ARCHIVE_RESOLVE
    if (szMissing)
    {
        *pError = "cannot load " + g_sLibrary + ": it has no " + szMissing;
        dlclose(pLibrary);
        return nullptr;
    }
    g_pLibrary = pLibrary;
    g_api = api;
    return &g_api;
}

// Removes a folder and everything in it; links are removed, never followed.
void RemoveTree(const std::string& path)
{
    struct stat st;
    // lstat describes a link itself, so a link to a folder takes the unlink branch below and its
    // target is untouched.
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
    {
        if (DIR* pDir = opendir(path.c_str()))
        {
            while (dirent* e = readdir(pDir))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    RemoveTree(path + "/" + e->d_name);
            closedir(pDir);
        }
        // rmdir takes only an empty folder, so the contents have to go first. Failures are not
        // reported.
        rmdir(path.c_str());
    }
    else
        unlink(path.c_str());
}

// The regular files and folders below szDir, relative to it, in name order.
void ListTree(const std::string& dir, const std::string& rel, std::vector<std::string>* pFiles)
{
    DIR* pDir = opendir((rel.empty() ? dir : dir + "/" + rel).c_str());
    if (!pDir)
        return;
    std::vector<std::string> names;
    // Names starting with a dot are skipped, which covers "." and ".." and also keeps hidden files
    // out of an export.
    while (dirent* e = readdir(pDir))
        if (e->d_name[0] != '.')
            names.push_back(e->d_name);
    closedir(pDir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
    {
        std::string sub = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        // lstat keeps links out of the list, as they are neither a regular file nor a folder here;
        // that also stops the walk from looping through a linked folder.
        if (lstat((dir + "/" + sub).c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode))
            pFiles->push_back(sub);
        else if (S_ISDIR(st.st_mode))
            ListTree(dir, sub, pFiles);
    }
}

// write may take fewer bytes than it was offered, so the loop goes on from where it stopped. A
// result of 0 or an error ends it with false.
bool WriteAll(int fd, const void* p, size_t n)
{
    const char* c = (const char*)p;
    while (n > 0)
    {
        ssize_t w = write(fd, c, n);
        if (w <= 0)
            return false;
        c += w;
        n -= (size_t)w;
    }
    return true;
}

// Valid UTF-8 without control bytes or DEL: a name a message and a listing can show.
bool PlainText(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = (unsigned char)text[i];
        // The number of continuation bytes that the lead byte promises. Bytes that cannot lead a
        // sequence also get a number here, but the range tests below refuse them.
        size_t nMore = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        // The last test refuses a sequence cut off by the end: a two-byte lead at index 4 of a
        // 5-byte text gives 5 >= 5. For a plain byte the added 1 keeps the test false.
        if (c < 32 || c == 127 || (c >= 0x80 && c < 0xC2) || c > 0xF4 ||
            i + nMore >= text.size() + (nMore == 0))
            return false;
        for (size_t k = 1; k <= nMore; k++)
            if (((unsigned char)text[i + k] & 0xC0) != 0x80)
                return false;
        i += 1 + nMore;
    }
    return true;
}

// The refusals import and export share: the mission's name, and how many levels its file lists.
std::string NameFault(const std::string& name)
{
    if (UserMissionDirName(name.c_str()))
        return std::string();
    return "the mission's name \"" + UserFileEscaped(name.c_str()) +
           "\" is not allowed: " + USER_MISSION_NAME_RULE;
}

std::string LevelsFault(const std::string& missionFile)
{
    CMission mission;
    // The mission file has to be loadable before its levels can be counted, so a malformed one is
    // refused here as well.
    if (mission.LoadPath(missionFile.c_str()) != 0)
        return std::string("its ") + USER_MISSION_FILE + " cannot be read";
    if (mission.NumLevels() > USER_MISSION_MAX_LEVELS)
        return std::string("its ") + USER_MISSION_FILE + " lists " +
               std::to_string(mission.NumLevels()) + " levels, more than " +
               std::to_string(USER_MISSION_MAX_LEVELS);
    return std::string();
}

std::string TooManyEntries()
{
    return "it holds more than " + std::to_string(ARCHIVE_MAX_ENTRIES) + " entries";
}

std::string TooLarge(const std::string& name)
{
    return "the file \"" + UserFileEscaped(name.c_str()) + "\" is too large";
}

std::string TooMuchInAll()
{
    // Shifting by 20 turns bytes into units of 1048576 bytes, rounded down.
    return "it unpacks to more than " + std::to_string(ARCHIVE_MAX_TOTAL_BYTES >> 20) + " MB";
}

// The leading dot is a character UserMissionDirName refuses, so a staging folder cannot share its
// name with an importable mission. MissionArchiveRemoveStaging finds leftovers by this prefix.
const char* const STAGING_PREFIX = ".import-";

// Checks an entry's name: "top/rest" with the same top for every entry and a safe rest.
// Returns the rest ("" for the top folder itself), or false.
bool SplitName(const char* szPath, std::string* pTop, std::string* pRest)
{
    if (!szPath || !PathIsSafeName(szPath))
    {
        // A folder entry may end in '/': that alone is no reason to refuse it.
        std::string s = szPath ? szPath : "";
        if (s.size() < 2 || s.back() != '/')
            return false;
        s.pop_back();
        // With the slash gone, "castle/" is checked as "castle" and gives the top "castle" and an
        // empty rest.
        return SplitName(s.c_str(), pTop, pRest);
    }
    std::string s = szPath;
    size_t slash = s.find('/');
    // Without a slash find returns npos and the whole name becomes the top; "castle/maps/one"
    // splits into "castle" and "maps/one".
    std::string top = s.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : s.substr(slash + 1);
    if (!UserMissionDirName(top.c_str()) || !PlainText(rest))
        return false;
    // An empty *pTop means no entry has been accepted yet, so the first one chooses the folder
    // that later ones must share. The outputs are written only after every test has passed.
    if (!pTop->empty() && *pTop != top)
        return false;
    *pTop = top;
    *pRest = rest;
    return true;
}

// Unpacks into a staging folder beside the missions, checks the result, and renames it into place
// only when all is well. The first fault is kept in error, which ends the loops and skips the
// later steps, and the staging folder is removed on success and failure alike. The caller keeps
// ownership of the archive handle.
int Import(const SArchiveApi& ar, struct archive* a, const char* szMissionsDir, std::string* pName,
           std::string* pError)
{
    auto Refuse = [&](const std::string& why)
    {
        *pError = why;
        return -1;
    };
    std::string missions = szMissionsDir ? szMissionsDir : "";
    if (missions.empty() || !PathMakeDirs(missions))
        return Refuse("there is no folder for your missions");
    // The staging folder carries the importer's pid, so a later start can tell a killed import's
    // leftover from one still running.
    std::string stage = missions + "/" + STAGING_PREFIX + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable, zero-terminated
    // copy.
    std::vector<char> buf(stage.begin(), stage.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()))
        return Refuse("cannot make a folder to unpack into");
    // From here on the folder exists, so faults are put in error rather than returned at once; an
    // early return would skip RemoveTree.
    stage = buf.data();

    std::string top, error;
    int nEntries = 0;
    long nTotal = 0;
    bool bMissionFile = false;
    struct archive_entry* pEntry;
    int r;
    // Anything but ARCHIVE_OK ends the loop, warnings included; the test after it accepts
    // ARCHIVE_EOF alone.
    while (error.empty() && (r = ar.read_next_header(a, &pEntry)) == ARCHIVE_OK)
    {
        const char* szName = ar.entry_pathname(pEntry);
        std::string rest;
        mode_t type = ar.entry_filetype(pEntry);
        std::string topBefore = top;
        // Folders and files both count, and the test comes before anything is created for the
        // entry.
        if (++nEntries > ARCHIVE_MAX_ENTRIES)
            error = TooManyEntries();
        else if (type == AE_IFREG && szName && !strchr(szName, '/'))
            error = "the mission's folder is a file";
        else if (!SplitName(szName, &top, &rest))
        {
            std::string name = szName ? szName : "";
            std::string first = name.substr(0, name.find('/'));
            // A plain folder name that breaks the naming rule is told the rule.
            if (topBefore.empty() && name.find('/') != std::string::npos &&
                PathIsSafeName(first.c_str()) && first[0] != '.' &&
                !UserMissionDirName(first.c_str()))
                error = NameFault(first);
            else
                error = "the entry \"" + UserFileEscaped(szName) +
                        "\" is not a plain name inside the mission's one folder";
        }
        else if (ar.entry_hardlink(pEntry) || ar.entry_symlink(pEntry) ||
                 (type != AE_IFREG && type != AE_IFDIR))
            error = "the entry \"" + UserFileEscaped(szName) + "\" is a link or a special file";
        else if (type == AE_IFDIR)
        {
            // The top folder's own entry creates nothing: the folder comes into being with the
            // first file or subfolder below it.
            if (!rest.empty() && !PathMakeDirs(stage + "/" + top + "/" + rest))
                error = "cannot make a folder";
        }
        else if (rest.empty())
            error = "the mission's folder is a file";
        else
        {
            // Refuses by the announced size before a file is made. The size may be absent or
            // untrue, so the bytes are counted again while reading.
            if (ar.entry_size_is_set(pEntry) && ar.entry_size(pEntry) > ARCHIVE_MAX_FILE_BYTES)
            {
                error = TooLarge(szName);
                break;
            }
            std::string path = stage + "/" + top + "/" + rest;
            size_t slash = path.rfind('/');
            int fd = -1;
            // Archives need not list folders before their files, so the parent folders are made
            // here.
            if (PathMakeDirs(path.substr(0, slash)))
                fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
            if (fd < 0)
            {
                error = "cannot unpack \"" + UserFileEscaped(szName) + "\"";
                break;
            }
            long nFile = 0;
            char data[16384];
            la_ssize_t n;
            // Both totals are checked before each block is written, so at most the limit reaches
            // the disk. A file of exactly ARCHIVE_MAX_FILE_BYTES passes.
            while (error.empty() && (n = ar.read_data(a, data, sizeof data)) > 0)
            {
                nFile += n;
                nTotal += n;
                if (nFile > ARCHIVE_MAX_FILE_BYTES)
                    error = TooLarge(szName);
                else if (nTotal > ARCHIVE_MAX_TOTAL_BYTES)
                    error = TooMuchInAll();
                else if (!WriteAll(fd, data, (size_t)n))
                    error = "cannot write the unpacked files";
            }
            // n is set only if read_data was called, which the empty error before the loop
            // ensures. 0 is the normal end of the entry and a negative value is a read error.
            if (error.empty() && n < 0)
                error = std::string("it is damaged: ") + ar.error_string(a);
            // The descriptor is closed even after a fault, and a failing close counts because some
            // file systems report write errors only then.
            if (close(fd) != 0 && error.empty())
                error = "cannot write the unpacked files";
            // rest is relative to the top folder, so a file of this name in a subfolder does not
            // count.
            if (rest == USER_MISSION_FILE)
                bMissionFile = true;
        }
    }
    // When error is set the loop may have stopped with r still ARCHIVE_OK, so r says something
    // about the end of the archive only without one.
    if (error.empty() && r != ARCHIVE_EOF)
    {
        const char* sz = ar.error_string(a);
        error = std::string("it is damaged or no archive: ") + (sz ? sz : "unreadable");
    }
    if (error.empty() && !bMissionFile)
        error = std::string("it holds no ") + USER_MISSION_FILE + " in a mission folder";
    // The check runs on the unpacked copy, before the mission can be seen under its own name.
    if (error.empty())
        error = LevelsFault(stage + "/" + top + "/" + USER_MISSION_FILE);
    std::string target = missions + "/" + top;
    struct stat st;
    // lstat also finds a link whose target is gone, so that name counts as taken too.
    if (error.empty() && lstat(target.c_str(), &st) == 0)
        error = "you have a mission called " + top + " already";
    // Both paths lie below the missions folder, so the finished mission normally appears in one
    // step, without copying.
    if (error.empty() && rename((stage + "/" + top).c_str(), target.c_str()) != 0)
        error = "cannot move it into place";
    // After a successful rename this removes just the emptied staging folder; otherwise it removes
    // all that was unpacked.
    RemoveTree(stage);
    if (!error.empty())
        return Refuse(error);
    *pName = top;
    return 0;
}

} // namespace

// Accepts letters, digits, '-' and '_', with no '-' in front, and refuses names of shipped
// missions. Dots and slashes fail, so an accepted name is a single path component and cannot be
// "..".
bool UserMissionDirName(const char* szName)
{
    if (!szName || !*szName || szName[0] == '-')
        return false;
    for (const char* p = szName; *p; p++)
        if (!isalnum((unsigned char)*p) && *p != '-' && *p != '_')
            return false;
    return !UserMissionShippedName(szName);
}

bool UserMissionShippedName(const char* szName)
{
    // A shipped mission is named by its file in the mission list: missions/outpost.txt is
    // "outpost". Read once for each data folder.
    static std::string s_dataDir;
    static std::vector<std::string> s_names;
    // The list is read again only when the data folder differs from the one it was read for. A
    // missing file leaves it empty, and the folder is remembered all the same.
    if (s_dataDir != PathDataDir())
    {
        s_dataDir = PathDataDir();
        s_names.clear();
        FILE* pFile = PathOpenRegularFile(PathData("missions.txt").c_str());
        char szLine[1024];
        while (pFile && fgets(szLine, sizeof szLine, pFile))
        {
            std::string line = szLine;
            line = line.substr(0, line.find_first_of("\r\n"));
            // Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole line is
            // kept. In the same way a name without a dot is taken whole below.
            line = line.substr(line.rfind('/') + 1);
            s_names.push_back(line.substr(0, line.find('.')));
        }
        if (pFile)
            fclose(pFile);
    }
    for (const std::string& name : s_names)
        if (!name.empty() && strcasecmp(name.c_str(), szName) == 0)
            return true;
    return false;
}

// Checks the whole folder before loading the library or touching szArchive, then writes the listed
// files under the folder's own name. Returns 0, or -1 with *pError set.
int MissionArchiveExport(const char* szDir, const char* szArchive, std::string* pError)
{
    std::string dir = szDir ? szDir : "";
    // Trailing slashes would leave the top name empty; a lone "/" is kept and refused below.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::string top = dir.substr(dir.rfind('/') + 1);
    std::vector<std::string> files;
    ListTree(dir, "", &files);
    if (!PathIsSafeName(top.c_str()) ||
        std::find(files.begin(), files.end(), USER_MISSION_FILE) == files.end())
    {
        *pError = UserFileEscaped(dir.c_str()) + " is no mission folder";
        return -1;
    }
    // What import would refuse is not written: a friend could not use it.
    *pError = NameFault(top);
    long nTotal = 0;
    for (size_t i = 0; pError->empty() && i < files.size(); i++)
    {
        struct stat st;
        st.st_size = 0;
        std::string name = top + "/" + files[i];
        // i counts from 0, so exactly ARCHIVE_MAX_ENTRIES files pass. Folders get no entry of
        // their own below, so files are all that count.
        if (i >= (size_t)ARCHIVE_MAX_ENTRIES)
            *pError = TooManyEntries();
        else if (!PlainText(files[i]))
            *pError = "the entry \"" + UserFileEscaped(name.c_str()) +
                      "\" is not a plain name inside the mission's one folder";
        else if (stat((dir + "/" + files[i]).c_str(), &st) != 0)
            *pError = "cannot read " + UserFileEscaped((dir + "/" + files[i]).c_str());
        else if (st.st_size > ARCHIVE_MAX_FILE_BYTES)
            *pError = TooLarge(name);
        else if ((nTotal += (long)st.st_size) > ARCHIVE_MAX_TOTAL_BYTES)
            *pError = TooMuchInAll();
    }
    if (pError->empty())
        *pError = LevelsFault(dir + "/" + USER_MISSION_FILE);
    if (!pError->empty())
        return -1;
    const SArchiveApi* pApi = ArchiveApi(pError);
    if (!pApi)
        return -1;
    const SArchiveApi& ar = *pApi;
    struct archive* a = ar.write_new();
    ar.write_add_filter_gzip(a);
    ar.write_set_format_pax_restricted(a);
    // Opening comes after the filter and format are chosen, as libarchive expects.
    if (ar.write_open_filename(a, szArchive) != ARCHIVE_OK)
    {
        *pError = "cannot write " + UserFileEscaped(szArchive);
        ar.write_free(a);
        return -1;
    }
    std::string error;
    for (const std::string& rel : files)
    {
        std::string path = dir + "/" + rel;
        FILE* f = PathOpenRegularFile(path.c_str());
        // The header states the size ahead of the data, so the file is read whole first; the size
        // then matches the bytes written even if the file changed since the check.
        std::vector<char> data;
        char chunk[16384];
        size_t n;
        while (f && (n = fread(chunk, 1, sizeof chunk, f)) > 0)
            data.insert(data.end(), chunk, chunk + n);
        if (!f || ferror(f))
            error = "cannot read " + UserFileEscaped(path.c_str());
        if (f)
            fclose(f);
        if (!error.empty())
            break;
        struct archive_entry* e = ar.entry_new();
        // Only files are written, so an empty folder is not carried over. Import makes the parent
        // folders from the file names.
        ar.entry_set_pathname(e, (top + "/" + rel).c_str());
        ar.entry_set_size(e, (la_int64_t)data.size());
        ar.entry_set_filetype(e, AE_IFREG);
        ar.entry_set_perm(e, 0644);
        // An empty file passes too: writing 0 bytes returns 0, which equals its size.
        bool bOk = ar.write_header(a, e) == ARCHIVE_OK &&
                   ar.write_data(a, data.data(), data.size()) == (la_ssize_t)data.size();
        ar.entry_free(e);
        if (!bOk)
        {
            error = "cannot write " + UserFileEscaped(szArchive);
            break;
        }
    }
    // Compressed data may still be buffered until here, so a full disk can first show at the
    // close. An earlier error is kept, as it says more.
    if (ar.write_close(a) != ARCHIVE_OK && error.empty())
        error = "cannot write " + UserFileEscaped(szArchive);
    ar.write_free(a);
    if (!error.empty())
    {
        // A partly written archive is not left behind.
        remove(szArchive);
        *pError = error;
        return -1;
    }
    return 0;
}

// Opens the archive and leaves the unpacking to Import. Returns 0 with *pName set to the mission's
// folder name, or -1 with *pError set.
int MissionArchiveImport(const char* szArchive, const char* szMissionsDir, std::string* pName,
                         std::string* pError)
{
    if (!szArchive || !PathIsRegularFile(szArchive))
    {
        *pError = UserFileEscaped(szArchive) + " is no file";
        return -1;
    }
    const SArchiveApi* pApi = ArchiveApi(pError);
    if (!pApi)
        return -1;
    const SArchiveApi& ar = *pApi;
    struct archive* a = ar.read_new();
    // Compression is detected from the data and any kind libarchive supports is taken, while the
    // formats are limited to tar and zip.
    ar.read_support_filter_all(a);
    ar.read_support_format_tar(a);
    ar.read_support_format_zip(a);
    int nResult = -1;
    if (ar.read_open_filename(a, szArchive, 16384) != ARCHIVE_OK)
        *pError = "cannot read " + UserFileEscaped(szArchive);
    else
        nResult = Import(ar, a, szMissionsDir, pName, pError);
    // Freed on both paths, and only after Import has copied libarchive's error text, which belongs
    // to the handle.
    ar.read_free(a);
    return nResult;
}

// Unloads the current library so that the next export or import loads szLibrary; null goes back to
// the built-in name. Function pointers obtained before this call must not be used after it.
void MissionArchiveSetLibrary(const char* szLibrary)
{
    if (g_pLibrary)
        dlclose(g_pLibrary);
    g_pLibrary = nullptr;
    g_sLibrary = szLibrary ? szLibrary : MISSION_ARCHIVE_LIBRARY;
}

// Carries out an export, an import or both, in that order, and returns 1 if either failed. A
// failed export does not stop the import.
int MissionArchiveCommand(const char* szExport, const char* szImport)
{
    int nStatus = 0;
    std::string error;
    // Run before the game looks for its data: the shipped missions' names are kept from players'.
    if (!PathIsRegularFile(PathData("missions.txt").c_str()))
        PathsInit(nullptr);
    if (szExport)
    {
        std::string dir = UserMissionDir(szExport);
        // A relative name, so exporting "castle" writes castle.tar.gz into the current folder.
        std::string archive = std::string(szExport) + ".tar.gz";
        if (dir.empty())
        {
            printf("\"%s\" names no mission of yours.\n", UserFileEscaped(szExport).c_str());
            nStatus = 1;
        }
        else if (MissionArchiveExport(dir.c_str(), archive.c_str(), &error) != 0)
        {
            printf("Mission %s not exported: %s.\n", szExport, error.c_str());
            nStatus = 1;
        }
        else
            printf("Mission %s written to %s.\n", szExport, archive.c_str());
    }
    if (szImport)
    {
        std::string name;
        if (MissionArchiveImport(szImport, UserMissionsDir().c_str(), &name, &error) != 0)
        {
            printf("%s not imported: %s.\n", UserFileEscaped(szImport).c_str(), error.c_str());
            nStatus = 1;
        }
        else
            printf("Mission %s imported into %s; it is listed in Select Mission.\n", name.c_str(),
                   UserMissionDir(name.c_str()).c_str());
    }
    return nStatus;
}

void MissionArchiveRemoveStaging(const char* szMissionsDir)
{
    std::string missions = szMissionsDir ? szMissionsDir : "";
    DIR* pDir = missions.empty() ? nullptr : opendir(missions.c_str());
    if (!pDir)
        return;
    // The names are collected first and removed after closedir, so the folder is not changed while
    // it is being read.
    std::vector<std::string> stale;
    size_t nPrefix = strlen(STAGING_PREFIX);
    while (dirent* e = readdir(pDir))
    {
        if (strncmp(e->d_name, STAGING_PREFIX, nPrefix) != 0)
            continue;
        // ".import-PID-XXXXXX" of an importer still running is its own; one without a pid is
        // from a version that named none.
        char* pEnd = nullptr;
        // ".import-4711-abcdef" gives 4711 with pEnd at the second '-'. For ".import-abcdef" no
        // digits are read, pEnd stays at the start and the folder counts as stale.
        long nPid = strtol(e->d_name + nPrefix, &pEnd, 10);
        // Signal 0 sends nothing and only tests whether the process exists; EPERM means that it
        // does but belongs to another user. The test for a positive pid matters because kill takes
        // 0 and negative numbers as process groups.
        bool bRunning = pEnd != e->d_name + nPrefix && *pEnd == '-' && nPid > 0 &&
                        (kill((pid_t)nPid, 0) == 0 || errno == EPERM);
        if (!bRunning)
            stale.push_back(missions + "/" + e->d_name);
    }
    closedir(pDir);
    for (const std::string& path : stale)
    {
        printf("Removing %s, left by an import that did not finish.\n", path.c_str());
        RemoveTree(path);
    }
}
