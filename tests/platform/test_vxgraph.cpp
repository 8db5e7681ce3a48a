// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "pixels.h"
#include "vxgraph.h"
#include "vximage.h"

namespace
{

// What a 32-bit image pixel or mapped colour becomes on a visual of the given depth.
unsigned int Native(int nDepth, unsigned int p)
{
    // Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha. For 0xFF123456 the
    // parts are 0x1000, 0x01A0 and 0x000A, which makes 0x11AA.
    if (nDepth == 16)
        return ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p & 0xFF) >> 3);
    // Alpha stays in the value, so expectations on 32-bit visuals compare the top byte as well as
    // the colour.
    return p;
}

// Opens a screen of the given depth on the dummy driver plus a memory visual in its format.
struct Screen
{
    Screen(int nDepth, int nWidth = 64, int nHeight = 48)
    {
        SDL_Init(SDL_INIT_VIDEO);
        m_pScreen = vxgOpenVisual(nullptr, nWidth, nHeight, nDepth, false);
        // The memory visual is asked for in the depth the screen really got, which can differ from
        // nDepth when 0 is passed. It stays null if the screen failed, so a test that checks
        // m_pMem has checked both.
        m_pMem = m_pScreen ? vxgOpenVisual("memory", nWidth, nHeight, m_pScreen->m_nDepth, false)
                           : nullptr;
    }
    ~Screen()
    {
        // Closing runs in the reverse order of opening, with SDL shut down last because both
        // visuals rest on it.
        vxgCloseVisual(m_pMem);
        vxgCloseVisual(m_pScreen);
        SDL_Quit();
    }
    vxVisual* m_pScreen;
    vxVisual* m_pMem;
};

TEST(VxgOpenVisual, MemoryVisualTakesTheScreenFormat)
{
    for (int nDepth : {16, 32})
    {
        SCOPED_TRACE(nDepth);
        // Built inside the loop, so each depth starts and ends with its own SDL_Init and SDL_Quit.
        Screen screen(nDepth, 64, 48);
        ASSERT_NE(screen.m_pScreen, nullptr);
        ASSERT_NE(screen.m_pMem, nullptr);
        vxVisual* v = screen.m_pMem;
        EXPECT_EQ(v->m_nDepth, nDepth);
        EXPECT_EQ(v->m_nBytesPerPixel, nDepth / 8);
        EXPECT_EQ(v->m_nWidth, 64);
        EXPECT_EQ(v->m_nHeight, 48);
        // 64 pixels take 128 bytes at 16 bits and 256 at 32, and the test expects no padding after
        // either.
        EXPECT_EQ(v->m_nStride, 64 * nDepth / 8);
        EXPECT_FALSE(v->m_bFullScreen);
        // With components of at most 255, the sum reaches 1020 only if all four are 255, so one
        // check covers opaque white.
        EXPECT_EQ(v->m_colFore.r + v->m_colFore.g + v->m_colFore.b + v->m_colFore.a, 4 * 255);
        EXPECT_EQ(v->m_colBack.r + v->m_colBack.g + v->m_colBack.b, 0);
        EXPECT_EQ(v->m_colBack.a, 255);
        EXPECT_FALSE(screen.m_pScreen->m_bFullScreen);
    }
}

TEST(VxgOpenVisual, KindsAreComparedExactly)
{
    Screen screen(32);
    // Differs from the accepted "memory" by its capital letter alone, so a comparison that ignored
    // case would fail here.
    EXPECT_EQ(vxgOpenVisual("Memory", 8, 8, 32, false), nullptr);
    EXPECT_EQ(vxgOpenVisual("window", 8, 8, 32, false), nullptr);
    EXPECT_EQ(vxgOpenVisual("", 8, 8, 32, false), nullptr);
    vxVisual* pFull = vxgOpenVisual("fullscreen", 64, 48, 32, false);
    ASSERT_NE(pFull, nullptr);
    EXPECT_TRUE(pFull->m_bFullScreen);
    // Screen's destructor closes its own two visuals and no others, so this one has to be closed
    // by hand.
    vxgCloseVisual(pFull);
}

TEST(VxgOpenVisual, MemoryVisualNeedsAScreen)
{
    // Video is started without Screen, so that SDL is running but no screen visual has been
    // opened. The null result then comes from the missing screen and not from an uninitialised
    // SDL.
    SDL_Init(SDL_INIT_VIDEO);
    EXPECT_EQ(vxgOpenVisual("memory", 8, 8, 32, false), nullptr);
    SDL_Quit();
}

