// SPDX-License-Identifier: GPL-3.0-or-later
// The menu engine and the picture screens built on it, driven headless by pushed key events.
#include "menu_fixture.h"

namespace
{

// A position of -1 asks for centring on the screen's 40 by 25 cells of 8 pixels. The main menu's
// 19 columns leave 21, so it starts at column 11, x 88; its 12 rows leave 13, so it starts at row
// 6, y 48. An odd spare column thus goes to the left and an odd spare row below. A position that
// is given, such as 200, 128, is kept.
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
            // The cursor covers column 1 of the selected row and its frame depends on the moment,
            // so both strings get the same mark there before they are compared.
            if (j == 1)
                want[1] = drawn[1] = '^'; // the cursor cell
            EXPECT_EQ(drawn, want) << "row " << j;
        }
        // The cells just left and right of the top row must still be black: the menu draws nothing
        // beyond its nLength columns.
        EXPECT_TRUE(ColourAt(c.xWant - 8, c.yWant, 0, 0, 0));
        EXPECT_TRUE(ColourAt(c.xWant + 8 * c.nLength, c.yWant, 0, 0, 0));
        ExpectCursorOn(menu, 1);

        // A second call keeps the stored position.
        EXPECT_EQ(RunMenu(menu, Keys().Tap(SDLK_ESCAPE)), -1);
        EXPECT_EQ(menu.m_nX, c.xWant);
        EXPECT_EQ(menu.m_nY, c.yWant);
    }
}

// The result is the index of the chosen row, counted with the frame: of 12 rows, 0 and 11 are
// frame, so the choices run from 1 to 10 and the selection starts on 1. Thirteen downs therefore
// end on 10. A held key moves one row however long it stays down, and when Return and Escape
// arrive in the same pass Escape wins with -1.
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
        // After a choice the cursor is still drawn on the chosen row; -1 names no row to look at.
        if (c.nResult > 0)
            ExpectCursorOn(menu, c.nResult);
        // The menu must leave Escape up in the key table, or a caller that looks at it next would
        // act on the same press again.
        EXPECT_EQ(g_iKeys[VXKEY_ESCAPE], 0);
    }
}

// Calls do_menu directly instead of through RunMenu, because the number of events pushed has to be
// read at the very moment the menu returns.
TEST_F(MenuTest, ReturnsOnlyAfterTheClosingKeyIsReleased)
{
    for (SDLKey key : {SDLK_RETURN, SDLK_ESCAPE})
    {
        FramedRows rows(12, 19);
        CMenu menu = MakeMenu(rows.m_items.data());
        // Two taps make four events, the closing key's press is the fifth and its release the
        // sixth. A menu that returned on the press would be caught with a count of 5.
        KeyFeeder feeder(Keys().Taps(SDLK_DOWN, 2).Down(key).Wait(300).Up(key));
        int r = do_menu(&menu);
        // Read before Join, which lets the feeder finish its script and would hide an early
        // return.
        int nPushedAtReturn = feeder.Pushed();
        feeder.Join();
        EXPECT_EQ(r, key == SDLK_RETURN ? 3 : -1);
        EXPECT_EQ(nPushedAtReturn, 6) << "returned while the key was still held";
    }
}

// Escape is already down in the key table when the menu opens, as when the press that led here has
// not been let go. It must not count as a cancel: after its release, Down and Return still choose
// row 2, where a cancel would have given -1.
TEST_F(MenuTest, EscapeHeldAtOpeningDoesNotCancel)
{
    PushKey(SDLK_ESCAPE, true);
    // The poll moves the pushed event into g_iKeys, so the menu starts with the key held and does
    // not find a new press in the queue.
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
    // Has no space to break at, so it is cut at column 36 and leaves four letters for the second
    // line.
    std::string longWord(40, 'w');
    std::string manyLines;
    // Thirty lines starting a, b, c and so on; the 23rd is w, the last one that fits.
    for (int i = 0; i < 30; i++)
        manyLines += std::string(1, (char)('a' + i % 26)) + "\n";
    // The box is as wide as its longest line plus four cells, but at least the 12 that the Return
    // row takes, hence x 112 for short texts and 0 for a full 36 columns. The height moves y: four
    // rows leave 21 of 25, so the box starts at row 10, y 80, and the two rows of the empty text
    // start at row 11, y 88.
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
        // The close request and the held key are both in place before the wait begins. If either
        // were taken for an answer, the wait would end with fewer than three events pushed.
        g_bCloseAsked = true;
        // The three events are the old press let go, the fresh press and its release; the answer
        // counts after the third.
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
    // Unlike the flag set above, this request is still in the event queue when the wait starts, so
    // it counts as a new one.
    SDL_PushEvent(&quit);
    // The feeder stays quiet for half a second, so a count of 0 at the return shows that the quit
    // event ended the wait and not the Return key.
    KeyFeeder feeder(Keys().Wait(500).Tap(SDLK_RETURN));
    GraphWaitForAnswer();
    EXPECT_EQ(feeder.Pushed(), 0);
    feeder.Join();
    // The request is used up by answering the box and must not go on to close the game as well.
    EXPECT_FALSE(g_bCloseAsked);

    // Headless nobody could answer: the box is neither drawn nor waited for.
    FillBack(0, 0, 0);
    GraphShowMessage("Nobody sees this");
    // Sixteen letters would make a box of 20 by 3 cells from (80, 88), so this pixel would lie in
    // its top row if it were drawn.
    EXPECT_TRUE(ColourAt(112, 88, 0, 0, 0));
}

