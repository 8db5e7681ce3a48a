#include "game.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "block.h"
#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "menu.h"
#include "mission.h"
#include "paths.h"
#include "settings.h"
#include "sfx.h"
#include "solidcells.h"
#include "thing.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxstring.h"
#include "vxtime.h"

int score = 0;
int health = 10;
int g_nFirepower = 1;
int g_iLives = 3;
int ilevel = 0;
bool g_bGameRunning = false;
bool g_bDrawFrames = true;

std::vector<CThing*> g_apThings;
std::vector<CBullet*> g_apBullets;
unsigned char* g_pLevel = nullptr;
vxImage* pBackground = nullptr;
vxImage* pSkinGame = nullptr;

int key_up = 0;
int key_down = 0;
int key_left = 0;
int key_right = 0;
int key_ctrl = 0;
int key_shoot = 0;

int anim4_count = 0;
int foocount = 0;
bool bShowDebugInfo = false;
bool g_bDebugKeys = false;
bool g_bShowFrameRate = false;
std::vector<float> afTimeTaken;

int g_iSounds[4];
const char* g_szSoundFiles[4] = {
    "sounds/pickup.wav",
    "sounds/laser.wav",
    "sounds/bark.wav",
    "sounds/wooeep.wav",
};

CMenu gameMenu;
const std::vector<SMenuRow> gameMenuItems = {
    {GAME_MENU_CONTINUE, "Continue"},    {GAME_MENU_SAVE, "Save Game"},
    {GAME_MENU_RESTORE, "Restore Game"}, {GAME_MENU_ABORT, "Abort Game"},
    {GAME_MENU_OPTIONS, "Options"},
};
const char gameMenuCursor[] = {(char)128, (char)129, (char)130, (char)131, 0};

int bulletcount = 0;
bool g_bInputFromDemo = false;
SGameRecorder* g_pGameRecorder = nullptr;
SGameWatcher* g_pGameWatcher = nullptr;

static const int MAX_FRAME_TIMES = 128;
static const int TELEPORT_FRAMES = 12;

// ---- Geometry ---------------------------------------------------------------------------------

static int HeroPixelX()
{
    return x * 16 + x_small * 8;
}
static int HeroPixelY()
{
    return y * 16 - 16;
}

// The view test rectangle in level pixels: its left edge ignores xo_small.
static SBounds ViewTestBox()
{
    return {xo * 16, yo * 16, xo * 16 + xo_small * 8 + VIEW_WIDTH, yo * 16 + VIEW_HEIGHT};
}

static bool OverlapsView(int x1, int y1, int x2, int y2)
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

static bool HeroInsideAction(const CThing* pThing)
{
    const SBounds& a = pThing->m_ActionBounds;
    int tx = pThing->m_x * 16;
    int ty = pThing->m_y * 16;
    int hx = HeroPixelX();
    int hy = HeroPixelY();
    return hx >= tx + a.x1 && hx + 15 <= tx + a.x2 && hy >= ty + a.y1 && hy + 31 <= ty + a.y2;
}

static int BulletBoxX(const CBullet* pBullet)
{
    return pBullet->dx < 0 ? pBullet->px + 8 : pBullet->px;
}

static void RemoveBulletAt(size_t i)
{
    delete g_apBullets[i];
    g_apBullets.erase(g_apBullets.begin() + i);
}

const std::vector<CThing*>& GameSolidThings()
{
    static std::vector<CThing*> s_apSolid;
    static unsigned int s_nVersion = 0;
    static bool s_bMade = false;
    if (!s_bMade || s_nVersion != g_nThingListVersion)
    {
        s_apSolid.clear();
        for (CThing* pThing : g_apThings)
            if (pThing->m_bSolid)
                s_apSolid.push_back(pThing);
        s_nVersion = g_nThingListVersion;
        s_bMade = true;
    }
    return s_apSolid;
}

bool GameThingResult(CThing* pThing, int nResult)
{
    if (nResult != -1 && nResult != -2)
        return false;
    std::vector<CThing*>::iterator it = std::find(g_apThings.begin(), g_apThings.end(), pThing);
    if (it == g_apThings.end())
        return false;
    g_apThings.erase(it);
    g_nThingListVersion++;
    if (nResult == -1)
        delete pThing;
    return true;
}

// After an operation on the thing at index i: the next thing is at i + 1 unless the thing has
// left the list, in which case its successor has moved into slot i.
static size_t NextThingIndex(size_t i, const CThing* pThing)
{
    return (i < g_apThings.size() && g_apThings[i] == pThing) ? i + 1 : i;
}

