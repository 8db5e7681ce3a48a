/*
 * Moves the process into a scratch folder once, before the first input, and then lets targets put
 * their input bytes into files there. The arguments have to be rewritten before chdir, because
 * relative paths resolve against the old folder. A failed step aborts, so no input is run outside
 * the scratch folder.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

static std::string g_scratch;
// Owns the text argv points to after start-up, so it must stay unchanged while the fuzzer runs.
static std::vector<std::string> g_args;

static void RemoveScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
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
    // A second loop, because push_back can move the strings and leave earlier c_str() pointers
    // dangling.
    for (int i = 1; i < *argc; i++)
        (*argv)[i] = const_cast<char*>(g_args[i - 1].c_str());

    // In memory: on a disk every input's files cost more than parsing them.
    char dir[] = "/dev/shm/zapnor-fuzz-XXXXXX";
    char fallback[] = "/tmp/zapnor-fuzz-XXXXXX";
    char* made = mkdtemp(dir);
    if (!made)
        made = mkdtemp(fallback);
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
    // Opening with "wb" truncates, so nothing of a longer earlier input remains behind a shorter
    // one.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    if (size && fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);
}
