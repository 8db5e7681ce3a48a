// SPDX-License-Identifier: GPL-3.0-or-later
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "testdirs.h"

void TempDataDirTest::SetUp()
{
    ASSERT_NE(getcwd(m_szOldDir, sizeof m_szOldDir), nullptr);
    m_dir = MakeTempDir();
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    ASSERT_EQ(system("mkdir data"), 0);
}

void TempDataDirTest::TearDown()
{
    // Goes back first, so the process does not stay in a folder that is about to vanish.
    ASSERT_EQ(chdir(m_szOldDir), 0);
    std::string cmd = "rm -rf " + m_dir;
    ASSERT_EQ(system(cmd.c_str()), 0);
}

std::string ReadText(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    int c;
    // c is an int, so that a byte 0xFF is not taken for EOF.
    while ((c = fgetc(file)) != EOF)
        text += (char)c;
    fclose(file);
    return text;
}

void WriteText(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this function only; the calling test is marked as failed but
    // runs on.
    ASSERT_NE(file, nullptr);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}
