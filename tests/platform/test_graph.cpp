// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "graph.h"
#include "pixels.h"
#include "testdirs.h"
#include "vxinput.h"
#include "window.h"

namespace
{

// Every glyph cell is filled with its own code in bits 8-15 and the pixel's place in the
// cell in bits 0-7; the cell's bottom-right pixel is transparent.
void MakeFont(vxImage& font)
{
    font.CreateImage(256, 64, 32, -1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
        {
            unsigned int nCode = (unsigned int)((y / 8) * 32 + x / 8);
            unsigned int nAlpha = (x % 8 == 7 && y % 8 == 7) ? 0 : 0xFF;
            font.PutPixel(x, y, nAlpha << 24 | nCode << 8 | (unsigned int)((y % 8) * 8 + x % 8));
        }
}

unsigned int Glyph(int nCode, int x, int y)
{
    return 0xFF000000u | (unsigned int)nCode << 8 | (unsigned int)(y * 8 + x);
}

// Runs in a fresh folder so that data/ holds only what the test puts there.
class GraphInitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_szOldDir, sizeof(m_szOldDir)), nullptr);
        m_dir = MakeTempDir();
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        mkdir("data", 0755);
    }
    void TearDown() override
    {
        if (pVisMain || g_pFont8x8)
            GraphDone();
        ASSERT_EQ(chdir(m_szOldDir), 0);
    }

    void WriteFont()
    {
        vxImage font;
        MakeFont(font);
        ASSERT_EQ(font.SaveTGA("data/font.tga"), 0);
    }

    std::string m_dir;
    char m_szOldDir[4096];
};

TEST_F(GraphInitTest, OpensScreenBuffersAndFont)
{
    WriteFont();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GraphInit(false, 320, 200));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vxImage::LoadTGA(data/font.tga)\n");

    ASSERT_NE(pVisMain, nullptr);
    ASSERT_NE(pVisBack, nullptr);
    ASSERT_NE(pVisView, nullptr);
    EXPECT_FALSE(pVisMain->m_bFullScreen);
    for (vxVisual* v : {pVisBack, pVisView})
    {
        EXPECT_EQ(v->m_nDepth, pVisMain->m_nDepth);
        EXPECT_EQ(v->m_nWidth, 320);
        EXPECT_EQ(v->m_nHeight, 200);
    }
    // An unscaled window: frames are drawn straight into the screen, the view in its rectangle.
    EXPECT_EQ(pVisBack->m_pSurface, pVisMain->m_pSurface);
    EXPECT_EQ(pVisView->m_pSurface, pVisMain->m_pSurface);
    EXPECT_EQ(pVisView->m_nClipX, 16);
    EXPECT_EQ(pVisView->m_nClipY, 16);
    EXPECT_EQ(pVisView->m_nClipRight, 208);
    EXPECT_EQ(pVisView->m_nClipBottom, 176);
    ASSERT_NE(g_pFont8x8, nullptr);
    EXPECT_EQ(g_pFont8x8->m_nWidth, 256);
    EXPECT_EQ(g_pFont8x8->GetPixel(8, 16), Glyph('A', 0, 0));

    char* szCaption = nullptr;
    SDL_WM_GetCaption(&szCaption, nullptr);
    ASSERT_NE(szCaption, nullptr);
    EXPECT_STREQ(szCaption, "Murg Zapnor");
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    GraphDone();
    EXPECT_EQ(g_pFont8x8, nullptr);
    EXPECT_EQ(pVisMain, nullptr);
}