TEST(VxgMapColor, MapsByDepth)
{
    // The middle row uses three different components so that swapped channels show. At 16 bits,
    // 10, 40 and 150 reduce to 1, 10 and 18, giving 0x0800 + 0x0140 + 0x0012 = 0x0952.
    struct
    {
        int r, g, b;
        unsigned int n16, n32;
    } cases[] = {
        {255, 255, 255, 0xFFFF, 0xFFFFFFFF},
        {10, 40, 150, 0x0952, 0xFF0A2896},
        {0, 0, 0, 0x0000, 0xFF000000},
    };
    for (int nDepth : {16, 24, 32, 0})
    {
        Screen screen(nDepth);
        ASSERT_NE(screen.m_pMem, nullptr);
        for (auto& c : cases)
        {
            // Depth 24 shares the 32-bit value, including its 0xFF top byte, while a screen opened
            // with depth 0 must map every colour in the table to 0.
            unsigned int nWant = nDepth == 16 ? c.n16 : nDepth == 0 ? 0 : c.n32;
            EXPECT_EQ(vxgMapColor(screen.m_pMem, vxColor(c.r, c.g, c.b)), nWant) << nDepth;
        }
    }
}

// Runs each drawing test on the memory visual of a fresh Screen, once for each depth in the
// instantiation below. Tests usually call Grey() first, draw, then compare At() with values from
// Native(), which are worked out apart from the drawing code.
class VxgDraw : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_pScreen.reset(new Screen(GetParam()));
        ASSERT_NE(m_pScreen->m_pMem, nullptr);
        // The expected pixels are computed from the parameter, so a visual of another depth would
        // make every later comparison meaningless.
        ASSERT_EQ(m_pScreen->m_pMem->m_nDepth, GetParam());
        m_v = m_pScreen->m_pMem;
        m_nDepth = GetParam();
    }
    // GoogleTest calls this even after a failed assertion in SetUp, so the Screen is released and
    // SDL shut down on that path too.
    void TearDown() override { m_pScreen.reset(); }

    // Paints the whole visual grey so that untouched pixels are recognisable.
    void Grey()
    {
        // The foreground colour stays grey afterwards, so a test must set its own colour after
        // calling Grey(), not before.
        vxgSetColorFore(m_v, vxColor(128, 128, 128));
        vxgDrawBox(m_v, 0, 0, m_v->m_nWidth, m_v->m_nHeight);
    }
    // Grey is 0x8410 on a 16-bit visual: 16 in red, 32 in green and 16 in blue.
    unsigned int GreyPixel() { return Native(m_nDepth, 0xFF808080); }
    unsigned int At(int x, int y) { return ReadPixel(m_v, x, y); }

    std::unique_ptr<Screen> m_pScreen;
    vxVisual* m_v = nullptr;
    int m_nDepth = 0;
};

// A 16 x 2 image whose pixel in column c, row r is opaque with blue 8c and green 64r.
void ColumnImage(vxImage& image)
{
    // The steps of 8 in blue and 64 in green survive the cut to 16 bits, where they become c and
    // 16r. All 32 pixels therefore stay distinct at both depths, and a copy that is off by one
    // column or row is noticed.
    image.CreateImage(16, 2, 32, -1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 16; ++c)
            image.PutPixel(c, r, 0xFF000000u | (unsigned int)(r * 64) << 8 | (unsigned int)(c * 8));
}

unsigned int Column(int nDepth, int c, int r = 0)
{
    // Repeats the formula of ColumnImage, so the two must be changed together.
    return Native(nDepth, 0xFF000000u | (unsigned int)(r * 64) << 8 | (unsigned int)(c * 8));
}

TEST_P(VxgDraw, ImageCopiesAndConvertsPixels)
{
    Grey();
    vxImage image(3, 2, 32);
    image.PutPixel(1, 0, 0xFF123456);
    // Zero alpha with a visible colour: the plain draw must copy this pixel, whereas
    // vxgDrawImageAlpha would leave it out.
    image.PutPixel(2, 0, 0x00FFFFFF);
    image.PutPixel(1, 1, 0x80ABCDEF);
    // The first pair of coordinates is the source corner and the second the destination, so image
    // pixel (1, 0) lands on (10, 20) and the 2 x 2 block ends at (11, 21).
    vxgDrawImage(m_v, &image, 1, 0, 10, 20, 2, 2);
    EXPECT_EQ(At(10, 20), Native(m_nDepth, 0xFF123456));
    EXPECT_EQ(At(11, 20), Native(m_nDepth, 0x00FFFFFF));
    EXPECT_EQ(At(10, 21), Native(m_nDepth, 0x80ABCDEF));
    // The pixels just left, right and below the block show that the copy has neither shifted nor
    // grown.
    EXPECT_EQ(At(9, 20), GreyPixel());
    EXPECT_EQ(At(12, 20), GreyPixel());
    EXPECT_EQ(At(10, 22), GreyPixel());
    if (m_nDepth == 16)
    {
        // A literal worked out by hand, so that a mistake in Native() cannot hide the same mistake
        // in the drawing code.
        EXPECT_EQ(At(10, 20), 0x11AAu);
    }

    // The short form starts at the image's corner.
    vxgDrawImage(m_v, &image, 0, 0, 3, 2);
    EXPECT_EQ(At(1, 0), Native(m_nDepth, 0xFF123456));
}