// ---- Session ----------------------------------------------------------------------------------

void GameInitialSetup()
{
    printf("GameInitialSetup()\n");

    MenuInit(&gameMenu, gameMenuItems, {19, 2, true}, gameMenuCursor, -1, -1,
             vxColor(0, 0, 129, 255));

    printf("GameInitialSetup(): loading sounds\n");
    for (int i = 0; i < 4; i++)
        g_iSounds[i] = vxSoundLoad(PathData(g_szSoundFiles[i]).c_str());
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
    for (size_t i = 0; i < g_apThings.size(); i++)
        delete g_apThings[i];
    g_apThings.clear();
    g_nThingListVersion++;
}

void GameLevelSetup()
{
    if (g_pGameWatcher && g_pGameWatcher->m_pfnLevelLeaving)
        g_pGameWatcher->m_pfnLevelLeaving();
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
    InvDraw();
    g_ThingFactory.PerLevelInitialize();
    parse_level();
    SfxLevelStarts();
    if (g_pGameWatcher && g_pGameWatcher->m_pfnLevelSetUp)
        g_pGameWatcher->m_pfnLevelSetUp();
}

// Inside the frame update a level change only waits here: its set-up destroys every thing, the
// one whose operation asked for it included, while that operation still runs. The steps end at
// their next check point, and the set-up runs when the frame update returns.
static bool s_bInFrameUpdate = false;
static bool s_bSetupPending = false;
static bool s_bHealthAfterSetup = false; // a death: the bar shows the new level's health

