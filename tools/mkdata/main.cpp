// SPDX-License-Identifier: GPL-3.0-or-later
// mkdata ASSETS DATA [ICONS]: compiles the text sources under ASSETS into the game's data folder
// DATA and, when ICONS is given, the desktop icons into ICONS in the hicolor theme's layout.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "catalog.h"
#include "icons.h"
#include "levels.h"
#include "music.h"
#include "pictures.h"
#include "sounds.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        fprintf(stderr, "usage: mkdata ASSETS_DIR DATA_DIR [ICONS_DIR]\n");
        return 2;
    }
    std::string assets = argv[1], data = argv[2];
    mkdir(data.c_str(), 0755);
    CSpriteCatalog catalog;
    if (catalog.Load(assets) || catalog.Write(data))
        return 1;
    if (CompilePictures(assets, data, catalog))
        return 1;
    if (argc == 4 && CompileIcons(assets, argv[3], catalog))
        return 1;
    if (CompileLevels(assets, data, catalog))
        return 1;
    return CompileSounds(assets, data) || CompileMusic(assets, data) ? 1 : 0;
}
