// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <algorithm>
#include <cstring>

#include "game.h"
#include "graph.h"
#include "menu.h"
#include "settings.h"
#include "sfx.h"
#include "title.h"
#include "vximage.h"
#include "vxinput.h"
#include "vxsound.h"
#include "vxtime.h"
#include "window.h"

// Runs the options screen as a small state machine over SOptionsState: the page, the row, and what
// the screen is waiting for. OptionsStep reads one pass of input; a pending wait gets it first,
// otherwise it moves the row or goes through Change to the main page's table of functions or to
// the binding rows. Changes are made in g_Settings, applied and stored from there. OptionsDraw
// only reads the state, and OptionsScreen alternates the two until m_bOpen goes false.
static const vxColor OPTIONS_BACK(10, 40, 150, 255);
static const int BOX_COLUMNS = 34;
static const int BOX_X = (40 - BOX_COLUMNS) / 2 * 8;
static const int TITLE_Y = 48;
static const int BOX_Y = 60;
static const int VALUE_COLUMNS = 14; // the values end two columns in from the frame
static const int VOLUME_STEP = 5;

static const char* const s_aszActionLabels[VX_NUM_ACTIONS] = {
    "Walk left", "Walk right", "Jump", "Fire", "Use", "Menu", "Map",
};

// ---- The main page ------------------------------------------------------------------------------

static void ApplyVolumes()
{
    // Percent becomes a 0 to 128 scale: 50 gives 64 and 100 gives 128.
    vxSoundSetVolume(g_Settings.m_nSoundVolume * 128 / 100, g_Settings.m_nMusicVolume * 128 / 100);
}

static void ChangeVolume(int* pVolume, const char* szName, int nDelta)
{
    // Steps stop at the ends: 98 and one step up gives 100. Return comes as nDelta 0, so it
    // changes nothing and nothing is stored.
    int nVolume = std::min(std::max(*pVolume + nDelta * VOLUME_STEP, 0), 100);
    if (nVolume == *pVolume)
        return;
    *pVolume = nVolume;
    ApplyVolumes();
    SettingsStore(szName, std::to_string(nVolume));
}

static std::string ValueSound()
{
    return std::to_string(g_Settings.m_nSoundVolume);
}

static void ChangeSound(SOptionsState*, int nDelta)
{
    ChangeVolume(&g_Settings.m_nSoundVolume, "sound_volume", nDelta);
    // The effects are heard at the volume they now have.
    SfxPlay(SFX_CARDFLIP);
}

static std::string ValueMusic()
{
    return std::to_string(g_Settings.m_nMusicVolume);
}

static void ChangeMusic(SOptionsState*, int nDelta)
{
    ChangeVolume(&g_Settings.m_nMusicVolume, "music_volume", nDelta);
}

static std::string ValueFullScreen()
{
    return GraphIsFullScreen() ? "on" : "off";
}

static void ChangeFullScreen(SOptionsState*, int)
{
    WindowToggleFullScreen();
}

static std::string ValueScale()
{
    return g_Settings.m_nScale == 0 ? "fit" : std::to_string(g_Settings.m_nScale) + "x";
}

static void ChangeScale(SOptionsState* pState, int nDelta)
{
    // The choices form a ring from 0 (fit) to GRAPH_MAX_SCALE. Adding the maximum modulo one more
    // than it is a step back without going negative: were the maximum 4, Left from 0 gives 4 and
    // from 3 gives 7 % 5 = 2. Return steps forward like Right.
    int nScale = (g_Settings.m_nScale + (nDelta < 0 ? GRAPH_MAX_SCALE : 1)) % (GRAPH_MAX_SCALE + 1);
    // Tried before it is kept, so a scale that fails reaches neither g_Settings nor the file.
    if (!GraphSetScale(nScale))
    {
        pState->m_message = "The window cannot be opened so.";
        return;
    }
    g_Settings.m_nScale = nScale;
    SettingsStore("scale", std::to_string(nScale));
    if (GraphIsFullScreen())
        pState->m_message = "The window takes it after full screen.";
}

static std::string ValueFrameRate()
{
    return g_Settings.m_bFrameRate ? "on" : "off";
}

