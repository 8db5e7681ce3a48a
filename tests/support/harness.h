// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Headless game harness: plays the real game code frame by frame on SDL's dummy driver, without
// waiting for real time.
//
// Screen
//   HarnessOpenScreen()      opens pVisMain, pVisBack and pVisView at 320 x 200, 32 bits, sets a
//                            synthetic font and skin, and runs GameInitialSetup and vxiInit. Safe
//                            to call in every test; the screen is opened once per process.
//   HarnessPixel(vis, x, y)  a pixel as 0xRRGGBB.
//   HarnessSavePNG(path)     writes the back buffer (what the player sees) as a PNG.
//
//   Synthetic pictures make every drawn pixel tell where it came from:
//     sprite k of set s     0xRRGGBB = HarnessSpriteColor(s, k): s in red, k in green, 0x80 blue
//     font glyph c          HarnessGlyphColor(c): 0xFF in red, c in green, 0x01 blue
//     skin                  HARNESS_SKIN_COLOR, background picture HARNESS_BACKGROUND_COLOR
//
// Missions built in memory
//   HarnessNewMission()      a fresh current mission (g_pCurMission) with sprite sets 0, 4 and 5
//                            (every sprite type 0, no flags); previous harness missions go away.
//   HarnessSet(s)            sprite set s, created on first use.
//   HarnessSprite(s, k, type, flags)        sets a sprite's type and flags (extra 4).
//   HarnessExtra(s, k, n, value)            sets extra n.
//   HarnessTransparent(s, k)                makes sprite k of set s fully transparent.
//   HarnessAddLevel(rows, legend, ...)      adds a level built from a character grid: row i of
//                            rows is level row cy0 + i, character j column cx0 + j. Each character
//                            of the legend gives a foreground and optionally a background pair;
//                            ' ' and '.' and characters not in the legend leave the cell empty.
//                            With bBackground the level gets the synthetic background picture.
//                            Returns the level number.
//   The sets and levels are written as real files under data/harness-<pid>/ of the working
//   directory (removed at exit), so GameSetup and GameLevelSetup load them as they load shipped
//   content. Set up sprites before HarnessStartGame; later edits of the sets in memory also work
//   but are lost at the next HarnessStartGame.
//
// Shipped content
//   HarnessShippedMissions() loads data/missions.txt of the working directory (the build folder)
//                            and the shipped font and skin; false when there is no data/ yet.
//
// Playing
//   HarnessStartGame(level)  resets what a previous test left (things, bullets, inventory, keys,
//                            counters), then does what game_startup does before its loop
//                            (GameBegin): GameSetup, set-up of the given level, first drawing.
//   HarnessHold(code, down)  presses or releases a key (internal code, VXKEY_...) by queueing the
//                            SDL event: like a real key it reaches g_iKeys at the next vxiPoll
//                            (HarnessFrame and GameLatchKeys poll; call vxiPoll before a bare
//                            GameHeartBeat). SetLevel waits for L to be released, so queue its
//                            release before a frame that skips a level.
//   HarnessFrame(n)          n passes of the game loop without timing or menu: latch the held
//                            keys, GameHeartBeat, reset the latches to the held keys, clamp.
//                            Tests that set the key_* latches themselves call GameHeartBeat.
//   HarnessEndGame()         GameCleanup, then destroys the things the game keeps until its
//                            next level set-up, so a test leaves nothing behind.
//   HarnessFind<T>()         the first thing of class T or one derived from it, or null.
//   HarnessAll<T>()          every thing whose class is exactly T, in list order.
//   HarnessDrawnIndex(s, cx, cy)  the sprite of set s drawn at the middle of level cell (cx, cy)
//                            of the view in the last drawing, or -1 for none (or another set).
//
// Probes
//   CProbe                   a thing whose operations count their calls and answer with the
//                            results the test sets; its destructor sets *pbDestroyed.
//   HarnessProbe(cx, cy)     a probe on a cell, added with AddThing; its action box is exactly
//                            the hero's box when the hero stands on that cell.

#include <string>
#include <typeinfo>
#include <vector>

#include "game.h"
#include "thing.h"

struct vxVisual;
class CSpriteData;

const unsigned int HARNESS_SKIN_COLOR = 0x404040;
const unsigned int HARNESS_BACKGROUND_COLOR = 0x102030;

struct SHarnessTile
{
    char m_c;
    int m_nForeSet;
    int m_nForeIndex;
    int m_nBackSet;
    int m_nBackIndex;
};

void HarnessOpenScreen();
unsigned int HarnessPixel(vxVisual* pVisual, int x, int y);
bool HarnessSavePNG(const std::string& path);
unsigned int HarnessSpriteColor(int set, int index);
unsigned int HarnessGlyphColor(int c);

void HarnessNewMission();
CSpriteData* HarnessSet(int set);
void HarnessSprite(int set, int index, int type, int flags = 0);
void HarnessExtra(int set, int index, int n, int value);
void HarnessTransparent(int set, int index);
int HarnessAddLevel(const std::vector<std::string>& rows, const std::vector<SHarnessTile>& legend,
                    int cx0 = 0, int cy0 = 0, bool bBackground = false);

bool HarnessShippedMissions();

// Writes the harness mission's sprite sets to their files (HarnessStartGame does so first).
void HarnessWriteSets();
void HarnessStartGame(int level = 0);
void HarnessHold(int code, bool bDown);
void HarnessFrame(int n = 1);
// GameHeartBeat and then the frame's picture as the game loop draws it (without the rate).
void HarnessHeartBeat();

void HarnessEndGame();

template <class T> T* HarnessFind()
{
    for (CThing* pThing : g_apThings)
        if (T* p = dynamic_cast<T*>(pThing))
            return p;
    return nullptr;
}

template <class T> std::vector<T*> HarnessAll()
{
    std::vector<T*> found;
    for (CThing* pThing : g_apThings)
        if (typeid(*pThing) == typeid(T))
            found.push_back(static_cast<T*>(pThing));
    return found;
}

int HarnessDrawnIndex(int set, int cx, int cy);

class CProbe : public CThing
{
public:
    ~CProbe() override;
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult Action() override;
    void HeroEnter() override;
    void HeroLeave() override;
    EThingResult HeroOverlaps() override;
    EThingResult OnHeroShot() override;
    bool OnInventoryClear() override;

    EThingResult eTickResult = EThingResult::KEEP;
    EThingResult eActionResult = EThingResult::KEEP;
    EThingResult eOverlapResult = EThingResult::KEEP;
    EThingResult eShotResult = EThingResult::KEEP;
    bool bDropOnClear = true;

    int nTicks = 0;
    int nDraws = 0;
    int nActions = 0;
    int nEnters = 0;
    int nLeaves = 0;
    int nOverlaps = 0;
    int nShots = 0;
    bool* pbDestroyed = nullptr;
};

CProbe* HarnessProbe(int cx, int cy);
