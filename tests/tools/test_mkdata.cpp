// SPDX-License-Identifier: GPL-3.0-or-later
// The content compiler: the shipped art keeps the engine's fixed-sprite contract, the shipped
// levels use every kind of thing, and broken art sources are refused with file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "block.h"
#include "catalog.h"
#include "icons.h"
#include "level.h"
#include "mission.h"
#include "pictures.h"
#include "testdirs.h"
#include "vximage.h"

namespace fs = std::filesystem;

namespace
{

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::trunc) << text;
}

// Counts line ends, so the count for the text before an offset, plus one, is the number of the
// line that holds the offset.
int CountLines(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// One line of art, as wide as one sprite.
std::string Row(char c)
{
    return std::string(16, c) + "\n";
}

// With 16 rows this is one whole sprite; other counts make art that is cut short, or sprites on
// top of each other.
std::string Grid(char c, int rows)
{
    std::string g;
    for (int i = 0; i < rows; i++)
        g += Row(c);
    return g;
}

// A copy of the shipped art sources (no levels) in a fresh folder.
std::string CopyArt()
{
    std::string dir = MakeTempDir() + "/assets";
    fs::create_directories(dir);
    std::string src = SourceDir() + "/assets";
    // The list mixes single files and folders, and the folders are copied only because of the
    // recursive option. Working on a copy lets a test break a source without touching the shipped
    // one.
    for (const char* part : {"palette.txt", "font.txt", "sprites", "screens", "backgrounds"})
        fs::copy(src + "/" + part, dir + "/" + part, fs::copy_options::recursive);
    return dir;
}

// Compiles the art of assetsDir into dataDir as mkdata does; returns the result and what was printed.
int CompileArt(const std::string& assetsDir, const std::string& dataDir, std::string& output)
{
    // Capturing starts before the load because any of the three steps may print a refusal.
    testing::internal::CaptureStderr();
    CSpriteCatalog catalog;
    int r = catalog.Load(assetsDir);
    // Each step runs only when the one before it returned 0, so nothing is written from a catalog
    // that failed to load, and the first failing result is the one returned.
    if (r == 0)
        r = catalog.Write(dataDir);
    if (r == 0)
        r = CompilePictures(assetsDir, dataDir, catalog);
    output = testing::internal::GetCapturedStderr();
    return r;
}

// Alpha is the top byte of a pixel. One pixel with any alpha at all is enough for a sprite to
// count as drawn.
bool Transparent(vxImage& sheet, int index)
{
    int x0 = CSpriteData::SpriteX(index), y0 = CSpriteData::SpriteY(index);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            if (sheet.GetPixel(x0 + x, y0 + y) >> 24)
                return false;
    return true;
}

// Not the opposite of Transparent: a sprite with some clear or half clear pixels is neither.
bool Opaque(vxImage& sheet, int index)
{
    int x0 = CSpriteData::SpriteX(index), y0 = CSpriteData::SpriteY(index);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            if ((sheet.GetPixel(x0 + x, y0 + y) >> 24) != 0xFF)
                return false;
    return true;
}

} // namespace

