// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "block.h"
#include "checkpoint.h"
#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "mission.h"
#include "paths.h"
#include "sfx.h"
#include "solidcells.h"
#include "thing.h"
#include "vxinput.h"
#include "vxsound.h"

int score = 0;
int health = 10;
int g_nFirepower = 1;
int g_iLives = 3;
int ilevel = 0;
bool g_bGameRunning = false;
bool g_bDrawFrames = true;

CThingList g_apThings;
std::vector<CBullet*> g_apBullets;
unsigned char* g_pLevel = nullptr;
vxImage* pBackground = nullptr;
vxImage* pSkinGame = nullptr;

int anim4_count = 0;
int foocount = 0;
bool bShowDebugInfo = false;
bool g_bDebugKeys = false;
bool g_bShowFrameRate = false;
std::vector<float> afTimeTaken;

int g_iSounds[4];

int bulletcount = 0;
bool g_bInputFromDemo = false;
SGameRecorder* g_pGameRecorder = nullptr;
SGameWatcher* g_pGameWatcher = nullptr;
const SGameDrawer* g_pGameDrawer = nullptr;
SGameShown g_GameShown;
SGameUpdate g_GameUpdate;

// ---- Geometry ---------------------------------------------------------------------------------

// ---- Geometry ---------------------------------------------------------------------------------

int GameHeroPixelX()
{
    return x * 16 + x_small * 8;
}
int GameHeroPixelY()
{
    return y * 16 - 16;
}

// The view test rectangle in level pixels: its left edge ignores xo_small.
static SBounds ViewTestBox()
{
    return {xo * 16, yo * 16, xo * 16 + xo_small * 8 + VIEW_WIDTH, yo * 16 + VIEW_HEIGHT};
}

bool GameOverlapsView(int x1, int y1, int x2, int y2)
{
    SBounds v = ViewTestBox();
    return BoxesOverlap(x1, y1, x2, y2, v.x1, v.y1, v.x2, v.y2);
}

bool GameThingInView(const CThing* pThing)
{
    SBounds v = ViewTestBox();
    return ThingBoxOverlaps(pThing, pThing->m_VisibleBounds, v.x1, v.y1, v.x2, v.y2);
}

int GameViewX(int px)
{
    return px - xo * 16 - xo_small * 8 + VIEW_X;
}

int GameViewY(int py)
{
    return py - yo * 16 + VIEW_Y;
}

// ---- Thing list -------------------------------------------------------------------------------

const std::vector<CThing*>& GameSolidThings()
{
    static std::vector<CThing*> s_apSolid;
    static unsigned int s_nVersion = 0;
    static bool s_bMade = false;
    if (!s_bMade || s_nVersion != g_apThings.Version())
    {
        s_apSolid.clear();
        for (CThing* pThing : g_apThings)
            if (pThing->m_bSolid && !pThing->IsLeaving())
                s_apSolid.push_back(pThing);
        s_nVersion = g_apThings.Version();
        s_bMade = true;
    }
    return s_apSolid;
}

bool GameThingResult(CThing* pThing, EThingResult eResult)
{
    if (eResult != EThingResult::DESTROY && eResult != EThingResult::HANDED_OVER)
        return false;
    if (g_GameUpdate.m_bRunning)
        return g_apThings.MarkLeaving(pThing, eResult);
    if (!g_apThings.Remove(pThing))
        return false;
    if (eResult == EThingResult::DESTROY)
        delete pThing;
    return true;
}

// ---- Session ----------------------------------------------------------------------------------

// ---- Session ----------------------------------------------------------------------------------

void GameInitialSetup()
{
    printf("GameInitialSetup()\n");

    printf("GameInitialSetup(): loading sounds\n");
    SfxLoad();

    if (!pSkinGame)
    {
        pSkinGame = new vxImage;
        pSkinGame->Load(PathData(FILE_GAMESKIN).c_str());
    }
}

void GameSetup()
{
    g_iLives = 3;
    health = 10;
    HeroSetJumpMode(JUMP_NORMAL);
    ilevel = 0;
    score = 0;
    g_nFirepower = 1;
    GameLoadSprites();
}

static void DestroyThings()
{
    g_apThings.DestroyAll();
}

// The tune of the level in play: the N-th shipped mission of the list plays missionN, and the
// last level of the last one the finale; a player's mission plays the shipped tune its file names
// (the first mission's when it names none). Asking for the tune that plays already goes on with it.
static void PlayMissionTune()
{
    std::string tune;
    int nShipped = 0;
    int nMission = 0;
    for (const CMission* pMission : g_apMissions)
        if (!pMission->GetFolder() && ++nShipped && pMission == g_pCurMission)
            nMission = nShipped;
    if (g_pCurMission && g_pCurMission->GetFolder())
        tune = std::string("music/") +
               (g_pCurMission->GetTune() ? g_pCurMission->GetTune() : "mission1") + ".tune";
    else if (nMission == nShipped && nMission > 0 && ilevel == g_pCurMission->NumLevels() - 1)
        tune = "music/finale.tune";
    else if (nMission > 0)
        tune = "music/mission" + std::to_string(nMission) + ".tune";
    vxSoundMusic(tune.empty() ? nullptr : PathData(tune.c_str()).c_str());
}

