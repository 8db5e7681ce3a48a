// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_scene.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "block.h"
#include "demo.h"
#include "game.h"
#include "gamestatus.h"
#include "gameview.h"
#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "mission.h"
#include "thing.h"
#include "vxinput.h"

int BenchOpen()
{
    if (chdir(ZAPNOR_BUILD_DIR) != 0 || access("data/missions.txt", R_OK) != 0)
    {
        fprintf(stderr, "bench: no %s/data/missions.txt; build the game first\n", ZAPNOR_BUILD_DIR);
        exit(1);
    }
    // The loaders and level set-ups print progress lines; thousands of them would bury the
    // figures, and their cost is not what is measured.
    fflush(stdout);
    int nReport = dup(1);
    int nNull = open("/dev/null", O_WRONLY);
    dup2(nNull, 1);
    close(nNull);

    char szError[256];
    if (!DemoHeadlessOpen(szError, sizeof(szError)))
    {
        fprintf(stderr, "bench: %s\n", szError);
        exit(1);
    }
    return nReport;
}

int BenchVisibleThings()
{
    int n = 0;
    for (const CThing* pThing : g_apThings)
        if (GameThingInView(pThing))
            n++;
    return n;
}

static void ResetState()
{
    for (CBullet* pBullet : g_apBullets)
        delete pBullet;
    g_apBullets.clear();
    InvEmpty();
    bulletcount = 0;
    foocount = 0;
    afTimeTaken.clear();
    bShowDebugInfo = false;
    memset(g_iKeys, 0, sizeof(g_iKeys));
    memset(g_iKeysLast, 0, sizeof(g_iKeysLast));
}

// A new game of the mission at the level, as game_startup begins one, without the hero moved.
static void StartLevel(int nMission, int nLevel)
{
    ResetState();
    g_pCurMission = g_apMissions[nMission];
    GameSetup();
    ilevel = nLevel;
    GameDrawSkin();
    GameLevelSetup();
    g_bGameRunning = true;
}

void BenchStartScene(const SBenchScene& scene)
{
    StartLevel(scene.m_nMission, scene.m_nLevel);
    relocate_hero(scene.m_nHeroX, scene.m_nHeroY);
    GameViewThings();
    update_score(0, -1, -1);
    update_health(0);
    GameDrawView();
    GameDrawStatus();
    GraphFlip();
}

void BenchFrame()
{
    GameHeartBeat();
    GameDrawFrame();
}

// Stands still for a scene's frames; false if the hero died or the level changed meanwhile.
static bool Survives(const SBenchScene& scene)
{
    BenchStartScene(scene);
    DemoWatchLevel();
    for (int i = 0; i < BENCH_SCENE_FRAMES; i++)
        BenchFrame();
    return !DemoLevelSetUpAgain() && ilevel == scene.m_nLevel && g_bGameRunning;
}

// The standing place with the most things in view that the hero survives on.
static bool PlaceHero(SBenchScene* pScene)
{
    struct SPlace
    {
        int m_nX, m_nY, m_nVisible;
    };
    std::vector<SPlace> aPlaces;
    for (int cy = 2; cy <= 98; cy++)
    {
        for (int cx = 1; cx <= 126; cx++)
        {
            if (check_solid(cx, cy, true) || check_solid(cx, cy - 1, true) ||
                !check_solid(cx, cy + 1, true))
                continue;
            relocate_hero(cx, cy);
            aPlaces.push_back(SPlace{cx, cy, BenchVisibleThings()});
        }
    }
    // Most visible first; ties keep the grid order, so the choice is the same on every run.
    std::vector<SPlace> aSorted;
    for (const SPlace& place : aPlaces)
    {
        size_t i = aSorted.size();
        while (i > 0 && aSorted[i - 1].m_nVisible < place.m_nVisible)
            i--;
        aSorted.insert(aSorted.begin() + i, place);
    }
    for (const SPlace& place : aSorted)
    {
        pScene->m_nHeroX = place.m_nX;
        pScene->m_nHeroY = place.m_nY;
        if (Survives(*pScene))
            return true;
        StartLevel(pScene->m_nMission, pScene->m_nLevel);
    }
    return false;
}

static void CountScene(SBenchScene* pScene)
{
    BenchStartScene(*pScene);
    pScene->m_nThings = (int)g_apThings.size();
    pScene->m_nVisible = BenchVisibleThings();
}

SBenchScene BenchBusiestScene()
{
    SBenchScene scene;
    int nMost = -1;
    for (int m = 0; m < (int)g_apMissions.size(); m++)
    {
        for (int l = 0; l < g_apMissions[m]->NumLevels(); l++)
        {
            StartLevel(m, l);
            if ((int)g_apThings.size() > nMost)
            {
                nMost = (int)g_apThings.size();
                scene.m_nMission = m;
                scene.m_nLevel = l;
            }
        }
    }
    StartLevel(scene.m_nMission, scene.m_nLevel);
    if (!PlaceHero(&scene))
    {
        fprintf(stderr, "bench: the hero survives nowhere on the busiest level\n");
        exit(1);
    }
    CountScene(&scene);
    const char* szFile = g_apMissions[scene.m_nMission]->GetLevel(scene.m_nLevel)->GetFilename();
    scene.m_sName = std::string("busiest shipped level ") + szFile;
    return scene;
}