static void ChangeFrameRate(SOptionsState*, int)
{
    g_Settings.m_bFrameRate = !g_Settings.m_bFrameRate;
    // With the debug keys on, the rate stays shown even when the setting is off.
    g_bShowFrameRate = g_Settings.m_bFrameRate || g_bDebugKeys;
    SettingsStoreYesNo("frame_rate", g_Settings.m_bFrameRate);
}

static std::string ValueShots()
{
    return g_Settings.m_bShotAtWindowSize ? "window" : "320x200";
}

static void ChangeShots(SOptionsState*, int)
{
    g_Settings.m_bShotAtWindowSize = !g_Settings.m_bShotAtWindowSize;
    g_bShotAtWindowSize = g_Settings.m_bShotAtWindowSize;
    // The file's word is "frame" where the row shows "320x200".
    SettingsStore("screenshot_size", g_bShotAtWindowSize ? "window" : "frame");
}

static void OpenPage(SOptionsState* pState, int nPage)
{
    pState->m_nPage = nPage;
    // The pages differ in length, so a row number from one may not exist on another.
    pState->m_nRow = 0;
    pState->m_message.clear();
}

static void OpenKeys(SOptionsState* pState, int nDelta)
{
    // Left and Right also reach this row; only Return may open the page.
    if (nDelta == 0)
        OpenPage(pState, OPTIONS_PAGE_KEYS);
}

static void OpenPad(SOptionsState* pState, int nDelta)
{
    if (nDelta == 0)
        OpenPage(pState, OPTIONS_PAGE_PAD);
}

static void Leave(SOptionsState* pState, int nDelta)
{
    if (nDelta == 0)
        pState->m_bOpen = false;
}

// A row of the main page: its value (null for a row that opens or leaves) and what Left (-1),
// Right (+1) and Return (0) do. New settings are new rows.
struct SOptionRow
{
    const char* m_szLabel;
    std::string (*m_pfnValue)();
    void (*m_pfnChange)(SOptionsState* pState, int nDelta);
};

// A row's place here is its number in m_nRow, and MAIN_ROWS follows the table's size. Each row
// needs an m_pfnChange, which is called unchecked; only m_pfnValue may be null.
static const SOptionRow s_aMainRows[] = {
    {"Sound volume", ValueSound, ChangeSound},
    {"Music volume", ValueMusic, ChangeMusic},
    {"Full screen", ValueFullScreen, ChangeFullScreen},
    {"Window scale", ValueScale, ChangeScale},
    {"Frame rate", ValueFrameRate, ChangeFrameRate},
    {"Screenshots", ValueShots, ChangeShots},
    {"Keys", nullptr, OpenKeys},
    {"Pad buttons", nullptr, OpenPad},
    {"Back", nullptr, Leave},
};
static const int MAIN_ROWS = (int)(sizeof s_aMainRows / sizeof s_aMainRows[0]);

// ---- The keys and pad pages ---------------------------------------------------------------------

// The actions' rows, then these two.
static const int ROW_RESET = VX_NUM_ACTIONS;
static const int ROW_BACK = VX_NUM_ACTIONS + 1;

// Points into g_Settings itself, so writing through it changes the live binding. Only the first
// *BoundCount entries count.
static int* Bound(bool bKeys, int nAction)
{
    return bKeys ? g_Settings.m_aKeys[nAction] : g_Settings.m_aButtons[nAction];
}

static int* BoundCount(bool bKeys, int nAction)
{
    return bKeys ? &g_Settings.m_anKeys[nAction] : &g_Settings.m_anButtons[nAction];
}

static bool Holds(bool bKeys, int nAction, int n)
{
    const int* p = Bound(bKeys, nAction);
    return std::find(p, p + *BoundCount(bKeys, nAction), n) != p + *BoundCount(bKeys, nAction);
}

static std::string Value(bool bKeys, int nAction)
{
    return bKeys ? SettingsKeysValue(g_Settings, nAction)
                 : SettingsButtonsValue(g_Settings, nAction);
}

static std::string Named(bool bKeys, int n)
{
    return bKeys ? vxiKeyName(n) : "button " + std::to_string(n);
}