TEST_F(GraphInitTest, IconAndFontAreOptional)
{
    // A real icon, then a damaged one; neither may stop start-up.
    SDL_Surface* pIcon = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_EQ(SDL_SaveBMP(pIcon, "data/icon.bmp"), 0);
    SDL_FreeSurface(pIcon);
    for (bool bDamaged : {false, true})
    {
        if (bDamaged)
        {
            FILE* f = fopen("data/icon.bmp", "wb");
            fputs("BMnot really", f);
            fclose(f);
        }
        testing::internal::CaptureStdout();
        EXPECT_TRUE(GraphInit(false, 320, 200));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "vxImage::LoadTGA(data/font.tga)\n"
                  "vxImage::LoadTGA(data/font.tga): Couldn't open file\n");
        ASSERT_NE(g_pFont8x8, nullptr);
        EXPECT_EQ(g_pFont8x8->m_pData, nullptr);
        GraphDone();
    }
}

TEST_F(GraphInitTest, FullScreenKeepsMemoryBuffers)
{
    WriteFont();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GraphInit(true, 320, 200));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(pVisMain->m_bFullScreen);
    for (vxVisual* v : {pVisBack, pVisView})
    {
        EXPECT_FALSE(v->m_bFullScreen);
        EXPECT_EQ(v->m_nDepth, pVisMain->m_nDepth);
    }
}

TEST_F(GraphInitTest, ReportsAScreenThatCannotOpen)
{
    const char* szDriver = getenv("SDL_VIDEODRIVER");
    std::string oldDriver = szDriver ? szDriver : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // With an icon to set, a start-up that went on without video would crash in SDL.
    SDL_Surface* pIcon = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 32, 0, 0, 0, 0);
    ASSERT_NE(pIcon, nullptr);
    ASSERT_EQ(SDL_SaveBMP(pIcon, "data/icon.bmp"), 0);
    SDL_FreeSurface(pIcon);
    for (bool bFullScreen : {false, true})
    {
        SCOPED_TRACE(bFullScreen ? "full screen" : "window");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(GraphInit(bFullScreen, 320, 200));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "GraphInit(): COULDNT OPEN GMAIN\n");
        EXPECT_EQ(pVisMain, nullptr);
        EXPECT_EQ(pVisBack, nullptr);
        GraphDone();
    }
    if (szDriver)
        setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

// Without DISPLAY SDL would fall back to drawing on the terminal; only an explicit driver
// is taken then.
TEST_F(GraphInitTest, NoDisplayOpensNothing)
{
    std::string driver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
    const char* szDisplay = getenv("DISPLAY");
    std::string display = szDisplay ? szDisplay : "";
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GraphInit(false, 320, 200));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "no display: DISPLAY is not set, so there is no screen to open a window on.\n");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(pVisMain, nullptr);
    if (szDisplay)
        setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
}

// With -s the window is enlarged; the buffers every picture is composed in keep the frame's size.
TEST_F(GraphInitTest, ScaleFactorEnlargesOnlyTheScreen)
{
    WriteFont();
    g_nGraphScale = 3;
    testing::internal::CaptureStdout();
    bool bOpened = GraphInit(false, 320, 200);
    testing::internal::GetCapturedStdout();
    g_nGraphScale = 0;
    ASSERT_TRUE(bOpened);
    EXPECT_EQ(pVisMain->m_pSurface->w, 960);
    EXPECT_EQ(pVisMain->m_pSurface->h, 600);
    EXPECT_EQ(pVisMain->m_nScale, 3);
    for (vxVisual* v : {pVisBack, pVisView})
    {
        EXPECT_EQ(v->m_pSurface->w, 320);
        EXPECT_EQ(v->m_pSurface->h, 200);
    }
    // Whatever depth the display chose (8 bits here, where colours map to 0), a flip shows
    // each frame pixel as a 3 x 3 block.
    SDL_FillRect(pVisBack->m_pSurface, nullptr, 0);
    SDL_Rect corner = {319, 199, 1, 1};
    SDL_FillRect(pVisBack->m_pSurface, &corner, 7);
    GraphFlip();
    unsigned int nLit = 7;
    EXPECT_EQ(ReadPixel(pVisMain, 957, 597), nLit);
    EXPECT_EQ(ReadPixel(pVisMain, 959, 599), nLit);
    EXPECT_NE(ReadPixel(pVisMain, 956, 599), nLit);
    EXPECT_NE(ReadPixel(pVisMain, 959, 596), nLit);
}

