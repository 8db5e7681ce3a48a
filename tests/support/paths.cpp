/*
 * Returns the source and build folders fixed at compile time, and makes unique temporary folders,
 * throwing when mkdtemp fails.
 */
#include "paths.h"

#include <cstdlib>
#include <stdexcept>

std::string SourceDir() { return ZAPNOR_SOURCE_DIR; }
std::string BuildDir() { return ZAPNOR_BUILD_DIR; }

std::string MakeTempDir()
{
    char szTemplate[] = "/tmp/zapnor-test-XXXXXX";
    if (!mkdtemp(szTemplate))
        throw std::runtime_error("mkdtemp failed");
    return szTemplate;
}
