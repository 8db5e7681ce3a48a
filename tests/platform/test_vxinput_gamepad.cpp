// SPDX-License-Identifier: GPL-3.0-or-later
// A gamepad playing a level and working a menu, through the real frame update and menu engine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "block.h"
#include "game.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "menu.h"
#include "vxinput.h"

namespace
{

// Joystick events are put on SDL's queue by hand, so the tests need no device. PadHat and
// PadButton each build one event and pass it to Push. The level test steps the frames itself
// between events, while the menu test pushes them from a second thread, because do_menu keeps the
// calling thread until a row is chosen.
void Push(SDL_Event& event)
{
    // SDL 1.2 returns 0 once the event is queued, and it queues a copy, so the caller's local may
    // go. A failed ASSERT leaves only this function, not the test.
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void PadHat(int nValue)
{
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = SDL_JOYHATMOTION;
    event.jhat.value = (Uint8)nValue;
    Push(event);
}

void PadButton(int nButton, bool bDown)
{
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = bDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.button = (Uint8)nButton;
    event.jbutton.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
}

const int WALL = 2;
const int START = 3;

TEST(Gamepad, WalksJumpsAndFiresInALevel)
{
    HarnessOpenScreen();
    HarnessNewMission();
    HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
    HarnessSprite(0, START, BLOCK_HERO_START);
    std::vector<SHarnessTile> legend = {{'#', 0, WALL, 0, 0}, {'S', 0, START, 0, 0}};
    HarnessStartGame(HarnessAddLevel({"S         ", "##########"}, legend, 10, 20));
    // Doubling the column makes room for x_small: column 10 with x_small 1 gives 21, so a move of
    // less than a column still shows.
    int x0 = x * 2 + x_small;

    PadHat(SDL_HAT_RIGHT);
    HarnessFrame(4);
    EXPECT_GT(x * 2 + x_small, x0) << "the hat walks";
    PadHat(SDL_HAT_CENTERED);
    // One frame takes in the centred hat before x1 is read.
    HarnessFrame(1);
    int x1 = x * 2 + x_small;
    HarnessFrame(3);
    EXPECT_EQ(x * 2 + x_small, x1) << "and stops when let go";

    int y0 = y;
    PadButton(0, true);
    HarnessFrame(3);
    EXPECT_LT(y, y0) << "the jump button jumps";
    PadButton(0, false);
    HarnessFrame(30);
    EXPECT_EQ(y, y0);

    PadButton(1, true);
    HarnessFrame(1);
    EXPECT_FALSE(g_apBullets.empty()) << "the fire button fires";
    PadButton(1, false);
    HarnessFrame(1);
    HarnessEndGame();
}

// The pad moves the menu cursor and chooses with the jump button, pressed while the menu waits.
TEST(Gamepad, WorksAMenu)
{
    HarnessOpenScreen();
    SMenuItem items[] = {
        {0, "{~~~~~~~~~}"}, {1, "|  One    |"}, {1, "|  Two    |"},
        {1, "|  Three  |"}, {0, "[~~~~~~~~~]"}, {0, nullptr},
    };
    static const char szCursor[] = "\x80\x81\x82\x83";
    CMenu menu;
    menu.m_pItems = items;
    menu.m_szCursor = szCursor;
    menu.m_nX = -1;
    menu.m_nY = -1;
    menu.m_clrBack = vxColor(10, 40, 150);
    menu.m_nSound = -1;

    // Held from the screen before: must not choose.
    PadButton(0, true);
    std::thread player(
        []
        {
            auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(80)); };
            pause();
            PadButton(0, false);
            // The hat is centred between the presses so that each one counts as new.
            for (int i = 0; i < 2; ++i)
            {
                pause();
                PadHat(SDL_HAT_DOWN);
                pause();
                PadHat(SDL_HAT_CENTERED);
            }
            pause();
            PadButton(0, true);
            pause();
            PadButton(0, false);
        });
    int nChosen = do_menu(&menu);
    player.join();
    // Two steps down from One reach Three, entry 3 of items with the top border as 0.
    EXPECT_EQ(nChosen, 3);
    // The choosing press must not stay held after the menu.
    EXPECT_FALSE(vxiKeyDown(VXKEY_CTRL));
    EXPECT_FALSE(vxiKeyDown(VXKEY_ENTER));
}

} // namespace
