// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game.h"
#include "gamemenu.h"
#include "gamestatus.h"
#include "gameview.h"
#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "menu.h"
#include "mission.h"
#include "paths.h"
#include "pixels.h"
#include "thing.h"
#include "vxinput.h"

// The mission built by the harness. g_pCurMission may point to a shipped mission instead, so the
// two are compared before sets are written or the pointer is cleared.
static CMission* s_pMission = nullptr;
// Counts on through the whole process, so levels of different missions do not overwrite each
// other's files.
static int s_nLevelFiles = 0;

// Harness files live under data/ of the working directory so the game's own loaders find them.
static std::string HarnessDirName()
{
    // The process id keeps test programs that run at the same time in one working folder apart.
    return "harness-" + std::to_string((int)getpid());
}

static void RemoveHarnessDir()
{
    std::error_code ec;
    // This overload reports errors in ec instead of throwing; an exception from an exit handler
    // would end the process abnormally.
    std::filesystem::remove_all("data/" + HarnessDirName(), ec);
}

static void MakeHarnessDir()
{
    static bool s_bMade = false;
    if (s_bMade)
        return;
    std::filesystem::create_directories("data/" + HarnessDirName());
    atexit(RemoveHarnessDir);
    s_bMade = true;
}

static vxImage* FilledImage(int w, int h, unsigned int nPixel)
{
    vxImage* pImage = new vxImage(w, h, 32);
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++)
            pImage->PutPixel(px, py, nPixel);
    return pImage;
}

unsigned int HarnessSpriteColor(int set, int index)
{
    // Sprite 10 of set 4 gives 0x040A80. The fixed blue value tells sprites from glyphs (0x01),
    // the skin (0x40) and the background (0x30).
    return ((unsigned)(set & 0xFF) << 16) | ((unsigned)(index & 0xFF) << 8) | 0x80;
}

unsigned int HarnessGlyphColor(int c)
{
    // For example, 'A' (65) gives 0xFF4101.
    return 0xFF0000u | ((unsigned)(c & 0xFF) << 8) | 0x01;
}

static void UseSyntheticPictures()
{
    // Frees the pictures in use first, so this can also replace the shipped font and skin.
    delete g_pFont8x8;
    g_pFont8x8 = new vxImage(256, 64, 32);
    // The sheet has 8 rows of 32 glyphs. 'A' (65) is in column 1 of row 2, so its top left pixel
    // is (8, 16).
    for (int c = 0; c < 256; c++)
        for (int py = 0; py < 8; py++)
            for (int px = 0; px < 8; px++)
                g_pFont8x8->PutPixel((c % 32) * 8 + px, (c / 32) * 8 + py,
                                     0xFF000000u | HarnessGlyphColor(c));

    delete pSkinGame;
    pSkinGame = FilledImage(320, 200, 0xFF000000u | HARNESS_SKIN_COLOR);
}

void HarnessOpenScreen()
{
    // Runs on every call, while the steps after the pVisMain test run only until the screen is
    // open.
    GameMenuInit();
    if (pVisMain)
        return;
    // The last argument 0 keeps a video driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    GameViewInstall();
    vxgInit();
    pVisMain = vxgOpenVisual(nullptr, 320, 200, 32, false);
    pVisBack = vxgOpenVisual("memory", 320, 200, 32, false);
    pVisView = vxgOpenVisual("memory", 320, 200, 32, false);
    if (!pVisMain || !pVisBack || !pVisView)
    {
        fprintf(stderr, "harness: cannot open the 32-bit dummy screen\n");
        abort();
    }
    UseSyntheticPictures();
    GameInitialSetup();
    vxiInit(pVisMain, 14);
}

unsigned int HarnessPixel(vxVisual* pVisual, int px, int py)
{
    SDL_Surface* pSurface = pVisual->m_pSurface;
    // ReadPixel does no range check, so points outside the surface are answered here, with black.
    if (px < 0 || py < 0 || px >= pSurface->w || py >= pSurface->h)
        return 0;
    Uint8 r, g, b;
    // SDL_GetRGB undoes the surface's own channel order, which lets tests compare plain 0xRRGGBB
    // values.
    SDL_GetRGB(ReadPixel(pVisual, px, py), pSurface->format, &r, &g, &b);
    return ((unsigned)r << 16) | ((unsigned)g << 8) | b;
}

int HarnessDrawnIndex(int set, int cx, int cy)
{
    unsigned int pixel = HarnessPixel(pVisView, ThingViewX(cx) + 8, ThingViewY(cy) + 8);
    // The pixel must carry the sprite mark 0x80 and the set's number in red. 0x050380 gives 3 when
    // set is 5 and -1 when it is 4. A sprite whose middle is transparent is not found.
    if ((pixel & 0xFF) != 0x80 || (int)(pixel >> 16) != set)
        return -1;
    return (pixel >> 8) & 0xFF;
}