void SetLevel(int n)
{
    ilevel = n;
    if (g_bInputFromDemo)
        g_iKeys[VXKEY_L] = 0;
    vxiWaitForKeyUp(VXKEY_L);
    if (!g_pCurMission || n >= g_pCurMission->NumLevels())
        g_bGameRunning = false;
    else if (s_bInFrameUpdate)
        s_bSetupPending = true;
    else
        GameLevelSetup();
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

// ---- Frame loop -------------------------------------------------------------------------------

static bool s_bEscapeWanted = false;
static bool s_bHKeyDown = false;
static int s_nHPresses = 0;
static int s_nDToggles = 0;

void GameLatchKeys()
{
    vxiPoll();

    if (vxiKeyDown(VXKEY_USE))
        key_up = 1;
    if (vxiKeyDown(VXKEY_DOWN))
        key_down = 1;
    if (vxiKeyDown(VXKEY_WALK_LEFT))
        key_left = 1;
    if (vxiKeyDown(VXKEY_WALK_RIGHT))
        key_right = 1;
    if (vxiKeyDown(VXKEY_JUMP))
        key_ctrl = 1;
    if (vxiKeyDown(VXKEY_FIRE))
        key_shoot = 1;

    // A game whose window loses the keyboard waits in its menu.
    if (vxiKeyDown(VXKEY_MENU) || vxiFocusLost())
        s_bEscapeWanted = true;

    bool bHDown = g_bDebugKeys && vxiKeyDown(VXKEY_H);
    bool bHPressed = bHDown && !s_bHKeyDown;
    s_bHKeyDown = bHDown;
    if (bHPressed)
    {
        s_nHPresses++;
        update_health(-1);
    }

    if (vxiKeyPressed(VXKEY_M))
        SettingsToggleSound();

    if (g_bDebugKeys && vxiKeyPressed(VXKEY_D))
    {
        s_nDToggles++;
        bShowDebugInfo = !bShowDebugInfo;
    }
}

bool GameEscapeWanted()
{
    bool bWanted = s_bEscapeWanted;
    s_bEscapeWanted = false;
    return bWanted;
}

void GameResetLatches()
{
    key_up = vxiKeyDown(VXKEY_USE) ? 1 : 0;
    key_down = vxiKeyDown(VXKEY_DOWN) ? 1 : 0;
    key_left = vxiKeyDown(VXKEY_WALK_LEFT) ? 1 : 0;
    key_right = vxiKeyDown(VXKEY_WALK_RIGHT) ? 1 : 0;
    key_ctrl = vxiKeyDown(VXKEY_JUMP) ? 1 : 0;
    key_shoot = vxiKeyDown(VXKEY_FIRE) ? 1 : 0;
}

void GameClampHero()
{
    x = std::min(std::max(x, 1), 126);
    y = std::min(std::max(y, 2), 99);
}

void GameRecordFrameTime(float fMs)
{
    afTimeTaken.push_back(fMs);
    if ((int)afTimeTaken.size() > MAX_FRAME_TIMES)
        afTimeTaken.erase(afTimeTaken.begin());
}

void GameFrameRateStep(int& nFrames, float& fStart, float fNow, char* szText, int nTextSize)
{
    nFrames++;
    vxStrPrintHundredths(nFrames / (fNow - fStart), szText, nTextSize);
    if (nFrames == 60)
    {
        fStart = fStart + (fNow - fStart) * 0.5f;
        nFrames = 30;
    }
}

void GameRedrawScreen()
{
    GraphKeepView();
    GameDrawSkin();
    GraphRestoreView(VIEW_CELLS_WIDE);
    update_health(0);
    update_score(0, -1, -1);
    GameDrawFirepower();
    InvDraw();
    GraphFlip();
}

void GameClockStart(SFrameClock* pClock)
{
    pClock->m_fNow = vxTimeGetTime();
    pClock->m_fStart = pClock->m_fNow;
    pClock->m_fNext = pClock->m_fNow;
    pClock->m_nFrames = 0;
}

void GameWaitForFrame(SFrameClock* pClock, bool bLatch)
{
    const float fPeriod = 1.0f / 18.0f;
    pClock->m_fNow = vxTimeGetTime();
    bool bLate = false;
    if (pClock->m_fNext < pClock->m_fNow)
    {
        pClock->m_fNext = pClock->m_fNow;
        bLate = true;
    }
    float fAfter = pClock->m_fNext + fPeriod;

    // Poll until the frame is due, at least once. Between polls the wait sleeps until input
    // arrives or the frame is due, so it holds no core and still latches every tap it is told of.
    if (pClock->m_fNow < pClock->m_fNext || bLate)
    {
        for (;;)
        {
            if (bLatch)
                GameLatchKeys();
            else
                vxiPoll();
            pClock->m_fNow = vxTimeGetTime();
            if (pClock->m_fNow >= pClock->m_fNext)
                break;
            vxiWaitForInput(pClock->m_fNext - pClock->m_fNow);
        }
    }
    pClock->m_fNext = fAfter;
}

void GameReadInput(SFrameInput* pInput)
{
    pInput->m_bMenu = GameEscapeWanted();
    if (pInput->m_bMenu)
    {
        // The menu is drawn over the view; the redraw after it puts the view back.
        GraphKeepView();
        pInput->m_nMenuResult = MenuChoose(&gameMenu);
    }
    pInput->m_nLatches = (key_up ? GAME_LATCH_UP : 0) | (key_down ? GAME_LATCH_DOWN : 0) |
                         (key_left ? GAME_LATCH_LEFT : 0) | (key_right ? GAME_LATCH_RIGHT : 0) |
                         (key_ctrl ? GAME_LATCH_CTRL : 0) | (key_shoot ? GAME_LATCH_SHOOT : 0);
    pInput->m_bKeyL = g_bDebugKeys && vxiKeyDown(VXKEY_L);
    pInput->m_bKeyK = g_bDebugKeys && vxiKeyDown(VXKEY_K);
    pInput->m_nHPresses = s_nHPresses;
    pInput->m_nDToggles = s_nDToggles;
    s_nHPresses = 0;
    s_nDToggles = 0;
}

void GameRunFrame(SFrameClock* pClock, const SFrameInput& input)
{
    key_up = (input.m_nLatches & GAME_LATCH_UP) ? 1 : 0;
    key_down = (input.m_nLatches & GAME_LATCH_DOWN) ? 1 : 0;
    key_left = (input.m_nLatches & GAME_LATCH_LEFT) ? 1 : 0;
    key_right = (input.m_nLatches & GAME_LATCH_RIGHT) ? 1 : 0;
    key_ctrl = (input.m_nLatches & GAME_LATCH_CTRL) ? 1 : 0;
    key_shoot = (input.m_nLatches & GAME_LATCH_SHOOT) ? 1 : 0;
    g_iKeys[VXKEY_L] = input.m_bKeyL ? 1 : 0;
    g_iKeys[VXKEY_K] = input.m_bKeyK ? 1 : 0;

    if (input.m_bMenu)
    {
        if (input.m_nMenuResult == GAME_MENU_ABORT)
            g_bGameRunning = false;
        if (g_pGameWatcher && g_pGameWatcher->m_pfnMenu)
            g_pGameWatcher->m_pfnMenu(input.m_nMenuResult);
        GameRedrawScreen();
    }

    char szRate[64];
    GameFrameRateStep(pClock->m_nFrames, pClock->m_fStart, pClock->m_fNow, szRate,
                      (int)sizeof(szRate));
    if (g_bDrawFrames && g_bShowFrameRate)
    {
        if (pSkinGame)
            vxgDrawImage(pVisBack, pSkinGame, 0, 0, 0, 0, 196, 8);
        GraphDrawString(pVisBack, g_pFont8x8, 0, 0, szRate);
    }

    float fBefore = vxTimeGetTime();
    GameHeartBeat();
    GameRecordFrameTime((vxTimeGetTime() - fBefore) * 1000.0f);

    GameResetLatches();
    GameClampHero();
}

static void RunFrameLoop()
{
    SFrameClock clock;
    GameClockStart(&clock);
    s_nHPresses = 0;
    s_nDToggles = 0;

    do
    {
        GameWaitForFrame(&clock, true);
        SFrameInput input;
        GameReadInput(&input);
        if (g_pGameRecorder)
            g_pGameRecorder->m_pfnFrame(input);
        GameRunFrame(&clock, input);
        // A program asked to quit ends its game as Abort Game does, so the score still counts.
    } while (g_bGameRunning && !vxiQuitRequested());
}

// The n-th mission of the list plays music/mission<n>.ogg of the data folder; a mission from
// elsewhere plays none.
static void PlayMissionTune()
{
    int nMission = 0;
    for (size_t i = 0; i < g_apMissions.size(); i++)
        if (g_apMissions[i] == g_pCurMission)
            nMission = (int)i + 1;
    char szTune[64];
    snprintf(szTune, sizeof(szTune), "music/mission%d.ogg", nMission);
    vxSoundMusic(nMission > 0 ? PathData(szTune).c_str() : nullptr);
}

void GameBegin(int nLevel, const SCarried* pCarried)
{
    PlayMissionTune();
    GameSetup();
    if (pCarried)
        GameApplyCarried(*pCarried);
    GameDrawSkin();
    GraphFlip();
    ilevel = nLevel;
    GameLevelSetup();

    GameDrawView();
    InvDraw();
    update_score(0, -1, -1);
    update_health(0);
    g_bGameRunning = true;
    GameDrawFirepower();
    GraphFlip();
}

int game_startup(int nLevel, const SCarried* pCarried)
{
    GameBegin(nLevel, pCarried);
    if (g_pGameRecorder)
        g_pGameRecorder->m_pfnBegin();

    RunFrameLoop();

    if (g_pGameRecorder)
        g_pGameRecorder->m_pfnEnd();
    GameCleanup();
    return score;
}

// ---- Frame update -----------------------------------------------------------------------------

// The K debug key: every key 1 to 4 the inventory lacks.
static void GiveMissingKeys()
{
    bool abHave[5] = {false, false, false, false, false};
    for (int i = 0; i < InvGetSize(); i++)
    {
        CThing* pItem = InvGetItem(i);
        if (pItem->m_nType != BLOCK_KEY)
            continue;
        int nDoor = static_cast<CDoorRelatedType*>(pItem)->m_nDoorID;
        if (nDoor >= 1 && nDoor <= 4)
            abHave[nDoor] = true;
    }
    for (int n = 1; n <= 4; n++)
    {
        if (abHave[n])
            continue;
        CKey* pKey = new CKey;
        pKey->m_nType = BLOCK_KEY;
        pKey->SetSprite(0, 116 + n);
        pKey->Initialize(0, 116 + n);
        if (!InvAdd(pKey))
            delete pKey;
    }
}

static void StartTeleport(const CThing* pFrom)
{
    if (iTeleportCountdown != 0)
        return;
    for (size_t j = 0; j < g_apThings.size(); j++)
    {
        const CThing* pOther = g_apThings[j];
        if (pOther != pFrom && pOther->m_nType == BLOCK_TELEPORTER && pOther->m_nID == pFrom->m_nID)
        {
            teleport_x = pOther->m_x;
            teleport_y = pOther->m_y;
            iTeleportCountdown = TELEPORT_FRAMES;
        }
    }
}

// Returns false when the frame must end here.
static bool UseKey()
{
    if (g_bDebugKeys && vxiKeyDown(VXKEY_L))
    {
        SetLevel(GetCurrentLevel() + 1);
        return false;
    }
    if (g_bDebugKeys && vxiKeyDown(VXKEY_K))
        GiveMissingKeys();

    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (!HeroInsideAction(pThing))
            continue;
        int nResult = pThing->Action();
        if (nResult == 1 || s_bSetupPending)
            return false;
        if (nResult == 2)
            StartTeleport(pThing);
    }
    return true;
}