TEST_P(VxgDraw, SixteenBitImagesDrawOnlyOnSixteenBitVisuals)
{
    Grey();
    vxImage image(2, 1, 16);
    // Pixels of a 16-bit image are already in the visual's layout and must arrive unchanged, with
    // no conversion.
    image.PutPixel(0, 0, 0x1234);
    image.PutPixel(1, 0, 0xF00F);
    vxgDrawImage(m_v, &image, 0, 0, 5, 5, 2, 1);
    // Drawn one row lower than the plain call so the results stay apart. A 16-bit image has no
    // alpha to test, and this call must leave its row grey at both depths.
    vxgDrawImageAlpha(m_v, &image, 0, 0, 5, 6, 2, 1);
    EXPECT_EQ(At(5, 6), GreyPixel());
    if (m_nDepth == 16)
    {
        EXPECT_EQ(At(5, 5), 0x1234u);
        EXPECT_EQ(At(6, 5), 0xF00Fu);
    }
    else
    {
        EXPECT_EQ(At(5, 5), GreyPixel());
    }
}

TEST_P(VxgDraw, AlphaDrawSkipsOnlyZeroAlpha)
{
    Grey();
    vxImage image(3, 1, 32);
    image.PutPixel(0, 0, 0x00FFFFFF);
    // The smallest alpha that is not zero, on black. It must replace the grey completely, because
    // alpha decides whether a pixel is written and is not used for blending.
    image.PutPixel(1, 0, 0x01000000);
    image.PutPixel(2, 0, 0xFF123456);
    vxgDrawImageAlpha(m_v, &image, 0, 0, 4, 4, 3, 1);
    EXPECT_EQ(At(4, 4), GreyPixel());
    EXPECT_EQ(At(5, 4), Native(m_nDepth, 0x01000000));
    EXPECT_EQ(At(6, 4), Native(m_nDepth, 0xFF123456));
    if (m_nDepth == 16)
    {
        EXPECT_EQ(At(5, 4), 0u);
    }
}

TEST_P(VxgDraw, ImagesClipToTheVisual)
{
    vxImage image;
    ColumnImage(image);
    int w = m_v->m_nWidth;

    Grey();
    // Starts at x = 60 on the 64-pixel visual, so 4 of the 16 columns fit.
    vxgDrawImage(m_v, &image, 0, 0, w - 4, 0, 16, 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(At(w - 4 + c, 0), Column(m_nDepth, c)) << c;

    Grey();
    // Four columns and one row fall off the top left, so (0, 0) shows column 4 of row 1 and the
    // last column ends at x = 11. The source start has to move by the same amount as the clipped
    // destination.
    vxgDrawImageAlpha(m_v, &image, 0, 0, -4, -1, 16, 2);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(At(x, 0), Column(m_nDepth, x + 4, 1)) << x;
    EXPECT_EQ(At(12, 0), GreyPixel());
    EXPECT_EQ(At(0, 1), GreyPixel());

    // Calls that leave nothing to draw.
    Grey();
    vxImage empty;
    vxgDrawImage(m_v, nullptr, 0, 0, 0, 0, 4, 4);
    vxgDrawImage(m_v, &empty, 0, 0, 0, 0, 4, 4);
    // A negative source corner draws nothing at all, unlike a negative destination, which is
    // clipped.
    vxgDrawImage(m_v, &image, -1, 0, 0, 0, 4, 1);
    vxgDrawImage(m_v, &image, 0, -1, 0, 0, 4, 1);
    vxgDrawImage(m_v, &image, 0, 0, 0, 0, 0, 1);
    vxgDrawImage(m_v, &image, 0, 0, 0, 0, 4, -1);
    // Covers x = -16 to -1 and so ends exactly one pixel before the visual, the limit case for
    // clipping on the left.
    vxgDrawImage(m_v, &image, 0, 0, -16, 0, 16, 1);
    vxgDrawImage(m_v, &image, 0, 0, 0, m_v->m_nHeight, 4, 1);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(x, 0), GreyPixel()) << x;
}

TEST_P(VxgDraw, SourceReachingPastTheImageIsClipped)
{
    vxImage image;
    ColumnImage(image);
    Grey();
    // Row 0 asked 20 wide: without clipping its last columns would read row 1's pixels.
    vxgDrawImage(m_v, &image, 8, 0, 0, 0, 20, 5);
    // Starts on the image's last row, so 8 columns and a single row remain of the 20 x 5 asked
    // for. Column 15 must land on x = 7, and both x = 8 and y = 11 stay grey.
    vxgDrawImageAlpha(m_v, &image, 8, 1, 0, 10, 20, 5);
    EXPECT_EQ(At(7, 0), Column(m_nDepth, 15));
    EXPECT_EQ(At(7, 1), Column(m_nDepth, 15, 1));
    EXPECT_EQ(At(7, 10), Column(m_nDepth, 15, 1));
    for (int y : {0, 1, 10})
        EXPECT_EQ(At(8, y), GreyPixel()) << y;
    for (int y : {2, 11})
        EXPECT_EQ(At(0, y), GreyPixel()) << y;

    Grey();
    // A source corner equal to the width or height is already outside, since the last valid column
    // is 15 and the last valid row is 1.
    vxgDrawImage(m_v, &image, 16, 0, 0, 0, 4, 1);
    vxgDrawImage(m_v, &image, 0, 2, 0, 0, 4, 1);
    EXPECT_EQ(At(0, 0), GreyPixel());
}