// Dragging the window's edge keeps the window at that size with the frame at the largest whole
// factor that fits, centred; the factor is told to whoever remembers it.
int s_nToldScale = -1;

TEST_F(GraphInitTest, ADraggedWindowTakesTheLargestFactorThatFitsCentred)
{
    WriteFont();
    testing::internal::CaptureStdout();
    bool bOpened = GraphInit(false, 320, 200);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bOpened);
    ASSERT_TRUE(vxiInit(pVisMain, 14));
    WindowInit();
    WindowSetScaleHandler([](int nScale) { s_nToldScale = nScale; });
    struct
    {
        int nWidth, nHeight;
        int nScale, nShownWidth, nFrameX, nFrameY;
    } cases[] = {
        {700, 500, 2, 700, 30, 50},
        {960, 600, 3, 960, 0, 0},
        {959, 600, 2, 959, 159, 100},
        {200, 100, 1, 320, 0, 0}, // smaller than the frame: the frame whole
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight));
        SDL_Event event;
        memset(&event, 0, sizeof event);
        event.type = SDL_VIDEORESIZE;
        event.resize.w = c.nWidth;
        event.resize.h = c.nHeight;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        vxiPoll();
        EXPECT_EQ(GraphResizeScale(c.nWidth, c.nHeight), std::max(c.nScale, 1));
        EXPECT_EQ(pVisMain->m_pSurface->w, c.nShownWidth);
        EXPECT_EQ(pVisMain->m_nScale, c.nScale);
        EXPECT_EQ(pVisMain->m_nFrameX, c.nFrameX);
        EXPECT_EQ(pVisMain->m_nFrameY, c.nFrameY);
        EXPECT_EQ(s_nToldScale, c.nScale);
        EXPECT_EQ(pVisBack->m_pSurface->w, 320) << "the frame stays the frame";
    }
    // A factor chosen afterwards sizes the window by itself again.
    ASSERT_TRUE(GraphSetScale(2));
    EXPECT_EQ(pVisMain->m_pSurface->w, 640);
    WindowSetScaleHandler(nullptr);
    WindowDone();
    vxiDone();
    g_nGraphScale = 0;
}

// A screenshot is a PNG of the frame or of the enlarged window, whole pixels as they were drawn.
TEST_F(GraphInitTest, ScreenshotsArePngFilesOfTheFrameOrTheWindow)
{
    // A window enlarged twice, at 32 bits (the dummy driver's own depth draws no colours).
    ASSERT_EQ(vxgInit(), 0);
    pVisMain = vxgOpenVisual(nullptr, 640, 400, 32, false);
    ASSERT_NE(pVisMain, nullptr);
    vxgSetFrameScale(pVisMain, 2);
    ASSERT_TRUE(GraphOpenBuffers(320, 200));
    vxgSetColorFore(pVisBack, vxColor(0, 0, 0));
    vxgDrawBox(pVisBack, 0, 0, 320, 200);
    vxgSetColorFore(pVisBack, vxColor(200, 40, 10));
    vxgDrawBox(pVisBack, 319, 199, 1, 1);
    GraphFlip();
    struct
    {
        bool bScreen;
        int nWidth, nHeight;
    } cases[] = {{false, 320, 200}, {true, 640, 400}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bScreen);
        ASSERT_TRUE(GraphSaveFrame("shot.png", c.bScreen));
        png_image image;
        memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, "shot.png")) << image.message;
        EXPECT_EQ((int)image.width, c.nWidth);
        EXPECT_EQ((int)image.height, c.nHeight);
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        const png_byte* pLast = &pixels[pixels.size() - 3];
        EXPECT_EQ(std::vector<int>(pLast, pLast + 3), (std::vector<int>{200, 40, 10}));
        EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 3),
                  (std::vector<int>{0, 0, 0}));
    }
    EXPECT_FALSE(GraphSaveFrame("no/such/folder/shot.png"));
}

