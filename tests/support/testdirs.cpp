#include "testdirs.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string SourceDir()
{
    return ZAPNOR_SOURCE_DIR;
}
std::string BuildDir()
{
    return ZAPNOR_BUILD_DIR;
}

std::string MakeTempDir()
{
    char szTemplate[] = "/tmp/zapnor-test-XXXXXX";
    if (!mkdtemp(szTemplate))
        throw std::runtime_error("mkdtemp failed");
    return szTemplate;
}

std::string Shell(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}