// Returns false when the frame must end here.
static bool HeroStep()
{
    if (hero_mode == 0)
    {
        int nFall = move_hero(0, 1, true);
        SfxHeroFalls(nFall == 0);
        if (key_up)
        {
            key_up = 0;
            if (!UseKey())
                return false;
        }
        if (key_ctrl)
        {
            key_ctrl = 0;
            if (nFall != 0)
            {
                hero_mode = 1;
                jump_pos = 0;
                hero_picoffs = 1;
                SfxPlay(SFX_JUMP);
            }
        }
    }
    else
    {
        if (move_hero(0, pJumpInfo->piDeltas[jump_pos], true) == 1)
        {
            if (pJumpInfo->piDeltas[jump_pos] > 0)
                SfxPlay(SFX_LAND);
            hero_mode = 0;
            hero_picoffs = 1;
        }
        jump_pos++;
        if (jump_pos >= pJumpInfo->nSteps)
            hero_mode = 0;
        key_ctrl = 0;
    }
    return true;
}

// Bullets leaving the view, hitting things, being fired and flying. False when the frame must
// end here.
static bool BulletStep()
{
    for (size_t i = 0; i < g_apBullets.size();)
    {
        const CBullet* pBullet = g_apBullets[i];
        int bx = BulletBoxX(pBullet);
        if (OverlapsView(bx, pBullet->py, bx + 7, pBullet->py + 7))
            i++;
        else
            RemoveBulletAt(i);
    }

    for (size_t i = 0; i < g_apBullets.size();)
    {
        const CBullet* pBullet = g_apBullets[i];
        int bx = BulletBoxX(pBullet);
        CThing* pHit = nullptr;
        for (size_t j = 0; j < g_apThings.size() && !pHit; j++)
        {
            CThing* pThing = g_apThings[j];
            if (pThing->m_bShootable && ThingBoxOverlaps(pThing, pThing->m_ShootBounds, bx,
                                                         pBullet->py, bx + 7, pBullet->py + 7))
                pHit = pThing;
        }
        if (!pHit)
        {
            i++;
            continue;
        }
        int nResult = pHit->OnHeroShot();
        if (s_bSetupPending)
            return false;
        GameThingResult(pHit, nResult);
        RemoveBulletAt(i);
    }

    if (key_shoot && bulletcount == 0 && (int)g_apBullets.size() < g_nFirepower)
    {
        bulletcount = 4;
        CBullet* pBullet = new CBullet;
        pBullet->px = hero_dir == 1 ? HeroPixelX() + 16 : HeroPixelX() - 16;
        pBullet->py = y * 16 - 2;
        pBullet->dx = hero_dir != 0 ? 16 : -16;
        g_apBullets.push_back(pBullet);
        vxSoundPlay(g_iSounds[1]);
    }
    if (bulletcount > 0)
        bulletcount--;

    for (size_t i = 0; i < g_apBullets.size();)
    {
        CBullet* pBullet = g_apBullets[i];
        int ox = pBullet->px;
        int oy = pBullet->py;
        if (pBullet->bFlying)
        {
            pBullet->px += pBullet->dx;
            pBullet->py += pBullet->dy;
            pBullet->nAnimFrame = (pBullet->nAnimFrame + 1) % 4;
        }
        pBullet->bFlying = true;

        int bx = BulletBoxX(pBullet);
        bool bHit = CheckCollision(bx, pBullet->py, bx + 7, pBullet->py + 7, true);
        if (s_bSetupPending)
            return false;
        if (bHit)
        {
            AddThing(CreateExplosion(ox, oy - 4));
            SfxPlay(SFX_HITWALL);
            RemoveBulletAt(i);
        }
        else
        {
            i++;
        }
    }
    return true;
}

