// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>

#include "block.h"
#include "demo.h"
#include "game.h"
#include "gamestatus.h"
#include "gameview.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "mission.h"
#include "pixels.h"
#include "testdirs.h"
#include "thing.h"
#include "vxinput.h"

namespace
{

const int WALL = 2;
const int START = 3;
const unsigned int BLACK = 0;

// In each row the first bank and number give the foreground sprite and the second pair the
// background sprite, as 'f' shows with 7 over 8.
const std::vector<SHarnessTile> kLegend = {
    {'#', 0, WALL, 0, 0},
    {'S', 0, START, 0, 0},
    {'f', 0, 7, 0, 8},  // foreground over background
    {'a', 0, 40, 0, 0}, // animated
};

// Top-left view pixel of a level cell.
int CellX(int cx)
{
    // Counts in half cells of 8 pixels: a cell is two of them, xo_small scrolls by one, and the +
    // 2 is the 16-pixel border left of the view. With xo = 20 and xo_small = 1, cell 20 starts at
    // (0 - 1 + 2) * 8 = 8.
    return ((cx - xo) * 2 - xo_small + 2) * 8;
}
int CellY(int cy)
{
    // Vertical scrolling goes by whole cells, so there is no half-cell term here.
    return (cy - yo) * 16 + 16;
}

unsigned int ViewPixel(int px, int py)
{
    return HarnessPixel(pVisView, px, py);
}
unsigned int BackPixel(int px, int py)
{
    return HarnessPixel(pVisBack, px, py);
}

class View : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HarnessNewMission();
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        // Only the first of the four animation sprites carries the flag; drawing steps on from 40
        // to 43.
        HarnessSprite(0, 40, BLOCK_NOTHING, SPRITE_ANIMATED);
    }
    void TearDown() override { HarnessEndGame(); }

    // Hero on a floor at (10, 30); extra rows go on row 28 from column 1.
    void Play(const std::string& row28 = "", bool bBackground = false)
    {
        // The rows start at (1, 28), so index 9 of the third row is cell (10, 30) and the floor is
        // row 31. In the same way a character at index 7 of row28 lands in cell 8.
        std::string start(40, ' ');
        start[9] = 'S';
        HarnessStartGame(
            HarnessAddLevel({row28, "", start, std::string(40, '#')}, kLegend, 1, 28, bBackground));
    }
};

TEST_F(View, BackgroundPictureOrBlackBehindTheBlocks)
{
    Play();
    GameDrawView();
    // Row 25 lies above the level's first row, 28, so no block can hide what is behind it.
    EXPECT_EQ(BLACK, ViewPixel(CellX(14), CellY(25)));
    EXPECT_EQ(HarnessSpriteColor(0, WALL), ViewPixel(CellX(14), CellY(31)));
    // The first game has to end before Play starts another. TearDown then ends the second one.
    HarnessEndGame();

    Play("", true);
    GameDrawView();
    EXPECT_EQ(HARNESS_BACKGROUND_COLOR, ViewPixel(CellX(14), CellY(25)));
    EXPECT_EQ(HARNESS_BACKGROUND_COLOR, BackPixel(CellX(14), CellY(25)))
        << "copied to the back buffer";
}

TEST_F(View, ForegroundPairIsDrawnOverTheBackgroundPair)
{
    Play("       f");
    GameDrawView();
    EXPECT_EQ(HarnessSpriteColor(0, 7), ViewPixel(CellX(8) + 5, CellY(28) + 5));
    HarnessEndGame();

    // With sprite 7 see-through, the same pixel must now show the background sprite 8, which
    // proves that both were drawn and in which order.
    HarnessTransparent(0, 7);
    Play("       f");
    GameDrawView();
    EXPECT_EQ(HarnessSpriteColor(0, 8), ViewPixel(CellX(8) + 5, CellY(28) + 5));
}

