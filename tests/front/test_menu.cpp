// SPDX-License-Identifier: GPL-3.0-or-later
// The menu engine and the screens built on it, driven headless by injected key events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "credits.h"
#include "graph.h"
#include "hiscores.h"
#include "instructions.h"
#include "main.h"
#include "menu.h"
#include "mission.h"
#include "scores.h"
#include "selection.h"
#include "testdirs.h"
#include "title.h"
#include "vximage.h"
#include "vxinput.h"

namespace
{

// Font whose glyphs are solid cells coloured by their code (red = code, green/blue a marker),
// except the space, which is transparent so that a menu's box colour shows through it.
const int MARK_G = 0x5A;
const int MARK_B = 0xA5;

vxImage* MakeCodedFont()
{
    vxImage* pFont = new vxImage(256, 64, 32);
    for (int c = 0; c < 256; c++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
            {
                unsigned int p = c == ' ' ? 0u : 0xFF000000u | (c << 16) | (MARK_G << 8) | MARK_B;
                pFont->PutPixel((c % 32) * 8 + x, (c / 32) * 8 + y, p);
            }
    return pFont;
}

void BackRGB(int x, int y, int& r, int& g, int& b)
{
    SDL_Surface* s = pVisBack->m_pSurface;
    Uint32 p = *(Uint32*)((Uint8*)s->pixels + y * s->pitch + x * 4);
    Uint8 r8, g8, b8;
    SDL_GetRGB(p, s->format, &r8, &g8, &b8);
    r = r8;
    g = g8;
    b = b8;
}

// The glyph code drawn in the 8 x 8 cell at (x, y), or -1 when the cell holds no glyph.
int GlyphAt(int x, int y)
{
    int r, g, b;
    BackRGB(x + 3, y + 3, r, g, b);
    return g == MARK_G && b == MARK_B ? r : -1;
}

bool ColourAt(int x, int y, int r, int g, int b)
{
    int pr, pg, pb;
    BackRGB(x + 3, y + 3, pr, pg, pb);
    return pr == r && pg == g && pb == b;
}

// A row of text as drawn at (x, y): glyphs as characters, box-coloured cells as spaces, else '?'.
std::string TextAt(int x, int y, int nLength, const vxColor& box)
{
    std::string s;
    for (int k = 0; k < nLength; k++)
    {
        int c = GlyphAt(x + 8 * k, y);
        if (c >= 0)
            s += (char)c;
        else
            s += ColourAt(x + 8 * k, y, box.r, box.g, box.b) ? ' ' : '?';
    }
    return s;
}

void FillBack(int r, int g, int b)
{
    vxgSetColorFore(pVisBack, vxColor(r, g, b));
    vxgDrawBox(pVisBack, 0, 0, 320, 200);
}

// A script of key events for a running menu: a plain list, copied freely.
struct Keys
{
    struct SStep
    {
        std::vector<int> keys; // empty: only wait
        bool bDown;
        int nDelayMs;
    };

    Keys& Wait(int ms) { return Add({}, false, ms); }
    Keys& Down(SDLKey key) { return Add({key}, true, 30); }
    Keys& Up(SDLKey key) { return Add({key}, false, 30); }
    // Both keys go down between two polls of the menu.
    Keys& DownTogether(SDLKey a, SDLKey b) { return Add({a, b}, true, 30); }
    Keys& Tap(SDLKey key) { return Down(key).Up(key); }
    Keys& Taps(SDLKey key, int n)
    {
        for (int i = 0; i < n; i++)
            Tap(key);
        return *this;
    }

    Keys& Add(std::vector<int> keys, bool bDown, int nDelayMs)
    {
        m_steps.push_back({keys, bDown, nDelayMs});
        return *this;
    }
    std::vector<SStep> m_steps;
};

void PushKey(int key, bool bDown)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = (SDLKey)key;
    SDL_PushEvent(&e);
}

// Plays a key script from a second thread. Each step waits until the menu has taken the
// previous events from the queue, so every step is seen by a poll of its own.
class KeyFeeder
{
public:
    explicit KeyFeeder(const Keys& keys) : m_keys(keys)
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~KeyFeeder() { Join(); }
    void Join()
    {
        m_bJoining = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Number of steps that have pushed their events so far.
    int Pushed() const { return m_nPushed; }

private:
    static bool QueueEmpty()
    {
        SDL_Event e;
        return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0;
    }

    void Run()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const Keys::SStep& step : m_keys.m_steps)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(step.nDelayMs));
            if (step.keys.empty())
                continue;
            // Events nobody takes any more once the screen has returned.
            while (!QueueEmpty() && !m_bJoining)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (m_bJoining)
                return;
            m_nPushed++;
            for (int key : step.keys)
                PushKey(key, step.bDown);
        }
        // A screen that is still open long after the script ended has missed a key: Escape
        // closes it, so that the test fails on its results instead of hanging.
        for (int i = 0; i < 300 && !m_bJoining; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!m_bJoining)
        {
            PushKey(SDLK_ESCAPE, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            PushKey(SDLK_ESCAPE, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }

    Keys m_keys;
    std::atomic<int> m_nPushed{0};
    std::atomic<bool> m_bJoining{false};
    std::thread m_thread;
};

// Runs fn (a modal screen) while the script is played.
template <typename F> auto WithKeys(const Keys& keys, F fn)
{
    KeyFeeder feeder(keys);
    return fn();
}

int RunMenu(CMenu& menu, const Keys& keys)
{
    return WithKeys(keys, [&] { return do_menu(&menu); });
}

// Rows of the given length: frame top, choices, frame bottom, end row.
struct FramedRows
{
    FramedRows(int nRows, int nLength)
    {
        for (int j = 0; j < nRows; j++)
        {
            std::string s(nLength, ' ');
            if (j == 0)
                s = "{" + std::string(nLength - 2, '~') + "}";
            else if (j == nRows - 1)
                s = "[" + std::string(nLength - 2, '~') + "]";
            else
            {
                s.front() = '|';
                s.back() = '|';
                s[3] = (char)('a' + j);
            }
            m_texts.push_back(s);
        }
        for (size_t j = 0; j < m_texts.size(); j++)
            m_items.push_back(
                {(unsigned char)(j > 0 && j + 1 < m_texts.size()), m_texts[j].c_str()});
        m_items.push_back({0, nullptr});
    }
    std::vector<std::string> m_texts;
    std::vector<SMenuItem> m_items;
};

// Either cursor animation: the usual one or the main menu's skull.
bool IsCursorGlyph(int c)
{
    return (c >= 0x80 && c <= 0x83) || (c >= 0xA1 && c <= 0xA4);
}

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vxgInit();
        pVisMain = vxgOpenVisual(nullptr, 320, 200, 32, false);
        ASSERT_NE(pVisMain, nullptr);
        pVisBack = vxgOpenVisual("memory", 320, 200, 32, false);
        ASSERT_NE(pVisBack, nullptr);
        ASSERT_EQ(pVisBack->m_nBytesPerPixel, 4);
        g_pFont8x8 = MakeCodedFont();
        vxiInit(pVisMain, 14);
        memset(g_iKeys, 0, sizeof g_iKeys);
        bkeyup = false;
        bkeydown = false;
        FillBack(0, 0, 0);
    }
    void TearDown() override
    {
        delete g_pFont8x8;
        g_pFont8x8 = nullptr;
        vxgCloseVisual(pVisBack);
        vxgCloseVisual(pVisMain);
        pVisBack = pVisMain = nullptr;
        vxgDone();
    }

    static CMenu MakeMenu(SMenuItem* pItems, int x = -1, int y = -1)
    {
        static const char szCursor[] = "\x80\x81\x82\x83";
        CMenu menu;
        menu.m_pItems = pItems;
        menu.m_szCursor = szCursor;
        menu.m_nX = x;
        menu.m_nY = y;
        menu.m_clrBack = vxColor(10, 40, 150);
        return menu;
    }

    // The cursor stands on row and nowhere else; other cursor cells show the box colour.
    static void ExpectCursorOn(const CMenu& menu, int row)
    {
        for (int j = 1; j <= menu.m_nSize - 2; j++)
        {
            int c = GlyphAt(menu.m_nX + 8, menu.m_nY + 8 * j);
            if (j == row)
                EXPECT_TRUE(IsCursorGlyph(c)) << "row " << j << " glyph " << c;
            else
                EXPECT_TRUE(ColourAt(menu.m_nX + 8, menu.m_nY + 8 * j, menu.m_clrBack.r,
                                     menu.m_clrBack.g, menu.m_clrBack.b))
                    << "row " << j << " glyph " << c;
        }
    }
};

