// SPDX-License-Identifier: GPL-3.0-or-later
// The level and mission compiler: the shipped levels and missions, and the refusals of broken sources.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "block.h"
#include "catalog.h"
#include "level.h"
#include "levels.h"
#include "mission.h"
#include "testdirs.h"

namespace
{

// The 26 kinds of thing the factory knows, by type number.
const int kThingTypes[] = {43, 42, 31, 14, 15, 8,  26, 25, 27, 41, 40, 39, 20,
                           38, 37, 36, 35, 17, 19, 44, 7,  13, 24, 23, 28, 11};

// Loads the catalog from the source tree on the first call and hands out that same object
// afterwards, so sprite names picked by the helpers below and the sheets given to the compiler
// come from one catalog. It is never deleted, so references to it hold until the process ends.
const CSpriteCatalog& Catalog()
{
    static CSpriteCatalog* pCatalog = nullptr;
    if (!pCatalog)
    {
        pCatalog = new CSpriteCatalog;
        // EXPECT and not ASSERT: a fatal assertion contains a plain return, which does not compile
        // in a function that returns a reference.
        EXPECT_EQ(0, pCatalog->Load(SourceDir() + "/assets"));
    }
    return *pCatalog;
}

// A raw "set:index" name of the first sprite of a type (and extra 0, when given).
std::string SpriteOfType(int type, int extra0 = -1)
{
    const CSpriteCatalog& c = Catalog();
    // Sets are tried in the order SetNumbers gives and indexes upwards, so equal arguments give
    // the same sprite each time and the tests may call this again to learn what the fixture used.
    // Sprite 0:0 is passed over because that pair stands for an empty cell.
    for (int set : c.SetNumbers())
        for (int i = 0; i < 128; i++)
            if ((set || i) && c.Type(set, i) == type &&
                (extra0 < 0 || c.Extra(set, i, 0) == extra0))
                return std::to_string(set) + ":" + std::to_string(i);
    // The failure is recorded but does not stop the caller; "-" is the legend's notation for an
    // empty cell, so the level text still has a value in that place.
    ADD_FAILURE() << "no sprite of type " << type;
    return "-";
}

// Names the first solid sprite that has no type. The fixture uses it both for its border and for
// '#', and the compile test calls it again to know what to expect outside the map.
std::string SolidSprite()
{
    const CSpriteCatalog& c = Catalog();
    for (int set : c.SetNumbers())
        for (int i = 0; i < 128; i++)
            if (c.Type(set, i) == BLOCK_NOTHING && (c.Flags(set, i) & SPRITE_SOLID))
                return std::to_string(set) + ":" + std::to_string(i);
    ADD_FAILURE() << "no plain solid sprite";
    return "-";
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the compiler opens the file.
    std::ofstream(path) << text;
}

// Reads the bytes unchanged, as grids are binary. A file that cannot be opened gives an empty
// string, which the callers' size and text comparisons then report.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small sound level; its line numbers are what the refusal cases below point at.
std::string FixtureLevel()
{
    // The numbered things all carry 1 and depend on each other: door D needs key k and activator
    // a, and the two T are partners. The numbers at the right are line numbers of the generated
    // text, not of this file; inserting a line shifts every refusal expected below it.
    return "title Fixture\n" // 1
           "background " +
           Catalog().Backgrounds().at(0) +
           "\n" // 2
           "border " +
           SolidSprite() +
           "\n"       // 3
           "legend\n" // 4
           "# " +
           SolidSprite() +
           "\n"    // 5
           ". -\n" // 6
           "@ " +
           SpriteOfType(32) +
           "\n" // 7
           "E " +
           SpriteOfType(31) +
           "\n" // 8
           "D " +
           SpriteOfType(26, 1) +
           "\n" // 9
           "k " +
           SpriteOfType(25, 1) +
           "\n" // 10
           "a " +
           SpriteOfType(27, 1) +
           "\n" // 11
           "T " +
           SpriteOfType(8, 1) +
           "\n"             // 12
           "map\n"          // 13
           "############\n" // 14
           "#..........#\n" // 15
           "#.....a..D.#\n" // 16
           "#@.k.T..TDE#\n" // 17
           "############\n" // 18
           "end\n";
}

// A temporary folder, removed with everything in it when the test is done.
struct STempDir
{
    std::string m_sPath = MakeTempDir();
    // A failed ASSERT leaves the test by an ordinary return, so this cleanup runs then too.
    ~STempDir() { std::filesystem::remove_all(m_sPath); }
};

// Holds paths only. The folder belongs to the STempDir given to MakeAssets, which must outlive
// these.
struct SAssets
{
    std::string m_sRoot;
    std::string m_sAssets;
    std::string m_sData;
};

// Lays out the smallest source tree the compiler takes: one level, one mission that holds it, and
// the list of missions. The data folder is only named here, so a successful compile has to create
// it. There is no art in the tree, since sprites and backgrounds come from the shared catalog.
SAssets MakeAssets(const STempDir& dir, const std::string& level)
{
    SAssets a;
    a.m_sRoot = dir.m_sPath;
    a.m_sAssets = a.m_sRoot + "/assets";
    a.m_sData = a.m_sRoot + "/data";
    // mkdir makes one level at a time, so the parent has to come first.
    mkdir(a.m_sAssets.c_str(), 0755);
    mkdir((a.m_sAssets + "/levels").c_str(), 0755);
    mkdir((a.m_sAssets + "/missions").c_str(), 0755);
    WriteFile(a.m_sAssets + "/levels/fixture.txt", level);
    WriteFile(a.m_sAssets + "/missions/trial.txt",
              "title Trial\ntext One small level.\nlevel fixture\n");
    WriteFile(a.m_sAssets + "/missions.txt", "trial\n");
    return a;
}

// Changes the first match only, so the text searched for must be long enough to hit the intended
// place. When it is missing, the ASSERT leaves just this helper and the caller goes on with the
// text unchanged.
void Replace(std::string& s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    s.replace(at, from.size(), to);
}

TEST(Levels, FixtureCompilesToTheGameFormats)
{
    STempDir dir;
    SAssets a = MakeAssets(dir, FixtureLevel());
    ASSERT_EQ(0, CompileLevels(a.m_sAssets, a.m_sData, Catalog()));

    std::string grid = ReadFile(a.m_sData + "/levels/fixture.lvl");
    // 128 x 100 cells of 4 bytes, whatever the size of the map in the source.
    ASSERT_EQ(51200u, grid.size());
    // Cell (x, y) starts at byte (y * 128 + x) * 4: foreground pair first, then the background pair.
    auto pair = [&](int x, int y, int n)
    {
        // Cell (1, 3) starts at byte (3 * 128 + 1) * 4 = 1540; n = 0 reads its foreground at 1540
        // and n = 1 its background at 1542.
        size_t o = (y * 128 + x) * 4 + n * 2;
        return std::to_string((unsigned char)grid[o]) + ":" +
               std::to_string((unsigned char)grid[o + 1]);
    };
    EXPECT_EQ(SpriteOfType(32), pair(1, 3, 0));
    EXPECT_EQ(SpriteOfType(25, 1), pair(3, 3, 0));
    EXPECT_EQ(SpriteOfType(27, 1), pair(6, 2, 0));
    EXPECT_EQ("0:0", pair(2, 3, 0));
    EXPECT_EQ("0:0", pair(2, 3, 1));
    // The cell just right of the 12 wide map, (12, 0); the one just below its five rows, (0, 5);
    // and the last cell of the grid, (127, 99). All take the border sprite in front and nothing
    // behind.
    for (int cell : {12, 5 * 128, 99 * 128 + 127})
    {
        EXPECT_EQ(SolidSprite(), pair(cell % 128, cell / 128, 0))
            << "cell " << cell << " outside the map";
        EXPECT_EQ("0:0", pair(cell % 128, cell / 128, 1));
    }

    // The game's own reader takes the mission and the list as written.
    char szOld[4096];
    ASSERT_NE(nullptr, getcwd(szOld, sizeof szOld));
    // Load is given a path without the data folder, so the working directory must be the folder
    // that holds it.
    ASSERT_EQ(0, chdir(a.m_sRoot.c_str()));
    EXPECT_EQ("missions/trial.txt\n", ReadFile("data/missions.txt"));
    CMission m;
    EXPECT_EQ(0, m.Load("missions/trial.txt"));
    // The working directory belongs to the whole process and this one is deleted with the test, so
    // it is restored before the next ASSERT can return.
    EXPECT_EQ(0, chdir(szOld));
    ASSERT_STREQ("Trial", m.GetName());
    ASSERT_EQ(1, m.NumLevels());
    EXPECT_STREQ("levels/fixture.lvl", m.GetLevel(0)->GetFilename());
    EXPECT_EQ(Catalog().Backgrounds().at(0), m.GetLevel(0)->GetBackground());
    // The trial mission has no "sprites" line, so each set must come from its base sheet.
    for (int set : Catalog().SetNumbers())
    {
        ASSERT_NE(nullptr, m.GetSpriteData(set)) << "set " << set;
        EXPECT_EQ(Catalog().SheetFile(set), m.GetSpriteData(set)->GetImageFile());
        EXPECT_EQ(Catalog().DataFile(set), m.GetSpriteData(set)->GetDataFile());
    }
}

// One edit of the fixture and the refusal it must cause. The edits keep the number of lines, so
// the line numbers noted in FixtureLevel stay true.
struct SBrokenCase
{
    const char* m_szWhat;
    const char* m_szFrom;
    const char* m_szTo;
    const char* m_szExpected; // "line: message"
};

TEST(Levels, RefusesBrokenLevelsWithFileAndLine)
{
    const SBrokenCase cases[] = {
        {"no hero start", "#@.k", "#..k", "13: the level has no hero start"},
        {"two hero starts", "#..........#\n#.....a", "#.@........#\n#.....a",
         "17: a second hero start (the first is on line 15)"},
        {"no exit", "TDE#", "TD.#", "13: the level has no exit"},
        {"undefined set", ". -\n", ". 250:1\n", "6: sprite '250:1' names undefined sprite set 250"},
        {"door without key", "#@.k.", "#@...", "16: door 1 has no key 1 in the level"},
        {"door without activator", "#.....a..D.#", "#........D.#",
         "16: door 1 has no activator 1 in the level"},
        {"teleporter without partner", "..TDE", "...DE",
         "17: teleporter 1 has no partner with its number"},
        {"character not in the legend", "#.....a..D.#", "#.....a..D?#",
         "16: character '?' in column 10"},
        {"ragged map", "#..........#\n", "#.........#\n", "15: row is 11 cells wide"},
    };
    for (const SBrokenCase& c : cases)
    {
        std::string level = FixtureLevel();
        Replace(level, c.m_szFrom, c.m_szTo);
        STempDir dir;
        SAssets a = MakeAssets(dir, level);
        testing::internal::CaptureStderr();
        int r = CompileLevels(a.m_sAssets, a.m_sData, Catalog());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(1, r) << c.m_szWhat;
        // The full path, the line and the message must follow one another directly, but other
        // output may stand before or after them.
        EXPECT_NE(std::string::npos,
                  err.find(a.m_sAssets + "/levels/fixture.txt:" + c.m_szExpected))
            << c.m_szWhat << ": " << err;
        struct stat st;
        // A failing stat means that the list does not exist, so a refusal must leave no mission
        // list behind.
        EXPECT_NE(0, stat((a.m_sData + "/missions.txt").c_str(), &st))
            << c.m_szWhat << ": nothing written";
    }
}

TEST(Levels, RefusesBrokenMissions)
{
    STempDir dir;
    SAssets a = MakeAssets(dir, FixtureLevel());
    WriteFile(a.m_sAssets + "/missions/trial.txt",
              "title Trial\nlevel fixture\nlevel nowhere\nsprites ice nosheet\nsprites tiles\n");
    WriteFile(a.m_sAssets + "/missions.txt", "trial\nlost\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, CompileLevels(a.m_sAssets, a.m_sData, Catalog()));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("/missions/trial.txt:3: no level source 'nowhere'"))
        << err;
    EXPECT_NE(std::string::npos, err.find("/missions.txt:2: no mission source 'lost'")) << err;
    EXPECT_NE(std::string::npos,
              err.find("/missions/trial.txt:4: no sprite set or variant 'nosheet'"))
        << err;
    EXPECT_NE(std::string::npos, err.find("/missions/trial.txt:5: two sheets for sprite set 0"))
        << err;
}

// A mission that names a variant sheet draws that set from it; the others keep their bases.
TEST(Levels, MissionSheetsReplaceTheirSetsBases)
{
    STempDir dir;
    SAssets a = MakeAssets(dir, FixtureLevel());
    WriteFile(a.m_sAssets + "/missions/trial.txt",
              "title Trial\nsprites hazards_ice ice\nlevel fixture\n");
    ASSERT_EQ(0, CompileLevels(a.m_sAssets, a.m_sData, Catalog()));
    char szOld[4096];
    ASSERT_NE(nullptr, getcwd(szOld, sizeof szOld));
    ASSERT_EQ(0, chdir(a.m_sRoot.c_str()));
    CMission m;
    EXPECT_EQ(0, m.Load("missions/trial.txt"));
    EXPECT_EQ(0, chdir(szOld));
    for (int set : Catalog().SetNumbers())
    {
        ASSERT_NE(nullptr, m.GetSpriteData(set)) << "set " << set;
        // The mission names the sheet of set 3 before that of set 0, so a sheet has to find its
        // set by itself and not by its place on the line.
        std::string sheet = set == 0 ? "ice" : set == 3 ? "hazards_ice" : Catalog().SetName(set);
        EXPECT_EQ(sheet + ".tga", m.GetSpriteData(set)->GetImageFile());
        EXPECT_EQ(sheet + ".dat", m.GetSpriteData(set)->GetDataFile());
    }
}

// Every grid of every shipped mission, read back the way the game reads it.
TEST(Levels, ShippedMissionsHoldEveryKind)
{
    STempDir dir;
    const std::string& root = dir.m_sPath;
    ASSERT_EQ(0, CompileLevels(SourceDir() + "/assets", root + "/data", Catalog()));

    char szOld[4096];
    ASSERT_NE(nullptr, getcwd(szOld, sizeof szOld));
    ASSERT_EQ(0, chdir(root.c_str()));
    // The list is global, so missions left there by an earlier test would be counted with the ones
    // compiled here.
    for (CMission* m : g_apMissions)
        delete m;
    g_apMissions.clear();
    ASSERT_EQ(0, LoadMissions("data/missions.txt"));

    std::set<int> kinds;
    int nLevels = 0;
    for (CMission* m : g_apMissions)
    {
        ASSERT_NE(nullptr, m->GetName());
        for (int l = 0; l < m->NumLevels(); l++, nLevels++)
        {
            CLevel* level = m->GetLevel(l);
            ASSERT_NE(nullptr, level->GetBackground()) << level->GetFilename();
            EXPECT_TRUE(Catalog().HasBackground(level->GetBackground())) << level->GetFilename();
            std::string grid = ReadFile(std::string("data/") + level->GetFilename());
            ASSERT_EQ(51200u, grid.size()) << level->GetFilename();
            // Steps over foreground and background pairs alike, 25600 in a grid, because a thing
            // may stand in either.
            for (size_t o = 0; o < grid.size(); o += 2)
            {
                int set = (unsigned char)grid[o], index = (unsigned char)grid[o + 1];
                // A mission must load each set that its cells name, or the game would have no
                // sprite to draw there.
                ASSERT_NE(nullptr, m->GetSpriteData(set))
                    << level->GetFilename() << " names set " << set;
                kinds.insert(Catalog().Type(set, index));
            }
        }
    }
    EXPECT_EQ(0, chdir(szOld));
    EXPECT_GE(g_apMissions.size(), 2u);
    EXPECT_GE(nLevels, 10);
    for (CMission* m : g_apMissions)
        delete m;
    // The deleted missions must leave the list, and the current mission is reset too, so that no
    // pointer to a freed object stays behind for later tests.
    g_apMissions.clear();
    g_pCurMission = nullptr;
    for (int type : kThingTypes)
        EXPECT_TRUE(kinds.count(type))
            << "no level holds a thing of type " << block_type_names[type];
}

// Warning stripes tell of danger: a striped block stands within three cells of something that
// hurts, never as a plain wall.
TEST(Levels, ShippedStripesStandOnlyBesideHazards)
{
    STempDir dir;
    ASSERT_EQ(0, CompileLevels(SourceDir() + "/assets", dir.m_sPath + "/data", Catalog()));
    // The types that count as danger. A new harmful type has to be added here before stripes
    // beside it pass.
    const std::set<int> hurts = {
        BLOCK_SPIKE, BLOCK_SPIKE_BALL, BLOCK_FLAME_THROW,     BLOCK_ACME,
        BLOCK_ROBOT, BLOCK_TEST_BLOCK, BLOCK_CRAWLER_MONSTER, BLOCK_DYNAMITE};
    std::set<std::pair<int, int>> stripes;
    for (const char* szName : {"stripes", "redstripes"})
    {
        int set = 0, index = 0;
        ASSERT_TRUE(Catalog().Find(szName, set, index)) << szName;
        stripes.insert({set, index});
    }
    const int kReach = 3;
    int nStriped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.m_sPath + "/data/levels"))
    {
        std::string grid = ReadFile(entry.path().string());
        ASSERT_EQ((size_t)LEVEL_SIZE, grid.size()) << entry.path();
        auto Pair = [&](int cx, int cy)
        {
            // Looks at the foreground pair only, so stripes or hazards in the background do not
            // count.
            size_t o = ((size_t)cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES;
            return std::make_pair((int)(unsigned char)grid[o], (int)(unsigned char)grid[o + 1]);
        };
        for (int cy = 0; cy < LEVEL_HEIGHT; cy++)
            for (int cx = 0; cx < LEVEL_WIDTH; cx++)
            {
                if (!stripes.count(Pair(cx, cy)))
                    continue;
                nStriped++;
                bool bNear = false;
                // Searches a square of 7 x 7 cells, corners included, and ends both loops at the
                // first hazard.
                for (int dy = -kReach; dy <= kReach && !bNear; dy++)
                    for (int dx = -kReach; dx <= kReach && !bNear; dx++)
                    {
                        int nx = cx + dx, ny = cy + dy;
                        // Near an edge the square is cut off: a stripe in column 0 looks at
                        // columns 0 to 3.
                        if (nx < 0 || ny < 0 || nx >= LEVEL_WIDTH || ny >= LEVEL_HEIGHT)
                            continue;
                        auto pair = Pair(nx, ny);
                        // A plain assignment is enough because the loop conditions stop as soon as
                        // it turns true, so a later harmless cell cannot overwrite it.
                        bNear = hurts.count(Catalog().Type(pair.first, pair.second)) > 0;
                    }
                EXPECT_TRUE(bNear) << entry.path().filename() << " cell " << cx << "," << cy;
            }
    }
    // Without this the test would pass when no level holds a stripe at all.
    EXPECT_GT(nStriped, 0);
}

} // namespace