// The compiled sheets and data files, read back with the game's own readers.
TEST(MkdataArt, CompiledSetsKeepTheFixedSpriteContract)
{
    std::string data = MakeTempDir();
    std::string output;
    ASSERT_EQ(0, CompileArt(SourceDir() + "/assets", data, output)) << output;

    CSpriteCatalog catalog;
    ASSERT_EQ(0, catalog.Load(SourceDir() + "/assets"));
    // Indexed by set number. The loop below skips set 3, so slot 3 stays unloaded and must not be
    // used in the table of fixed sprites.
    CSpriteData sets[6];
    vxImage sheets[6];
    for (int s : {0, 1, 2, 4, 5})
    {
        ASSERT_TRUE(catalog.HasSet(s)) << "set " << s;
        std::string base = data + "/" + catalog.SetName(s);
        EXPECT_EQ(base + ".tga", data + "/" + catalog.SheetFile(s));
        EXPECT_EQ(base + ".dat", data + "/" + catalog.DataFile(s));
        ASSERT_EQ(0, sets[s].LoadData((base + ".dat").c_str())) << base;
        // What the image reader prints is caught and dropped, which keeps it out of the test's
        // output.
        testing::internal::CaptureStdout();
        ASSERT_EQ(0, sheets[s].LoadTGA((base + ".tga").c_str()));
        testing::internal::GetCapturedStdout();
        // 16 sprites across and 8 down, 16 pixels each: the 128 indexes of a set.
        ASSERT_EQ(256, sheets[s].m_nWidth);
        ASSERT_EQ(128, sheets[s].m_nHeight);
    }

    // The pair 0:0 marks an empty cell in the level grids, so this sprite may have no type, no
    // flags and no visible pixel.
    EXPECT_EQ(0, sets[0].GetType(0));
    EXPECT_EQ(0, sets[0].GetFlags(0));
    EXPECT_TRUE(Transparent(sheets[0], 0));
    // Key k is sprite 116 + k, so the keys 1 to 4 are sprites 117 to 120.
    for (int k = 1; k <= 4; k++)
    {
        EXPECT_EQ(25, sets[0].GetType(116 + k)) << "key " << k;
        EXPECT_EQ(k, sets[0].GetExtra(116 + k, 0)) << "key " << k;
    }

    // Ranges include both ends. Each sprite listed must have some art, and where the last field is
    // true it may not have a single clear pixel.
    struct
    {
        int set, first, last;
        bool opaque;
    } fixed[] = {
        {0, 1, 1, true},     {0, 117, 120, false}, {1, 14, 15, true},  {2, 48, 51, false},
        {4, 0, 31, false},   {4, 127, 127, false}, {5, 0, 5, false},   {5, 16, 19, false},
        {5, 48, 56, false},  {5, 64, 66, false},   {5, 80, 82, false}, {5, 96, 97, true},
        {5, 112, 113, true},
    };
    for (const auto& f : fixed)
        for (int i = f.first; i <= f.last; i++)
        {
            EXPECT_FALSE(Transparent(sheets[f.set], i)) << "sprite " << f.set << ":" << i;
            if (f.opaque)
            {
                EXPECT_TRUE(Opaque(sheets[f.set], i))
                    << "sprite " << f.set << ":" << i << " is drawn opaquely";
            }
        }

    vxImage font;
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, font.LoadTGA((data + "/font.tga").c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(256, font.m_nWidth);
    EXPECT_EQ(64, font.m_nHeight);
    for (const char* screen : {"main", "gameskin", "hiscores", "instructions", "credits"})
    {
        vxImage picture;
        testing::internal::CaptureStdout();
        ASSERT_EQ(0, picture.LoadTGA((data + "/" + screen + ".tga").c_str()));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(320, picture.m_nWidth) << screen;
        EXPECT_EQ(200, picture.m_nHeight) << screen;
    }
    EXPECT_TRUE(fs::exists(data + "/icon.bmp"));

    // A variant's palette names: its own where it renamed a sprite, its base's elsewhere.
    std::vector<std::string> iceNames;
    // The file has one line for each sprite index, so a line's position is the index. An unnamed
    // sprite keeps an empty line; leaving it out would shift the names after it.
    std::istringstream lines(ReadText(data + "/ice.names"));
    for (std::string line; std::getline(lines, line);)
        iceNames.push_back(line);
    ASSERT_EQ(128u, iceNames.size());
    EXPECT_EQ("ice_wall", iceNames[3]);
    EXPECT_EQ("herostart", iceNames[80]);
    EXPECT_EQ("", iceNames[127]);
    for (const std::string& b : catalog.Backgrounds())
    {
        vxImage picture;
        testing::internal::CaptureStdout();
        // Background names begin with the data folder, as the game opens them from its own
        // directory. Dropping those five characters gives the file's name within the temporary
        // folder.
        ASSERT_EQ(0, picture.LoadTGA((data + "/" + b.substr(5)).c_str()));
        testing::internal::GetCapturedStdout();
        // The view is 192 x 160 pixels; a smaller picture would not fill it.
        EXPECT_GE(picture.m_nWidth, 192) << b;
        EXPECT_GE(picture.m_nHeight, 160) << b;
    }
}

TEST(MkdataArt, CatalogFindsSpritesByNameSetAndIndex)
{
    CSpriteCatalog catalog;
    ASSERT_EQ(0, catalog.Load(SourceDir() + "/assets"));
    // Starting from -1 shows whether Find really wrote its results when it returned true.
    int set = -1, index = -1;
    ASSERT_TRUE(catalog.Find("key3", set, index));
    EXPECT_EQ(0, set);
    EXPECT_EQ(119, index);
    // A name can be qualified by its set's name or number, and a number pair needs no name. All
    // forms must lead to the same sprite.
    ASSERT_TRUE(catalog.Find("tiles:key3", set, index));
    EXPECT_EQ(119, index);
    ASSERT_TRUE(catalog.Find("0:key3", set, index));
    ASSERT_TRUE(catalog.Find("5:96", set, index));
    EXPECT_EQ(5, set);
    EXPECT_EQ(96, index);
    EXPECT_EQ("key3", catalog.SpriteName(0, 119));
    // The name exists, but in another set: a qualified search may not fall back to the other sets.
    EXPECT_FALSE(catalog.Find("items:key3", set, index));
    EXPECT_FALSE(catalog.Find("nosuchsprite", set, index));
    // Indexes end at 127, so 128 is the first one refused.
    EXPECT_FALSE(catalog.Find("0:128", set, index));
    EXPECT_FALSE(catalog.Find("9:1", set, index));
}

// Every registered kind of thing appears in the shipped levels; each level has one hero start,
// an exit and a background that fills the view.
// One opaque red pixel in a transparent 2 x 2 picture: whole factors up keep it a sharp block,
// scaling down spreads its alpha but never darkens it with the transparent pixels' black.
TEST(MkdataIcons, ScalingKeepsPixelsSharpAndEdgesUndarkened)
{
    const unsigned int RED = 0xFFD8281E;
    SCanvas src;
    src.Create(2, 2);
    src.Put(0, 0, RED);

    SCanvas big = ScaleCanvas(src, 8, 8);
    // At a factor of 4 the red pixel becomes exactly the block of x and y from 0 to 3, with no
    // blended edge.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            ASSERT_EQ(big.Get(x, y), x < 4 && y < 4 ? RED : 0u) << x << "," << y;

    SCanvas one = ScaleCanvas(src, 1, 1);
    // The one pixel averages four: alpha 255 / 4 rounds to 0x40. Colours are weighted by alpha, so
    // the clear pixels add none; a plain average would turn the red part 0xD8 into 0x36.
    EXPECT_EQ(one.Get(0, 0), 0x40D8281Eu) << "a quarter of the alpha, all of the colour";

    // 2 to 3: the middle row and column take half of each neighbour.
    SCanvas mid = ScaleCanvas(src, 3, 3);
    EXPECT_EQ(mid.Get(0, 0), RED);
    // Target pixel 1 spans source 2/3 to 4/3, half in each neighbour. One blended direction gives
    // half the alpha, 0x80, and two give a quarter, 0x40.
    EXPECT_EQ(mid.Get(1, 0), 0x80D8281Eu);
    EXPECT_EQ(mid.Get(1, 1), 0x40D8281Eu);
    EXPECT_EQ(mid.Get(2, 2), 0u);
}

TEST(MkdataIcons, ShippedIconIsWrittenInEverySizeWithAlpha)
{
    std::string dir = MakeTempDir();
    CSpriteCatalog catalog;
    ASSERT_EQ(catalog.Load(SourceDir() + "/assets"), 0);
    ASSERT_EQ(CompileIcons(SourceDir() + "/assets", dir, catalog), 0);
    for (int i = 0; i < ICON_SIZE_COUNT; i++)
    {
        int n = ICON_SIZES[i];
        std::string path =
            dir + "/" + std::to_string(n) + "x" + std::to_string(n) + "/apps/zapnor.png";
        std::ifstream in(path, std::ios::binary);
        // The first 26 bytes of a PNG: the 8 byte signature, the length and type of the header
        // chunk, then width, height, bit depth and colour type.
        unsigned char head[26] = {0};
        in.read((char*)head, sizeof head);
        // Reading fails for a missing file and also for one shorter than 26 bytes.
        ASSERT_TRUE(in) << path;
        EXPECT_EQ(memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0) << path;
        // PNG stores its numbers with the highest byte first, so they are put together by hand and
        // do not depend on the machine's byte order.
        EXPECT_EQ(head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19], n) << path;
        EXPECT_EQ(head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23], n) << path;
        EXPECT_EQ(head[24], 8) << path;
        EXPECT_EQ(head[25], 6) << path << ": colour type RGBA";
    }
    fs::remove_all(dir);
}