// The hero touching, entering and leaving things. False when the frame must end here.
static bool TouchStep()
{
    for (size_t i = 0; i < g_apThings.size();)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->OverlapsBounds(HeroPixelX(), HeroPixelY()))
        {
            int nResult = pThing->HeroOverlaps();
            if (s_bSetupPending)
                return false;
            if (GameThingResult(pThing, nResult))
            {
                i = NextThingIndex(i, pThing);
                continue;
            }
        }

        bool bInside = HeroInsideAction(pThing);
        if (bInside && !pThing->m_bHeroInside)
            pThing->HeroEnter();
        else if (!bInside && pThing->m_bHeroInside)
            pThing->HeroLeave();
        if (s_bSetupPending)
            return false;
        i = NextThingIndex(i, pThing);
    }
    return true;
}

static void FallStep()
{
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->m_bFalls && GameThingInView(pThing) &&
            !check_solid(pThing->m_x, pThing->m_y + 1, true))
        {
            pThing->m_y++;
            SolidThingMoved(pThing);
        }
    }
}

// False when the frame must end here.
static bool TickStep()
{
    for (size_t i = 0; i < g_apThings.size();)
    {
        CThing* pThing = g_apThings[i];
        int nResult = pThing->Tick();
        if (s_bSetupPending)
            return false;
        if (nResult == -1)
            GameThingResult(pThing, nResult);
        i = NextThingIndex(i, pThing);
    }
    return true;
}