// Enlarged, the screen has pixels of its own, so what a flip sent and what it held back show.
TEST_F(GraphInitTest, PacedFlipsHoldFramesBackUntilTheIntervalIsOver)
{
    g_nGraphScale = 2;
    bool bOpened = GraphInit(false, 320, 200);
    g_nGraphScale = 0;
    ASSERT_TRUE(bOpened);
    ASSERT_NE(pVisBack->m_pSurface, pVisMain->m_pSurface);
    auto FlipShowing = [](Uint32 nValue)
    {
        SDL_FillRect(pVisBack->m_pSurface, nullptr, nValue);
        GraphFlip();
    };

    GraphSetFlipInterval(60.0f);
    FlipShowing(1);
    EXPECT_EQ(ReadPixel(pVisMain, 0, 0), 1u) << "the first flip is shown at once";
    FlipShowing(2);
    FlipShowing(3);
    EXPECT_EQ(ReadPixel(pVisMain, 0, 0), 1u) << "flips within the interval are held back";
    GraphShowPendingFlip();
    EXPECT_EQ(ReadPixel(pVisMain, 0, 0), 3u) << "the newest frame shows";

    GraphSetFlipInterval(0);
    FlipShowing(4);
    EXPECT_EQ(ReadPixel(pVisMain, 0, 0), 4u);
    FlipShowing(5);
    EXPECT_EQ(ReadPixel(pVisMain, 0, 0), 5u);
}

TEST(GraphScale, OnlyTheFactorsOneToEightAreFactors)
{
    struct
    {
        const char* szText;
        int nScale;
    } cases[] = {
        {"1", 1}, {"4", 4},  {"8", 8},  {"0", 0},  {"9", 0},     {"10", 0},
        {"", 0},  {"3x", 0}, {"-2", 0}, {" 2", 0}, {nullptr, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(GraphParseScale(c.szText), c.nScale) << (c.szText ? c.szText : "null");
}

TEST(GraphScale, ScreenModeFollowsTheDesktop)
{
    struct
    {
        bool bFullScreen;
        int nAsked, nDesktopWidth, nDesktopHeight;
        bool bFrameMode;
        int nWidth, nHeight, nScale;
    } cases[] = {
        // A window fits in nine tenths of the desktop; -s is taken as asked.
        {false, 0, 1920, 1080, false, 1280, 800, 4},
        {false, 0, 640, 480, false, 320, 200, 1},
        {false, 0, 800, 600, false, 640, 400, 2},
        {false, 0, 1366, 768, false, 960, 600, 3},
        {false, 0, 7680, 4320, false, 2560, 1600, 8},
        {false, 0, 300, 180, false, 320, 200, 1},
        {false, 0, 0, 0, false, 320, 200, 1},
        {false, 3, 640, 480, false, 960, 600, 3},
        {false, 1, 1920, 1080, false, 320, 200, 1},
        {false, 2, 0, 0, false, 640, 400, 2},
        // Full screen: the desktop's resolution unless the frame has its own mode or -s 1 asks.
        {true, 0, 1920, 1080, false, 1920, 1080, 5},
        {true, 0, 1920, 1080, true, 320, 200, 1},
        {true, 1, 1920, 1080, false, 320, 200, 1},
        {true, 3, 1920, 1080, false, 1920, 1080, 3},
        {true, 3, 1920, 1080, true, 1920, 1080, 3},
        {true, 8, 1920, 1080, false, 1920, 1080, 5},
        {true, 0, 1024, 768, false, 1024, 768, 3},
        {true, 0, 0, 0, false, 320, 200, 1},
        {true, 0, 300, 180, false, 320, 200, 1},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.bFullScreen ? "full screen" : "window") << " -s " << c.nAsked << " on "
                     << c.nDesktopWidth << "x" << c.nDesktopHeight
                     << (c.bFrameMode ? " with" : " without") << " a 320x200 mode");
        SScreenMode mode = GraphPickScreenMode(c.bFullScreen, c.nAsked, c.nDesktopWidth,
                                               c.nDesktopHeight, c.bFrameMode, 320, 200);
        EXPECT_EQ(mode.m_nWidth, c.nWidth);
        EXPECT_EQ(mode.m_nHeight, c.nHeight);
        EXPECT_EQ(mode.m_nScale, c.nScale);
    }
}

