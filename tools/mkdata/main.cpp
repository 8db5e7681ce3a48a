// mkdata ASSETS DATA: compiles the text sources under ASSETS into the game's data folder DATA.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "catalog.h"
#include "levels.h"
#include "music.h"
#include "pictures.h"
#include "sounds.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: mkdata ASSETS_DIR DATA_DIR\n");
        return 2;
    }
    std::string assets = argv[1], data = argv[2];
    mkdir(data.c_str(), 0755);
    CSpriteCatalog catalog;
    if (catalog.Load(assets) || catalog.Write(data))
        return 1;
    if (CompilePictures(assets, data, catalog))
        return 1;
    if (CompileLevels(assets, data, catalog))
        return 1;
    return CompileSounds(assets, data) || CompileMusic(assets, data) ? 1 : 0;
}
