// SPDX-License-Identifier: GPL-3.0-or-later
// What the menu and screen tests share: pushed key events, a font whose glyphs read back, the
// back buffer's text and colours, and the menu fixture.
#pragma once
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

inline int RunMenu(CMenu& menu, const Keys& keys)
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

} // namespace