// Text and view copies on a 32-bit screen of our own, since the dummy driver's own choice is 8 bits.
class GraphDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        SDL_Init(SDL_INIT_VIDEO);
        m_pScreen = vxgOpenVisual(nullptr, 320, 200, 32, false);
        ASSERT_NE(m_pScreen, nullptr);
        m_pBuffer = vxgOpenVisual("memory", 320, 200, 32, false);
        ASSERT_NE(m_pBuffer, nullptr);
        MakeFont(m_font);
        vxgSetColorFore(m_pBuffer, vxColor(0, 0, 255));
        vxgDrawBox(m_pBuffer, 0, 0, 320, 200);
    }
    void TearDown() override
    {
        pVisBack = nullptr;
        pVisView = nullptr;
        vxgCloseVisual(m_pBuffer);
        vxgCloseVisual(m_pScreen);
        SDL_Quit();
    }

    // Counts the pixels that are no longer the blue background.
    int Changed()
    {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                n += ReadPixel(m_pBuffer, x, y) != c_nBlue;
        return n;
    }

    static constexpr unsigned int c_nBlue = 0xFF0000FF;
    vxVisual* m_pScreen = nullptr;
    vxVisual* m_pBuffer = nullptr;
    vxImage m_font;
};

TEST_F(GraphDrawing, EachByteDrawsItsOwnCell)
{
    for (int nCode : {65, 32, 0x80, 0xA1, 10, 0xFF})
    {
        SCOPED_TRACE(nCode);
        unsigned char szText[2] = {(unsigned char)nCode, 0};
        GraphDrawString(m_pBuffer, &m_font, 40, 50, szText);
        EXPECT_EQ(ReadPixel(m_pBuffer, 40, 50), Glyph(nCode, 0, 0));
        EXPECT_EQ(ReadPixel(m_pBuffer, 43, 52), Glyph(nCode, 3, 2));
        EXPECT_EQ(ReadPixel(m_pBuffer, 47, 57), c_nBlue);
    }
    GraphDrawString(m_pBuffer, &m_font, 0, 0, "AB");
    EXPECT_EQ(ReadPixel(m_pBuffer, 7, 0), Glyph('A', 7, 0));
    EXPECT_EQ(ReadPixel(m_pBuffer, 8, 0), Glyph('B', 0, 0));
    EXPECT_EQ(ReadPixel(m_pBuffer, 16, 0), c_nBlue);
}

TEST_F(GraphDrawing, TextClipsAtTheRightAndSkipsNegativePositions)
{
    GraphDrawString(m_pBuffer, &m_font, -1, 10, "AB");
    GraphDrawString(m_pBuffer, &m_font, 10, -1, "AB");
    GraphDrawString(m_pBuffer, &m_font, 10, 10, "");
    GraphDrawString(m_pBuffer, &m_font, 10, 10, (const char*)nullptr);
    EXPECT_EQ(Changed(), 0);

    GraphDrawString(m_pBuffer, &m_font, 316, 0, "AB");
    EXPECT_EQ(Changed(), 4 * 8);
    EXPECT_EQ(ReadPixel(m_pBuffer, 316, 0), Glyph('A', 0, 0));
    EXPECT_EQ(ReadPixel(m_pBuffer, 319, 7), Glyph('A', 3, 7));

    GraphDrawString(m_pBuffer, &m_font, 0, 196, "A");
    EXPECT_EQ(Changed(), 4 * 8 + 8 * 4);
}

TEST_F(GraphDrawing, EmptyFontDrawsNothing)
{
    vxImage empty;
    GraphDrawString(m_pBuffer, &empty, 0, 0, "Murg");
    GraphDrawString(m_pBuffer, nullptr, 0, 0, "Murg");
    EXPECT_EQ(Changed(), 0);
}