TEST_P(VxgDraw, LinesClipAtEachEnd)
{
    vxColor red(255, 0, 0);
    unsigned int nRed = vxgMapColor(m_v, red);
    int w = m_v->m_nWidth, h = m_v->m_nHeight;

    Grey();
    vxgSetColorFore(m_v, red);
    // These six calls each miss the visual or have no length. The three checks after them sit at
    // corners where an index one row or column out could land.
    vxgDrawHLine(m_v, 0, h, 10);
    vxgDrawHLine(m_v, 0, -1, 10);
    vxgDrawVLine(m_v, w, 0, 10);
    vxgDrawVLine(m_v, -1, 0, 10);
    vxgDrawHLine(m_v, -10, 0, 10);
    vxgDrawHLine(m_v, 0, 0, 0);
    EXPECT_EQ(At(0, h - 1), GreyPixel());
    EXPECT_EQ(At(w - 1, 0), GreyPixel());
    EXPECT_EQ(At(0, 0), GreyPixel());

    // Ten pixels from x = -5 cover -5 to 4, so the clipped part must shorten the line; keeping the
    // full length would paint x = 5 as well.
    vxgDrawHLine(m_v, -5, 3, 10);
    EXPECT_EQ(At(0, 3), nRed);
    EXPECT_EQ(At(4, 3), nRed);
    EXPECT_EQ(At(5, 3), GreyPixel());
    vxgDrawHLine(m_v, w - 2, 5, 10);
    EXPECT_EQ(At(w - 3, 5), GreyPixel());
    EXPECT_EQ(At(w - 1, 5), nRed);
    // Two of the ten rows fit. The clipping has to stop at the last row, as further steps would
    // write beyond the surface.
    vxgDrawVLine(m_v, 7, h - 2, 10);
    EXPECT_EQ(At(7, h - 3), GreyPixel());
    EXPECT_EQ(At(7, h - 1), nRed);
    vxgDrawVLine(m_v, 9, -5, 10);
    EXPECT_EQ(At(9, 4), nRed);
    EXPECT_EQ(At(9, 5), GreyPixel());
}

TEST_P(VxgDraw, RectangleIsAnOutline)
{
    unsigned int nBlue = Native(m_nDepth, 0xFF0000FF);
    Grey();
    vxgSetColorFore(m_v, vxColor(0, 0, 255));
    // With both sides equal to 1 the four edges fall on the same pixel, and nothing next to it may
    // be touched.
    vxgDrawRectangle(m_v, 20, 20, 1, 1);
    EXPECT_EQ(At(20, 20), nBlue);
    EXPECT_EQ(At(21, 20), GreyPixel());
    EXPECT_EQ(At(20, 21), GreyPixel());

    // Spans x = 2 to 5 and y = 2 to 4, because the far edges are at position + size - 1. That
    // leaves (3, 3) and (4, 3) as the inside.
    vxgDrawRectangle(m_v, 2, 2, 4, 3);
    for (auto& p : {std::make_pair(2, 2), std::make_pair(5, 2), std::make_pair(2, 4),
                    std::make_pair(5, 4), std::make_pair(3, 2), std::make_pair(2, 3)})
        EXPECT_EQ(At(p.first, p.second), nBlue) << p.first << "," << p.second;
    EXPECT_EQ(At(3, 3), GreyPixel());
    EXPECT_EQ(At(6, 2), GreyPixel());
    EXPECT_EQ(At(2, 5), GreyPixel());
}

TEST_P(VxgDraw, BoxesPixelsAndClear)
{
    Grey();
    vxgSetColorFore(m_v, vxColor(0, 255, 0, 7));
    // The alpha of 7 is not kept: the stored foreground is always opaque here, which the 0xFF in
    // nGreen depends on.
    EXPECT_EQ(m_v->m_colFore.a, 255);
    unsigned int nGreen = Native(m_nDepth, 0xFF00FF00);
    vxgDrawBox(m_v, -2, -2, 4, 4);
    EXPECT_EQ(At(1, 1), nGreen);
    EXPECT_EQ(At(2, 1), GreyPixel());
    // A negative width must draw nothing and not extend to the left of x = 10, hence the check at
    // (9, 10).
    vxgDrawBox(m_v, 10, 10, -3, 5);
    vxgDrawBox(m_v, 10, 10, 5, 0);
    EXPECT_EQ(At(9, 10), GreyPixel());
    EXPECT_EQ(At(10, 10), GreyPixel());

    vxgPutPixel(m_v, 30, 30, vxColor(255, 0, 0));
    vxgPutPixel(m_v, 31, 30, 0, 0, 255);
    vxgPutPixel(m_v, -1, 30, 0, 0, 255);
    EXPECT_EQ(At(30, 30), Native(m_nDepth, 0xFFFF0000));
    EXPECT_EQ(At(31, 30), Native(m_nDepth, 0xFF0000FF));
    EXPECT_EQ(At(32, 30), GreyPixel());
    // vxgPutPixel takes its own colour and must leave the foreground green set earlier as it was.
    EXPECT_EQ(m_v->m_colFore.g, 255);

    vxgSetColorBack(m_v, vxColor(255, 255, 255));
    vxgSetColor(m_v, vxColor(1, 2, 3), vxColor(9, 9, 9));
    EXPECT_EQ(m_v->m_colBack.r, 9);
    // The background is now (9, 9, 9), yet the expected result is black, so clearing does not use
    // the background colour.
    vxgClear(m_v);
    unsigned int nBlack = Native(m_nDepth, 0xFF000000);
    // Samples a grid of every seventh row and fifth column, and the ASSERT ends the test at the
    // first wrong pixel.
    for (int y = 0; y < m_v->m_nHeight; y += 7)
        for (int x = 0; x < m_v->m_nWidth; x += 5)
            ASSERT_EQ(At(x, y), nBlack) << x << "," << y;
}