bool HarnessSavePNG(const std::string& path)
{
    // SDL writes a BMP, which the convert command turns into the PNG. The BMP is removed whether
    // or not that works.
    std::string bmp = path + ".bmp";
    if (SDL_SaveBMP(pVisBack->m_pSurface, bmp.c_str()) != 0)
        return false;
    std::string command = "convert '" + bmp + "' '" + path + "'";
    int nStatus = system(command.c_str());
    remove(bmp.c_str());
    return nStatus == 0;
}

void HarnessNewMission()
{
    HarnessOpenScreen();
    MakeHarnessDir();
    // HarnessShippedMissions may have put in the shipped font and skin, so the synthetic ones are
    // set again.
    UseSyntheticPictures();
    // Cleared before the delete so that the global pointer does not dangle; a shipped mission
    // stays untouched here.
    if (g_pCurMission == s_pMission)
        g_pCurMission = nullptr;
    delete s_pMission;
    s_pMission = new CMission;
    s_pMission->SetName("Harness");
    g_pCurMission = s_pMission;
    HarnessSet(0);
    HarnessSet(4);
    HarnessSet(5);
}

// Needs HarnessNewMission first, because s_pMission is used without a null test. The sprite
// setters below rely on this one to create a missing set.
CSpriteData* HarnessSet(int set)
{
    CSpriteData* pSet = s_pMission->GetSpriteData(set);
    if (pSet)
        return pSet;
    pSet = new CSpriteData;
    pSet->m_nSetNumber = set;
    std::string name = HarnessDirName() + "/set" + std::to_string(set);
    // The image name is stored without "data/" and the data file name with it; HarnessWriteSets
    // adds the prefix for the image alone.
    pSet->SetImageFile((name + ".tga").c_str());
    pSet->SetDataFile(("data/" + name + ".txt").c_str());
    pSet->m_pImage = new vxImage(256, 128, 32);
    // Sprites are filled with alpha 0xFF, fully opaque, until HarnessTransparent clears them.
    for (int k = 0; k < SPRITES_PER_SET; k++)
        for (int py = 0; py < 16; py++)
            for (int px = 0; px < 16; px++)
                pSet->m_pImage->PutPixel(CSpriteData::SpriteX(k) + px, CSpriteData::SpriteY(k) + py,
                                         0xFF000000u | HarnessSpriteColor(set, k));
    s_pMission->AddSpriteData(set, pSet);
    return pSet;
}

void HarnessSprite(int set, int index, int type, int flags)
{
    CSpriteData* pSet = HarnessSet(set);
    pSet->m_anTypes[index] = type;
    // Replaces all the flags of the sprite; the other extras keep their values.
    pSet->m_anExtras[index][SPRITE_EXTRA_FLAGS] = flags;
}

void HarnessExtra(int set, int index, int n, int value)
{
    HarnessSet(set)->m_anExtras[index][n] = value;
}

void HarnessTransparent(int set, int index)
{
    CSpriteData* pSet = HarnessSet(set);
    for (int py = 0; py < 16; py++)
        for (int px = 0; px < 16; px++)
            pSet->m_pImage->PutPixel(CSpriteData::SpriteX(index) + px,
                                     CSpriteData::SpriteY(index) + py, 0);
}

static std::string BackgroundFile()
{
    std::string path = "data/" + HarnessDirName() + "/background.tga";
    static bool s_bWritten = false;
    // One file serves all levels, as the picture is always the same. The harness folder must exist
    // by now, which HarnessNewMission sees to.
    if (!s_bWritten)
    {
        vxImage* pImage = FilledImage(320, 200, 0xFF000000u | HARNESS_BACKGROUND_COLOR);
        pImage->SaveTGA(path.c_str());
        delete pImage;
        s_bWritten = true;
    }
    return path;
}

