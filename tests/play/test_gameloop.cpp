// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop around the rules: latches, the developers' keys, the in-game menu, the frame
// clock, the population of a level and a whole session.
#include "game_fixture.h"

namespace
{

// Feeds key states, prepared input and real SDL events to the frame loop and checks how they reach
// the rules. HarnessHold sets a key, GameLatchKeys gathers it into the key_ latches, a frame acts
// on them and GameResetLatches then drops whatever is no longer held, so the order of these calls
// matters throughout. Some tests skip the keyboard and hand GameRunFrame an SFrameInput, or call
// the timing helpers with made-up times. The session tests at the end run game_startup itself,
// which blocks until the game is over, while KeyScript types from a second thread. State is
// global, so tests clear what others may have left behind.
TEST_F(Game, HeroStaysInsideThePlayingArea)
{
    HarnessStartGame(Room());
    const int cells[][2] = {{0, 30}, {127, 30}, {-5, 1}, {60, 100}, {60, -3}};
    for (const auto& c : cells)
    {
        // Written directly, past the checks in move_hero, so the frame itself has to bring the
        // hero back. Ranges are tested rather than exact cells because the same frame may also let
        // him fall.
        x = c[0];
        y = c[1];
        HarnessFrame();
        EXPECT_TRUE(x >= 1 && x <= 126) << x;
        EXPECT_TRUE(y >= 2 && y <= 99) << y;
    }
}

TEST_F(Game, LatchesHoldTapsUntilAfterTheFrame)
{
    HarnessStartGame(Room());
    HarnessHold(VXKEY_RIGHT, true);
    GameLatchKeys();
    // The key goes down and up again before any frame runs. The latch has to remember the tap, or
    // short presses would be lost on a slow frame.
    HarnessHold(VXKEY_RIGHT, false);
    GameLatchKeys();
    EXPECT_EQ(1, key_right);
    HarnessHold(VXKEY_P, true);
    GameLatchKeys();
    EXPECT_EQ(1, key_ctrl) << "P jumps as well";
    HarnessHold(VXKEY_P, false);
    GameLatchKeys();
    EXPECT_EQ(1, key_ctrl);
    HarnessHeartBeat();
    GameResetLatches();
    EXPECT_EQ(0, key_right);
    EXPECT_EQ(0, key_ctrl);

    HarnessHold(VXKEY_ALT, true);
    vxiPoll();
    // The reset takes its new values from the keys held at the last poll, so key_shoot is set here
    // without a call to GameLatchKeys.
    GameResetLatches();
    EXPECT_EQ(1, key_shoot) << "a held key stays latched";

    HarnessHold(VXKEY_ESCAPE, true);
    GameLatchKeys();
    // Two passes with Escape held make one request, and asking for it uses it up.
    GameLatchKeys();
    HarnessHold(VXKEY_ESCAPE, false);
    EXPECT_TRUE(GameEscapeWanted());
    EXPECT_FALSE(GameEscapeWanted()) << "once per frame";
}

TEST_F(Game, LosingTheKeyboardOpensTheMenuLikeEscape)
{
    HarnessStartGame(Room());
    HarnessHold(VXKEY_RIGHT, true);
    GameLatchKeys();
    GameResetLatches();
    ASSERT_EQ(1, key_right);
    SDL_Event event;
    // Zeroing also leaves active.gain at 0, which is how SDL reports that focus was lost rather
    // than gained.
    memset(&event, 0, sizeof(event));
    event.type = SDL_ACTIVEEVENT;
    event.active.state = SDL_APPMOUSEFOCUS;
    SDL_PushEvent(&event);
    GameLatchKeys();
    EXPECT_FALSE(GameEscapeWanted()) << "the pointer leaving is no loss";
    // Both bits are set, so the keyboard bit has to be tested on its own and not by comparing the
    // whole state.
    event.active.state = SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
    SDL_PushEvent(&event);
    GameLatchKeys();
    EXPECT_TRUE(GameEscapeWanted());
    // The harness still holds Right, yet the latch clears: losing the keyboard forgets the held
    // keys, because their release would go to another window.
    GameResetLatches();
    EXPECT_EQ(0, key_right) << "a key let go in another window is let go here";
    GameLatchKeys();
    EXPECT_FALSE(GameEscapeWanted()) << "once";
}

TEST_F(Game, KeyHHurtsOncePerPressAndCanKill)
{
    HarnessStartGame(Room());
    HarnessHold(VXKEY_H, true);
    GameLatchKeys();
    // Three passes over one held key count as one press, taking health from 10 to 9. A release has
    // to be seen before the next press counts.
    GameLatchKeys();
    GameLatchKeys();
    EXPECT_EQ(9, health);
    HarnessHold(VXKEY_H, false);
    GameLatchKeys();
    HarnessHold(VXKEY_H, true);
    GameLatchKeys();
    EXPECT_EQ(8, health);
    HarnessHold(VXKEY_H, false);
    GameLatchKeys();

    // At 1 the next press is fatal. The death is handled within GameLatchKeys, without a frame,
    // and sets the level up again with health 10.
    health = 1;
    DemoWatchLevel();
    HarnessHold(VXKEY_H, true);
    GameLatchKeys();
    HarnessHold(VXKEY_H, false);
    EXPECT_TRUE(DemoLevelSetUpAgain());
    EXPECT_EQ(10, health);
}

TEST_F(Game, KeyDTogglesTheOverlayOncePerPress)
{
    HarnessStartGame(Room());
    HarnessHold(VXKEY_D, true);
    GameLatchKeys();
    // The second pass with D still held must not toggle again, or the overlay would be back off.
    GameLatchKeys();
    EXPECT_TRUE(bShowDebugInfo);
    HarnessHold(VXKEY_D, false);
    GameLatchKeys();
    HarnessHold(VXKEY_D, true);
    GameLatchKeys();
    EXPECT_FALSE(bShowDebugInfo);
    HarnessHold(VXKEY_D, false);
}

TEST_F(Game, DebugKeysDoNothingWithoutDebug)
{
    g_bDebugKeys = false;
    int nFirst = Room();
    // A second level gives L somewhere to go, so a skip that slipped through would show as ilevel
    // 1.
    Room();
    HarnessStartGame(nFirst);
    SFrameInput before; // what earlier tests left counted
    GameReadInput(&before);
    bShowDebugInfo = false;
    for (int nKey : {VXKEY_H, VXKEY_D, VXKEY_K, VXKEY_L})
    {
        SCOPED_TRACE(nKey);
        HarnessHold(nKey, true);
        GameLatchKeys();
        SFrameInput input;
        GameReadInput(&input);
        EXPECT_FALSE(input.m_bKeyL || input.m_bKeyK || input.m_nHPresses || input.m_nDToggles);
        // K and L act together with the up latch, so it is set to give them every chance to take
        // effect.
        key_up = 1;
        GameHeartBeat();
        HarnessHold(nKey, false);
        GameLatchKeys();
        EXPECT_EQ(10, health);
        EXPECT_FALSE(bShowDebugInfo);
        EXPECT_EQ(0, InvGetSize());
        EXPECT_EQ(0, ilevel);
    }
}

TEST_F(Game, InGameMenuResultsReturnToARedrawnGameOrAbortAfterOneMoreFrame)
{
    // Result 4 aborts the game, while the others, including -1, go back to it.
    const int results[] = {1, 2, 3, -1, 4};
    for (int nResult : results)
    {
        SCOPED_TRACE(nResult);
        HarnessStartGame(Room());
        // Paints the whole back page white, so the colours expected below can come only from a
        // redraw after the menu.
        vxgSetColorFore(pVisBack, vxColor(255, 255, 255));
        vxgDrawBox(pVisBack, 0, 0, 320, 200);
        SFrameClock clock;
        GameClockStart(&clock);
        SFrameInput input;
        input.m_bMenu = true;
        // The result is supplied with the input, so no menu has to be operated.
        input.m_nMenuResult = nResult;
        int nAnim = anim4_count;
        GameRunFrame(&clock, input);
        EXPECT_EQ(nResult != 4, g_bGameRunning);
        EXPECT_NE(nAnim, anim4_count) << "the pass still runs its frame update";
        EXPECT_EQ(HARNESS_SKIN_COLOR, HarnessPixel(pVisBack, 2, 100)) << "skin redrawn";
        EXPECT_EQ(HarnessGlyphColor(170), HarnessPixel(pVisBack, 224 + 72, 56)) << "health redrawn";
        EXPECT_EQ(HarnessSpriteColor(5, 0), HarnessPixel(pVisBack, 224, 96)) << "firepower redrawn";
        EXPECT_EQ(HarnessSpriteColor(0, 1), HarnessPixel(pVisBack, 224, 152))
            << "inventory redrawn";
        HarnessEndGame();
    }
}

TEST(GameLoop, FrameTimesKeepTheLatest128)
{
    afTimeTaken.clear();
    for (int i = 0; i < 200; i++)
        GameRecordFrameTime((float)i);
    ASSERT_EQ(128u, afTimeTaken.size());
    // Of the times 0 to 199 the oldest 72 are dropped, leaving 72 to 199.
    EXPECT_EQ(72.0f, afTimeTaken.front());
    EXPECT_EQ(199.0f, afTimeTaken.back());
    afTimeTaken.clear();
}

TEST(GameLoop, FrameRateAveragesOverAHalvedWindow)
{
    char szText[32];
    int nFrames = 0;
    float fStart = 10.0f;
    // Frames 0.05 s apart: after 59 of them 2.95 s have passed, and 59 / 2.95 gives 20.00.
    for (int i = 1; i <= 59; i++)
        GameFrameRateStep(nFrames, fStart, 10.0f + i * 0.05f, szText, sizeof(szText));
    EXPECT_STREQ("20.00", szText);
    EXPECT_EQ(59, nFrames);
    EXPECT_EQ(10.0f, fStart);

    // The 60th frame ends at 13.0, so the rate is 60 / 3.0 = 20.00. The window is then halved: 30
    // frames are kept and the start moves midway between 10.0 and 13.0, to 11.5. The rate stays
    // steady where a restart from zero would make it jump.
    GameFrameRateStep(nFrames, fStart, 13.0f, szText, sizeof(szText));
    EXPECT_STREQ("20.00", szText);
    EXPECT_EQ(30, nFrames);
    EXPECT_FLOAT_EQ(11.5f, fStart);
    GameFrameRateStep(nFrames, fStart, 13.05f, szText, sizeof(szText));
    EXPECT_EQ(31, nFrames);
}

TEST_F(Game, PopulationKeepsReadingOrderAndTheLastHeroStart)
{
    HarnessSprite(0, 7, BLOCK_NOTHING);
    // After the character come the foreground set and index, then the background set and index.
    const std::vector<SHarnessTile> legend = {
        {'S', 0, START, 0, 0},
        {'x', 0, TICK_COUNTER, 0, HAZARD_TICK}, // two things on one cell
        {'c', 0, TICK_COUNTER, 0, 0},
        {'u', 9, 1, 0, 7}, // set 9 does not exist; background stays
        {'p', 0, 7, 0, 0}, // a plain block
    };
    // Top-left is cell (20, 40), so the two starts are at (24, 40) and (24, 41). Things are made
    // row by row from the left, and within a cell the foreground comes before the background: the
    // counter at (21, 40), then both things of the x cell.
    HarnessStartGame(HarnessAddLevel({" c  S", "x  uS", "#p   "}, legend, 20, 40));

    EXPECT_EQ(24, x) << "the later of two starts";
    EXPECT_EQ(41, y);
    ASSERT_EQ(3u, g_apThings.size());
    EXPECT_EQ(21, g_apThings[0]->m_x);
    EXPECT_EQ(40, g_apThings[0]->m_y);
    EXPECT_NE(nullptr, dynamic_cast<TickCounter*>(g_apThings[1]));
    EXPECT_NE(nullptr, dynamic_cast<TickHazard*>(g_apThings[2]));
    EXPECT_EQ(20, g_apThings[2]->m_x);
    EXPECT_EQ(HAZARD_TICK, g_apThings[2]->m_nSpriteIndex);
    EXPECT_EQ(61, g_apThings[2]->m_nType);

    SLevelBlock start = level_get_block(0, 24, 40);
    SLevelBlock unknown = level_get_block(0, 23, 41);
    SLevelBlock plain = level_get_block(0, 21, 42);
    // A start marker and a block of an unknown set are wiped from the foreground, while a plain
    // block stays in the grid.
    EXPECT_EQ(0, start.m_nForeSet + start.m_nForeIndex);
    EXPECT_EQ(0, unknown.m_nForeSet + unknown.m_nForeIndex);
    EXPECT_EQ(7, unknown.m_nBackIndex);
    EXPECT_EQ(7, plain.m_nForeIndex);

    // Made on request, a thing leaves the grid alone.
    sprite_factory(0, TICK_COUNTER, 21, 42, 0, false);
    EXPECT_EQ(4u, g_apThings.size());
    EXPECT_EQ(21, g_apThings[3]->m_x);
    EXPECT_EQ(7, level_get_block(0, 21, 42).m_nForeIndex);

    // A null thing is ignored, so callers may pass on a failed creation.
    AddThing(nullptr);
    EXPECT_EQ(4u, g_apThings.size());
}

TEST_F(Game, NoHeroStartLeavesTheHeroAt20_20)
{
    HarnessStartGame(HarnessAddLevel({"#"}, kLegend, 20, 25));
    EXPECT_EQ(20, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(1, hero_dir);
}

// Key events for the real game loop, pushed from another thread while it runs. The script plays
// nRounds times, so a round that a stalled machine lets the game miss is made up by the next; it
// stops as soon as the game has returned.
class KeyScript
{
public:
    // The delay is waited out before the event is sent, so a step with 0 follows the previous one
    // at once.
    struct SStep
    {
        int nDelayMs;
        SDLKey key;
        bool bDown;
    };
    KeyScript(std::vector<SStep> steps, int nRounds)
        : m_thread(
              [this, steps, nRounds]
              {
                  for (int nRound = 0; nRound < nRounds; nRound++)
                  {
                      for (const SStep& step : steps)
                      {
                          std::this_thread::sleep_for(std::chrono::milliseconds(step.nDelayMs));
                          // Checked after the sleep, so a script whose game has ended sends
                          // nothing more and stops within one delay.
                          if (m_bDone)
                              return;
                          SDL_Event event = {};
                          event.type = step.bDown ? SDL_KEYDOWN : SDL_KEYUP;
                          event.key.type = event.type;
                          event.key.state = step.bDown ? SDL_PRESSED : SDL_RELEASED;
                          event.key.keysym.sym = step.key;
                          SDL_PushEvent(&event);
                      }
                  }
              })
    {
    }
    ~KeyScript()
    {
        // The flag has to be set before the join, or the destructor would wait for all remaining
        // rounds. Leaving out the join would end the program, as a running std::thread may not be
        // destroyed.
        m_bDone = true;
        m_thread.join();
    }

private:
    // Must stay declared before m_thread: members are initialised in this order, and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> m_bDone{false};
    std::thread m_thread;
};

TEST_F(Game, SessionEndsPastTheLastLevelWithItsScore)
{
    // Starting and ending a game once leaves a mission with one level for game_startup to play.
    HarnessStartGame(Room());
    HarnessEndGame();
    // Up and L go down together and L is let go 300 ms later, which the level skip waits for. With
    // a single level, one skip ends the session.
    KeyScript keys(
        {{300, SDLK_UP, true}, {0, SDLK_l, true}, {300, SDLK_l, false}, {0, SDLK_UP, false}}, 5);
    int nResult = game_startup();
    EXPECT_FALSE(g_bGameRunning);
    EXPECT_EQ(score, nResult);
    EXPECT_EQ(1, ilevel);
    EXPECT_GE(afTimeTaken.size(), 4u) << "frames ran while waiting for the keys";
    EXPECT_EQ(nullptr, g_pLevel) << "the level store was released";
}

TEST_F(Game, AbortGameFromTheInGameMenu)
{
    HarnessStartGame(Room());
    HarnessEndGame();
    std::vector<KeyScript::SStep> steps = {{300, SDLK_ESCAPE, true}, {100, SDLK_ESCAPE, false}};
    for (int i = 0; i < 6; i++) // Abort Game is the seventh row
    {
        // Each press lasts 100 ms with 150 ms between presses, so the menu can tell six separate
        // steps down apart. A whole round takes 2150 ms.
        steps.push_back({150, SDLK_DOWN, true});
        steps.push_back({100, SDLK_DOWN, false});
    }
    steps.push_back({150, SDLK_RETURN, true});
    steps.push_back({100, SDLK_RETURN, false});
    KeyScript keys(steps, 5);
    game_startup();
    EXPECT_FALSE(g_bGameRunning);
    EXPECT_EQ(0, ilevel) << "ended by the menu, not by a level change";
}

// Whatever a list made from the things holds is made again after each change, by the list itself.

} // namespace
