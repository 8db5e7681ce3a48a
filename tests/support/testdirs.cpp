// SPDX-License-Identifier: GPL-3.0-or-later
#include "testdirs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

std::string SourceDir()
{
    return ZAPNOR_SOURCE_DIR;
}
std::string BuildDir()
{
    return ZAPNOR_BUILD_DIR;
}

namespace
{

std::vector<std::string>* s_pTempDirs = nullptr;

// A test that stops early leaves its folder behind; the process removes them all when it ends,
// unless a test failed (its folder is kept to be looked at) or ZAPNOR_KEEP_SHOTS asks to keep
// what the window tests wrote there.
void RemoveTempDirs()
{
    if (getenv("ZAPNOR_KEEP_SHOTS") || ::testing::UnitTest::GetInstance()->Failed())
        return;
    for (const std::string& dir : *s_pTempDirs)
        Shell("rm -rf '" + dir + "'");
}

} // namespace

std::string MakeTempDir()
{
    char szTemplate[] = "/tmp/zapnor-test-XXXXXX";
    if (!mkdtemp(szTemplate))
        throw std::runtime_error("mkdtemp failed");
    if (!s_pTempDirs)
    {
        s_pTempDirs = new std::vector<std::string>;
        atexit(RemoveTempDirs);
    }
    s_pTempDirs->push_back(szTemplate);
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