int HarnessAddLevel(const std::vector<std::string>& rows, const std::vector<SHarnessTile>& legend,
                    int cx0, int cy0, bool bBackground)
{
    // Starts as all zeros, so cells that the grid does not cover stay empty.
    std::vector<unsigned char> cells(LEVEL_SIZE, 0);
    for (size_t r = 0; r < rows.size(); r++)
    {
        for (size_t c = 0; c < rows[r].size(); c++)
        {
            int cx = cx0 + (int)c;
            int cy = cy0 + (int)r;
            // Parts of the grid outside the level are dropped. With cx0 = -2 the first two
            // characters of each row are skipped.
            if (cx < 0 || cx >= LEVEL_WIDTH || cy < 0 || cy >= LEVEL_HEIGHT)
                continue;
            // The search goes on after a match, so if a character is listed twice the later entry
            // wins.
            for (const SHarnessTile& tile : legend)
            {
                if (tile.m_c != rows[r][c])
                    continue;
                // Cells lie row by row, LEVEL_BLOCK_BYTES apart. Each number is stored in one
                // byte, so a set or index above 255 would lose its high bits.
                unsigned char* pBlock = &cells[(cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES];
                pBlock[0] = (unsigned char)tile.m_nForeSet;
                pBlock[1] = (unsigned char)tile.m_nForeIndex;
                pBlock[2] = (unsigned char)tile.m_nBackSet;
                pBlock[3] = (unsigned char)tile.m_nBackIndex;
            }
        }
    }

    std::string name = HarnessDirName() + "/level" + std::to_string(s_nLevelFiles++) + ".lev";
    FILE* pFile = fopen(("data/" + name).c_str(), "wb");
    if (!pFile)
        return -1;
    fwrite(cells.data(), 1, cells.size(), pFile);
    fclose(pFile);

    CLevel* pLevel = new CLevel;
    // Like a set's image, the level file is named without "data/", although it was written there.
    pLevel->SetFilename(name.c_str());
    if (bBackground)
        pLevel->SetBackground(BackgroundFile().c_str());
    s_pMission->AddLevel(pLevel);
    return s_pMission->NumLevels() - 1;
}

bool HarnessShippedMissions()
{
    HarnessOpenScreen();
    if (access("data/missions.txt", R_OK) != 0)
        return false;
    // The list is loaded once per process; later calls find g_apMissions filled and reuse it.
    if (g_apMissions.empty() && LoadMissions("data/missions.txt") != 0)
        return false;
    g_pCurMission = g_apMissions[0];

    delete g_pFont8x8;
    g_pFont8x8 = new vxImage;
    g_pFont8x8->Load("data/font.tga");
    delete pSkinGame;
    pSkinGame = new vxImage;
    pSkinGame->Load(PathData(FILE_GAMESKIN).c_str());
    return true;
}

static void ResetGameState()
{
    // The bullets are deleted one by one because clear() alone would drop only the pointers.
    for (CBullet* pBullet : g_apBullets)
        delete pBullet;
    g_apBullets.clear();
    InvEmpty();
    bulletcount = 0;
    afTimeTaken.clear();
    bShowDebugInfo = false;
    foocount = 0;
    memset(g_iKeys, 0, sizeof(g_iKeys));
    memset(g_iKeysLast, 0, sizeof(g_iKeysLast));
    SDL_Event event;
    // Empties the SDL queue, so a key event that an earlier test queued but never polled cannot
    // reach the new game.
    while (SDL_PollEvent(&event))
        ;
    GameEscapeWanted();
}

void HarnessWriteSets()
{
    // Does nothing while a shipped mission is current, so playing one writes no harness files.
    if (s_pMission && g_pCurMission == s_pMission)
    {
        for (int s = 0; s < MAX_SPRITE_SETS; s++)
        {
            CSpriteData* pSet = s_pMission->GetSpriteData(s);
            if (!pSet)
                continue;
            pSet->SaveData(pSet->GetDataFile());
            pSet->GetImage()->SaveTGA(("data/" + std::string(pSet->GetImageFile())).c_str());
        }
    }
}

void HarnessStartGame(int level)
{
    HarnessOpenScreen();
    HarnessWriteSets();
    ResetGameState();

    GameBegin(level);
}

void HarnessHold(int code, bool bDown)
{
    // The table pairs internal codes with SDL keys and ends at -1. Only the first match is sent,
    // and a code that is not listed queues nothing.
    for (int i = 0; key_pairs[i][0] != -1; i++)
    {
        if (key_pairs[i][0] != code)
            continue;
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = (SDLKey)key_pairs[i][1];
        SDL_PushEvent(&event);
        return;
    }
}

void HarnessHeartBeat()
{
    GameHeartBeat();
    if (pVisBack)
        GameDrawFrame();
}

void HarnessFrame(int n)
{
    for (int i = 0; i < n; i++)
    {
        GameLatchKeys();
        HarnessHeartBeat();
        GameResetLatches();
        GameClampHero();
    }
}

void HarnessEndGame()
{
    GameCleanup();
    // The game keeps the last level's things until a level set-up that may never come in a test.
    g_apThings.DestroyAll();
}

CProbe::~CProbe()
{
    // The bool belongs to the test and must outlive the probe.
    if (pbDestroyed)
        *pbDestroyed = true;
}

EThingResult CProbe::Tick()
{
    nTicks++;
    return eTickResult;
}

void CProbe::Draw(vxVisual*)
{
    // Counts without drawing, so a probe leaves the view's pixels as they are.
    nDraws++;
}

EThingResult CProbe::Action()
{
    nActions++;
    return eActionResult;
}

void CProbe::HeroEnter()
{
    nEnters++;
    // The base class still does its own work here, unlike in the other operations, which only
    // count or answer.
    CThing::HeroEnter();
}

void CProbe::HeroLeave()
{
    nLeaves++;
    CThing::HeroLeave();
}

EThingResult CProbe::HeroOverlaps()
{
    nOverlaps++;
    return eOverlapResult;
}

EThingResult CProbe::OnHeroShot()
{
    nShots++;
    return eShotResult;
}

bool CProbe::OnInventoryClear()
{
    return bDropOnClear;
}

CProbe* HarnessProbe(int cx, int cy)
{
    CProbe* pProbe = new CProbe;
    pProbe->SetLocation(cx, cy, 0, 0, 1, 1);
    // The box begins 16 pixels above the probe's own cell, to cover the upper part of the hero.
    pProbe->SetActionBounds(0, -16, 15, 15);
    AddThing(pProbe);
    // The game's list destroys the probe, so a test must not delete the pointer it gets.
    return pProbe;
}
