// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the small seed corpus of every fuzz target: make_seeds OUTDIR makes OUTDIR/<target>/.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "block.h"
#include "hiscores.h"
#include "level.h"
#include "missionarchive.h"
#include "savegame.h"
#include "settings.h"

// Builds each seed in memory, or has the game's own writers save it to a temporary file that is
// read back, and stores it under a folder named after the target. main sets g_out first, because
// Seed builds its paths from it. Whole files sit beside cut or irregular ones, so a fuzzer starts
// with both accepted forms and near misses. A seed that cannot be written or read back ends the
// program with status 1.
static std::string g_out;

static void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(g_out + "/" + target);
    std::string path = g_out + "/" + target + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    {
        fprintf(stderr, "make_seeds: cannot write %s\n", path.c_str());
        exit(1);
    }
    fclose(file);
}

// Returns the whole file and deletes it, so the temporary files made beside the target folders do
// not stay in the output. A file that cannot be opened ends the program.
static std::string ReadBack(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        exit(1);
    // An int keeps a 0xFF byte distinct from EOF; a char could end the read early on binary data
    // such as the packed archive.
    int c;
    while ((c = fgetc(file)) != EOF)
        text += (char)c;
    fclose(file);
    remove(path.c_str());
    return text;
}

// An uncompressed true-colour TGA of w x h pixels whose bytes count up.
static std::string Tga(int type, int w, int h, int depth, int descriptor)
{
    // The header is 18 bytes with two-byte little-endian sizes. Only the low bytes of width and
    // height are set, so both must stay below 256.
    std::string bytes(18, '\0');
    bytes[2] = (char)type;
    bytes[12] = (char)w;
    bytes[14] = (char)h;
    bytes[16] = (char)depth;
    bytes[17] = (char)descriptor;
    // A 2 x 2 image at 24 bits gets 2 * 2 * 24 / 8 = 12 bytes. The values wrap at 256: byte 7 is
    // 259, stored as 3.
    for (int i = 0; i < w * h * depth / 8; i++)
        bytes += (char)(i * 37);
    return bytes;
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: make_seeds OUTDIR\n");
        return 2;
    }
    g_out = argv[1];

    Seed("tga", "bottom-up-24.tga", Tga(2, 2, 2, 24, 0x00));
    Seed("tga", "top-down-32.tga", Tga(2, 3, 1, 32, 0x20));
    Seed("tga", "pixels-16.tga", Tga(2, 4, 2, 16, 0x20));
    // Type 10 is run-length encoded, so the three bytes 0, 37, 74 read as a raw packet header for
    // one pixel and only two of its three colour bytes: the data ends early.
    Seed("tga", "rle.tga", Tga(10, 1, 1, 24, 0));

    std::string level(LEVEL_SIZE, '\0');
    // Fills the first two bytes of each four-byte cell and leaves the others zero. Cell 33 starts
    // at i = 132 and gets 33 % 7 = 5 and 132 % 128 = 4.
    for (int i = 0; i < LEVEL_SIZE; i += 4)
        level[i] = (char)(i / 4 % 7), level[i + 1] = (char)(i % 128);
    Seed("level", "full.lvl", level);
    Seed("level", "short.lvl", level.substr(0, 600));

    // fuzz_missions splits this at the "=" lines into the list and three mission files. The list
    // names m1.txt and m2.txt only, so the third is written without being listed.
    Seed("missions", "example",
         "m1.txt\n\nm2.txt\n"
         "\n=\n"
         "Caverns\nA "
         "description\n~\nc1.lvl,data/"
         "c1.tga,x,y\nc2.lvl\n~\n0,s0.tga,s0.dat\n4,s4.tga,s4.dat\n~\nrest\n"
         "\n=\n"
         "Towers\n~\nt1.lvl,data/bg.tga\n~\r\n~\n300,a,b\n7,a\n~\n"
         "\n=\n"
         "Unused\n");

    CSpriteData set;
    for (int i = 0; i < SPRITES_PER_SET; i++)
    {
        // The modulo keeps types in range when there are more sprites than types. The extras mix
        // signs: sprite 3 has -50 in extra 0 and 3 * 20 - 50 = 10 in an extra 20, if the set has
        // that many.
        set.m_anTypes[i] = i % NUM_BLOCK_TYPES;
        set.m_anSpare[i] = -i;
        for (int k = 0; k < SPRITE_EXTRAS; k++)
            set.m_anExtras[i][k] = i * k - 50;
    }
    std::string dataPath = g_out + "/set.tmp";
    if (set.SaveData(dataPath.c_str()) != 0)
        return 1;
    std::string data = ReadBack(dataPath);
    Seed("spritedata", "full.dat", data);
    Seed("spritedata", "no-final-newline.dat", data.substr(0, data.size() - 1));
    Seed("spritedata", "short.dat", "128\n5\n1,2,3\n");

    LoadHighScores(nullptr);
    AddHighScore("A rather long player name", 12345);
    std::string scorePath = g_out + "/scores.tmp";
    if (!SaveHighScores(scorePath.c_str()))
        return 1;
    Seed("settings", "defaults.conf", SettingsDefaultText());
    Seed("settings", "own.conf",
         "scale = 3\r\nkey_jump = space ctrl\nlast_name = Ada # kept\nlast_name = Bo\npad_use =\n");
    Seed("hiscores", "table.dat", ReadBack(scorePath));
    // The scores rise from 1 to 3, while fuzz_hiscores demands a table with the highest first, so
    // this seed exercises the ordering.
    Seed("hiscores", "ascending.dat", "3\nlow\n1\nmid\n2\nhigh\n3\n");
    Seed("hiscores", "damaged.dat", "12\nA\nnone\nB\n");

    Seed("demo", "short.dem",
         "zapnor-demo 1\nmission missions/outpost.txt\nlevel 1\n"
         "start bulletcount=0 foocount=1 debug=0\n; a comment\n12 R\n3 RC h=1\n1 - d=2 menu=1\n"
         "40 LUS\r\n2 lk\n"
         "check level=1 score=150 health=9 x=4 xs=1 y=17 things=12\n");
    Seed("demo", "script.dem", "zapnor-demo 1\nmission m\nlevel 0\n5 D\n");

    // A field of pickups, crates and spikes with the hero walking right and jumping, drawn.
    std::string play(1, '\1');
    // The bytes follow the layout fuzz_play reads: 1 for drawing, 16 * 18 = 288 for sprites, 192
    // for the field and 200 for frames, 681 in all. A change to that layout must be made here too.
    const int aTypes[16] = {0, 17, 15, 37, 43, 38, 44, 7, 13, 26, 25, 8, 14, 23, 28, 35};
    for (int i = 0; i < 16; i++)
    {
        play += (char)aTypes[i];
        play += (char)(i == 7 || i == 8 ? SPRITE_SOLID : 0);
        // The explicit length 4 keeps the zero bytes, which a plain C string would drop; each
        // extra reads back as 5.
        for (int k = 0; k < 4; k++)
            play += std::string("\x05\0\0\0", 4);
    }
    // Every fifth cell gets a foreground sprite, cell 35 sprite 7 for example; the high nibble,
    // the background, stays 0.
    for (int c = 0; c < 16 * 12; c++)
        play += (char)(c % 5 == 0 ? (c / 5) % 16 : 0);
    for (int f = 0; f < 200; f++)
        play += (char)(f % 9 == 0 ? 0x18 : 0x08);
    Seed("play", "field.bin", play);
    Seed("play", "empty.bin", std::string(1, '\0'));

    SSaveGame save;
    save.m_mission = "missions/outpost.txt";
    save.m_missionTitle = "Outpost";
    save.m_nLevel = 3;
    save.m_levelFile = "levels/patrol.lvl";
    save.m_title = "The Patrol";
    save.m_nTime = 1766395800;
    save.m_carried.m_nScore = 4321;
    save.m_carried.m_nFirepower = 2;
    save.m_carried.m_bBoots = true;
    // The count must match the entries filled in below it.
    save.m_carried.m_nItems = 2;
    save.m_carried.m_aItemSet[0] = save.m_carried.m_aItemSet[1] = 2;
    save.m_carried.m_aItemIndex[0] = 19;
    save.m_carried.m_aItemIndex[1] = 18;
    save.m_stats.m_nSecrets = 4;
    save.m_stats.m_nSecretsFound = 1;
    save.m_stats.m_nWords = 2;
    save.m_stats.m_nWordsFound = 2;
    std::string text = SaveFormat(save);
    Seed("savegame", "slot.sav", text);
    Seed("savegame", "truncated.sav", text.substr(0, text.size() / 2));
    Seed("savegame", "foreign.sav", "zapnor-save 2\nmission x\nend\n");

    // The mission is built under a temporary folder inside g_out by reusing Seed with nested
    // target names. Once the exported archive has been read back, the whole folder goes, so only
    // real targets remain.
    std::string missionDir = g_out + "/archive.tmp/shared";
    std::filesystem::create_directories(missionDir + "/art");
    Seed("archive.tmp/shared", "mission.txt",
         "Shared\n~\nlevel1.lvl,data/back_stars.tga,One\n~\n~\n");
    Seed("archive.tmp/shared", "level1.lvl", level.substr(0, 512));
    Seed("archive.tmp/shared/art", "sheet.tga", Tga(2, 2, 2, 24, 0));
    std::string archivePath = g_out + "/archive.tmp/shared.tar.gz";
    std::string error;
    if (MissionArchiveExport(missionDir.c_str(), archivePath.c_str(), &error) != 0)
        return 1;
    Seed("archive", "mission.tar.gz", ReadBack(archivePath));
    std::filesystem::remove_all(g_out + "/archive.tmp");
    return 0;
}