TEST_F(MenuTest, CentresOrKeepsItsPositionAndDrawsTheRows)
{
    struct
    {
        int nRows, nLength, x, y, xWant, yWant;
    } cases[] = {
        {12, 19, -1, -1, 88, 48},                            // the main menu
        {6, 19, -1, -1, 88, 72},                             // the in-game menu
        {5, 36, -1, -1, 16, 80},                             // three missions
        {3, 8, 200, 128, 200, 128}, {25, 36, -1, -1, 16, 0}, // 23 missions fill the screen
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nRows << " rows of " << c.nLength);
        FillBack(0, 0, 0);
        FramedRows rows(c.nRows, c.nLength);
        CMenu menu = MakeMenu(rows.m_items.data(), c.x, c.y);
        EXPECT_EQ(RunMenu(menu, Keys().Tap(SDLK_ESCAPE)), -1);
        EXPECT_EQ(menu.m_nSize, c.nRows);
        EXPECT_EQ(menu.m_nX, c.xWant);
        EXPECT_EQ(menu.m_nY, c.yWant);
        for (int j = 0; j < c.nRows; j++)
        {
            std::string want = rows.m_texts[j];
            std::string drawn = TextAt(c.xWant, c.yWant + 8 * j, c.nLength, menu.m_clrBack);
            if (j == 1)
                want[1] = drawn[1] = '^'; // the cursor cell
            EXPECT_EQ(drawn, want) << "row " << j;
        }
        EXPECT_TRUE(ColourAt(c.xWant - 8, c.yWant, 0, 0, 0));
        EXPECT_TRUE(ColourAt(c.xWant + 8 * c.nLength, c.yWant, 0, 0, 0));
        ExpectCursorOn(menu, 1);

        // A second call keeps the stored position.
        EXPECT_EQ(RunMenu(menu, Keys().Tap(SDLK_ESCAPE)), -1);
        EXPECT_EQ(menu.m_nX, c.xWant);
        EXPECT_EQ(menu.m_nY, c.yWant);
    }
}