TEST_F(GraphDrawing, FlipViewCopiesExactlyTheViewRectangle)
{
    vxVisual* pView = vxgOpenVisual("memory", 320, 200, 32, false);
    ASSERT_NE(pView, nullptr);
    vxgSetColorFore(pView, vxColor(0, 255, 0));
    vxgDrawBox(pView, 0, 0, 320, 200);
    pVisBack = m_pBuffer;
    pVisView = pView;
    GraphFlipView(12);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
        {
            bool bInView = x >= 16 && x <= 207 && y >= 16 && y <= 175;
            ASSERT_EQ(ReadPixel(m_pBuffer, x, y), bInView ? 0xFF00FF00u : c_nBlue) << x << "," << y;
        }
    vxgCloseVisual(pView);
}

// A view drawn in place is put aside under a menu and comes back as it was; a view shown anew
// meanwhile makes the kept one out of date, so a restore then leaves the back buffer alone.
TEST_F(GraphDrawing, KeptViewComesBackUnlessAnotherWasShown)
{
    pVisBack = m_pBuffer;
    pVisView = vxgOpenClippedView(m_pBuffer, VIEW_X, VIEW_Y, VIEW_WIDTH, VIEW_HEIGHT);
    ASSERT_NE(pVisView, nullptr);
    auto Paint = [&](vxColor colour)
    {
        vxgSetColorFore(m_pBuffer, colour);
        vxgDrawBox(m_pBuffer, 0, 0, 320, 200);
    };
    auto Count = [&](unsigned int nValue)
    {
        int nInView = 0, nOutside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (ReadPixel(m_pBuffer, x, y) == nValue)
                    (x >= VIEW_X && x < VIEW_X + VIEW_WIDTH && y >= VIEW_Y &&
                             y < VIEW_Y + VIEW_HEIGHT
                         ? nInView
                         : nOutside)++;
        return std::make_pair(nInView, nOutside);
    };
    vxgSetColorFore(pVisView, vxColor(0, 255, 0));
    vxgDrawBox(pVisView, 0, 0, 320, 200);
    GraphKeepView();
    Paint(vxColor(255, 0, 0));
    GraphRestoreView(VIEW_CELLS_WIDE);
    EXPECT_EQ(Count(0xFF00FF00u), std::make_pair(VIEW_WIDTH * VIEW_HEIGHT, 0));

    GraphKeepView();
    Paint(vxColor(255, 0, 0));
    GraphFlipView(VIEW_CELLS_WIDE);
    GraphRestoreView(VIEW_CELLS_WIDE);
    EXPECT_EQ(Count(0xFFFF0000u),
              std::make_pair(VIEW_WIDTH * VIEW_HEIGHT, 320 * 200 - VIEW_WIDTH * VIEW_HEIGHT));
    vxgCloseVisual(pVisView);
}

// A screen enlarged twice whose pixels are its own, with the font and a blue frame drawn in the
// back buffer: what the overlays of a flip add shows only on the screen.
static void OpenEnlargedBlueFrame()
{
    ASSERT_EQ(vxgInit(), 0);
    pVisMain = vxgOpenVisual(nullptr, 640, 400, 32, false);
    ASSERT_NE(pVisMain, nullptr);
    vxgSetFrameScale(pVisMain, 2);
    ASSERT_TRUE(GraphOpenBuffers(320, 200));
    g_pFont8x8 = new vxImage;
    MakeFont(*g_pFont8x8);
    vxgSetColorFore(pVisBack, vxColor(0, 0, 255));
    vxgDrawBox(pVisBack, 0, 0, 320, 200);
}

