// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets. The game's readers take names relative to the working directory, so
// every target runs in a private scratch folder holding a data/ folder; the fuzzer's own path
// arguments are made absolute before it moves there. Progress messages go to /dev/null.
#include <cstddef>
#include <cstdint>
#include <string>

// Writes size bytes to path inside the scratch folder.
void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size);
// The scratch folder's full name.
const std::string& FuzzScratch();