TEST_P(VxgDraw, DrawVisualCopiesARectangle)
{
    vxVisual* pOther = vxgOpenVisual("memory", 32, 32, m_nDepth, false);
    ASSERT_NE(pOther, nullptr);
    vxgSetColorFore(pOther, vxColor(255, 0, 0));
    vxgDrawBox(pOther, 0, 0, 32, 32);
    vxgSetColorFore(pOther, vxColor(0, 0, 255));
    vxgDrawBox(pOther, 4, 4, 2, 2);
    Grey();
    // The blue square covers source pixels 4 and 5 in both directions. The 3 x 3 copy therefore
    // takes in one red row and column, and (12, 12) is source pixel (6, 6).
    vxgDrawVisual(m_v, pOther, 10, 10, 4, 4, 3, 3);
    EXPECT_EQ(At(10, 10), Native(m_nDepth, 0xFF0000FF));
    EXPECT_EQ(At(11, 11), Native(m_nDepth, 0xFF0000FF));
    EXPECT_EQ(At(12, 12), Native(m_nDepth, 0xFFFF0000));
    EXPECT_EQ(At(13, 12), GreyPixel());
    EXPECT_EQ(At(9, 10), GreyPixel());
    // Must come before TearDown, which shuts SDL down.
    vxgCloseVisual(pOther);
}

