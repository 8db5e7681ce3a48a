#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

static std::string g_scratch;

static void RemoveScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
}

void FuzzEnterScratch()
{
    if (!g_scratch.empty())
        return;
    char dir[] = "/tmp/zapnor-fuzz-XXXXXX";
    if (!mkdtemp(dir))
        abort();
    g_scratch = dir;
    if (chdir(dir) != 0 || !std::filesystem::create_directory("data"))
        abort();
    atexit(RemoveScratch);
    if (!freopen("/dev/null", "w", stdout))
        abort();
}

void FuzzWriteFile(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    if (size && fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);
}
