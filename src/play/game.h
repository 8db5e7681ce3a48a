// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "thinglist.h"

class CThing;
class vxImage;

// ---- Game state -------------------------------------------------------------------------------

extern int score;
extern int health;       // 0 .. 10; reaching 0 kills the hero
extern int g_nFirepower; // most bullets in flight at once, also the icons shown
extern int g_iLives;     // kept for the game state; nothing draws or spends it
extern int ilevel;       // index of the current level within g_pCurMission
extern bool g_bGameRunning;
// False for a frame update and frame loop that draw no view and show no frame (the headless
// runner's no-draw mode): the game runs exactly as when it draws.
extern bool g_bDrawFrames;

extern CThingList g_apThings; // owns the live things of the level, insertion order
// The things of g_apThings that are solid, in their order there: what the solidity tests go
// through, so that their cost follows the few solid things rather than all of them. Made again
// after g_apThings changes (its Version). A thing that stops being solid stays in it
// until then, so callers still test m_bSolid; a thing becomes solid only before it is added.
const std::vector<CThing*>& GameSolidThings();
struct CBullet;
extern std::vector<CBullet*> g_apBullets; // owns the bullets in flight

// Cells of level slot 0, or null when the current level failed to load: collision then counts
// every cell as solid and the view draws no blocks.
extern unsigned char* g_pLevel;

extern vxImage* pBackground; // current level's background, null when it has none
extern vxImage* pSkinGame;   // status-display skin, loaded once

// Latched input: set while waiting for the frame, read by the frame update, reset to the keys
// held now after it.
extern int key_up;
extern int key_down;
extern int key_left;
extern int key_right;
extern int key_ctrl;
extern int key_shoot;

extern int anim4_count; // 0 1 2 3 0 ...
extern int foocount;    // 0 1 0 ...: halves the walk animation rate
extern bool bShowDebugInfo;
// The developers' keys (D, H, K, L) act only while this is set: --debug, "debug = yes", or a
// demo recorded with them. The frame rate shows while g_bShowFrameRate is set.
extern bool g_bDebugKeys;
extern bool g_bShowFrameRate;
extern std::vector<float> afTimeTaken; // ms per frame update, at most 128, oldest first

extern int g_iSounds[4];             // pickup, laser, bark, wooeep: handles of the effect table
#define FILE_GAMESKIN "gameskin.tga" // in the data folder

// ---- Bullets ----------------------------------------------------------------------------------

// One hero bullet, in level pixels. The collision box is 8 x 8 at (px + 8 when flying left,
// else px; py); the sprite is 16 wide and drawn 4 pixels above py.
struct CBullet
{
    int px = 0;
    int py = 0;
    int dx = 0;
    int dy = 0;
    bool bFlying = false; // false in the frame it is fired: it does not move then
    bool bDrawn = false;  // false until drawn once (the first drawing is the muzzle flash)
    int nAnimFrame = 0;   // 0 .. 3
};

// Frames until the hero may fire again.
extern int bulletcount;

// Acts on a thing operation's result: DESTROY destroys the thing and removes it from g_apThings,
// HANDED_OVER only removes it (another list owns it now). True when it was removed. Inside the
// frame update it only marks the thing as leaving: GameHeartBeat takes leaving things out at one
// point, after the steps, and until then every query passes over them as if they were gone.
enum class EThingResult;
bool GameThingResult(CThing* pThing, EThingResult eResult);

// ---- Session ----------------------------------------------------------------------------------

struct SCarried;
void GameInitialSetup();
int game_startup(int nLevel = 0, const SCarried* pCarried = nullptr); // one game; its score
void GameSetup();                                                     // new-game reset
void GameLevelSetup(); // sets up level ilevel of the current mission
void SetLevel(int n);  // past the last level it ends the game instead; inside the frame
                       // update the set-up waits until the update returns
int GetCurrentLevel();
void GameCleanup();
void GameFinalCleanup();