TEST(MkdataLevels, ShippedLevelsUseEveryKindOfThing)
{
    // This test reads the built data through a relative path, unlike the ones above that compile
    // into a temporary folder.
    ASSERT_TRUE(fs::exists("data/missions.txt"))
        << "run from the build folder after the data is built";
    ASSERT_EQ(0, LoadMissions("data/missions.txt"));
    // The hero start, type 32, is not in this list because it is counted for each level below.
    const int kinds[] = {43, 42, 31, 14, 15, 8,  26, 25, 27, 41, 40, 39, 20,
                         38, 37, 36, 35, 17, 19, 44, 7,  13, 24, 23, 28, 11};
    std::set<int> seen;
    int levels = 0;
    EXPECT_GE(g_apMissions.size(), 2u);
    for (CMission* m : g_apMissions)
    {
        // Must come before the types are read: they are taken from the mission's own sprite data
        // and not from a catalog.
        m->LoadSprites();
        for (int l = 0; l < m->NumLevels(); l++, levels++)
        {
            CLevel* level = m->GetLevel(l);
            unsigned char* grid = level_load(0, level->GetFilename());
            ASSERT_NE(nullptr, grid) << level->GetFilename();
            int starts = 0, exits = 0;
            // Visits all 128 x 100 cells, with pair 0 the foreground at bytes 0 and 1 of the cell
            // and pair 1 the background at bytes 2 and 3.
            for (int cell = 0; cell < 128 * 100; cell++)
                for (int pair = 0; pair < 2; pair++)
                {
                    CSpriteData* set = m->GetSpriteData(grid[cell * 4 + pair * 2]);
                    // A set the mission has not loaded counts as type 0 here, so it shows up only
                    // as a kind or a hero start that is missing.
                    int type = set ? set->GetType(grid[cell * 4 + pair * 2 + 1]) : 0;
                    seen.insert(type);
                    starts += type == 32;
                    exits += type == 31;
                }
            // Exactly one hero start, but one exit or more.
            EXPECT_EQ(1, starts) << level->GetFilename();
            EXPECT_GE(exits, 1) << level->GetFilename();
            ASSERT_NE(nullptr, level->GetBackground()) << level->GetFilename();
            vxImage background;
            EXPECT_EQ(0, background.Load(level->GetBackground()));
            EXPECT_GE(background.m_nWidth, 192) << level->GetBackground();
            EXPECT_GE(background.m_nHeight, 160) << level->GetBackground();
        }
    }
    // Called only after the last grid has been read, since the loop still uses what level_load
    // returned.
    level_done();
    // The game keeps its missions until exit; this test owns the ones it loaded.
    for (CMission* m : g_apMissions)
        delete m;
    g_apMissions.clear();
    g_pCurMission = nullptr;
    EXPECT_GE(levels, 10);
    for (int k : kinds)
        EXPECT_TRUE(seen.count(k)) << "no level holds a " << block_type_names[k];
}

