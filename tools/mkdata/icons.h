// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop icons: the application icon in the sizes of the hicolor theme, as PNG with alpha.

#include <string>

#include "art.h"

class CSpriteCatalog;

// The sizes written, in pixels; each icon is square.
extern const int ICON_SIZES[];
extern const int ICON_SIZE_COUNT;

// src resampled to width x height by area averaging on premultiplied alpha: whole factors up
// keep the pixels sharp, whole factors down average blocks, other factors blend at the seams.
SCanvas ScaleCanvas(const SCanvas& src, int width, int height);

// An 8-bit RGBA PNG, written with libpng.
int SavePNG(const SCanvas& canvas, const std::string& path);

// Composes assetsDir/appicon.txt (a square picture) and writes it as
// iconsDir/NxN/apps/zapnor.png for every size, the hicolor theme's layout.
int CompileIcons(const std::string& assetsDir, const std::string& iconsDir,
                 const CSpriteCatalog& catalog);