// n alone becomes the action's binding. The action nSwap held it; it takes the action's old
// bindings in its place.
static void Bind(SOptionsState* pState, bool bKeys, int nAction, int n, int nSwap)
{
    // The old bindings are copied before entry 0 is overwritten, since the swap below still needs
    // them. The whole array is copied; nOld tells how many entries are meaningful.
    int aOld[VX_MAX_BINDINGS];
    int nOld = *BoundCount(bKeys, nAction);
    memcpy(aOld, Bound(bKeys, nAction), sizeof aOld);
    Bound(bKeys, nAction)[0] = n;
    *BoundCount(bKeys, nAction) = 1;
    if (nSwap >= 0)
    {
        int* p = Bound(bKeys, nSwap);
        // std::remove closes the gap n leaves and returns the new end, from which the count
        // follows.
        int* pCount = BoundCount(bKeys, nSwap);
        *pCount = (int)(std::remove(p, p + *pCount, n) - p);
        // If the action had 1 and 2, and nSwap had 5 and 6, binding 5 leaves the action with 5 and
        // nSwap with 6, 1, 2. Old bindings beyond VX_MAX_BINDINGS are dropped, and one nSwap
        // already has is not added twice.
        for (int k = 0; k < nOld && *pCount < VX_MAX_BINDINGS; k++)
            if (!Holds(bKeys, nSwap, aOld[k]))
                p[(*pCount)++] = aOld[k];
        SettingsStoreBindings(g_Settings, nSwap);
    }
    // Applied once both actions are settled, so n is never in force for the two of them halfway
    // through a swap.
    SettingsApplyBindings(g_Settings);
    SettingsStoreBindings(g_Settings, nAction);
    pState->m_message = std::string(s_aszActionLabels[nAction]) + ": " + Value(bKeys, nAction);
    if (nSwap >= 0)
        pState->m_message +=
            ", " + std::string(s_aszActionLabels[nSwap]) + ": " + Value(bKeys, nSwap);
}

// The key or button pressed for the row's action, checked before it is bound.
static void Take(SOptionsState* pState, bool bKeys, int n)
{
    // The actions' rows come first on these pages, so the row number is the action's number.
    int nAction = pState->m_nRow;
    // Ended before the checks: after a refusal the player is back among the rows and must press
    // Return to try again. Only a clash starts another wait, below.
    pState->m_eWait = OPTIONS_WAIT_NONE;
    std::string name = Named(bKeys, n);
    if (name.empty())
    {
        pState->m_message = "That key cannot be bound.";
        return;
    }
    if (bKeys && name == "m")
    {
        pState->m_message = "M switches the sound.";
        return;
    }
    // The length test lets through longer key names that merely begin with one of these letters.
    if (bKeys && g_bDebugKeys && name.size() == 1 && strchr("dhkl", name[0]))
    {
        pState->m_message = "D, H, K and L are the debug keys.";
        return;
    }
    for (int a = 0; a < VX_NUM_ACTIONS; a++)
    {
        // The action's own key is no clash; choosing it again makes it the only binding.
        if (a == nAction || !Holds(bKeys, a, n))
            continue;
        // Nothing is bound yet. The key and its owner are kept in the state until AnswerWait gets
        // Return or Escape.
        pState->m_eWait = OPTIONS_WAIT_CONFIRM;
        pState->m_nPending = n;
        pState->m_nPendingOwner = a;
        pState->m_message = name + " is " + s_aszActionLabels[a] + "'s. Return swaps, Esc keeps.";
        return;
    }
    Bind(pState, bKeys, nAction, n, -1);
}

static void ResetBindings(SOptionsState* pState, bool bKeys)
{
    SSettings defaults;
    SettingsDefaults(&defaults);
    for (int a = 0; a < VX_NUM_ACTIONS; a++)
    {
        if (bKeys)
        {
            memcpy(g_Settings.m_aKeys[a], defaults.m_aKeys[a], sizeof defaults.m_aKeys[a]);
            g_Settings.m_anKeys[a] = defaults.m_anKeys[a];
        }
        else
        {
            memcpy(g_Settings.m_aButtons[a], defaults.m_aButtons[a], sizeof defaults.m_aButtons[a]);
            g_Settings.m_anButtons[a] = defaults.m_anButtons[a];
        }
        // Each action is stored by itself, while applying waits until all of them are back to the
        // defaults.
        SettingsStoreBindings(g_Settings, a);
    }
    SettingsApplyBindings(g_Settings);
    pState->m_message =
        bKeys ? "The keys are the defaults again." : "The buttons are the defaults again.";
}

