// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Level and mission compiler: turns the character maps under assets/levels/ and the mission
// sources under assets/missions/ into the game's level files, mission files and missions.txt.

#include <string>

class CSpriteCatalog;

// Compiles every level and mission source under assetsDir into dataDir. Returns 0, or prints
// "file:line: message" to standard error for every fault found and returns 1; nothing is written
// unless all sources are sound.
int CompileLevels(const std::string& assetsDir, const std::string& dataDir,
                  const CSpriteCatalog& catalog);