// GameHeartBeat's steps; false when a step ended the frame early.
static bool FrameSteps()
{
    if (iTeleportCountdown != 0)
    {
        iTeleportCountdown--;
        if (iTeleportCountdown == 0)
            relocate_hero(teleport_x, teleport_y);
    }

    if (++anim4_count > 3)
        anim4_count = 0;
    if (++foocount > 1)
        foocount = 0;

    if (!(key_ctrl && hero_mode == 0))
    {
        if (key_left)
        {
            key_left = 0;
            move_hero(-1, 0, true);
        }
        if (key_right)
        {
            key_right = 0;
            move_hero(1, 0, true);
        }
    }

    if (!HeroStep() || !BulletStep() || !TouchStep())
        return false;
    FallStep();
    if (!TickStep())
        return false;

    GameDrawView();
    if (nHurtCounter > 0)
        nHurtCounter--;
    if (g_bDrawFrames)
        GraphFlip();
    return true;
}

void GameHeartBeat()
{
    s_bInFrameUpdate = true;
    FrameSteps();
    s_bInFrameUpdate = false;
    if (s_bSetupPending)
    {
        s_bSetupPending = false;
        GameLevelSetup();
        if (s_bHealthAfterSetup)
            update_health(0);
    }
    s_bHealthAfterSetup = false;
}

// ---- View -------------------------------------------------------------------------------------

void GameDrawSprite(vxVisual* pVisual, int set, int index, int px, int py, bool bOpaque)
{
    CSpriteData* pSet = g_pCurMission ? g_pCurMission->GetSpriteData(set) : nullptr;
    if (!pVisual || !pSet || !pSet->GetImage())
        return;
    if (bOpaque)
        vxgDrawImage(pVisual, pSet->GetImage(), CSpriteData::SpriteX(index),
                     CSpriteData::SpriteY(index), px, py, 16, 16);
    else
        vxgDrawImageAlpha(pVisual, pSet->GetImage(), CSpriteData::SpriteX(index),
                          CSpriteData::SpriteY(index), px, py, 16, 16);
}

static void DrawPair(unsigned char set, unsigned char index, int vx, int vy)
{
    if (set == 0 && index == 0)
        return;
    CSpriteData* pSet = g_pCurMission ? g_pCurMission->GetSpriteData(set) : nullptr;
    if (!pSet || index >= SPRITES_PER_SET)
        return;
    int nFrame = (pSet->GetFlags(index) & SPRITE_ANIMATED) ? anim4_count : 0;
    GameDrawSprite(pVisView, set, index + nFrame, vx, vy, false);
}

static void DrawBlocks()
{
    if (!g_pLevel)
        return;
    for (int r = 0; r < VIEW_CELLS_HIGH; r++)
    {
        // A view between two cells shows a part of one column more.
        for (int c = 0; c < VIEW_CELLS_WIDE + xo_small; c++)
        {
            int cx = xo + c;
            int cy = yo + r;
            if (cx < 0 || cx >= LEVEL_WIDTH || cy < 0 || cy >= LEVEL_HEIGHT)
                continue;
            const unsigned char* pBlock = g_pLevel + (cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES;
            int vx = ThingViewX(cx);
            int vy = ThingViewY(cy);
            DrawPair(pBlock[2], pBlock[3], vx, vy);
            DrawPair(pBlock[0], pBlock[1], vx, vy);
        }
    }
}

static void DrawHero()
{
    if (nHurtCounter != 0 && nHurtCounter % 3 == 0)
        return;
    int nBase = hero_dir * 16 + hero_picoffs * 4;
    // Two sprites wide, centred on the hero's box.
    int sx = GameViewX(HeroPixelX()) - 8;
    int sy = GameViewY(HeroPixelY());
    GameDrawSprite(pVisView, 4, nBase, sx, sy, false);
    GameDrawSprite(pVisView, 4, nBase + 2, sx, sy + 16, false);
    GameDrawSprite(pVisView, 4, nBase + 1, sx + 16, sy, false);
    GameDrawSprite(pVisView, 4, nBase + 3, sx + 16, sy + 16, false);
}

void DrawThingsAtLayer(EvxLayer layer)
{
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (pThing->m_eLayer == layer && GameThingInView(pThing))
            pThing->Draw();
    }
}

