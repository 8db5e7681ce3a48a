#pragma once
// Shared by the fuzz targets: each runs in a private scratch folder holding a data/ folder, since
// the game's readers take names relative to the working directory.
#include <cstddef>
#include <cstdint>
#include <string>

// Creates the scratch folder and enters it (once); silences the readers' progress messages.
void FuzzEnterScratch();

// Writes size bytes to path inside the scratch folder.
void FuzzWriteFile(const std::string &path, const uint8_t *data, size_t size);
