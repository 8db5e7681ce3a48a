// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sprites the engine draws whatever a level holds, and the frames each kind of thing draws
// beside its own sprite: a missing one would show as a hole in the game.

#include <string>

class CSpriteCatalog;

// Returns 0, or prints "file:line: message" for the first fault and returns 1. spritesDir names
// the sources' folder for faults that belong to no set.
int ValidateFixedSprites(const CSpriteCatalog& catalog, const std::string& spritesDir);
