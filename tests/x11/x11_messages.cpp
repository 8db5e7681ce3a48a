// SPDX-License-Identifier: GPL-3.0-or-later
// What a player sees when something is wrong, on a real X server: a start-up that fails shows
// its message in a box until Return, and an 8-bit screen still shows the pictures (on SDL 1.2).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game_process.h"
#include "testdirs.h"

namespace
{

class MessageWindow : public GameWindowTest
{
protected:
    MessageWindow() : GameWindowTest(false) {}
    std::string ReadLog(const std::string& name)
    {
        std::ifstream in(m_dir + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The colour of one pixel of a window (or "root") as "#RRGGBB".
    static std::string PixelOf(const std::string& id, int x, int y)
    {
        std::string out = Shell("import -window " + id + " -crop 1x1+" + std::to_string(x) + "+" +
                                std::to_string(y) + " +repage -depth 8 txt:- 2>/dev/null");
        size_t at = out.find('#', out.find('\n'));
        return at == std::string::npos ? out : out.substr(at, 7);
    }
};

TEST_F(MessageWindow, AMissionListWithoutAPlayableMissionIsShownUntilReturn)
{
    ASSERT_EQ(system(("mkdir '" + m_dir + "/data' && ln -s '" + BuildDir() + "/data/font.tga' '" +
                      m_dir + "/data/font.tga'")
                         .c_str()),
              0);
    std::ofstream(m_dir + "/data/missions.txt") << "gone.txt\n";
    m_pid = StartGameProcess(m_dir, "zapnor.log", "-s 1");
    ASSERT_GE(m_pid, 0);
    std::string wid = FindGameWindow();
    ASSERT_FALSE(wid.empty()) << ReadLog("zapnor.log");
    SleepMs(700);
    EXPECT_EQ(WaitForGameProcess(m_pid, 1), -1000) << "the game waits for the player";

    // "Mission gone.txt refused: gone.txt" and "cannot be read." in a box of 38 columns at
    // (8, 80); the blank after its left edge shows the box's colour.
    EXPECT_EQ(PixelOf(wid, 19, 91), "#0A2896");
    EXPECT_EQ(PixelOf(wid, 3, 91), "#000000") << "outside the box";

    Shell("xdotool windowfocus " + wid + " 2>/dev/null; xdotool key Return");
    EXPECT_EQ(WaitForGameProcess(m_pid, 10), 255);
    EXPECT_NE(ReadLog("zapnor.log").find("Mission gone.txt refused: gone.txt cannot be read.\n"),
              std::string::npos)
        << ReadLog("zapnor.log");
}

// On a screen of 256 colours the window is opened at 32 bits, which SDL converts, instead of
// at the screen's own depth, where every picture came out black.
TEST_F(MessageWindow, AnEightBitScreenShowsTheTitlePicture)
{
    ASSERT_EQ(symlink((BuildDir() + "/data").c_str(), (m_dir + "/data").c_str()), 0);
    std::string shot = m_dir + "/shot.txt";
    Shell("cd '" + m_dir + "' && '" + SourceDir() + "/tests/with-xvfb' 640x480x8 sh -c '\"" +
          BuildDir() + "/zapnor\" -s 1 > zapnor.log 2>&1 & p=$!; sleep 2; import -window root " +
          "-crop 320x200+0+0 +repage -depth 8 txt:- > shot.txt 2>/dev/null; kill $p; wait $p'");
    std::ifstream in(shot);
    std::string line;
    int nPixels = 0, nLit = 0;
    while (std::getline(in, line))
    {
        size_t at = line.find('#');
        if (at == std::string::npos || line[0] == '#')
            continue;
        nPixels++;
        nLit += line.compare(at, 7, "#000000") != 0;
    }
    // sdl12-compat (1.2.50 and later) draws through an SDL 2 renderer, which finds none for an
    // 8-bit visual: there the game can only say that it cannot open its screen.
    const SDL_version* pLinked = SDL_Linked_Version();
    if (pLinked->major == 1 && pLinked->minor == 2 && pLinked->patch >= 50)
    {
        EXPECT_NE(ReadLog("zapnor.log").find("GraphInit(): COULDNT OPEN GMAIN\n"),
                  std::string::npos)
            << ReadLog("zapnor.log");
        return;
    }
    EXPECT_EQ(nPixels, 320 * 200) << ReadLog("zapnor.log");
    EXPECT_GT(nLit, 320 * 200 / 4) << ReadLog("zapnor.log");
}

} // namespace