// One edit of a shipped art source and the refusal it must cause.
struct SBrokenArt
{
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* szName;
    const char* szFile; // relative to the assets folder
    const char* szFind; // replaced by sText; null: sText is appended
    std::string sText;
    const char* szAt; // the line blamed holds this text; null: the changed line; "": line 0
    const char* szMessage;
};

// GoogleTest finds this through the type's namespace and prints the case's name in place of its
// raw bytes, so it has to stay in the same namespace as SBrokenArt.
void PrintTo(const SBrokenArt& c, std::ostream* os)
{
    *os << c.szName;
}

// An empty fixture; it exists so that each case in the table runs as a test of its own, with its
// own copy of the art.
class MkdataRejects : public testing::TestWithParam<SBrokenArt>
{
};

TEST_P(MkdataRejects, BrokenSourceWithFileAndLine)
{
    const SBrokenArt& c = GetParam();
    std::string assets = CopyArt();
    std::string path = assets + "/" + c.szFile;
    std::string text = ReadText(path);
    // For appended text the change begins at the old end of the file, so the default blame falls
    // on the first added line.
    size_t at = text.size();
    if (c.szFind)
    {
        // Takes the first match, which must be the intended one; a text no longer found in the
        // shipped source stops the case here.
        at = text.find(c.szFind);
        ASSERT_NE(std::string::npos, at) << c.szFind;
        text.replace(at, strlen(c.szFind), c.sText);
    }
    else
    {
        // The first added line stands on its own only when the source ends with a line break, and
        // the expected line number counts on that.
        text += c.sText;
    }
    WriteText(path, text);
    int line = 0;
    if (!c.szAt)
        line = CountLines(text.substr(0, at)) + 1;
    else if (*c.szAt)
        line = CountLines(text.substr(0, text.find(c.szAt))) + 1;
    std::string output;
    EXPECT_EQ(1, CompileArt(assets, MakeTempDir(), output));
    // The path and line must stand directly before the message, so the right message on the wrong
    // line still fails.
    std::string where = path + ":" + std::to_string(line) + ": ";
    EXPECT_NE(std::string::npos, output.find(where + c.szMessage))
        << "expected " << where << c.szMessage << "\ngot " << output;
}

