// SPDX-License-Identifier: GPL-3.0-or-later
// The built game in a real window, played with xdotool through every screen of the front end, with
// screenshots checked against what the shipped pictures and font must put on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "mission.h"
#include "testdirs.h"
#include "vximage.h"

namespace
{

const int W = 320;
const int H = 200;

// A frame of 0xRRGGBB pixels, with cells that may hold anything (animated cursors).
struct Frame
{
    Frame() : pixels(W * H, 0), ignore(W * H, false) {}
    std::vector<unsigned int> pixels;
    std::vector<bool> ignore;

    void Put(int x, int y, unsigned int rgb)
    {
        if (x >= 0 && y >= 0 && x < W && y < H)
            pixels[y * W + x] = rgb & 0xFFFFFF;
    }
    void Picture(vxImage& img)
    {
        for (int y = 0; y < img.m_nHeight; y++)
            for (int x = 0; x < img.m_nWidth; x++)
                Put(x, y, img.GetPixel(x, y));
    }
    void Box(int x0, int y0, int w, int h, unsigned int rgb)
    {
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++)
                Put(x, y, rgb);
    }
    void Text(vxImage& font, int x0, int y0, const std::string& text)
    {
        for (size_t i = 0; i < text.size(); i++)
        {
            unsigned char c = (unsigned char)text[i];
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++)
                {
                    unsigned int p = font.GetPixel((c % 32) * 8 + x, (c / 32) * 8 + y);
                    if (p >> 24)
                        Put(x0 + 8 * (int)i + x, y0 + y, p);
                }
        }
    }
    // A menu as the engine draws it, its cursor cell on row 1 left open.
    void Menu(vxImage& font, int x0, int y0, const std::vector<std::string>& rows, unsigned int rgb)
    {
        for (size_t j = 0; j < rows.size(); j++)
        {
            Box(x0, y0 + 8 * (int)j, 8 * (int)rows[j].size(), 8, rgb);
            Text(font, x0, y0 + 8 * (int)j, rows[j]);
        }
        Ignore(x0 + 8, y0 + 8, 8, 8);
    }
    void Ignore(int x0, int y0, int w, int h)
    {
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++)
                if (x >= 0 && y >= 0 && x < W && y < H)
                    ignore[y * W + x] = true;
    }
};

// A screenshot of the root window.
struct Shot
{
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    std::string file;