void DrawBullets()
{
    for (size_t i = 0; i < g_apBullets.size(); i++)
    {
        CBullet* pBullet = g_apBullets[i];
        if (!OverlapsView(pBullet->px, pBullet->py, pBullet->px + 16, pBullet->py + 8))
            continue;
        int nSprite = pBullet->bDrawn ? pBullet->nAnimFrame : (pBullet->dx < 0 ? 4 : 5);
        GameDrawSprite(pVisView, 5, nSprite, GameViewX(pBullet->px), GameViewY(pBullet->py) - 4,
                       false);
        pBullet->bDrawn = true;
    }
}

// A box of a thing outlined at its cell's view position.
static void OutlineThingBox(const CThing* pThing, const SBounds& b, int nInset)
{
    int vx = ThingViewX(pThing->m_x) + b.x1 + nInset;
    int vy = ThingViewY(pThing->m_y) + b.y1 + nInset;
    vxgDrawRectangle(pVisView, vx, vy, b.x2 - b.x1 + 1 - 2 * nInset, b.y2 - b.y1 + 1 - 2 * nInset);
}

static void DrawDebugOverlay()
{
    vxgSetColorFore(pVisView, vxColor(255, 50, 255));
    for (size_t i = 0; i < g_apBullets.size(); i++)
    {
        const CBullet* pBullet = g_apBullets[i];
        if (OverlapsView(pBullet->px, pBullet->py, pBullet->px + 8, pBullet->py + 8))
            vxgDrawRectangle(pVisView, GameViewX(pBullet->px), GameViewY(pBullet->py), 16, 8);
    }

    vxgSetColorFore(pVisView, vxColor(150, 150, 150));
    for (int v = 0; v <= 40; v += 10)
        vxgDrawRectangle(pVisView, 10, 170 - 2 * v, 128, 1);

    vxgSetColorFore(pVisView, vxColor(0, 255, 0));
    for (size_t i = 0; i < afTimeTaken.size(); i++)
    {
        int t = (int)(afTimeTaken[i] * 2);
        vxgDrawRectangle(pVisView, 10 + (int)i, 170 - t, 1, t);
    }

    int nVisible = 0;
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        vxgSetColorFore(pVisView, vxColor(255, 0, 0));
        if (GameThingInView(pThing))
        {
            nVisible++;
            OutlineThingBox(pThing, pThing->m_VisibleBounds, 0);
            OutlineThingBox(pThing, pThing->m_VisibleBounds, 1);
        }

        if (pThing->OverlapsBounds(HeroPixelX(), HeroPixelY()))
            pThing->DrawActionBounds(pThing->m_bHeroInside ? vxColor(255, 255, 255)
                                                           : vxColor(0, 255, 255));
        else
            pThing->DrawActionBounds(vxColor(255, 255, 0));

        if (pThing->m_bSolid)
        {
            vxgSetColorFore(pVisView, vxColor(0, 255, 0));
            OutlineThingBox(pThing, pThing->m_SolidBounds, 0);
        }
    }

    char szText[64];
    GraphDrawString(pVisView, g_pFont8x8, 32, 16, "Debug info on (D)");
    snprintf(szText, sizeof(szText), "%d things", (int)g_apThings.size());
    GraphDrawString(pVisView, g_pFont8x8, 32, 24, szText);
    snprintf(szText, sizeof(szText), "%d visible", nVisible);
    GraphDrawString(pVisView, g_pFont8x8, 32, 32, szText);
    snprintf(szText, sizeof(szText), "[%d,%d] [%d firepower]", x, y, g_nFirepower);
    GraphDrawString(pVisView, g_pFont8x8, 32, 40, szText);
}

void GameDrawView()
{
    for (size_t i = 0; i < g_apThings.size(); i++)
    {
        CThing* pThing = g_apThings[i];
        if (GameThingInView(pThing))
            pThing->Viewed();
    }
    if (!g_bDrawFrames)
        return;

    if (pBackground)
        vxgDrawImage(pVisView, pBackground, 0, 0, VIEW_X, VIEW_Y, VIEW_WIDTH, VIEW_HEIGHT);
    else
        vxgClear(pVisView);

    DrawBlocks();
    DrawThingsAtLayer(LAYER_0);
    DrawThingsAtLayer(LAYER_1);
    DrawThingsAtLayer(LAYER_2);
    DrawHero();
    DrawThingsAtLayer(LAYER_3);
    DrawThingsAtLayer(LAYER_4);
    DrawBullets();
    if (bShowDebugInfo)
        DrawDebugOverlay();
    GraphFlipView(VIEW_CELLS_WIDE);
}