TEST_F(View, HalfCellScrollDrawsThirteenColumnsClippedToTheView)
{
    std::vector<SHarnessTile> legend;
    std::string row;
    // Fourteen columns with a sprite each, 60 to 73, one more than the view may draw, so every
    // column can be told by its colour.
    for (int c = 0; c < 14; c++)
    {
        legend.push_back({(char)('a' + c), 0, 60 + c, 0, 0});
        row += (char)('a' + c);
    }
    HarnessStartGame(HarnessAddLevel({row}, legend, 20, 40));
    // The scroll is set by hand after the start and nothing but GameDrawView runs afterwards, so
    // no frame update can move it again.
    xo = 20;
    yo = 35;
    xo_small = 1;
    GameDrawView();
    int py = CellY(40) + 3;
    // Column 0 covers pixels 8 to 23 and column 12 covers 200 to 215. The view copied to the back
    // buffer is 16 to 207, so both lose 8 pixels there.
    EXPECT_EQ(HarnessSpriteColor(0, 60), ViewPixel(8, py)) << "first column starts 8 pixels early";
    EXPECT_EQ(HarnessSpriteColor(0, 60), ViewPixel(16, py));
    EXPECT_EQ(HarnessSpriteColor(0, 61), ViewPixel(24, py));
    EXPECT_EQ(HarnessSpriteColor(0, 72), ViewPixel(207, py));
    EXPECT_EQ(HarnessSpriteColor(0, 72), ViewPixel(215, py))
        << "thirteenth column ends 8 pixels late";
    EXPECT_EQ(BLACK, ViewPixel(216, py)) << "no fourteenth column";
    EXPECT_EQ(HARNESS_SKIN_COLOR, BackPixel(15, py)) << "only the view area reaches the screen";
    EXPECT_EQ(HARNESS_SKIN_COLOR, BackPixel(208, py));
    EXPECT_EQ(HarnessSpriteColor(0, 72), BackPixel(207, py));
}