TEST_F(MenuTest, KeysMoveTheSelectionWithinTheChoices)
{
    struct
    {
        const char* szWhat;
        Keys keys;
        int nResult;
    } cases[] = {
        {"down once", Keys().Tap(SDLK_DOWN).Tap(SDLK_RETURN), 2},
        {"down twice", Keys().Taps(SDLK_DOWN, 2).Tap(SDLK_RETURN), 3},
        {"held down moves one row", Keys().Down(SDLK_DOWN).Wait(400).Up(SDLK_DOWN).Tap(SDLK_RETURN),
         2},
        {"stops at the last choice", Keys().Taps(SDLK_DOWN, 13).Tap(SDLK_RETURN), 10},
        {"up stops at row 1", Keys().Tap(SDLK_UP).Tap(SDLK_RETURN), 1},
        {"down then up", Keys().Taps(SDLK_DOWN, 3).Tap(SDLK_UP).Tap(SDLK_RETURN), 3},
        {"home from row 5", Keys().Taps(SDLK_DOWN, 4).Tap(SDLK_HOME).Tap(SDLK_RETURN), 1},
        {"end", Keys().Tap(SDLK_END).Tap(SDLK_RETURN), 10},
        {"end held", Keys().Down(SDLK_END).Wait(300).Up(SDLK_END).Tap(SDLK_RETURN), 10},
        {"escape after moving", Keys().Tap(SDLK_DOWN).Tap(SDLK_ESCAPE), -1},
        {"return and escape in one pass",
         Keys().DownTogether(SDLK_RETURN, SDLK_ESCAPE).Up(SDLK_ESCAPE).Up(SDLK_RETURN), -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        FillBack(0, 0, 0);
        FramedRows rows(12, 19);
        CMenu menu = MakeMenu(rows.m_items.data());
        EXPECT_EQ(RunMenu(menu, c.keys), c.nResult);
        if (c.nResult > 0)
            ExpectCursorOn(menu, c.nResult);
        EXPECT_EQ(g_iKeys[VXKEY_ESCAPE], 0);
    }
}

TEST_F(MenuTest, ReturnsOnlyAfterTheClosingKeyIsReleased)
{
    for (SDLKey key : {SDLK_RETURN, SDLK_ESCAPE})
    {
        FramedRows rows(12, 19);
        CMenu menu = MakeMenu(rows.m_items.data());
        KeyFeeder feeder(Keys().Taps(SDLK_DOWN, 2).Down(key).Wait(300).Up(key));
        int r = do_menu(&menu);
        int nPushedAtReturn = feeder.Pushed();
        feeder.Join();
        EXPECT_EQ(r, key == SDLK_RETURN ? 3 : -1);
        EXPECT_EQ(nPushedAtReturn, 6) << "returned while the key was still held";
    }
}

TEST_F(MenuTest, EscapeHeldAtOpeningDoesNotCancel)
{
    PushKey(SDLK_ESCAPE, true);
    vxiPoll();
    ASSERT_EQ(g_iKeys[VXKEY_ESCAPE], 1);

    FramedRows rows(6, 19);
    CMenu menu = MakeMenu(rows.m_items.data());
    EXPECT_EQ(RunMenu(menu, Keys().Wait(300).Up(SDLK_ESCAPE).Tap(SDLK_DOWN).Tap(SDLK_RETURN)), 2);
}

// The message box: rows as a menu draws its frame, centred on 8-pixel cells, the text wrapped
// to 36 columns and at most 23 lines.
TEST_F(MenuTest, MessageBoxFramesWrapsAndCentresItsText)
{
    const vxColor box(10, 40, 150);
    std::string longWord(40, 'w');
    std::string manyLines;
    for (int i = 0; i < 30; i++)
        manyLines += std::string(1, (char)('a' + i % 26)) + "\n";
    struct
    {
        std::string text;
        int x, y;
        std::vector<std::string> rows;
    } cases[] = {
        {"Hello\nworld", 112, 80, {"{~~~~~~~~~~}", "| Hello    |", "| world    |", "[~ Return ~]"}},
        {"", 112, 88, {"{~~~~~~~~~~}", "[~ Return ~]"}},
        {"a\n\nb",
         112,
         80,
         {"{~~~~~~~~~~}", "| a        |", "|          |", "| b        |", "[~ Return ~]"}},
        {"data/levels/one.txt is not a regular file, so it is not read",
         0,
         80,
         {"{~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~}", "| data/levels/one.txt is not a regular |",
          "| file, so it is not read              |", "[~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ Return ~]"}},
        {longWord,
         0,
         80,
         {"{~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~}", "| " + longWord.substr(0, 36) + " |",
          "| wwww                                 |", "[~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ Return ~]"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        FillBack(0, 0, 0);
        GraphDrawMessage(pVisBack, c.text.c_str());
        for (size_t j = 0; j < c.rows.size(); j++)
            EXPECT_EQ(TextAt(c.x, c.y + 8 * (int)j, (int)c.rows[j].size(), box), c.rows[j])
                << "row " << j;
        EXPECT_TRUE(ColourAt(c.x, c.y + 8 * (int)c.rows.size(), 0, 0, 0)) << "below the box";
    }

    FillBack(0, 0, 0);
    GraphDrawMessage(pVisBack, manyLines.c_str());
    EXPECT_EQ(TextAt(112, 8 * 23, 12, box), "| w        |") << "the 23rd line is the last";
    EXPECT_EQ(TextAt(112, 8 * 24, 12, box), "[~ Return ~]");
}

TEST_F(MenuTest, MessageWaitsForAFreshAnswerAndItsRelease)
{
    // Return and Escape answer once let go; a key held from before, or a close asked before
    // the box opened, does not answer it.
    for (SDLKey key : {SDLK_RETURN, SDLK_ESCAPE})
    {
        PushKey(key, true);
        vxiPoll();
        g_bCloseAsked = true;
        KeyFeeder feeder(Keys().Wait(200).Up(key).Down(key).Wait(200).Up(key));
        GraphWaitForAnswer();
        int nPushedAtReturn = feeder.Pushed();
        feeder.Join();
        EXPECT_EQ(nPushedAtReturn, 3) << "answered before the fresh press was let go";
        EXPECT_FALSE(g_bCloseAsked);
    }

    // The window's close button answers at once.
    SDL_Event quit;
    memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    KeyFeeder feeder(Keys().Wait(500).Tap(SDLK_RETURN));
    GraphWaitForAnswer();
    EXPECT_EQ(feeder.Pushed(), 0);
    feeder.Join();
    EXPECT_FALSE(g_bCloseAsked);

    // Headless nobody could answer: the box is neither drawn nor waited for.
    FillBack(0, 0, 0);
    GraphShowMessage("Nobody sees this");
    EXPECT_TRUE(ColourAt(112, 88, 0, 0, 0));
}

TEST_F(MenuTest, CursorFramesCycleInOrder)
{
    FramedRows rows(5, 19);
    CMenu menu = MakeMenu(rows.m_items.data());
    std::atomic<bool> bStop{false};
    std::vector<int> seen;
    // Samples the cursor cell while the menu runs. A sample taken between erasing the cell and
    // drawing the next frame shows no glyph and is skipped.
    std::thread sampler(
        [&]
        {
            while (!bStop)
            {
                int c = GlyphAt(88 + 8, 80 + 8);
                if (c >= 0 && (seen.empty() || seen.back() != c))
                    seen.push_back(c);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    RunMenu(menu, Keys().Wait(900).Tap(SDLK_ESCAPE));
    bStop = true;
    sampler.join();

    // A frame every 0.1 s: about nine changes while the menu is open.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_LE(seen.size(), 14u);
    for (size_t i = 0; i < seen.size(); i++)
    {
        ASSERT_TRUE(seen[i] >= 0x80 && seen[i] <= 0x83) << seen[i];
        if (i > 0)
        {
            EXPECT_EQ(seen[i], seen[i - 1] == 0x83 ? 0x80 : seen[i - 1] + 1);
        }
    }
}

TEST_F(MenuTest, FlagsDoNotDecideWhatCanBeChosen)
{
    SMenuItem items[] = {
        {1, "{~~~~~~}"}, {1, "|  a   |"}, {0, "|  b   |"},
        {1, "|  c   |"}, {1, "[~~~~~~]"}, {0, nullptr},
    };
    struct
    {
        SDLKey key;
        int nTaps;
        int nResult;
    } cases[] = {
        {SDLK_DOWN, 1, 2}, // flagged not selectable, chosen all the same
        {SDLK_DOWN, 5, 3}, // the bottom frame row cannot be reached
        {SDLK_UP, 2, 1},   // nor the top one
    };
    for (const auto& c : cases)
    {
        CMenu menu = MakeMenu(items);
        EXPECT_EQ(RunMenu(menu, Keys().Taps(c.key, c.nTaps).Tap(SDLK_RETURN)), c.nResult);
    }
}

TEST_F(MenuTest, TooFewRowsGiveNoChoice)
{
    SMenuItem items[] = {{0, "{~~}"}, {0, "[~~]"}, {0, nullptr}};
    CMenu menu = MakeMenu(items);
    EXPECT_EQ(RunMenu(menu, Keys().Tap(SDLK_RETURN)), 0);

    SMenuItem none[] = {{0, nullptr}};
    CMenu empty = MakeMenu(none);
    EXPECT_EQ(RunMenu(empty, Keys().Tap(SDLK_ESCAPE)), -1);
    EXPECT_EQ(empty.m_nSize, 0);
}

// ---- Mission selection ------------------------------------------------------------------------

class SelectMissionTest : public MenuTest
{
protected:
    void TearDown() override
    {
        for (CMission* p : g_apMissions)
            delete p;
        g_apMissions.clear();
        g_pCurMission = nullptr;
        MenuTest::TearDown();
    }
    void AddMissions(std::initializer_list<const char*> names)
    {
        for (const char* szName : names)
        {
            CMission* p = new CMission();
            p->SetName(szName);
            g_apMissions.push_back(p);
        }
        g_pCurMission = g_apMissions[0];
    }
    static void Select(const Keys& keys)
    {
        WithKeys(keys,
                 []
                 {
                     SelectMission();
                     return 0;
                 });
    }
};

TEST_F(SelectMissionTest, ListsTheMissionsCutAndPadded)
{
    std::string longName = "A mission name that is forty chars long!";
    ASSERT_EQ(longName.size(), 40u);
    AddMissions({"Short", longName.c_str(), "Third"});
    Select(Keys().Tap(SDLK_ESCAPE));

    vxColor box(129, 0, 129);
    EXPECT_EQ(TextAt(16, 80, 36, box), "{" + std::string(34, '~') + "}");
    EXPECT_EQ(TextAt(16, 88, 36, box).substr(2), " Short" + std::string(26, ' ') + "*|")
        << "the current mission is marked";
    EXPECT_EQ(TextAt(16, 96, 36, box), "|  " + longName.substr(0, 31) + " |");
    EXPECT_EQ(TextAt(16, 104, 36, box), "|  Third" + std::string(26, ' ') + " |");
    EXPECT_EQ(TextAt(16, 112, 36, box), "[" + std::string(34, '~') + "]");
    EXPECT_TRUE(ColourAt(16 + 36 * 8, 88, 0, 0, 0));
    EXPECT_EQ(g_pCurMission, g_apMissions[0]) << "Escape keeps the current mission";
}

TEST_F(SelectMissionTest, ChoosingMakesAPlayableMissionCurrentAndRefusesABrokenOne)
{
    AddMissions({"One", "Two"});
    CMission* pShipped = new CMission();
    ASSERT_EQ(pShipped->Load("missions/outpost.txt"), 0) << "run in the build folder";
    g_apMissions.push_back(pShipped);
    g_pCurMission = g_apMissions[2];

    testing::internal::CaptureStdout();
    Select(Keys().Tap(SDLK_DOWN).Tap(SDLK_RETURN));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_pCurMission, pShipped) << "a mission without levels is refused";
    EXPECT_NE(out.find("Mission (none) refused: (none) lists no level.\n"), std::string::npos)
        << out;

    g_pCurMission = g_apMissions[0];
    testing::internal::CaptureStdout();
    Select(Keys().Taps(SDLK_DOWN, 2).Tap(SDLK_RETURN));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_pCurMission, pShipped);
}

TEST_F(SelectMissionTest, NoMissionsLeaveNothingToChoose)
{
    CMission* pCurrent = new CMission();
    g_pCurMission = pCurrent;
    Select(Keys().Tap(SDLK_RETURN));
    EXPECT_EQ(g_pCurMission, pCurrent);
    // The two frame rows; the cursor, clamped to row 0, took the second cell of each.
    EXPECT_EQ(TextAt(16, 88, 36, vxColor(129, 0, 129)).substr(2), std::string(33, '~') + "}");
    EXPECT_EQ(TextAt(16, 96, 36, vxColor(129, 0, 129)).substr(2), std::string(33, '~') + "]");
    delete pCurrent;
}

// ---- Title screen -----------------------------------------------------------------------------

class MainMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        MenuInit(&mainMenu, mainMenuItems, c_mainMenuFrame, mainMenuCursor, -1, -1,
                 vxColor(10, 40, 150));
        mainMenu.m_szCursor = mainMenuCursor;
        mainMenu.m_nX = mainMenu.m_nY = -1;
        mainMenu.m_clrBack = vxColor(10, 40, 150);
        pImgMain = new vxImage(320, 200, 32);
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                pImgMain->PutPixel(x, y, 0xFF203040u);
    }
    void TearDown() override
    {
        delete pImgMain;
        pImgMain = nullptr;
        MenuTest::TearDown();
    }
    static void Run(const Keys& keys)
    {
        WithKeys(keys,
                 []
                 {
                     DoMainMenu();
                     return 0;
                 });
    }
};

TEST_F(MainMenuTest, RowsThatDoNothingShowTheTitleAgainAndQuitReturns)
{
    Keys keys;
    // Restore game's slot list left with Escape, then Ordering info, (not!), Dont quit: each shows
    // the menu again from row 1.
    keys.Taps(SDLK_DOWN, 2).Tap(SDLK_RETURN).Wait(150).Tap(SDLK_ESCAPE).Wait(150);
    for (int nRow : {4, 5, 7})
        keys.Taps(SDLK_DOWN, nRow - 1).Tap(SDLK_RETURN).Wait(150);
    keys.Taps(SDLK_DOWN, 10).Tap(SDLK_RETURN);
    Run(keys);

    EXPECT_EQ(mainMenu.m_nX, 88);
    EXPECT_EQ(mainMenu.m_nY, 48);
    EXPECT_EQ(mainMenu.m_nSize, 13);
    EXPECT_EQ(TextAt(88, 48 + 8 * 10, 19, mainMenu.m_clrBack).substr(2), " Options        |");
    EXPECT_EQ(TextAt(88, 48 + 8 * 11, 19, mainMenu.m_clrBack).substr(2), " Quit           |");
    EXPECT_TRUE(ColourAt(0, 0, 0x20, 0x30, 0x40)) << "title picture";
    ExpectCursorOn(mainMenu, 11);
}

TEST_F(MainMenuTest, EscapeLeavesTheTitleScreen)
{
    Run(Keys().Taps(SDLK_DOWN, 3).Tap(SDLK_ESCAPE));
    EXPECT_TRUE(IsCursorGlyph(GlyphAt(96, 48 + 8 * 4)));
}

TEST(MenuFrame, FramesTheLabelsAsTheScreensAlwaysShowedThem)
{
    struct SCase
    {
        const char* szWhat;
        std::vector<SMenuRow> rows;
        SMenuFrame frame;
        std::vector<std::string> want;
    };
    const SCase aCases[] = {
        {"title",
         mainMenuItems,
         c_mainMenuFrame,
         {"{~~~~~~~~~~~~~~~~~}", "|  Start zap game |", "|  Select Mission |",
          "|  Restore game   |", "|  Ordering info  |", "|   (not!)        |",
          "|  Instructions   |", "|  Dont quit      |", "|  High scores    |",
          "|  Credits        |", "|  Options        |", "|  Quit           |",
          "[~~~~~~~~~~~~~~~~~]"}},
        {"picture screens", {{1, "OK"}}, c_okFrame, {"{~~~~~~}", "|  OK  |", "[~~~~~~]"}},
        {"credits", {{1, "OK"}}, {8, 2, false}, {"        ", "   OK   ", "        "}},
        {"a list",
         {{0, "Outpost"}},
         {36, 2, true},
         {"{" + std::string(34, '~') + "}", "|  Outpost" + std::string(25, ' ') + "|",
          "[" + std::string(34, '~') + "]"}},
        {"a label wider than the frame widens it",
         {{0, "abcdef"}},
         {6, 1, true},
         {"{~~~~~~~}", "| abcdef|", "[~~~~~~~]"}},
        {"no rows",
         {},
         {36, 2, true},
         {"{" + std::string(34, '~') + "}", "[" + std::string(34, '~') + "]"}},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(MenuFrameRows(c.rows, c.frame), c.want) << c.szWhat;
}

TEST_F(MenuTest, MenuChooseAnswersWithTheRowsIdNotItsPlace)
{
    CMenu menu;
    MenuInit(&menu, {{42, "first"}, {7, "second"}}, {}, g_szMenuCursor, -1, -1, vxColor(1, 2, 3));
    EXPECT_EQ(WithKeys(Keys().Tap(SDLK_DOWN).Tap(SDLK_RETURN), [&] { return MenuChoose(&menu); }),
              7);
    EXPECT_EQ(WithKeys(Keys().Tap(SDLK_ESCAPE), [&] { return MenuChoose(&menu); }), MENU_BACK);
}

// ---- Credits and instructions -----------------------------------------------------------------

class ScreenTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
        m_oldCwd = szCwd;
        m_dir = MakeTempDir();
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        ASSERT_EQ(mkdir("data", 0755), 0);
        ForgetPictures();
    }
    void TearDown() override
    {
        ForgetPictures();
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
        std::system(("rm -rf '" + m_dir + "'").c_str());
        MenuTest::TearDown();
    }
    static void ForgetPictures()
    {
        delete pImageCredits;
        pImageCredits = nullptr;
        delete pImgInstructions;
        pImgInstructions = nullptr;
    }
    static void WritePicture(const char* szName, unsigned int nPixel)
    {
        vxImage img(320, 200, 32);
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                img.PutPixel(x, y, nPixel);
        ASSERT_EQ(img.SaveTGA(szName), 0);
    }
    static void Show(void (*pShow)(), const Keys& keys)
    {
        WithKeys(keys,
                 [pShow]
                 {
                     pShow();
                     return 0;
                 });
    }
    std::string m_oldCwd, m_dir;
};

TEST_F(ScreenTest, OkBoxStaysPutWhateverTheKeysAndLeavesOnReturn)
{
    struct
    {
        void (*pShow)();
        int x, y;
        vxColor box;
        const char* szTop;
    } screens[] = {
        {ShowCredits, 200, 128, vxColor(0, 0, 0), "        "},
        {ShowInstructions, 220, 128, vxColor(0, 173, 173), "{~~~~~~}"},
    };
    for (const auto& s : screens)
    {
        SCOPED_TRACE(s.szTop);
        // Without their pictures the screens draw their box over what the back buffer held.
        FillBack(1, 2, 3);
        Show(s.pShow,
             Keys().Tap(SDLK_UP).Tap(SDLK_DOWN).Tap(SDLK_HOME).Tap(SDLK_END).Tap(SDLK_RETURN));
        EXPECT_TRUE(IsCursorGlyph(GlyphAt(s.x + 8, s.y + 8)));
        EXPECT_EQ(TextAt(s.x, s.y, 8, s.box), s.szTop);
        std::string ok = TextAt(s.x, s.y + 8, 8, s.box);
        EXPECT_EQ(ok.substr(2), std::string(s.szTop[0] == ' ' ? " OK   " : " OK  |"));
        EXPECT_TRUE(ColourAt(0, 0, 1, 2, 3));
    }
}

TEST_F(ScreenTest, PicturesAreReadOnlyOnTheFirstShowing)
{
    struct
    {
        void (*pShow)();
        const char* szFile;
    } screens[] = {{ShowCredits, "data/credits.tga"}, {ShowInstructions, "data/instructions.tga"}};
    for (const auto& s : screens)
    {
        SCOPED_TRACE(s.szFile);
        WritePicture(s.szFile, 0xFF112233u);
        FillBack(0, 0, 0);
        Show(s.pShow, Keys().Tap(SDLK_ESCAPE));
        EXPECT_TRUE(ColourAt(0, 0, 0x11, 0x22, 0x33));

        WritePicture(s.szFile, 0xFF445566u);
        FillBack(0, 0, 0);
        Show(s.pShow, Keys().Tap(SDLK_ESCAPE));
        EXPECT_TRUE(ColourAt(0, 0, 0x11, 0x22, 0x33)) << "picture read again";
    }
}

} // namespace