TEST_P(VxgDraw, PaddedRowsKeepColumnsStraight)
{
    // 63 pixels at 16 bits give rows padded to 128 bytes; a 32-bit request on this
    // screen still gets the screen's format and so its narrower rows.
    for (int nAsked : {m_nDepth, 32})
    {
        vxVisual* v = vxgOpenVisual("memory", 63, 5, nAsked, false);
        ASSERT_NE(v, nullptr);
        vxgSetColorFore(v, vxColor(255, 255, 255));
        // Uses the last column, next to the padding. Stepping rows by 126 bytes instead of 128
        // would move the line one pixel sideways on each row.
        vxgDrawVLine(v, 62, 0, 5);
        vxImage image;
        ColumnImage(image);
        // Overwrites the line on rows 3 and 4, so white is expected on rows 0 to 2 alone. Row 4
        // shows the image's second row, which tests the row step of the image copy too.
        vxgDrawImage(v, &image, 0, 0, 60, 3, 3, 2);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(ReadPixel(v, 62, y), Native(m_nDepth, 0xFFFFFFFF)) << y;
        // Relies on a newly opened memory visual starting out as zero, since nothing has been
        // drawn at this place.
        EXPECT_EQ(ReadPixel(v, 61, 1), 0u);
        EXPECT_EQ(ReadPixel(v, 60, 4), Column(m_nDepth, 0, 1));
        EXPECT_EQ(ReadPixel(v, 62, 4), Column(m_nDepth, 2, 1));
        vxgCloseVisual(v);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, VxgDraw, testing::Values(16, 32));

TEST(VxgOtherDepths, ImagesDrawNothingWhileBoxesAndLinesDraw)
{
    vxImage image(2, 2, 32);
    image.PutPixel(0, 0, 0xFFFFFFFF);
    // 24 bits asked; depth 0 lets the dummy driver choose 8.
    for (int nDepth : {24, 0})
    {
        SCOPED_TRACE(nDepth);
        Screen screen(nDepth, 16, 8);
        vxVisual* v = screen.m_pMem;
        ASSERT_NE(v, nullptr);
        SDL_LockSurface(v->m_pSurface);
        // Filled byte by byte because the usual grey helper maps colours by depth. One repeated
        // byte reads back as the same pattern at 1 or 3 bytes per pixel, and pitch times height
        // includes any row padding.
        memset(v->m_pSurface->pixels, 0x55, (size_t)v->m_pSurface->pitch * v->m_pSurface->h);
        SDL_UnlockSurface(v->m_pSurface);
        unsigned int nUntouched = nDepth == 24 ? 0x555555u : 0x55u;

        vxgDrawImage(v, &image, 0, 0, 0, 0, 2, 2);
        vxgDrawImageAlpha(v, &image, 0, 0, 0, 0, 2, 2);
        EXPECT_EQ(ReadPixel(v, 0, 0), nUntouched);

        vxgSetColorFore(v, vxColor(10, 40, 150));
        vxgDrawBox(v, 4, 0, 2, 2);
        vxgDrawHLine(v, 0, 5, 3);
        vxgDrawVLine(v, 10, 0, 3);
        // At 24 bits the three stored bytes are the colour without the alpha byte. At the depth
        // the driver picks, vxgMapColor gives 0, so drawing is recognised by 0x55 turning into 0.
        unsigned int nDrawn = nDepth == 24 ? 0x0A2896u : 0u;
        EXPECT_EQ(ReadPixel(v, 5, 1), nDrawn);
        EXPECT_EQ(ReadPixel(v, 2, 5), nDrawn);
        EXPECT_EQ(ReadPixel(v, 10, 2), nDrawn);
        EXPECT_EQ(ReadPixel(v, 3, 5), nUntouched);
        EXPECT_EQ(ReadPixel(v, 11, 0), nUntouched);
    }
}

TEST(VxgFlip, CopiesOnlyTheScreenRectangleAtTheOrigin)
{
    // Larger than 320 x 200 so there is an area the flip must leave alone. With no frame scale
    // set, the copy covers x = 0 to 319 and y = 0 to 199, and the black from vxgClear must remain
    // beyond it.
    Screen screen(32, 400, 240);
    ASSERT_NE(screen.m_pMem, nullptr);
    vxgClear(screen.m_pScreen);
    vxgSetColorFore(screen.m_pMem, vxColor(0, 255, 0));
    vxgDrawBox(screen.m_pMem, 0, 0, 400, 240);
    vxgFlip(screen.m_pScreen, screen.m_pMem);
    EXPECT_EQ(ReadPixel(screen.m_pScreen, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(ReadPixel(screen.m_pScreen, 319, 199), 0xFF00FF00u);
    EXPECT_EQ(ReadPixel(screen.m_pScreen, 320, 0), 0xFF000000u);
    EXPECT_EQ(ReadPixel(screen.m_pScreen, 0, 200), 0xFF000000u);
    // No pixels are checked afterwards; the call just has to return when there is no source.
    vxgFlip(screen.m_pScreen, nullptr);
}

// The frame buffer is the screen itself only where a flip would copy it over as it is.
TEST(VxgFrameBuffer, SharesTheScreenOnlyWhenShownUnscaledAtTheOrigin)
{
    struct
    {
        int nWidth, nHeight, nScale;
        bool bShared;
    } cases[] = {
        {320, 200, 1, true},
        {640, 400, 2, false},
        {400, 300, 1, false}, // full screen, frame centred
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight << " x" << c.nScale);
        Screen screen(32, c.nWidth, c.nHeight);
        ASSERT_NE(screen.m_pScreen, nullptr);
        // Has to come before the frame buffer is opened, because the scale and frame position
        // decide whether the screen's surface can be shared.
        vxgSetFrameScale(screen.m_pScreen, c.nScale);
        vxVisual* pFrame = vxgOpenFrameBuffer(screen.m_pScreen, 320, 200);
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(pFrame->m_pSurface == screen.m_pScreen->m_pSurface, c.bShared);
        EXPECT_EQ(pFrame->m_nWidth, 320);
        EXPECT_EQ(pFrame->m_nDepth, 32);

        vxgSetColorFore(pFrame, vxColor(0, 0, 255));
        vxgDrawBox(pFrame, 0, 0, 320, 200);
        // In the shared case source and destination are the same surface, and the frame must still
        // be there after the flip.
        vxgFlip(screen.m_pScreen, pFrame);
        int x0 = screen.m_pScreen->m_nFrameX, y0 = screen.m_pScreen->m_nFrameY;
        // Offset of the last enlarged column, for example 639 at scale 2. In the centred case the
        // far corner checked is (40 + 319, 50 + 199) = (359, 249).
        int nLast = 320 * c.nScale - 1;
        EXPECT_EQ(ReadPixel(screen.m_pScreen, x0, y0), 0xFF0000FFu);
        EXPECT_EQ(ReadPixel(screen.m_pScreen, x0 + nLast, y0 + 200 * c.nScale - 1), 0xFF0000FFu);

        // Closing a shared buffer leaves the screen as it is.
        vxgCloseVisual(pFrame);
        EXPECT_EQ(ReadPixel(screen.m_pScreen, x0, y0), 0xFF0000FFu);
    }
}

// A clipped view draws in its parent's coordinates, and nothing of what it draws lands outside
// its rectangle, however far past it a drawing reaches.
TEST(VxgClippedView, EveryDrawingStaysInsideTheRectangle)
{
    Screen screen(32, 64, 48);
    ASSERT_NE(screen.m_pMem, nullptr);
    vxImage image(64, 48, 32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.PutPixel(x, y, 0xFF00FF00u);
    vxVisual* pSource = vxgOpenVisual("memory", 64, 48, 32, false);
    ASSERT_NE(pSource, nullptr);
    vxgSetColorFore(pSource, vxColor(0, 255, 0));
    vxgDrawBox(pSource, 0, 0, 64, 48);

    struct
    {
        const char* szWhat;
        // A plain function pointer, so the lambdas cannot capture anything and receive the view,
        // the image and the source visual as arguments.
        void (*pfnDraw)(vxVisual*, vxImage*, vxVisual*);
    } cases[] = {
        {"box", [](vxVisual* v, vxImage*, vxVisual*) { vxgDrawBox(v, -5, -5, 100, 100); }},
        {"clear", [](vxVisual* v, vxImage*, vxVisual*) { vxgClear(v); }},
        {"rectangle", [](vxVisual* v, vxImage*, vxVisual*) { vxgDrawRectangle(v, 10, 8, 30, 30); }},
        {"lines",
         [](vxVisual* v, vxImage*, vxVisual*)
         {
             // The first two lines run along the view's top row and left column and stick out at
             // both ends. The third lies one row above the view and must not appear.
             vxgDrawHLine(v, 0, 8, 64);
             vxgDrawVLine(v, 10, 0, 48);
             vxgDrawHLine(v, 0, 7, 64);
         }},
        {"pixels",
         [](vxVisual* v, vxImage*, vxVisual*)
         {
             // One pixel left of the view, followed by the view's first pixel, to pin down the
             // left edge.
             vxgPutPixel(v, 9, 8, vxColor(0, 255, 0));
             vxgPutPixel(v, 10, 8, vxColor(0, 255, 0));
         }},
        {"image", [](vxVisual* v, vxImage* i, vxVisual*) { vxgDrawImage(v, i, 0, 0, 64, 48); }},
        {"alpha image",
         [](vxVisual* v, vxImage* i, vxVisual*) { vxgDrawImageAlpha(v, i, 0, 0, 2, 3, 60, 40); }},
        {"visual",
         [](vxVisual* v, vxImage*, vxVisual* s) { vxgDrawVisual(v, s, 0, 0, 0, 0, 64, 48); }},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        // The parent is painted red again for each case, so what one drawing leaves behind cannot
        // count for the next.
        vxgSetColorFore(screen.m_pMem, vxColor(255, 0, 0));
        vxgDrawBox(screen.m_pMem, 0, 0, 64, 48);
        vxVisual* pView = vxgOpenClippedView(screen.m_pMem, 10, 8, 20, 16);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->m_pSurface, screen.m_pMem->m_pSurface);
        vxgSetColorFore(pView, vxColor(0, 255, 0));
        c.pfnDraw(pView, &image, pSource);
        // The view shares its parent's surface, so closing it must leave that surface usable for
        // the readings below and for later cases.
        vxgCloseVisual(pView);

        int nOutside = 0, nInside = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
            {
                bool bIn = x >= 10 && x < 30 && y >= 8 && y < 24;
                unsigned int p = ReadPixel(screen.m_pMem, x, y);
                if (!bIn && p != 0xFFFF0000u)
                    nOutside++;
                // Counts any pixel that is no longer red, not green ones, because vxgClear paints
                // the view black.
                if (bIn && p != 0xFFFF0000u)
                    nInside++;
            }
        EXPECT_EQ(nOutside, 0);
        EXPECT_GT(nInside, 0) << "the view's own corner is drawn";
        EXPECT_NE(ReadPixel(screen.m_pMem, 10, 8), 0xFFFF0000u);
    }
    vxgCloseVisual(pSource);
}

// A screen of any size with a frame-sized back buffer in its format, whose every pixel differs
// from its neighbours so that a misplaced copy shows.
class VxgScaledFlip : public testing::TestWithParam<int>
{
protected:
    // Not done in SetUp because the size changes from case to case. Every successful Open needs a
    // TearDown before the next one.
    void Open(int nWidth, int nHeight)
    {
        SDL_Init(SDL_INIT_VIDEO);
        m_pScreen = vxgOpenVisual(nullptr, nWidth, nHeight, GetParam(), false);
        ASSERT_NE(m_pScreen, nullptr);
        m_pBack = vxgOpenVisual("memory", 320, 200, m_pScreen->m_nDepth, false);
        ASSERT_NE(m_pBack, nullptr);
        vxImage pattern(320, 200, 32);
        // Cut to 16 bits, red still changes with each column and green with each row. From column
        // 256 on, bit 8 of x lands in green's lowest bit, which y * 4 leaves clear, so red and the
        // row's green steps are not disturbed.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                pattern.PutPixel(x, y,
                                 0xFF000000u | (unsigned int)(x * 8 % 256) << 16 |
                                     (unsigned int)(y * 4 % 256) << 8 | (unsigned int)x);
        vxgDrawImage(m_pBack, &pattern, 0, 0, 320, 200);
        // What a flip must paint over.
        SDL_FillRect(m_pScreen->m_pSurface, nullptr, 0xFFFFFFFF);
    }
    void TearDown() override
    {
        vxgCloseVisual(m_pBack);
        vxgCloseVisual(m_pScreen);
        // A test may call TearDown itself and GoogleTest calls it again at the end. Clearing the
        // pointers keeps that second call from closing the same visuals twice.
        m_pBack = m_pScreen = nullptr;
        SDL_Quit();
    }
    bool Black(int x, int y)
    {
        // Compares the colour parts alone, so the alpha byte of a 32-bit pixel does not matter for
        // the border.
        Uint8 r, g, b;
        SDL_GetRGB(ReadPixel(m_pScreen, x, y), m_pScreen->m_pSurface->format, &r, &g, &b);
        return r == 0 && g == 0 && b == 0;
    }

    // Inside the (clipped) frame every screen pixel is its back-buffer pixel, outside it black.
    void ExpectEnlarged()
    {
        int nScale = m_pScreen->m_nScale, x0 = m_pScreen->m_nFrameX, y0 = m_pScreen->m_nFrameY;
        int nWidth = m_pScreen->m_pSurface->w, nHeight = m_pScreen->m_pSurface->h;
        // The frame ends at its full size or at the last whole enlarged pixel that fits, whichever
        // comes first. On 321 x 201 at scale 2 these limits are 320 and 200, so the odd last
        // column and row must be black.
        int nRight = std::min(x0 + 320 * nScale, x0 + (nWidth - x0) / nScale * nScale);
        int nBottom = std::min(y0 + 200 * nScale, y0 + (nHeight - y0) / nScale * nScale);
        int nWrong = 0;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
            {
                bool bFrame = x >= x0 && x < nRight && y >= y0 && y < nBottom;
                // Integer division maps each nScale x nScale block back to one frame pixel. At
                // scale 3 with x0 = 20, screen columns 20 to 22 all come from back-buffer column
                // 0.
                bool bRight = bFrame ? ReadPixel(m_pScreen, x, y) ==
                                           ReadPixel(m_pBack, (x - x0) / nScale, (y - y0) / nScale)
                                     : Black(x, y);
                // Counts every wrong pixel but describes just the first three, so that a misplaced
                // frame does not flood the log.
                if (!bRight && nWrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << (bFrame ? " in" : " around")
                                  << " the frame";
            }
        EXPECT_EQ(nWrong, 0);
    }

    vxVisual* m_pScreen = nullptr;
    vxVisual* m_pBack = nullptr;
};

TEST_P(VxgScaledFlip, EveryScreenPixelIsItsFramePixelOrBlack)
{
    // The offsets are half of the space left over: for 1000 x 700 at scale 3 they are (1000 - 960)
    // / 2 = 20 and (700 - 600) / 2 = 50. When the enlarged frame is bigger than the screen they
    // are 0.
    struct
    {
        int nWidth, nHeight, nScale, nFrameX, nFrameY;
    } cases[] = {
        {640, 400, 2, 0, 0},
        {1280, 800, 4, 0, 0},
        {1000, 700, 3, 20, 50}, // full screen: centred, black around
        {400, 300, 1, 40, 50},
        {321, 201, 2, 0, 0}, // too small for the factor: clipped, never overrun
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight << " x" << c.nScale);
        Open(c.nWidth, c.nHeight);
        vxgSetFrameScale(m_pScreen, c.nScale);
        EXPECT_EQ(m_pScreen->m_nScale, c.nScale);
        EXPECT_EQ(m_pScreen->m_nFrameX, c.nFrameX);
        EXPECT_EQ(m_pScreen->m_nFrameY, c.nFrameY);
        vxgFlip(m_pScreen, m_pBack);
        ExpectEnlarged();
        // Closes this case's screen so the next Open starts SDL afresh; the repeat after the last
        // case finds null pointers.
        TearDown();
    }
}

// Later flips repaint only what changed; changes at both ends of a row, in its middle, and in
// several places along one row.
TEST_P(VxgScaledFlip, LaterFlipsShowEveryChange)
{
    Open(1000, 700);
    vxgSetFrameScale(m_pScreen, 3);
    vxgFlip(m_pScreen, m_pBack);
    // Flips again with nothing changed, so the changes below are compared against a frame that has
    // already been shown twice.
    vxgFlip(m_pScreen, m_pBack);
    vxgSetColorFore(m_pBack, vxColor(250, 250, 250));
    vxgDrawBox(m_pBack, 0, 0, 1, 1);
    vxgDrawBox(m_pBack, 319, 199, 1, 1);
    vxgDrawBox(m_pBack, 10, 50, 11, 3);
    vxgDrawBox(m_pBack, 0, 120, 320, 1);
    // Runs of changes in one row, apart and close together.
    vxgDrawBox(m_pBack, 30, 60, 1, 1);
    vxgDrawBox(m_pBack, 40, 60, 1, 1);
    vxgDrawBox(m_pBack, 43, 60, 2, 1);
    vxgDrawBox(m_pBack, 200, 60, 5, 1);
    vxgFlip(m_pScreen, m_pBack);
    // Checks the whole screen, so it finds a change that was missed as well as a neighbour or
    // border pixel that was spoilt.
    ExpectEnlarged();
}

INSTANTIATE_TEST_SUITE_P(Depths, VxgScaledFlip, testing::Values(16, 32));

} // namespace
