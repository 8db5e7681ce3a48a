// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Where the tests find the source tree and the build folder (with its generated data/).
std::string SourceDir();
std::string BuildDir();

// A fresh, empty temporary folder for one test; removed when the test program ends, unless a
// test failed.
std::string MakeTempDir();

// Runs a shell command and returns what it printed on standard output.
std::string Shell(const std::string& command);