static void ChooseBindingRow(SOptionsState* pState)
{
    bool bKeys = pState->m_nPage == OPTIONS_PAGE_KEYS;
    if (pState->m_nRow == ROW_BACK)
    {
        OpenPage(pState, OPTIONS_PAGE_MAIN);
        return;
    }
    if (pState->m_nRow == ROW_RESET)
    {
        ResetBindings(pState, bKeys);
        return;
    }
    // What was pressed before the question is no answer to it.
    vxiTakePressedSymbol();
    vxiTakePressedButton();
    // From the next pass on AnswerWait gets the input; the row stays put, as Take reads the action
    // from it.
    pState->m_eWait = bKeys ? OPTIONS_WAIT_KEY : OPTIONS_WAIT_BUTTON;
    pState->m_message = std::string("Press the ") + (bKeys ? "key" : "pad button") + " for " +
                        s_aszActionLabels[pState->m_nRow] + " (Esc: cancel)";
}

// ---- Rows ---------------------------------------------------------------------------------------

int OptionsRowCount(int nPage)
{
    return nPage == OPTIONS_PAGE_MAIN ? MAIN_ROWS : VX_NUM_ACTIONS + 2;
}

std::string OptionsRowLabel(int nPage, int nRow)
{
    // A row outside the page gives an empty string, which also keeps the table lookup below within
    // bounds.
    if (nRow < 0 || nRow >= OptionsRowCount(nPage))
        return std::string();
    if (nPage == OPTIONS_PAGE_MAIN)
        return s_aMainRows[nRow].m_szLabel;
    if (nRow == ROW_RESET)
        return "Reset to defaults";
    if (nRow == ROW_BACK)
        return "Back";
    return s_aszActionLabels[nRow];
}

std::string OptionsRowValue(int nPage, int nRow)
{
    if (nRow < 0 || nRow >= OptionsRowCount(nPage))
        return std::string();
    if (nPage == OPTIONS_PAGE_MAIN)
        return s_aMainRows[nRow].m_pfnValue ? s_aMainRows[nRow].m_pfnValue() : std::string();
    if (nRow >= VX_NUM_ACTIONS)
        return std::string();
    std::string value = Value(nPage == OPTIONS_PAGE_KEYS, nRow);
    // The dash shows that an action has nothing bound to it.
    return value.empty() ? "-" : value;
}

// ---- Input --------------------------------------------------------------------------------------

static void Cancel(SOptionsState* pState)
{
    pState->m_eWait = OPTIONS_WAIT_NONE;
    pState->m_message = "Kept as it was.";
}

// True when a wait took this pass's input.
static bool AnswerWait(SOptionsState* pState, int nSymbol, int nButton)
{
    bool bKeys = pState->m_nPage == OPTIONS_PAGE_KEYS;
    // Escape on the keyboard, or the pad's menu button while a key is asked for.
    bool bEscape = vxiKeyName(nSymbol) == "escape" || (pState->m_eWait == OPTIONS_WAIT_KEY &&
                                                       nSymbol < 0 && vxiKeyPressed(VXKEY_ESCAPE));
    switch (pState->m_eWait)
    {
    case OPTIONS_WAIT_KEY:
        if (bEscape)
            Cancel(pState);
        else if (nSymbol >= 0)
            Take(pState, true, nSymbol);
        // The wait takes the pass even when nothing was pressed, so an arrow key being bound
        // doesn't also move the row.
        return true;
    // The pad's menu button may be the very one to bind, so here only Escape on the keyboard
    // cancels.
    case OPTIONS_WAIT_BUTTON:
        if (bEscape)
            Cancel(pState);
        else if (nButton >= 0)
            Take(pState, false, nButton);
        return true;
    case OPTIONS_WAIT_CONFIRM:
        if (vxiKeyPressed(VXKEY_ENTER))
        {
            // Cleared first, so the screen is back to its rows once the swap is made.
            pState->m_eWait = OPTIONS_WAIT_NONE;
            Bind(pState, bKeys, pState->m_nRow, pState->m_nPending, pState->m_nPendingOwner);
        }
        else if (vxiKeyPressed(VXKEY_ESCAPE))
            Cancel(pState);
        return true;
    default:
        return false;
    }
}

