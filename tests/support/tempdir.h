// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <string>

// A test that runs in a fresh folder holding an empty data/, removed again afterwards, so the
// loaders' fixed "data/..." paths point at what the test writes.
class TempDataDirTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string m_dir;

private:
    char m_szOldDir[4096];
};

// A whole file as bytes; empty when it cannot be read.
std::string ReadText(const std::string& path);
// Writes the bytes as the whole file; fails the test when the file cannot be written.
void WriteText(const std::string& path, const std::string& text);