// The sources most cases edit: the base sheet of set 0, the fixed effects of set 5, and a variant
// of set 0 that must keep the settings and opaque sprites of its base.
static const char* kTiles = "sprites/set0_tiles.txt";
static const char* kFx = "sprites/set5_fx.txt";
static const char* kIce = "sprites/set0_ice.txt";

// Some cases need a count. Sprite 40, animated, has art for itself alone, so its next frame, 41,
// is missing. In "WWWWWWW%" the colour is the eighth character, as art columns count from 1. Art
// of 32 rows from sprite 127 would need a sprite below the last row of the sheet. Renaming glyph A
// leaves code 65 without one. Text appended for sprites 40 and 41 relies on the shipped tiles
// leaving those indexes undrawn, or another refusal could come first.
INSTANTIATE_TEST_SUITE_P(
    Sources, MkdataRejects,
    testing::Values(
        SBrokenArt{"EmptySpriteWithArt", kTiles, nullptr, "art 0\n" + Grid('W', 16),
                   "sprite 0 empty", "set 0 sprite 0 must be empty and non-solid"},
        SBrokenArt{"EmptySpriteSolid", kTiles, "sprite 0 empty", "sprite 0 empty solid", nullptr,
                   "set 0 sprite 0 must be empty and non-solid"},
        SBrokenArt{"KeyWithWrongNumber", kTiles, "sprite 119 key3 type=Key e0=3",
                   "sprite 119 key3 type=Key e0=2", nullptr, "sprite 0:119 must be key 3"},
        SBrokenArt{"FixedSpriteMissing", kFx, "art 16\n", "art 32\n", "set 5 fx",
                   "sprite 5:16 (the explosion) is missing (fully transparent)"},
        SBrokenArt{"AnimationFrameMissing", kTiles, nullptr,
                   "sprite 40 blinker animated\nart 40\n" + Grid('W', 16), nullptr,
                   "sprite 0:41 (an animation frame) is missing"},
        SBrokenArt{"OpaqueSpriteWithHoles", kTiles, nullptr,
                   "sprite 40 holey type=Box\nart 40\n" + Grid('.', 8) + Grid('W', 8), nullptr,
                   "sprite 0:40 (Box) is drawn opaquely: its transparent pixels would show black"},
        SBrokenArt{"ColourNotInPalette", kTiles, nullptr,
                   "art 41\n" + Grid('W', 3) + "WWWWWWW%WWWWWWWW\n" + Grid('W', 12), "WWWWWWW%",
                   "'%' (column 8) is not in the palette"},
        SBrokenArt{"RaggedRow", kTiles, nullptr,
                   "art 41\n" + Grid('W', 5) + "kWkW\n" + Grid('W', 10), "kWkW",
                   "row is 4 characters wide, the first row 16"},
        SBrokenArt{"ArtNotWholeSprites", kTiles, nullptr, "art 41\n" + Grid('W', 15), nullptr,
                   "art is 16 x 15 pixels, not whole 16 x 16 sprites"},
        SBrokenArt{"ArtDrawnTwice", kTiles, nullptr, "art 2\n" + Grid('W', 16), nullptr,
                   "sprite 2 already has art"},
        SBrokenArt{"ArtOffTheSheet", kTiles, nullptr, "art 127\n" + Grid('W', 32), nullptr,
                   "1 x 2 sprites from sprite 127 do not fit the sheet"},
        SBrokenArt{"UnknownType", kTiles, nullptr, "sprite 41 thing type=Wizard\n", nullptr,
                   "unknown type \"Wizard\""},
        SBrokenArt{"FlagsAsExtra", kTiles, nullptr, "sprite 41 thing e4=1\n", nullptr,
                   "extra 4 holds the flags"},
        SBrokenArt{"DuplicateName", kFx, nullptr, "sprite 41 gem\n", nullptr,
                   "the name \"gem\" is already used by sprite 2:0"},
        SBrokenArt{"CopyOfNothing", kTiles, nullptr, "copy 41 42\n", nullptr,
                   "sprite 42 has no art to copy"},
        SBrokenArt{"VariantChangesSettings", kIce, "sprite 3 ice_wall solid", "sprite 3 ice_wall",
                   nullptr, "sprite 3 must keep the settings it has in tiles"},
        SBrokenArt{"VariantAddsAType", kIce, nullptr, "sprite 41 ice_trap type=Spike\n", nullptr,
                   "sprite 41 must keep the settings it has in tiles"},
        SBrokenArt{"VariantLosesOpacity", kIce, nullptr, "art 1\n" + Grid('.', 8) + Grid('W', 8),
                   "set 0 ice", "sprite 1 is opaque in tiles and must stay opaque"},
        SBrokenArt{"VariantOfAnotherNumber", kIce, "set 0 ice like tiles",
                   "set 0 ice like machines", nullptr,
                   "no set 0 named \"machines\" to be a variant of"},
        SBrokenArt{"VariantRedrawnTwice", kIce, nullptr, "art 2\n" + Grid('W', 16), nullptr,
                   "sprite 2 already has art"},
        SBrokenArt{"GlyphMissing", "font.txt", "glyph A\n", "glyph 0xFE\n", "",
                   "glyph 65 is missing"},
        SBrokenArt{"PictureUnknownSprite", "screens/icon.txt", nullptr, "sprite hero:nobody 0 0\n",
                   nullptr, "unknown sprite \"hero:nobody\""}),
    [](const testing::TestParamInfo<SBrokenArt>& info) { return std::string(info.param.szName); });