static void MoveRow(SOptionsState* pState, int nRow)
{
    int nLast = OptionsRowCount(pState->m_nPage) - 1;
    // Stops at the first and last row without wrapping: Up on row 0 asks for -1 and gets 0, with
    // no sound.
    nRow = std::min(std::max(nRow, 0), nLast);
    if (nRow != pState->m_nRow)
        SfxPlay(SFX_CARDFLIP);
    pState->m_nRow = nRow;
}

static void Change(SOptionsState* pState, int nDelta)
{
    if (pState->m_nPage == OPTIONS_PAGE_MAIN)
    {
        // Safe to index because m_nRow starts at 0 on each page and MoveRow keeps it in range.
        s_aMainRows[pState->m_nRow].m_pfnChange(pState, nDelta);
        return;
    }
    if (nDelta == 0)
        ChooseBindingRow(pState);
}

bool OptionsStep(SOptionsState* pState)
{
    vxiPoll();
    // Both are taken on every pass, wanted or not, so that an old press can't turn up later as the
    // answer to a wait.
    int nSymbol = vxiTakePressedSymbol();
    int nButton = vxiTakePressedButton();
    if (vxiQuitRequested())
        pState->m_bOpen = false;
    // Leaving here keeps the Return or Escape that answered a wait from also acting on the row or
    // the page.
    if (!pState->m_bOpen || AnswerWait(pState, nSymbol, nButton))
        return pState->m_bOpen;

    if (vxiKeyPressed(VXKEY_M))
        SettingsToggleSound();
    if (vxiKeyPressed(VXKEY_UP))
        MoveRow(pState, pState->m_nRow - 1);
    if (vxiKeyPressed(VXKEY_DOWN))
        MoveRow(pState, pState->m_nRow + 1);
    if (vxiKeyPressed(VXKEY_HOME))
        MoveRow(pState, 0);
    if (vxiKeyPressed(VXKEY_END))
        MoveRow(pState, OptionsRowCount(pState->m_nPage) - 1);
    if (vxiKeyPressed(VXKEY_LEFT))
        Change(pState, -1);
    if (vxiKeyPressed(VXKEY_RIGHT))
        Change(pState, 1);
    if (vxiKeyPressed(VXKEY_ENTER))
    {
        SfxPlay(SFX_CHOOSE);
        Change(pState, 0);
    }
    if (vxiKeyPressed(VXKEY_ESCAPE))
    {
        SfxPlay(SFX_BACK);
        // Escape goes back one level: from the keys or pad page to the main page, and from there
        // out.
        if (pState->m_nPage == OPTIONS_PAGE_MAIN)
            pState->m_bOpen = false;
        else
            OpenPage(pState, OPTIONS_PAGE_MAIN);
    }
    return pState->m_bOpen;
}

// ---- Drawing ------------------------------------------------------------------------------------

static void DrawRow(int y, const std::string& text)
{
    // Filled first, so what lay under the row doesn't show through between the letters.
    vxgSetColorFore(pVisBack, OPTIONS_BACK);
    vxgDrawBox(pVisBack, BOX_X, y, BOX_COLUMNS * 8, 8);
    GraphDrawString(pVisBack, g_pFont8x8, BOX_X, y, text.c_str());
}

// A line of the box: its frame glyphs around inside, cut or filled to the box's width.
static std::string Framed(char cLeft, const std::string& inside, char cRight)
{
    std::string line = inside.substr(0, BOX_COLUMNS - 2);
    line.resize(BOX_COLUMNS - 2, ' ');
    return cLeft + line + cRight;
}