// The screen's colour at frame pixel (x, y) as "r,g,b".
static std::string Shown(int x, int y)
{
    Uint8 r, g, b;
    SDL_GetRGB(ReadPixel(pVisMain, 2 * x, 2 * y), pVisMain->m_pSurface->format, &r, &g, &b);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// A notice on a screen enlarged twice, whose pixels are its own: what a flip sent shows there,
// while the back buffer keeps the frame as the game drew it.
TEST(GraphNotice, ShowsOverTheFlippedFrameOnlyAndOnlyWhileItLasts)
{
    OpenEnlargedBlueFrame();
    if (HasFatalFailure())
        return;
    unsigned int nBackBlue = ReadPixel(pVisBack, 0, 0);

    // "Saved" centred in a box of 7 cells at the bottom; the second line is left out.
    GraphNotice("Saved\nsecond line");
    GraphFlip();
    EXPECT_EQ(Shown(140, 190), "0," + std::to_string('S') + ",0");
    EXPECT_EQ(Shown(172, 190), "0," + std::to_string('d') + ",0");
    EXPECT_EQ(Shown(180, 190), "10,40,150");
    EXPECT_EQ(Shown(131, 190), "0,0,255");
    EXPECT_EQ(Shown(140, 187), "0,0,255");
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(ReadPixel(pVisBack, x, y), nBackBlue) << x << "," << y;

    // A notice over its time is gone at the next flip; one longer than the frame is cut.
    GraphNotice("Saved", 0);
    GraphFlip();
    EXPECT_EQ(Shown(140, 190), "0,0,255");
    GraphNotice(std::string(60, 'n').c_str());
    GraphFlip();
    EXPECT_EQ(Shown(4, 190), "10,40,150");
    EXPECT_EQ(Shown(8, 190), "0," + std::to_string('n') + ",0");
    EXPECT_EQ(Shown(311, 190), "0," + std::to_string('n') + ",7");
    // Wider than the frame with a space to break at: two lines, the first above the second.
    GraphNotice("zapnor.conf:56: there is no setting \"volume\"");
    GraphFlip();
    EXPECT_EQ(Shown(20, 180), "0," + std::to_string('z') + ",0");
    EXPECT_EQ(Shown(128, 190), "0," + std::to_string('"') + ",0");
    EXPECT_EQ(Shown(120, 190), "10,40,150");
    GraphDone();
}

// The level's caption over the top of the view, together with a notice: both only in what the
// flip sent, the back buffer (and so the game's view) untouched.
TEST(GraphCaption, ShowsOverTheViewBesideANoticeAndLeavesTheFrameAlone)
{
    OpenEnlargedBlueFrame();
    if (HasFatalFailure())
        return;
    unsigned int nBackBlue = ReadPixel(pVisBack, 0, 0);

    // Two lines centred on the view's middle column (x 112), from y 24, ten pixels apart (a
    // glyph's pixel (1, 1) is blue 9).
    GraphCaption("Yard", "Oops", 10.0f);
    GraphNotice("Saved");
    GraphFlip();
    EXPECT_EQ(Shown(96 + 1, 26 + 1), "0," + std::to_string('Y') + ",9");
    EXPECT_EQ(Shown(120 + 1, 36 + 1), "0," + std::to_string('s') + ",9");
    EXPECT_EQ(Shown(88 + 1, 24 + 1), "10,40,150") << "the box";
    EXPECT_EQ(Shown(86, 30), "0,0,255") << "the box is the text and a cell each side";
    EXPECT_EQ(Shown(140, 190), "0," + std::to_string('S') + ",0");
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(ReadPixel(pVisBack, x, y), nBackBlue) << x << "," << y;

    // An empty line is left out; a caption whose time is up is gone.
    GraphCaption("", "Oops", 10.0f);
    GraphFlip();
    EXPECT_EQ(Shown(96 + 1, 26 + 1), "0," + std::to_string('O') + ",9");
    EXPECT_EQ(Shown(96 + 1, 36 + 1), "0,0,255");
    GraphCaption("Yard", "", 0);
    GraphFlip();
    EXPECT_EQ(Shown(96 + 1, 26 + 1), "0,0,255");
    GraphDone();
}

} // namespace
