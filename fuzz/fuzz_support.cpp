// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Moves a fuzz target into a private folder before its first input and removes that folder at
// normal exit. LLVMFuzzerInitialize, which libFuzzer calls once at the start, rewrites the path
// arguments, clears the folders of dead processes, then makes and enters its own. The paths must
// be made absolute before chdir, since they are resolved against the current folder. From then on,
// relative paths given to FuzzWriteFile land in g_scratch.
static std::string g_scratch;
static std::vector<std::string> g_args;

static void RemoveScratch()
{
    // With an error_code, remove_all reports a failed removal here instead of throwing out of an
    // exit handler.
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
}

// Folders of runs whose process is gone.
static void RemoveStaleScratch(const std::string& parent)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error))
    {
        std::string name = entry.path().filename().string();
        char* pEnd = nullptr;
        long nPid = strtol(name.c_str(), &pEnd, 10);
        // Signal 0 only probes the process: ESRCH means it is gone, while EPERM means it exists
        // under another user, so its folder stays. A name such as 1234-ab12cd gives nPid 1234 and
        // leaves pEnd on the dash.
        if (nPid > 0 && *pEnd == '-' && kill((pid_t)nPid, 0) != 0 && errno == ESRCH)
        {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

static std::string Absolute(const std::string& path)
{
    return path.empty() || path[0] == '/' ? path : std::filesystem::absolute(path).string();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Corpus folders, and flags naming files, must still be found after the change of folder.
    for (int i = 1; i < *argc; i++)
    {
        std::string arg = (*argv)[i];
        if (arg[0] != '-')
            g_args.push_back(Absolute(arg));
        else
        {
            size_t eq = arg.find('=');
            std::string flag = arg.substr(0, eq == std::string::npos ? 0 : eq + 1);
            if (flag == "-artifact_prefix=" || flag == "-exact_artifact_path=" || flag == "-dict=")
                g_args.push_back(flag + Absolute(arg.substr(eq + 1)));
            else
                g_args.push_back(arg);
        }
    }
    // From here on argv points into the strings of g_args, so g_args must not grow or change
    // afterwards, or those pointers would dangle.
    for (int i = 1; i < *argc; i++)
        (*argv)[i] = const_cast<char*>(g_args[i - 1].c_str());

    // In memory: on a disk every input's files cost more than parsing them. Each run works in
    // "PID-XXXXXX" under one parent; what a crashed or killed run left is removed here.
    std::string parent = "/dev/shm/zapnor-fuzz";
    if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
        parent = "/tmp/zapnor-fuzz";
    mkdir(parent.c_str(), 0700);
    RemoveStaleScratch(parent);
    std::string pattern = parent + "/" + std::to_string(getpid()) + "-XXXXXX";
    std::vector<char> dir(pattern.begin(), pattern.end());
    // mkdtemp fills in the X characters in place, so it needs a writable, zero-terminated buffer.
    dir.push_back('\0');
    char* made = mkdtemp(dir.data());
    if (!made)
        abort();
    g_scratch = made;
    if (chdir(made) != 0 || !std::filesystem::create_directory("data"))
        abort();
    atexit(RemoveScratch);
    if (!freopen("/dev/null", "w", stdout))
        abort();
    return 0;
}

void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        std::filesystem::create_directories(path.substr(0, slash));
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    if (size && fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);
}

const std::string& FuzzScratch()
{
    return g_scratch;
}
