// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "graph.h"
#include "testdirs.h"

// libX11 keeps a few strings from the locale set-up for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\n";
}

namespace
{

// The window on a real X server: caption, size, and a pixel that a flip put on screen.
TEST(GraphWindow, FlipShowsTheBackBufferInTheWindow)
{
    char szOldDir[4096];
    ASSERT_NE(getcwd(szOldDir, sizeof(szOldDir)), nullptr);
    std::string dir = MakeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    mkdir("data", 0755);
    vxImage font(256, 64, 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            font.PutPixel(8 + x, 16 + y, 0xFFFFFF00); // 'A' is a yellow square
    ASSERT_EQ(font.SaveTGA("data/font.tga"), 0);

    ASSERT_TRUE(GraphInit(false, 320, 200));
    EXPECT_FALSE(pVisMain->m_bFullScreen);
    EXPECT_EQ(pVisMain->m_pSurface->w, 320);
    EXPECT_EQ(pVisMain->m_pSurface->h, 200);
    EXPECT_EQ(pVisBack->m_nDepth, pVisMain->m_nDepth);

    vxgClear(pVisBack);
    vxgSetColorFore(pVisBack, vxColor(255, 0, 0));
    vxgDrawBox(pVisBack, 10, 10, 20, 20);
    GraphDrawString(pVisBack, g_pFont8x8, 250, 100, "A");
    vxgSetColorFore(pVisView, vxColor(0, 255, 0));
    vxgDrawBox(pVisView, 0, 0, 320, 200);
    GraphFlipView(12);
    GraphFlip();

    vxColor red(255, 0, 0);
    SDL_Surface* s = pVisMain->m_pSurface;
    SDL_LockSurface(s);
    unsigned int nPixel = 0;
    memcpy(&nPixel, (unsigned char*)s->pixels + 15 * s->pitch + 15 * s->format->BytesPerPixel,
           s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(nPixel, s->format, &r, &g, &b);
    EXPECT_EQ(r, red.r);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);

    // What the X server itself shows in the window named by our caption.
    std::string id = Shell("xdotool search --name '^Murg Zapnor$' 2>/dev/null | head -n 1");
    ASSERT_FALSE(id.empty()) << "no window captioned Murg Zapnor";
    id.erase(id.find_last_not_of("\n") + 1);
    struct
    {
        int x, y;
        const char* szColour;
    } probes[] = {
        {15, 15, "#FF0000"},   // the red box
        {253, 103, "#FFFF00"}, // the glyph
        {100, 50, "#00FF00"},  // the game view
        {250, 190, "#000000"}, // cleared, outside the view
    };
    for (auto& p : probes)
    {
        std::string command = "import -window " + id + " -crop 1x1+" + std::to_string(p.x) + "+" +
                              std::to_string(p.y) + " -depth 8 txt:- 2>/dev/null";
        std::string pixel = Shell(command);
        EXPECT_NE(pixel.find(p.szColour), std::string::npos) << p.x << "," << p.y << ": " << pixel;
    }

    GraphDone();
    EXPECT_EQ(pVisMain, nullptr);
    ASSERT_EQ(chdir(szOldDir), 0);
}

} // namespace
