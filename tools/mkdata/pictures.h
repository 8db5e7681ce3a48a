// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font and the composed pictures: screens, the game skin, level backgrounds and the icon.

#include <string>

#include "art.h"

class CSpriteCatalog;

// Reads assetsDir/font.txt into a 256 x 64 sheet of 8 x 8 glyphs (glyph c at column c mod 32, row
// c div 32). Returns 0, or prints "file:line: message" and returns 1.
int LoadFont(const std::string& assetsDir, const SPalette& palette, SCanvas& font);

// Composes one picture source (a "picture W H" header, then drawing commands) into out.
int ComposePicture(const std::string& path, const SPalette& palette, const SCanvas& font,
                   const CSpriteCatalog& catalog, SCanvas& out);

// Writes data/font.tga, every assets/screens/*.txt and assets/backgrounds/*.txt as data/NAME.tga,
// and data/icon.bmp from assets/screens/icon.txt.
int CompilePictures(const std::string& assetsDir, const std::string& dataDir,
                    const CSpriteCatalog& catalog);