// Every kind the mission's sprite sets can make, one sprite each, and an inert solid block. With
// bMixed, only the kinds that are solid or fall.
static void FindSprites(const CMission* pMission, std::vector<int>* paKinds, int* pnSolid,
                        bool bMixed)
{
    bool abSeen[256] = {false};
    *pnSolid = -1;
    for (int s = 0; s < MAX_SPRITE_SETS; s++)
    {
        const CSpriteData* pSet = pMission->GetSpriteData(s);
        if (!pSet)
            continue;
        for (int k = 0; k < SPRITES_PER_SET; k++)
        {
            int nType = pSet->GetType(k);
            int nFlags = pSet->GetFlags(k);
            if (nType == 0 && (nFlags & SPRITE_SOLID) && !(nFlags & SPRITE_ANIMATED) &&
                *pnSolid < 0)
                *pnSolid = s * 256 + k;
            if (nType <= 0 || nType >= 256 || nType == BLOCK_HERO_START || abSeen[nType])
                continue;
            CThing* pThing = g_ThingFactory.Allocate(nType);
            if (!pThing)
                continue;
            bool bWanted = !bMixed || pThing->m_bSolid || pThing->m_bFalls;
            delete pThing;
            if (!bWanted)
                continue;
            abSeen[nType] = true;
            paKinds->push_back(s * 256 + k);
        }
    }
}

static void PutPair(std::vector<unsigned char>& cells, int cx, int cy, int nPair, int nSprite)
{
    unsigned char* pBlock = &cells[(cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES + nPair * 2];
    pBlock[0] = (unsigned char)(nSprite / 256);
    pBlock[1] = (unsigned char)(nSprite % 256);
}

SBenchScene BenchStressScene(int nThings, bool bMixed)
{
    SBenchScene scene;
    scene.m_nMission = 0;
    CMission* pMission = g_apMissions[0];
    g_pCurMission = pMission;
    GameSetup();
    std::vector<int> aKinds;
    int nSolid = -1;
    FindSprites(pMission, &aKinds, &nSolid, bMixed);
    if (aKinds.empty() || nSolid < 0)
    {
        fprintf(stderr, "bench: the first mission has no thing kinds or no solid block\n");
        exit(1);
    }

    // A 32 x 24 cell field around the view: floors every fourth row, things on the rows between.
    // The hero stands in a walled pocket in the middle, on a floor.
    const int nWidth = 32 * ((nThings + 999) / 1000), nLeft = 64 - nWidth / 2, nTop = 38,
              nHeight = 24;
    scene.m_nHeroX = 64;
    scene.m_nHeroY = 48;
    std::vector<unsigned char> cells(LEVEL_SIZE, 0);
    for (int cy = nTop; cy < nTop + nHeight; cy++)
        if ((cy - nTop) % 4 == 3)
            for (int cx = nLeft; cx < nLeft + nWidth; cx++)
                PutPair(cells, cx, cy, 0, nSolid);
    for (int cy = scene.m_nHeroY - 2; cy <= scene.m_nHeroY; cy++)
    {
        PutPair(cells, scene.m_nHeroX - 2, cy, 0, nSolid);
        PutPair(cells, scene.m_nHeroX + 3, cy, 0, nSolid);
    }

    int nPlaced = 0;
    for (int nPair = 0; nPair < 2 && nPlaced < nThings; nPair++)
    {
        for (int cy = nTop; cy < nTop + nHeight && nPlaced < nThings; cy++)
        {
            for (int cx = nLeft; cx < nLeft + nWidth && nPlaced < nThings; cx++)
            {
                bool bPocket = cx >= scene.m_nHeroX - 2 && cx <= scene.m_nHeroX + 3 &&
                               cy >= scene.m_nHeroY - 2 && cy <= scene.m_nHeroY;
                if (bPocket || (cy - nTop) % 4 == 3)
                    continue;
                // Neighbours differ in kind, and the two pairs of a cell too.
                PutPair(cells, cx, cy, nPair, aKinds[(nPlaced * 7 + nPair) % aKinds.size()]);
                nPlaced++;
            }
        }
    }

    char szName[64];
    // One file per scene: scenes made side by side each read their own level.
    snprintf(szName, sizeof(szName), "bench-%d-%d%s.lvl", (int)getpid(), nThings,
             bMixed ? "-mixed" : "");
    std::string path = std::string("data/") + szName;
    FILE* pFile = fopen(path.c_str(), "wb");
    if (!pFile || fwrite(cells.data(), 1, cells.size(), pFile) != cells.size())
    {
        fprintf(stderr, "bench: cannot write %s\n", path.c_str());
        exit(1);
    }
    fclose(pFile);
    CLevel* pLevel = new CLevel;
    pLevel->SetFilename(szName);
    pLevel->SetBackground(pMission->GetLevel(0)->GetBackground());
    pMission->AddLevel(pLevel);
    scene.m_nLevel = pMission->NumLevels() - 1;

    StartLevel(scene.m_nMission, scene.m_nLevel);
    // The level is read once per set-up; it goes when the process ends.
    static std::vector<std::string> s_aPaths;
    if (s_aPaths.empty())
        atexit(
            []
            {
                for (const std::string& p : s_aPaths)
                    remove(p.c_str());
            });
    s_aPaths.push_back(path);
    if (!Survives(scene))
        fprintf(stderr,
                "bench: the hero does not survive the stress level; figures include a restart\n");
    CountScene(&scene);
    char szText[128];
    snprintf(szText, sizeof(szText), "%s level, %d things of %d kinds", bMixed ? "mixed" : "stress",
             scene.m_nThings, (int)aKinds.size());
    scene.m_sName = szText;
    return scene;
}
