// SPDX-License-Identifier: GPL-3.0-or-later
#include "paths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZAPNOR_INSTALL_DATADIR
// Finds the folder that holds the game's data and turns names into full paths below it, below a
// mission's own folder or below the user's XDG folders. PathsInit settles the data folder, and
// later lookups read it from a static string; the mission folder is kept the same way and starts
// empty. PathDataFile, PathContentFile and PathContentTarget check a name with PathIsSafeName
// before joining it to a folder, while PathData joins it unchecked.
#define ZAPNOR_INSTALL_DATADIR "/usr/local/share/games/zapnor"
#endif
// The data folder relative to the folder that holds the installed executable.
#ifndef ZAPNOR_RELATIVE_DATADIR
#define ZAPNOR_RELATIVE_DATADIR "../share/games/zapnor"
#endif

namespace
{

std::string s_dataDir = "data";
std::string s_missionDir;

bool HoldsMissions(const std::string& dir)
{
    return PathIsRegularFile((dir + "/missions.txt").c_str());
}

std::string ExecutableDir(const char* szArgv0)
{
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so n alone bounds the string. When it fails, szArgv0
    // serves only if it has a slash: a bare command name tells nothing of the folder.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe;
    if (n > 0)
        exe.assign(buf, n);
    else if (szArgv0 && strchr(szArgv0, '/'))
        exe = szArgv0;
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string UserDir(const char* szVariable, const char* szHomeDefault)
{
    const char* base = getenv(szVariable);
    // The XDG rules ignore a relative path in the variable.
    if (base && base[0] == '/')
        return std::string(base) + "/zapnor";
    const char* home = getenv("HOME");
    // An empty $HOME counts as unset. The password entry then serves, but only with an absolute
    // folder.
    if (!home || !*home)
    {
        const passwd* pEntry = getpwuid(getuid());
        home = pEntry && pEntry->pw_dir && pEntry->pw_dir[0] == '/' ? pEntry->pw_dir : nullptr;
    }
    if (!home)
    {
        static bool s_bTold = false;
        if (!s_bTold)
            printf("There is no home folder ($HOME is not set and the password entry names "
                   "none): nothing of yours is written in this run.\n");
        s_bTold = true;
        return std::string();
    }
    return std::string(home) + "/" + szHomeDefault + "/zapnor";
}

} // namespace

bool PathsInit(const char* szArgv0)
{
    // At most four folders are tried, and their order here is their priority.
    std::string candidates[4];
    int n = 0;
    const char* env = getenv("ZAPNOR_DATA_DIR");
    if (env && *env)
        candidates[n++] = env;
    candidates[n++] = "data";
    std::string exeDir = ExecutableDir(szArgv0);
    if (!exeDir.empty())
        candidates[n++] = exeDir + "/" + ZAPNOR_RELATIVE_DATADIR;
    candidates[n++] = ZAPNOR_INSTALL_DATADIR;
    for (int i = 0; i < n; i++)
    {
        if (HoldsMissions(candidates[i]))
        {
            PathSetDataDir(candidates[i].c_str());
            return true;
        }
    }
    // Nothing was stored, so PathDataDir still returns what it did before the call.
    printf("No game data found: none of these folders holds missions.txt:\n");
    for (int i = 0; i < n; i++)
        printf("  %s\n", candidates[i].c_str());
    return false;
}

const char* PathDataDir()
{
    return s_dataDir.c_str();
}

void PathSetDataDir(const char* szDir)
{
    s_dataDir = szDir;
    // Stopping at one character keeps the root folder "/" from becoming empty.
    while (s_dataDir.size() > 1 && s_dataDir.back() == '/')
        s_dataDir.pop_back();
}

std::string PathData(const char* szName)
{
    return s_dataDir + "/" + szName;
}

std::string PathUserDataDir()
{
    return UserDir("XDG_DATA_HOME", ".local/share");
}

std::string PathUserConfigDir()
{
    return UserDir("XDG_CONFIG_HOME", ".config");
}

bool PathMakeDirs(const std::string& dir)
{
    if (dir.empty())
        return false;
    // Makes each parent before its child: "/a/b" gives "/a" at i = 2 and "/a/b" at i = 4. Starting
    // at 1 skips the leading slash.
    for (size_t i = 1; i <= dir.size(); i++)
    {
        if (i < dir.size() && dir[i] != '/')
            continue;
        std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also comes back when a plain file has the name, so the result is looked at once more.
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathIsSafeName(const char* szName)
{
    if (!szName || !*szName || szName[0] == '/')
        return false;
    const char* part = szName;
    for (const char* p = szName;; p++)
    {
        // Without the cast, a signed char would make the bytes of UTF-8 letters negative and so
        // refuse them.
        if (*p && (unsigned char)*p < 0x20)
            return false;
        // The closing zero ends a part as a slash does, so the last part is tested too: "levels/"
        // fails on its empty last part and "a/../b" on its second, while "..a" passes.
        if (*p == '/' || *p == '\0')
        {
            size_t len = p - part;
            if (len == 0 || (len == 2 && part[0] == '.' && part[1] == '.'))
                return false;
            if (*p == '\0')
                return true;
            part = p + 1;
        }
    }
}

bool PathIsRegularFile(const char* szPath)
{
    struct stat st;
    return szPath && stat(szPath, &st) == 0 && S_ISREG(st.st_mode);
}

std::string PathDataFile(const char* szName)
{
    if (!PathIsSafeName(szName))
    {
        printf("The name \"%s\" would reach outside the data folder; it is not read.\n",
               szName ? szName : "");
        return std::string();
    }
    if (strncmp(szName, "data/", 5) == 0 && szName[5])
        szName += 5;
    return PathData(szName);
}

int PathOpenRegular(const char* szPath, bool* pbNotRegular)
{
    if (pbNotRegular)
        *pbNotRegular = false;
    if (!szPath)
        return -1;
    // O_NONBLOCK keeps the open from waiting for a FIFO's writer, and O_NOCTTY keeps a terminal
    // from becoming the process's own.
    int fd = open(szPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    // Asking the descriptor rather than the path judges the very file that was opened, even if the
    // name is given to another meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(fd);
        if (pbNotRegular)
            *pbNotRegular = true;
        return -1;
    }
    // The flag was needed only for the open; readers get an ordinary blocking descriptor.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FILE* PathOpenRegularFile(const char* szPath, bool* pbNotRegular)
{
    int fd = PathOpenRegular(szPath, pbNotRegular);
    if (fd < 0)
        return nullptr;
    // fdopen takes the descriptor over only when it succeeds, so on failure it is closed here.
    FILE* pFile = fdopen(fd, "r");
    if (!pFile)
        close(fd);
    return pFile;
}

void PathSetMissionDir(const char* szDir)
{
    s_missionDir = szDir ? szDir : "";
    while (s_missionDir.size() > 1 && s_missionDir.back() == '/')
        s_missionDir.pop_back();
}

const char* PathMissionDir()
{
    return s_missionDir.c_str();
}

std::string PathContentFile(const char* szName)
{
    // An unsafe name falls through to PathDataFile, which prints the message and returns an empty
    // string.
    if (!s_missionDir.empty() && PathIsSafeName(szName) && strncmp(szName, "data/", 5) != 0)
    {
        std::string own = s_missionDir + "/" + szName;
        if (PathIsRegularFile(own.c_str()))
            return own;
    }
    return PathDataFile(szName);
}

std::string PathContentTarget(const char* szName)
{
    if (!PathIsSafeName(szName))
        return std::string();
    return (s_missionDir.empty() ? s_dataDir : s_missionDir) + "/" + szName;
}