// ---- Status display ---------------------------------------------------------------------------

// Restores a rectangle of the back buffer from the skin.
static void RestoreSkin(int px, int py, int w, int h)
{
    if (pSkinGame)
        vxgDrawImage(pVisBack, pSkinGame, px, py, px, py, w, h);
}

void GameDrawSkin()
{
    if (pSkinGame)
        vxgDrawImage(pVisBack, pSkinGame, 0, 0, 320, 200);
}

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
    char szText[32];
    snprintf(szText, sizeof(szText), "%10d", score);
    RestoreSkin(224, 24, 80, 8);
    GraphDrawString(pVisBack, g_pFont8x8, 224, 24, szText);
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
        s_bHealthAfterSetup = s_bSetupPending;
    }
    if (delta < 0 && hero_mode == 1)
    {
        jump_pos = 0;
        hero_mode = 0;
    }

    unsigned char szBar[11];
    for (int i = 0; i < 10; i++)
        szBar[9 - i] = i < health ? 170 : 169;
    szBar[10] = 0;
    GraphDrawString(pVisBack, g_pFont8x8, 224, 56, szBar);
}

void GameDrawFirepower()
{
    RestoreSkin(224, 96, 80, 16);
    for (int i = 0; i < g_nFirepower; i++)
        GameDrawSprite(pVisBack, 5, 0, 224 + 16 * i, 96, false);
}

void HeroModifyFirepower(int delta)
{
    g_nFirepower += delta;
    GameDrawFirepower();
}

// ---- Level population -------------------------------------------------------------------------

int GameLoadSprites()
{
    return g_pCurMission ? g_pCurMission->LoadSprites() : -1;
}

void parse_level()
{
    for (int cy = 0; cy < LEVEL_HEIGHT; cy++)
    {
        for (int cx = 0; cx < LEVEL_WIDTH; cx++)
        {
            if (g_apThings.size() >= (size_t)GAME_MAX_LEVEL_THINGS)
            {
                printf("parse_level(): more than %d things; the rest of the level is left out.\n",
                       GAME_MAX_LEVEL_THINGS);
                return;
            }
            sprite_factory(0, 0, cx, cy, 0, true);
            sprite_factory(0, 0, cx, cy, 1, true);
        }
    }
}

void sprite_factory(unsigned char set, unsigned char index, int cx, int cy, int nPair,
                    bool bFromLevel)
{
    unsigned char* pPair = nullptr;
    if (bFromLevel)
    {
        if (!g_pLevel || cx < 0 || cx >= LEVEL_WIDTH || cy < 0 || cy >= LEVEL_HEIGHT)
            return;
        pPair = g_pLevel + (cy * LEVEL_WIDTH + cx) * LEVEL_BLOCK_BYTES + nPair * 2;
        set = pPair[0];
        index = pPair[1];
    }
    // The empty pair is never a thing, whatever type the set gives its first sprite: every
    // empty cell would be.
    if (set == 0 && index == 0)
        return;

    CSpriteData* pSet = g_pCurMission ? g_pCurMission->GetSpriteData(set) : nullptr;
    if (!pSet)
    {
        if (pPair)
            pPair[0] = pPair[1] = 0;
        return;
    }
    // A sprite index beyond the set names no sprite: the block stays as it is.
    if (index >= SPRITES_PER_SET)
        return;

    int nType = pSet->GetType(index);
    CThing* pThing = g_ThingFactory.Allocate(nType);
    if (pThing)
    {
        pThing->SetLocation(cx, cy, 0, 0, 1, 1);
        pThing->SetSprite(set, index);
        pThing->Initialize(set, index);
        AddThing(pThing);
    }
    else if (nType == BLOCK_HERO_START)
    {
        relocate_hero(cx, cy);
        hero_dir = 1;
    }
    else
    {
        return;
    }

    if (pPair)
        pPair[0] = pPair[1] = 0;
}

void AddThing(CThing* thing)
{
    if (!thing)
        return;
    g_apThings.push_back(thing);
    g_nThingListVersion++;
    thing->OnAdded();
}