TEST_F(View, AnimatedBlocksStepThroughFourSprites)
{
    Play("       a");
    std::vector<unsigned int> seen;
    // Four sprites make the cycle, so the fifth frame must show the first one again.
    for (int i = 0; i < 5; i++)
    {
        HarnessHeartBeat();
        seen.push_back(ViewPixel(CellX(8), CellY(28)));
        EXPECT_EQ(HarnessSpriteColor(0, 40 + anim4_count), seen.back());
    }
    EXPECT_EQ(seen[0], seen[4]);
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(View, HeroIsHiddenInEveryThirdFrameWhileHurt)
{
    Play();
    HeroSetHurting(true);
    std::vector<int> hidden;
    for (int frame = 0; frame < 18; frame++)
    {
        // The counter is read before the frame because the update changes it, and the expected
        // list holds the values from before the update.
        int nCounter = nHurtCounter;
        HarnessHeartBeat();
        // The picture starts half a cell left of the hero's cell, hence + 1 here where CellX has +
        // 2. It is two cells high and y is the lower one, so its top is at y - 1.
        int sx = ((x - xo) * 2 + x_small - xo_small + 1) * 8;
        int sy = (y - yo - 1) * 16 + 16;
        // Sixteen sprites for each direction and four for each pose, of which this is the top left
        // one.
        int nBase = hero_dir * 16 + hero_picoffs * 4;
        unsigned int nPixel = ViewPixel(sx + 4, sy + 4);
        // The hero counts as hidden when the sampled pixel doesn't have the colour of his sprite.
        if (nPixel != HarnessSpriteColor(4, nBase))
            hidden.push_back(nCounter);
    }
    EXPECT_EQ((std::vector<int>{15, 12, 9, 6, 3}), hidden);
}

TEST_F(View, HeroPictureCoversItsTwoCellsAndHalfACellEachSide)
{
    Play();
    GameDrawView();
    int hx = CellX(10);
    int hy = CellY(29);
    // Four sprites of 16 by 16 make the picture: top left, top right, bottom left, bottom right.
    // Together they span hx - 8 to hx + 23 and hy to hy + 31, so the first and last checks sit on
    // opposite corners.
    int nBase = 16; // facing right, first walk frame
    EXPECT_EQ(HarnessSpriteColor(4, nBase), ViewPixel(hx - 8, hy));
    EXPECT_EQ(HarnessSpriteColor(4, nBase + 1), ViewPixel(hx + 8, hy));
    EXPECT_EQ(HarnessSpriteColor(4, nBase + 2), ViewPixel(hx - 8, hy + 16));
    EXPECT_EQ(HarnessSpriteColor(4, nBase + 3), ViewPixel(hx + 23, hy + 31));
}

TEST_F(View, BulletShowsItsMuzzleFlashFirst)
{
    // The flash depends on the direction of the shot: sprite 5 when hero_dir is 1 and sprite 4
    // when it is 0. The three frames after it show sprites 1 to 3 either way.
    struct Case
    {
        int nDir;
        int nFlash;
    } cases[] = {{1, 5}, {0, 4}};
    for (const Case& c : cases)
    {
        Play();
        hero_dir = c.nDir;
        key_shoot = 1;
        HarnessHeartBeat();
        ASSERT_EQ(1u, g_apBullets.size());
        const CBullet* pBullet = g_apBullets[0];
        // Works out the place again at each call, since the bullet moves between frames. Its
        // position is in level pixels, so the scroll is taken off and the view's border added; the
        // + 2 samples just inside the sprite.
        auto Drawn = [&]
        {
            return ViewPixel(pBullet->px - xo * 16 - xo_small * 8 + 16 + 2,
                             pBullet->py - yo * 16 + 12 + 2);
        };
        EXPECT_EQ(HarnessSpriteColor(5, c.nFlash), Drawn());
        // Without the release a second bullet could appear, and the checks below expect exactly
        // one.
        key_shoot = 0;
        for (int frame = 1; frame <= 3; frame++)
        {
            HarnessHeartBeat();
            ASSERT_EQ(1u, g_apBullets.size());
            EXPECT_EQ(HarnessSpriteColor(5, frame), Drawn()) << "frame " << frame;
        }
        HarnessEndGame();
    }
}

// Draws sprite (0, 90) over the hero's lower cell.
struct Cover : CThing
{
    void Draw(vxVisual* pView) override { GameDrawSprite(pView, 0, 90, CellX(x), CellY(y), false); }
};

TEST_F(View, LayersThreeAndFourAreDrawnInFrontOfTheHero)
{
    Play();
    struct Case
    {
        EvxLayer layer;
        bool bInFront;
    } cases[] = {{LAYER_0, false}, {LAYER_2, false}, {LAYER_3, true}, {LAYER_4, true}};
    for (const Case& c : cases)
    {
        Cover* pCover = new Cover;
        pCover->SetLocation(x, y, 0, 0, 1, 1);
        pCover->m_eLayer = c.layer;
        AddThing(pCover);
        GameDrawView();
        unsigned int nPixel = ViewPixel(CellX(x) + 4, CellY(y) + 4);
        EXPECT_EQ(c.bInFront, nPixel == HarnessSpriteColor(0, 90)) << c.layer;
        // The cover is removed before the next case, or one from an earlier layer could still hide
        // the hero.
        GameThingResult(pCover, EThingResult::DESTROY);
    }

    CProbe* pAway = HarnessProbe(60, 30);
    GameDrawView();
    EXPECT_EQ(0, pAway->nDraws) << "outside the view";
    // Whether a thing is drawn depends on its visible box, not on its cell. This box reaches 50
    // cells left of cell 60, to cell 10, where the hero stands.
    pAway->m_VisibleBounds = SBounds{-16 * 50, 0, 15, 15};
    GameDrawView();
    EXPECT_EQ(1, pAway->nDraws) << "a visible box reaching into the view";
}

TEST_F(View, DebugOverlayShowsBoxesBarsAndTexts)
{
    Play();
    bShowDebugInfo = true;
    // One bar for each value: 128 of them fill x = 10 to 137, so 138 must not be green.
    afTimeTaken.assign(128, 5.0f);
    CProbe* pInside = HarnessProbe(10, 30);
    CProbe* pTouching = HarnessProbe(11, 30);
    // Reaches one pixel left of cell 11, just enough to touch the hero in cell 10 without him
    // having entered.
    pTouching->SetActionBounds(-1, 0, 15, 15);
    CProbe* pAway = HarnessProbe(14, 30);
    pAway->m_bSolid = true;
    pAway->SetSolidBounds(2, 2, 13, 13);
    // The colours below depend on the hero standing exactly in cell 10 with no half step.
    ASSERT_EQ(10, x);
    ASSERT_EQ(0, x_small);
    // Entered by hand, since no frame update has run that could have done it. This is what makes
    // the box white instead of cyan.
    pInside->HeroEnter();
    GameDrawView();

    const unsigned int GREEN = 0x00FF00;
    EXPECT_EQ(GREEN, ViewPixel(10, 165));
    EXPECT_EQ(GREEN, ViewPixel(137, 161));
    EXPECT_NE(GREEN, ViewPixel(138, 165));
    EXPECT_EQ(0x969696u, ViewPixel(137, 150)) << "10 ms grid line";

    // A probe's default action box starts one cell above its own, so its corner is looked for in
    // row 29. The touching probe has its own bounds and is sampled in row 30.
    EXPECT_EQ(0xFFFFFFu, ViewPixel(CellX(10), CellY(29))) << "hero inside: white";
    EXPECT_EQ(0x00FFFFu, ViewPixel(CellX(11) - 1, CellY(30) + 5)) << "touching: cyan";
    EXPECT_EQ(0xFFFF00u, ViewPixel(CellX(14), CellY(29))) << "away: yellow";
    EXPECT_EQ(0xFF0000u, ViewPixel(CellX(14) + 1, CellY(30) + 1)) << "visible box, inner outline";
    EXPECT_EQ(GREEN, ViewPixel(CellX(14) + 2, CellY(30) + 2)) << "solid box";

    // Letters are 8 pixels wide and each has its own colour, so a single pixel tells which
    // character stands there.
    EXPECT_EQ(HarnessGlyphColor('D'), ViewPixel(32, 16));
    EXPECT_EQ(HarnessGlyphColor('3'), ViewPixel(32, 24)) << "3 things";
    EXPECT_EQ(HarnessGlyphColor('['), ViewPixel(32, 40));
    EXPECT_EQ(HarnessGlyphColor('1'), ViewPixel(40, 40)) << "[10,30]";

    bShowDebugInfo = false;
    GameDrawView();
    EXPECT_NE(GREEN, ViewPixel(10, 165));
}

// ---- Status display ---------------------------------------------------------------------------

// A pixel of the status display as it is drawn from the game's state now.
unsigned int StatusPixel(int px, int py)
{
    // Redraws on each call, so a test can change a value and read the result without running a
    // frame.
    GameDrawStatus();
    return BackPixel(px, py);
}

int BackGlyph(int px, int py)
{
    unsigned int nPixel = StatusPixel(px, py);
    // The harness draws a character with its code in the green byte, between a red of 0xFF and a
    // blue of 0x01. 0xFF4401 therefore reads as 0x44, 'D'. Other pixels give -1.
    return (nPixel & 0xFF00FF) == 0xFF0001 ? (int)((nPixel >> 8) & 0xFF) : -1;
}

std::string FieldText(int px, int py, int nChars)
{
    std::string text;
    for (int i = 0; i < nChars; i++)
        text += (char)BackGlyph(px + 8 * i, py);
    return text;
}

TEST_F(View, ScoreIsRightAlignedInItsField)
{
    Play();
    size_t nThings = g_apThings.size();
    // A cell of -1, -1 adds the points without a floating score.
    update_score(250, -1, -1);
    EXPECT_EQ(250, score);
    EXPECT_EQ("       250", FieldText(224, 24, 10));
    EXPECT_EQ(nThings, g_apThings.size()) << "no floating score";

    // Brings the total to exactly 1234567890, whose ten digits fill the field and leave no
    // padding.
    update_score(1234567890 - 250, 12, 30);
    EXPECT_EQ("1234567890", FieldText(224, 24, 10));
    EXPECT_EQ(nThings + 1, g_apThings.size()) << "floating score at the cell";
    EXPECT_EQ(12, g_apThings.back()->m_x);
}

std::string Bar()
{
    // Glyph 170 is a full cell of the bar and 169 an empty one. Anything else becomes '?', so a
    // damaged bar can't pass for an empty one.
    std::string bar;
    for (int i = 0; i < 10; i++)
        bar += BackGlyph(224 + 8 * i, 56) == 170 ? '#'
                                                 : (BackGlyph(224 + 8 * i, 56) == 169 ? '.' : '?');
    return bar;
}

TEST_F(View, HealthBarFillsFromTheRight)
{
    Play();
    EXPECT_EQ("##########", Bar());
    update_health(-3);
    EXPECT_EQ(7, health);
    EXPECT_EQ("...#######", Bar());

    // 8 + 5 would be 13, but health stops at 10.
    health = 8;
    update_health(5);
    EXPECT_EQ(10, health);

    health = 2;
    // The watch has to start before the fatal blow, so that the level set up by the death is
    // noticed. 2 - 3 falls below zero and kills the hero, and the new level starts with 10.
    DemoWatchLevel();
    update_health(-3);
    EXPECT_TRUE(DemoLevelSetUpAgain()) << "died";
    EXPECT_EQ(10, health);
    EXPECT_EQ("##########", Bar());
}

// A death inside the frame update sets the level up only after the killing thing's operation;
// the bar must still end the frame showing the new level's health, as the first frame there does.
TEST_F(View, DeathInsideTheFrameEndsItWithAFullBar)
{
    HarnessSprite(0, 41, BLOCK_PICKUP); // a pickup that takes ten points
    HarnessExtra(0, 41, 0, -10);
    std::vector<SHarnessTile> legend = kLegend;
    legend.push_back({'p', 0, 41, 0, 0});
    std::string start(40, ' ');
    start[9] = 'S';
    // The level starts at column 1, so the pickup is in cell 12, two cells right of the hero.
    start[11] = 'p';
    HarnessStartGame(HarnessAddLevel({start, std::string(40, '#')}, legend, 1, 30));
    // Leaves 6 points. The pickup's 10 are then fatal, and the bar is visibly part empty
    // beforehand.
    update_health(-4);
    ASSERT_EQ("....######", Bar());
    DemoWatchLevel();
    // Ends with the very frame in which the hero dies, so the bar is read as that frame left it.
    // Eight frames are the limit for reaching the pickup.
    for (int n = 0; n < 8 && !DemoLevelSetUpAgain(); n++)
    {
        key_right = 1;
        HarnessHeartBeat();
    }
    ASSERT_TRUE(DemoLevelSetUpAgain()) << "the pickup killed the hero";
    EXPECT_EQ(10, health);
    EXPECT_EQ("##########", Bar());
}

// Every pixel of the back buffer and of the view.
std::vector<unsigned int> Screen()
{
    std::vector<unsigned int> pixels;
    for (vxVisual* pVisual : {pVisBack, pVisView})
        for (int py = 0; py < 200; py++)
            for (int px = 0; px < 320; px++)
                pixels.push_back(ReadPixel(pVisual, px, py));
    return pixels;
}

TEST_F(View, TheFrameUpdateAndTheStatusChangesDrawNothing)
{
    HarnessSprite(0, 41, BLOCK_PICKUP); // a pickup that takes ten points
    HarnessExtra(0, 41, 0, -10);
    std::vector<SHarnessTile> legend = kLegend;
    legend.push_back({'p', 0, 41, 0, 0});
    std::string start(40, ' ');
    start[9] = 'S';
    start[12] = 'p';
    HarnessStartGame(HarnessAddLevel({start, std::string(40, '#')}, legend, 1, 30));
    // Taken after the start and before any change; whatever is drawn from here on would show as a
    // difference.
    std::vector<unsigned int> before = Screen();
    int nScore = score;

    update_score(100, -1, -1);
    update_health(-3);
    HeroModifyFirepower(2);
    DemoWatchLevel();
    for (int n = 0; n < 10 && !DemoLevelSetUpAgain(); n++)
    {
        key_right = 1;
        key_shoot = 1;
        // GameHeartBeat is the update alone. HarnessHeartBeat, used by the other tests, also draws
        // the view and would alter the picture.
        GameHeartBeat();
    }
    ASSERT_TRUE(DemoLevelSetUpAgain()) << "the pickup killed the hero";
    update_score(100, -1, -1); // a death brings the level start's score back
    EXPECT_NE(nScore, score);
    // Compared inside EXPECT_TRUE so that a failure doesn't print the 128000 pixels of both
    // pictures.
    EXPECT_TRUE(Screen() == before) << "only the view and the status display draw";

    GameDrawStatus();
    // Shows that the comparison can see a change at all, without which the check above would prove
    // little.
    EXPECT_FALSE(Screen() == before) << "the status display shows the new state";
}

TEST_F(View, FirepowerIconsFillTheFieldAndRunOver)
{
    Play();
    // Icons stand 16 pixels apart from x = 224. The hero starts with one, so 240 is still bare
    // skin.
    unsigned int nIcon = HarnessSpriteColor(5, 0);
    EXPECT_EQ(nIcon, StatusPixel(224, 96));
    EXPECT_EQ(HARNESS_SKIN_COLOR, StatusPixel(240, 96));

    HeroModifyFirepower(4);
    EXPECT_EQ(5, g_nFirepower);
    // The fifth icon starts at 224 + 4 * 16 = 288, and this is its bottom right pixel.
    EXPECT_EQ(nIcon, StatusPixel(288 + 15, 111));
    EXPECT_EQ(HARNESS_SKIN_COLOR, StatusPixel(304, 96));
    HeroModifyFirepower(1);
    EXPECT_EQ(nIcon, StatusPixel(304, 96)) << "a sixth icon lands beside the field";

    // Down from six to two: the icons from 256 on must be wiped, not merely left undrawn.
    HeroModifyFirepower(-4);
    EXPECT_EQ(nIcon, StatusPixel(240, 96));
    EXPECT_EQ(HARNESS_SKIN_COLOR, StatusPixel(256, 96));
}

// ---- A shipped level --------------------------------------------------------------------------

TEST(ShippedView, FirstLevelRendersToPNG)
{
    if (!HarnessShippedMissions())
        GTEST_SKIP() << "no game data in the build folder";
    HarnessStartGame(0);
    ASSERT_NE(nullptr, g_pLevel);
    HarnessHold(VXKEY_RIGHT, true); // walk right a while so the view scrolls
    HarnessFrame(30);
    HarnessHold(VXKEY_RIGHT, false);
    HarnessFrame(2);
    // Only the saving is checked; the picture itself is there to be looked at.
    std::string path = BuildDir() + "/game-view.png";
    EXPECT_TRUE(HarnessSavePNG(path)) << path;
    HarnessEndGame();
    // The game is over by now, so nothing plays these missions any longer. The list and the
    // current mission are cleared afterwards because their pointers would otherwise lead to
    // deleted objects.
    for (CMission* pMission : g_apMissions)
        delete pMission;
    g_apMissions.clear();
    g_pCurMission = nullptr;
}

} // namespace