// Pieces of one pass of the frame loop, used by game_startup and by the tests.
void GameLatchKeys();                // one poll: latch held keys, note Escape, the H and D keys
bool GameEscapeWanted();             // Escape was down at a poll since the last call; clears it
void GameResetLatches();             // latches = keys held now
void GameClampHero();                // keeps the hero's cell within columns 1..126, rows 2..99
void GameRecordFrameTime(float fMs); // appends to afTimeTaken, dropping the oldest beyond 128
// Counts a frame into the readout: the rate over the frames since fStart, into szText ("%.2f");
// at 60 frames the window start moves halfway to now and the count becomes 30.
void GameFrameRateStep(int& nFrames, float& fStart, float fNow, char* szText, int nTextSize);

// ---- Frame input ------------------------------------------------------------------------------

// One frame's input as the frame update and the loop around it consume it. The live loop reads
// it from the keyboard, a demo from its file; GameRunFrame puts it in place the same way for both.
enum
{
    GAME_LATCH_UP = 1,
    GAME_LATCH_DOWN = 2,
    GAME_LATCH_LEFT = 4,
    GAME_LATCH_RIGHT = 8,
    GAME_LATCH_CTRL = 16,
    GAME_LATCH_SHOOT = 32,
};
struct SFrameInput
{
    int m_nLatches = 0;   // GAME_LATCH_* bits
    bool m_bKeyL = false; // the debug keys held, as the frame update reads them
    bool m_bKeyK = false;
    int m_nHPresses = 0; // H presses and D toggles the wait saw (live, it has acted on them)
    int m_nDToggles = 0;
    bool m_bMenu = false; // Escape opened the in-game menu, which returned m_nMenuResult
    int m_nMenuResult = 0;
};

// The frame loop's schedule and its frame-rate readout.
struct SFrameClock
{
    float m_fStart = 0;
    float m_fNow = 0;
    float m_fNext = 0;
    int m_nFrames = 0;
};
void GameClockStart(SFrameClock* pClock);
// Waits until the next frame is due, polling the keyboard at least once; with bLatch every poll
// latches keys as the live game does (GameLatchKeys), without it the keyboard only drains.
void GameWaitForFrame(SFrameClock* pClock, bool bLatch);
// The live input after the wait: the in-game menu if Escape was seen, then the latches and the
// debug keys as they stand and the H and D presses counted since the last call.
void GameReadInput(SFrameInput* pInput);
// The rest of one pass, shared by live play and demos: the input put in place, the menu result
// acted on, the rate readout, the timed frame update, the latches reset, the hero clamped.
void GameRunFrame(SFrameClock* pClock, const SFrameInput& input);
// The live loop: wait, input, frame, until the game ends or the program is asked to quit.
void GameFrameLoop();

// True while a demo supplies the input: the debug keys it holds get no key-up event, so waits
// for their release must release them.
extern bool g_bInputFromDemo;

// Watches a live game for a demo recorder; null when nothing records.
struct SGameRecorder
{
    void (*m_pfnBegin)();                         // the game is set up, no frame has run yet
    void (*m_pfnFrame)(const SFrameInput& input); // the input the coming frame update gets
    void (*m_pfnEnd)();                           // the game has ended, before its clean-up
};
extern SGameRecorder* g_pGameRecorder;

// What a level set-up carries over from the level before it, read at the end of a set-up: a
// game begun with it at that level starts as a death there would restart it. (Bullets still in
// flight are not part of it: they leave the moved view within a frame or two.)
struct SCarried
{
    int m_nScore = 0;
    int m_nFirepower = 1;
    int m_nLives = 3;
    bool m_bBoots = false; // the boots' higher jump
    int m_nFooCount = 0;
    int m_nBulletCount = 0;
    int m_nItems = 0;        // the inventory's items that outlast a level, oldest first
    int m_aItemSet[10] = {}; // sprite set and index of each
    int m_aItemIndex[10] = {};
};
// GameApplyCarried follows GameSetup (play/carried.cpp).
void GameReadCarried(SCarried* pCarried);
void GameApplyCarried(const SCarried& carried);

// Watches a live game for the player's progress and saved games; null when nothing watches
// (demos, the headless runner). Every member may be null.
struct SGameWatcher
{
    void (*m_pfnLevelLeaving)(); // a level set-up begins; the previous level's things still live
    void (*m_pfnLevelSetUp)();   // a level set-up has ended
    // The in-game menu closed with nResult, before the screen is redrawn and the frame runs.
    void (*m_pfnMenu)(int nResult);
};
extern SGameWatcher* g_pGameWatcher;

