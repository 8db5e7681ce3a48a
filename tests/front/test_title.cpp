// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen and the mission list, driven headless by pushed key events.
#include "menu_fixture.h"

namespace
{

// ---- Mission selection ------------------------------------------------------------------------

class SelectMissionTest : public MenuTest
{
protected:
    // The list owns its missions: tests push heap objects and leave the deleting to this method.
    // The current pointer is cleared too, because it can point into the list and would then dangle
    // into the next test. A mission that is current but not in the list is not freed here.
    void TearDown() override
    {
        for (CMission* p : g_apMissions)
            delete p;
        g_apMissions.clear();
        g_pCurMission = nullptr;
        MenuTest::TearDown();
    }
    // Appends missions that have a name but no levels, which is enough for the list to show them.
    // The first of the whole list becomes current, so the list must not be empty by then.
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
    // substr(2) drops the frame and the cell the cursor is drawn in. A space, 5 letters, 26
    // blanks, the mark and the frame make up the other 34 of the 36 cells.
    EXPECT_EQ(TextAt(16, 88, 36, box).substr(2), " Short" + std::string(26, ' ') + "*|")
        << "the current mission is marked";
    // Three cells before the name and two after it leave 36 - 5 = 31 for the name, so the last 9
    // of its 40 characters are cut.
    EXPECT_EQ(TextAt(16, 96, 36, box), "|  " + longName.substr(0, 31) + " |");
    EXPECT_EQ(TextAt(16, 104, 36, box), "|  Third" + std::string(26, ' ') + " |");
    EXPECT_EQ(TextAt(16, 112, 36, box), "[" + std::string(34, '~') + "]");
    // The box starts at x 16 and is 36 * 8 = 288 pixels wide, so x 304 is the first pixel to its
    // right.
    EXPECT_TRUE(ColourAt(16 + 36 * 8, 88, 0, 0, 0));
    EXPECT_EQ(g_pCurMission, g_apMissions[0]) << "Escape keeps the current mission";
}

TEST_F(SelectMissionTest, ChoosingMakesAPlayableMissionCurrentAndRefusesABrokenOne)
{
    AddMissions({"One", "Two"});
    CMission* pShipped = new CMission();
    ASSERT_EQ(pShipped->Load("missions/outpost.txt"), 0) << "run in the build folder";
    g_apMissions.push_back(pShipped);
    // The playable mission is already current, so picking either of the two without levels must
    // leave it in place.
    g_pCurMission = g_apMissions[2];

    testing::internal::CaptureStdout();
    Select(Keys().Tap(SDLK_DOWN).Tap(SDLK_RETURN));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_pCurMission, pShipped) << "a mission without levels is refused";
    EXPECT_NE(out.find("Mission (none) refused: (none) lists no level.\n"), std::string::npos)
        << out;

    // Starting from another mission means that only the choice itself can make pShipped current.
    g_pCurMission = g_apMissions[0];
    testing::internal::CaptureStdout();
    Select(Keys().Taps(SDLK_DOWN, 2).Tap(SDLK_RETURN));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_pCurMission, pShipped);
}

TEST_F(SelectMissionTest, NoMissionsLeaveNothingToChoose)
{
    // This mission never enters the list, so TearDown would not free it and the test deletes it
    // itself.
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
    // mainMenu is a global that a run writes to: -1 goes in here and the first test reads back 88
    // and 48. Setting it up anew keeps one test's position out of the next.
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
    // The keys have to end by leaving the menu, as both tests do with Quit or Escape, since other
    // rows bring the title back.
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
    // Rows count from 1 and the cursor starts on row 1, so row n needs n - 1 presses: 3, 4 and 6
    // here.
    for (int nRow : {4, 5, 7})
        keys.Taps(SDLK_DOWN, nRow - 1).Tap(SDLK_RETURN).Wait(150);
    keys.Taps(SDLK_DOWN, 10).Tap(SDLK_RETURN);
    Run(keys);

    EXPECT_EQ(mainMenu.m_nX, 88);
    EXPECT_EQ(mainMenu.m_nY, 48);
    // Eleven rows and two frame lines make 13, or 104 pixels; centred in 200 that leaves the 48
    // above.
    EXPECT_EQ(mainMenu.m_nSize, 13);
    EXPECT_EQ(TextAt(88, 48 + 8 * 10, 19, mainMenu.m_clrBack).substr(2), " Options        |");
    EXPECT_EQ(TextAt(88, 48 + 8 * 11, 19, mainMenu.m_clrBack).substr(2), " Quit           |");
    EXPECT_TRUE(ColourAt(0, 0, 0x20, 0x30, 0x40)) << "title picture";
    ExpectCursorOn(mainMenu, 11);
}

TEST_F(MainMenuTest, EscapeLeavesTheTitleScreen)
{
    Run(Keys().Taps(SDLK_DOWN, 3).Tap(SDLK_ESCAPE));
    // Three presses from row 1 reach row 4, at y 48 + 32 = 80, and x 96 is the second cell of the
    // box. Escape leaves the cursor there instead of moving it to Quit.
    EXPECT_TRUE(IsCursorGlyph(GlyphAt(96, 48 + 8 * 4)));
}

} // namespace