TEST_F(MenuTest, CursorFramesCycleInOrder)
{
    FramedRows rows(5, 19);
    CMenu menu = MakeMenu(rows.m_items.data());
    // Atomic because the test thread sets it while the sampler reads it.
    std::atomic<bool> bStop{false};
    // Written by the sampler alone while it runs and read here after the join, so it needs no
    // lock.
    std::vector<int> seen;
    // Samples the cursor cell while the menu runs. A sample taken between erasing the cell and
    // drawing the next frame shows no glyph and is skipped.
    std::thread sampler(
        [&]
        {
            while (!bStop)
            {
                // Five rows of 19 columns are centred at (88, 80); the cursor is one cell in and
                // one row down from there.
                int c = GlyphAt(88 + 8, 80 + 8);
                // Repeated samples of one frame are folded together, so the list holds the changes
                // and not the samples.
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
    // The bounds are wide around nine because the sleeps of both threads may run long on a busy
    // machine.
    EXPECT_LE(seen.size(), 14u);
    for (size_t i = 0; i < seen.size(); i++)
    {
        ASSERT_TRUE(seen[i] >= 0x80 && seen[i] <= 0x83) << seen[i];
        if (i > 0)
        {
            // After 0x83 the cycle starts again at 0x80. The first sample may be any of the four
            // frames, so the check starts with the second. Sampling every 10 ms against 100 ms a
            // frame keeps a frame from being missed, which would look like a jump.
            EXPECT_EQ(seen[i], seen[i - 1] == 0x83 ? 0x80 : seen[i - 1] + 1);
        }
    }
}

// The number in front of each label has no say in the selection: row 2 carries 0 and is chosen,
// while the frame rows carry 1 and stay out of reach. What limits the selection is the place in
// the list, here rows 1 to 3 of five. The null label ends the list.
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

// With nothing between the two frame rows Return gives 0, which is no choice, since choices start
// at 1. A list that holds just its end mark has size 0 and still opens and closes on Escape.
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

// Checks the strings alone, so it needs no screen. The frame holds the width in cells, the spaces
// between the bar and the label, and whether the frame is drawn; without it the same cells are
// blanks. A label that does not fit widens all rows: abcdef with one space and two bars needs 9
// cells, not 6.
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

// The second row sits at index 2 of the framed menu and has the id 7, and 7 is what comes back.
// The same menu is then opened again to see Escape answered with MENU_BACK.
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
    // The screens read their pictures by paths relative to the working directory, so each test
    // runs inside an empty directory of its own. The old directory is noted before the change so
    // that TearDown can go back.
    void SetUp() override
    {
        MenuTest::SetUp();
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
        m_oldCwd = szCwd;
        m_dir = MakeTempDir();
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        ASSERT_EQ(mkdir("data", 0755), 0);
        // The pictures live in globals that outlast a test; one loaded earlier would be shown
        // instead of this test's file.
        ForgetPictures();
    }
    void TearDown() override
    {
        ForgetPictures();
        // Goes back before the directory is removed, so that the process is not left in one that
        // no longer exists.
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
        std::system(("rm -rf '" + m_dir + "'").c_str());
        MenuTest::TearDown();
    }
    // The null pointers make the next showing read its file again; deleting a null pointer does
    // nothing, so this may be called at any time.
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
    // WithKeys passes on a result and the screens have none, so the wrapper returns a dummy 0.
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

// OK is the one choice, so the four moving keys must leave the cursor on it. The credits box has
// no frame and shows blanks on top where the instructions show theirs. Its x of 220 is no multiple
// of 8: a given position is not rounded to cells.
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
        // The first two cells are left out, as the second is the cursor's and its glyph changes.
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

        // The file now has another colour, so a second read would show as 44 55 66. The back
        // buffer is blackened as well, which proves that the old colour was drawn anew from memory
        // and not left over.
        WritePicture(s.szFile, 0xFF445566u);
        FillBack(0, 0, 0);
        Show(s.pShow, Keys().Tap(SDLK_ESCAPE));
        EXPECT_TRUE(ColourAt(0, 0, 0x11, 0x22, 0x33)) << "picture read again";
    }
}

} // namespace