void OptionsDraw(const SOptionsState& state, int nFrame)
{
    // Without the picture the back buffer keeps its old contents, and the rows still paint their
    // own background.
    if (pImgMain)
        vxgDrawImage(pVisBack, pImgMain, 0, 0, pImgMain->m_nWidth, pImgMain->m_nHeight);
    TitleDrawSubtitle();
    const char* szTitle = state.m_nPage == OPTIONS_PAGE_MAIN   ? "Options"
                          : state.m_nPage == OPTIONS_PAGE_KEYS ? "Keys"
                                                               : "Pad buttons";
    // The text is centred in the 32 columns between the edges: "Keys" gets (32 - 4) / 2 = 14
    // spaces before it.
    DrawRow(TITLE_Y,
            Framed(' ', std::string((BOX_COLUMNS - 2 - strlen(szTitle)) / 2, ' ') + szTitle, ' '));
    int nRows = OptionsRowCount(state.m_nPage);
    DrawRow(BOX_Y, Framed('{', std::string(BOX_COLUMNS - 2, '~'), '}'));
    for (int r = 0; r < nRows; r++)
    {
        std::string value = OptionsRowValue(state.m_nPage, r);
        if (value.size() > (size_t)VALUE_COLUMNS)
            value = value.substr(0, VALUE_COLUMNS);
        std::string inside = "  " + OptionsRowLabel(state.m_nPage, r);
        // The label is padded so that the value ends at column 30 of 32: a value of 3 characters
        // gets 27 columns before it. The cut to VALUE_COLUMNS above leaves the label at least 16.
        inside.resize(BOX_COLUMNS - 4 - value.size(), ' ');
        // While a key, button or confirmation is awaited, question marks as long as the value
        // stand in for it.
        if (r == state.m_nRow && state.m_eWait != OPTIONS_WAIT_NONE)
            value = std::string(value.size(), '?');
        DrawRow(BOX_Y + 8 * (r + 1), Framed('|', inside + value, '|'));
    }
    int yBottom = BOX_Y + 8 * (nRows + 1);
    DrawRow(yBottom, Framed('[', std::string(BOX_COLUMNS - 2, '~'), ']'));

    // Unsigned, as a glyph above 127 could otherwise give a negative place in the font. The font
    // has 32 glyphs to a row: glyph 128 is at x 0, y 32.
    const unsigned char glyph = (unsigned char)g_szMenuCursor[nFrame % 4];
    vxgDrawImageAlpha(pVisBack, g_pFont8x8, (glyph % 32) * 8, (glyph / 32) * 8, BOX_X + 8,
                      BOX_Y + 8 * (state.m_nRow + 1), 8, 8);

    // The message takes up to two lines under the box.
    std::string message = state.m_message;
    for (int nLine = 0; nLine < 2 && !message.empty(); nLine++)
    {
        // Breaks at the last space that leaves at most 32 characters before it. With no such
        // space, or only a leading one, the line is cut at 32.
        size_t nCut = message.size() <= (size_t)BOX_COLUMNS - 2
                          ? message.size()
                          : message.rfind(' ', BOX_COLUMNS - 2);
        if (nCut == std::string::npos || nCut == 0)
            nCut = BOX_COLUMNS - 2;
        DrawRow(yBottom + 16 + 8 * nLine, Framed(' ', message.substr(0, nCut), ' '));
        // On the last line nCut + 1 is past the end, where substr would throw; the min makes it an
        // empty rest, which ends the loop.
        message = message.substr(std::min(message.size(), nCut + 1));
    }
}

void OptionsScreen()
{
    SOptionsState state;
    int nFrame = 0;
    float fNextFrame = vxTimeGetTime();
    while (OptionsStep(&state))
    {
        float fNow = vxTimeGetTime();
        // Input can wake the loop at any time, so the cursor goes by the clock and not by passes.
        if (fNow >= fNextFrame)
        {
            nFrame++;
            fNextFrame = fNow + 0.1f;
        }
        OptionsDraw(state, nFrame);
        GraphFlip();
        // Sleeps until the cursor's next step is due or input comes; the floor of 0.01 keeps the
        // wait above zero when drawing ran late.
        vxiWaitForInput(std::max(0.01f, fNextFrame - vxTimeGetTime()));
    }
    // The key that closed the screen must not reach the one under it.
    vxiWaitForKeyUp(VXKEY_ESCAPE);
    vxiWaitForKeyUp(VXKEY_ENTER);
}