    bool Load(const std::string& name)
    {
        file = name;
        std::ifstream in(name, std::ios::binary);
        std::string magic;
        int maxval = 0;
        in >> magic >> w >> h >> maxval;
        in.get();
        if (magic != "P6" || maxval != 255 || w <= 0 || h <= 0)
            return false;
        rgb.resize((size_t)w * h * 3);
        in.read((char*)rgb.data(), (std::streamsize)rgb.size());
        return (bool)in;
    }
    unsigned int At(int x, int y) const
    {
        size_t i = ((size_t)y * w + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    }
};

struct Compare
{
    int nChecked = 0;
    int nWrong = 0;
    std::string firstWrong;
};

// Compares the window at (wx, wy) with the expected frame inside the given rectangle.
Compare Diff(const Shot& shot, int wx, int wy, const Frame& want, int x0 = 0, int y0 = 0, int w = W,
             int h = H)
{
    Compare c;
    if (shot.w < wx + W || shot.h < wy + H)
    {
        c.nWrong = 1;
        c.firstWrong = "the window is not inside the screenshot";
        return c;
    }
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++)
        {
            if (want.ignore[y * W + x])
                continue;
            c.nChecked++;
            unsigned int got = shot.At(wx + x, wy + y);
            if (got != want.pixels[y * W + x])
            {
                if (!c.nWrong)
                {
                    char buf[128];
                    snprintf(buf, sizeof buf, "(%d, %d) is %06x, want %06x", x, y, got,
                             want.pixels[y * W + x]);
                    c.firstWrong = buf;
                }
                c.nWrong++;
            }
        }
    return c;
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under tests/with-xvfb";
        m_data = BuildDir() + "/data";
        ASSERT_EQ(m_font.LoadTGA((m_data + "/font.tga").c_str()), 0);
        ASSERT_EQ(m_title.LoadTGA((m_data + "/main.tga").c_str()), 0);
        ASSERT_EQ(m_hiscores.LoadTGA((m_data + "/hiscores.tga").c_str()), 0);
        ASSERT_EQ(m_skin.LoadTGA((m_data + "/gameskin.tga").c_str()), 0);
        m_dir = MakeTempDir();
        ASSERT_EQ(symlink(m_data.c_str(), (m_dir + "/data").c_str()), 0);
        // The screens name the current mission.
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        ASSERT_EQ(LoadMissions("data/missions.txt"), 0);
    }
    void TearDown() override
    {
        for (CMission* p : g_apMissions)
            delete p;
        g_apMissions.clear();
        g_pCurMission = nullptr;
        StopGameProcess(m_pid);
        // ZAPNOR_KEEP_SHOTS=1 keeps them to be looked at after a passing run too.
        if (HasFailure() || getenv("ZAPNOR_KEEP_SHOTS"))
            printf("screenshots and the game's output are kept in %s\n", m_dir.c_str());
        else
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // The games here skip levels with L and Up: the debug keys are on.
    void StartGame()
    {
        m_pid = StartGameProcess(m_dir, "zapnor.log", "-debug");
        ASSERT_GE(m_pid, 0);
        std::string wid = FindGameWindow();
        ASSERT_FALSE(wid.empty()) << "no game window";
        m_window = std::stoul(wid);
        std::string geometry =
            Shell("xdotool getwindowgeometry --shell " + std::to_string(m_window));
        sscanf(strstr(geometry.c_str(), "X="), "X=%d", &m_wx);
        sscanf(strstr(geometry.c_str(), "Y="), "Y=%d", &m_wy);
        Shell("xdotool mousemove " + std::to_string(m_wx + 160) + " " + std::to_string(m_wy + 100));
        Shell("xdotool windowfocus " + std::to_string(m_window) + " 2>/dev/null");
    }

    // Holds a key long enough for the menus' 10 ms polls to see it, then lets go.
    void Key(const char* szKey, int nHoldMs = 80, int nTimes = 1)
    {
        for (int i = 0; i < nTimes; i++)
        {
            Shell(std::string("xdotool keydown ") + szKey);
            SleepMs(nHoldMs);
            Shell(std::string("xdotool keyup ") + szKey);
            SleepMs(80);
        }
    }

    // Screenshots until the window shows the expected frame in the rectangle (or time runs out).
    void ExpectScreen(const char* szName, const Frame& want, int x0 = 0, int y0 = 0, int w = W,
                      int h = H)
    {
        Compare c;
        for (int nTry = 0; nTry < 25; nTry++)
        {
            Shot shot;
            std::string file = m_dir + "/" + szName + ".ppm";
            Shell("import -window root -depth 8 '" + file + "'");
            ASSERT_TRUE(shot.Load(file)) << file;
            c = Diff(shot, m_wx, m_wy, want, x0, y0, w, h);
            if (c.nWrong == 0)
                return;
            SleepMs(200);
        }
        ADD_FAILURE() << szName << ": " << c.nWrong << " of " << c.nChecked
                      << " pixels differ, first " << c.firstWrong;
    }

    Shot TakeShot(const char* szName)
    {
        Shot shot;
        std::string file = m_dir + "/" + szName + ".ppm";
        Shell("import -window root -depth 8 '" + file + "'");
        EXPECT_TRUE(shot.Load(file)) << file;
        return shot;
    }

    int WaitForExit(int nSeconds) { return WaitForGameProcess(m_pid, nSeconds); }

    std::string ReadFile(const std::string& name)
    {
        std::ifstream in(m_dir + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The current mission's name as the screens name it.
    std::string MissionInCapitals()
    {
        std::string name = g_apMissions[m_nMission]->GetName();
        for (char& c : name)
            c = (char)toupper((unsigned char)c);
        return name;
    }

    Frame TitleScreen()
    {
        Frame f;
        f.Picture(m_title);
        std::string subtitle = "STOP THE MACHINES OF THE " + MissionInCapitals();
        f.Text(m_font, (320 - 8 * (int)subtitle.size()) / 2, 33, subtitle);
        f.Menu(m_font, 88, 48,
               {"{~~~~~~~~~~~~~~~~~}", "|  Start zap game |", "|  Select Mission |",
                "|  Restore game   |", "|  Ordering info  |", "|   (not!)        |",
                "|  Instructions   |", "|  Dont quit      |", "|  High scores    |",
                "|  Credits        |", "|  Options        |", "|  Quit           |",
                "[~~~~~~~~~~~~~~~~~]"},
               0x0A2896);
        return f;
    }

    std::string m_data, m_dir;
    vxImage m_font, m_title, m_hiscores, m_skin;
    pid_t m_pid = -1;
    int m_nMission = 0; // the current one, which the title and the table name
    unsigned long m_window = 0;
    int m_wx = 0, m_wy = 0;
};

TEST_F(EndToEnd, TitleHighScoresMissionsGameAndQuit)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ExpectScreen("1-title", TitleScreen());

    // High scores: the built-in table over its picture, with the OK box.
    Key("Down", 80, 7);
    Key("Return");
    Frame scores;
    scores.Picture(m_hiscores);
    const char* names[] = {"Wisp", "Glint", "Marrow", "Fen", "Ember"};
    const int values[] = {40000, 30000, 20000, 10000, 5000};
    for (int i = 0; i < 5; i++)
    {
        char line[64];
        snprintf(line, sizeof line, "%2d %-11s%8d", i + 1, names[i], values[i]);
        scores.Text(m_font, 24, 24 + 12 * i, line);
    }
    scores.Text(m_font, 16, 143, "AGENTS OF THE " + MissionInCapitals());
    scores.Menu(m_font, 220, 128, {"{~~~~~~}", "|  OK  |", "[~~~~~~]"}, 0x00ADAD);
    ExpectScreen("2-highscores", scores);
    Key("Return");
    ExpectScreen("3-title-again", TitleScreen());

    // Mission selection: the list over the title screen; choose the second mission.
    int n = (int)g_apMissions.size();
    ASSERT_GE(n, 2) << "the shipped data needs two missions for this test";
    // The current mission's row ends in a '*'.
    auto listWithCurrent = [&](int nCurrent)
    {
        std::vector<std::string> rows{"{" + std::string(34, '~') + "}"};
        for (int i = 0; i < n; i++)
        {
            const char* szName = g_apMissions[i]->GetName();
            char row[128];
            snprintf(row, sizeof row, "|  %-31.31s%c|", szName ? szName : "",
                     i == nCurrent ? '*' : ' ');
            rows.push_back(row);
        }
        rows.push_back("[" + std::string(34, '~') + "]");
        Frame list = TitleScreen();
        list.Menu(m_font, 16, (12 - (n + 2) / 2) * 8, rows, 0x810081);
        return list;
    };
    int yList = (12 - (n + 2) / 2) * 8;
    Frame list = listWithCurrent(0);

    Key("Down");
    Key("Return");
    ExpectScreen("4-missions", list, 16, std::max(yList, 0), 36 * 8,
                 std::min(8 * (n + 2), H - std::max(yList, 0)));
    Key("Down");
    Key("Return");
    m_nMission = 1;
    ExpectScreen("5-title-after-choice", TitleScreen());
    // Once more, now marking the second mission, and Escape keeps it.
    list = listWithCurrent(1);
    Key("Down");
    Key("Return");
    ExpectScreen("6-missions-again", list, 16, std::max(yList, 0), 36 * 8,
                 std::min(8 * (n + 2), H - std::max(yList, 0)));
    Key("Escape");
    ExpectScreen("7-title-after-escape", TitleScreen());

    // A game: the skin around the view, then the in-game menu and "Abort Game".
    Key("Return");
    SleepMs(1500);
    Key("Right", 400);
    Shot game = TakeShot("8-game");
    {
        Frame skin;
        skin.Picture(m_skin);
        Compare outside = Diff(game, m_wx, m_wy, skin, 208, 0, W - 208, H);
        Compare below = Diff(game, m_wx, m_wy, skin, 0, 176, 208, H - 176);
        int nChecked = outside.nChecked + below.nChecked;
        int nSame = nChecked - outside.nWrong - below.nWrong;
        EXPECT_GT(nSame, nChecked * 6 / 10) << "the game skin is not on screen";
        Compare view = Diff(game, m_wx, m_wy, skin, 16, 16, 192, 160);
        EXPECT_GT(view.nWrong, 0) << "no level in the view";
    }
    // Tab: the level map over the whole frame, the status display gone under it; the cells seen
    // so far and the hero in white, the rest black. Tab again goes back to the game.
    Key("Tab");
    SleepMs(500);
    Shot map = TakeShot("8-map");
    {
        int nBlack = 0, nWhite = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
            {
                unsigned int c = map.At(m_wx + x, m_wy + y);
                nBlack += c == 0;
                nWhite += c == 0xffffff;
            }
        EXPECT_GT(nBlack, W * H * 8 / 10) << "most of the level is unseen";
        EXPECT_GT(nWhite, 0) << "the hero is on the map";
        EXPECT_EQ(map.At(m_wx + 260, m_wy + 60), 0u) << "the status display is under the map";
    }
    Key("Tab");
    SleepMs(300);
    Key("Escape");
    Frame ingame;
    ingame.Menu(
        m_font, 64, 56,
        {"{~~~~~~~~~~~~~~~~~~~~~~~}", "|  Continue             |", "|  Retry from checkpoint|",
         "|  Restart level        |", "|  Map                  |", "|  Save Game            |",
         "|  Restore Game         |", "|  Abort Game           |", "|  Options              |",
         "[~~~~~~~~~~~~~~~~~~~~~~~]"},
        0x000081);
    ExpectScreen("9-ingame-menu", ingame, 64, 56, 25 * 8, 10 * 8);
    Key("Down", 80, 6);
    Key("Return");

    // The finished game qualified (five entries only): the name box proposes the login name,
    // which Backspace takes away for a name of our own.
    SleepMs(500);
    Key("BackSpace", 40, 40);
    for (const char* szKey : {"shift+t", "e", "s", "t", "e", "r"})
        Key(szKey);
    Key("Return");
    SleepMs(500);
    Key("Return"); // the table's OK
    ExpectScreen("10-title-after-game", TitleScreen());

    // The table was written at once, with the name entered.
    std::string table = ReadFile(GAME_TABLE);
    EXPECT_EQ(table.rfind("6\nWisp\n40000\nGlint\n30000\n", 0), 0u) << table;
    EXPECT_NE(table.find("Ember\n5000\nTester\n"), std::string::npos) << table;

    // Quit.
    Key("Down", 80, 10);
    Key("Return");
    EXPECT_EQ(WaitForExit(10), 0) << ReadFile("zapnor.log");
    EXPECT_EQ(ReadFile(GAME_TABLE), table);

    // The game played the chosen mission (its output is complete once it has exited).
    std::string firstLevel = g_apMissions[1]->GetLevel(0)->GetFilename();
    EXPECT_NE(ReadFile("zapnor.log").find("level_load( " + firstLevel + " )"), std::string::npos)
        << ReadFile("zapnor.log");
}

// Play, save, quit, start again, restore: the same level with the same score.
TEST_F(EndToEnd, SavedGameComesBackAfterARestart)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ExpectScreen("1-title", TitleScreen());
    Key("Return"); // Start zap game: the first level of the first mission
    SleepMs(1500);
    // Off the landing pad and along the coins below it, then on to the next level (L and Up).
    Key("Right", 2500);
    Shell("xdotool keydown l keydown Up");
    SleepMs(300);
    Shell("xdotool keyup Up keyup l");
    SleepMs(2500);
    Shot atStart = TakeShot("2-second-level");
    Key("Escape");
    SleepMs(300);
    Key("Down", 80, 4);
    Key("Return"); // Save Game
    SleepMs(300);
    Key("Return"); // slot 1
    SleepMs(500);
    Key("Escape");
    SleepMs(300);
    Key("Down", 80, 6);
    Key("Return"); // Abort Game
    SleepMs(500);
    Key("Escape"); // the name box keeps the proposal
    SleepMs(300);
    Key("Return"); // the table's OK
    ExpectScreen("3-title", TitleScreen());
    Key("Down", 80, 10);
    Key("Return");
    ASSERT_EQ(WaitForExit(10), 0) << ReadFile("zapnor.log");
    std::string save = ReadFile("home/.local/share/zapnor/saves/slot1.sav");
    ASSERT_NE(save.find("\nlevel 1 "), std::string::npos) << save;
    EXPECT_EQ(save.find("\nscore 0\n"), std::string::npos) << "no coin taken: " << save;

    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ExpectScreen("4-title", TitleScreen());
    Key("Down", 80, 2);
    Key("Return"); // Restore game
    SleepMs(300);
    Key("Return"); // slot 1
    SleepMs(2500);
    Shot restored = TakeShot("5-restored");
    // The status display's score field and the view of the level at its start.
    for (const int* r : {(const int[]){224, 24, 80, 8}, (const int[]){16, 40, 192, 136}})
    {
        int nWrong = 0;
        for (int y = r[1]; y < r[1] + r[3]; y++)
            for (int x = r[0]; x < r[0] + r[2]; x++)
                nWrong += atStart.At(m_wx + x, m_wy + y) != restored.At(m_wx + x, m_wy + y);
        EXPECT_LT(nWrong, r[2] * r[3] / 20) << "at " << r[0] << "," << r[1];
    }
    Key("Escape");
    SleepMs(300);
    Key("Down", 80, 6);
    Key("Return"); // Abort Game
    SleepMs(500);
    Key("Escape");
    SleepMs(300);
    Key("Return");
    Key("Down", 80, 10);
    Key("Return");
    EXPECT_EQ(WaitForExit(10), 0) << ReadFile("zapnor.log");
    EXPECT_NE(ReadFile("zapnor.log").find("Restored slot 1"), std::string::npos)
        << ReadFile("zapnor.log");
}

} // namespace