// The in-game menu, set by the front end: shows the menu over the kept view and returns the
// chosen GAME_MENU_* id. Null: the game continues. Demos record the id.
extern int (*g_pfnInGameMenu)();

// Shows the level map until the player goes on, set by the front end; the map key calls it
// where Escape would open the menu, and the frame then records GAME_MENU_MAP. Null: no map.
extern void (*g_pfnShowMap)();

// The in-game menu's ids, recorded by demos.
enum
{
    GAME_MENU_CONTINUE = 1,
    GAME_MENU_SAVE = 2,
    GAME_MENU_RESTORE = 3,
    GAME_MENU_ABORT = 4,
    GAME_MENU_OPTIONS = 5,
    GAME_MENU_RETRY = 6,   // back to the checkpoint, as a death
    GAME_MENU_RESTART = 7, // the level from its start, which becomes the checkpoint
    GAME_MENU_MAP = 8,     // the map was shown; the game goes on as after Continue
};

// What game_startup does before its loop, at any level: new game, skin, level set-up, drawing.
// With pCarried the game starts with what it holds instead of a new game's score and items.
void GameBegin(int nLevel, const SCarried* pCarried = nullptr);

// ---- Frame update -----------------------------------------------------------------------------

// The rules of one frame; it draws nothing. A level change asked for inside it waits until its
// steps have returned (m_bSetupPending), then the set-up runs once.
void GameHeartBeat();
struct SGameUpdate
{
    bool m_bRunning = false;
    bool m_bSetupPending = false;
    bool m_bHealthAfterSetup = false; // a death: the bar shows the new level's health
};
extern SGameUpdate g_GameUpdate;

// What the picture of a frame shows where the rules have moved on since, kept by the rules for
// the view: the game has always shown these values rather than the current ones.
struct SGameShown
{
    int m_nHealthBar = 10;   // the bar follows update_health, not every level set-up
    int m_nHurtCounter = 0;  // the hurt blink as the view was made, before the count-down
    bool m_bViewDue = false; // the last frame's steps all ran: its view is drawn and flipped
};
extern SGameShown g_GameShown;

// Draws a game's pictures from its state; set by the view (GameViewInstall). Null, or
// g_bDrawFrames false: nothing is drawn, and the game plays the same.
struct SGameDrawer
{
    void (*m_pfnBegin)();                   // a game's first pictures: the skin, then the level
    void (*m_pfnRedraw)();                  // the whole screen after the in-game menu, flipped
    void (*m_pfnFrame)(const char* szRate); // rate readout, status display; the view and the
                                            // flip when m_bViewDue
};
extern const SGameDrawer* g_pGameDrawer;

// ---- View -------------------------------------------------------------------------------------

// Where the view, scrolled to xo, xo_small and yo, shows level pixel (px, py), in view pixels.
int GameViewX(int px);
int GameViewY(int py);
// The thing's visible box meets the view test rectangle: the view draws it, and it may fall.
bool GameThingInView(const CThing* pThing);
// The box (level pixels) meets the view test rectangle.
bool GameOverlapsView(int x1, int y1, int x2, int y2);
// The hero's box's top-left corner in level pixels (16 x 32).
int GameHeroPixelX();
int GameHeroPixelY();
// Tells every thing in the view that the view is made (CThing::Viewed), drawn or not.
void GameViewThings();

// ---- Score, health and firepower --------------------------------------------------------------

// a + b, held at the ends of int instead of overflowing.
int GameSaturatingAdd(int a, int b);
// The score is held at the ends of int, as are health's sums before their clamp.
void update_score(int delta, int cx, int cy); // cx or cy -1: no floating score
void update_health(int delta);                // clamps to 0..10, dies at 0
void HeroModifyFirepower(int delta);

// ---- Level population -------------------------------------------------------------------------

// A level holds at most this many things: each costs every frame, so more would slow the game
// down past playing. A mission check refuses a level above it; parse_level leaves the rest out.
const int GAME_MAX_LEVEL_THINGS = 2048;

int GameLoadSprites();
void parse_level();
void sprite_factory(unsigned char set, unsigned char index, int cx, int cy, int nPair,
                    bool bFromLevel);
void AddThing(CThing* thing); // takes ownership; null is ignored