void GameLevelSetup()
{
    if (g_pGameWatcher && g_pGameWatcher->m_pfnLevelLeaving)
        g_pGameWatcher->m_pfnLevelLeaving();
    PlayMissionTune();
    iTeleportCountdown = 0;
    key_up = key_down = key_left = key_right = key_ctrl = key_shoot = 0;
    health = 10;
    hero_mode = 0;
    nHurtCounter = 0;
    anim4_count = 0;
    hero_picoffs = 0;
    x_small = 0;
    xo_small = 0;
    xo = 0;
    yo = 0;
    relocate_hero(20, 20);
    hero_dir = 1;

    DestroyThings();

    CLevel* pLevel = nullptr;
    if (g_pCurMission && ilevel >= 0 && ilevel < g_pCurMission->NumLevels())
        pLevel = g_pCurMission->GetLevel(ilevel);
    // A failed load has already released slot 0's old cells: nothing may read them any more.
    g_pLevel = nullptr;
    PathSetMissionDir(g_pCurMission ? g_pCurMission->GetFolder() : nullptr);
    if (!pLevel || !pLevel->GetFilename() || !level_load(0, pLevel->GetFilename()))
    {
        if (!CheckpointReplaying())
            CheckpointLevelStarted();
        if (g_pGameWatcher && g_pGameWatcher->m_pfnLevelSetUp)
            g_pGameWatcher->m_pfnLevelSetUp();
        return;
    }
    g_pLevel = level_pointer(0, 0, 0);

    delete pBackground;
    pBackground = new vxImage;
    std::string background =
        pLevel->GetBackground() ? PathContentFile(pLevel->GetBackground()) : "";
    if (background.empty() || pBackground->Load(background.c_str()) != 0)
    {
        delete pBackground;
        pBackground = nullptr;
    }

    InvClear();
    g_ThingFactory.PerLevelInitialize();
    parse_level();
    SfxLevelStarts();
    if (!CheckpointReplaying())
        CheckpointLevelStarted();
    if (g_pGameWatcher && g_pGameWatcher->m_pfnLevelSetUp)
        g_pGameWatcher->m_pfnLevelSetUp();
}

// Inside the frame update a level change only waits: its set-up destroys every thing, the one
// whose operation asked for it included, while that operation still runs. The steps end at their
// next check point, and the set-up runs when the frame update returns.
void SetLevel(int n)
{
    // The same level again is a death or a retry: its checkpoint record comes back.
    ilevel = n;
    if (g_bInputFromDemo)
        g_iKeys[VXKEY_L] = 0;
    vxiWaitForKeyUp(VXKEY_L);
    if (!g_pCurMission || n >= g_pCurMission->NumLevels())
        g_bGameRunning = false;
    else if (g_GameUpdate.m_bRunning)
        g_GameUpdate.m_bSetupPending = true;
    else
        CheckpointSetLevelUp();
}

int GetCurrentLevel()
{
    return ilevel;
}

void GameCleanup()
{
    InvEmpty();
    delete pBackground;
    pBackground = nullptr;
    level_done();
    g_pLevel = nullptr;
    // Shots of this game must not fly on into the next one.
    for (size_t i = 0; i < g_apBullets.size(); i++)
        delete g_apBullets[i];
    g_apBullets.clear();
}

void GameFinalCleanup()
{
    // The last level's things outlive its game until the next level set-up; at exit there is none.
    DestroyThings();
}

void GameBegin(int nLevel, const SCarried* pCarried)
{
    GameSetup();
    if (pCarried)
        GameApplyCarried(*pCarried);
    ilevel = nLevel;
    GameLevelSetup();
    CheckpointResumePending();

    GameViewThings();
    update_score(0, -1, -1);
    update_health(0);
    g_bGameRunning = true;
    if (g_bDrawFrames && g_pGameDrawer)
        g_pGameDrawer->m_pfnBegin();
}

int game_startup(int nLevel, const SCarried* pCarried)
{
    GameBegin(nLevel, pCarried);
    if (g_pGameRecorder)
        g_pGameRecorder->m_pfnBegin();

    GameFrameLoop();

    if (g_pGameRecorder)
        g_pGameRecorder->m_pfnEnd();
    GameCleanup();
    return score;
}

// ---- Score, health and firepower --------------------------------------------------------------

int GameSaturatingAdd(int a, int b)
{
    long long n = (long long)a + b;
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return (int)n;
}

void update_score(int delta, int cx, int cy)
{
    score = GameSaturatingAdd(score, delta);
    if (cx != -1 && cy != -1)
        AddThing(CreateFloatingScore(cx, cy, delta));
}

void update_health(int delta)
{
    health = std::min(std::max(GameSaturatingAdd(health, delta), 0), 10);
    if (delta < 0 && health > 0)
        SfxPlay(SFX_HURT);
    if (health <= 0)
    {
        Die();
        g_GameUpdate.m_bHealthAfterSetup = g_GameUpdate.m_bSetupPending;
    }
    if (delta < 0 && hero_mode == 1)
    {
        jump_pos = 0;
        hero_mode = 0;
    }
    g_GameShown.m_nHealthBar = health;
}

void HeroModifyFirepower(int delta)
{
    g_nFirepower += delta;
}
