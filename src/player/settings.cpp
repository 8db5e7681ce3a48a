// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graph.h"
#include "paths.h"
#include "progress.h"
#include "userfile.h"
#include "vxsound.h"
#include "window.h"

// Reads the player's settings from a text file of "name = value" lines, holds them in g_Settings
// and writes single changes back. The built-in default text serves twice: it is parsed to get the
// default values, and it is written out when no file exists yet. SettingsLoad parses the file over
// those defaults and then hands the key and button bindings to the input layer. Later changes go
// through SettingsStore, which rewrites one line and keeps the player's other lines. A file that
// could not be read at load blocks later stores, and the first bad line is kept until
// SettingsTakeFault collects it.
SSettings g_Settings;
// The file is there but could not be read at the start: it is left as it is for the whole run.
static bool s_bUnreadable = false;

// Joined to the user's configuration folder for the real path; alone, it labels faults found in
// the built-in text.
static const char* const SETTINGS_FILE = "zapnor.conf";
// Far beyond any settings file a player writes; a larger one is refused whole, never cut.
static const size_t MAX_FILE_SIZE = 1024 * 1024;
// Counted in bytes, since it cuts a std::string.
static const size_t LAST_NAME_MAX = 127; // the score table's name limit

// The index is the action's number throughout: in the binding arrays of SSettings and as the
// offset from VXKEY_WALK_LEFT. A new or moved name must keep to that order. With "key_" or "pad_"
// in front, each becomes a setting's name.
static const char* const s_aszActionNames[VX_NUM_ACTIONS] = {
    "walk_left", "walk_right", "jump", "fire", "use", "menu", "map",
};

// Parsed as well as written to disk, so a value changed here changes the default itself. Every
// line must therefore pass SettingsParse.
static const char s_szDefaults[] =
    "# Murg Zapnor settings.\n"
    "#\n"
    "# One setting a line, \"name = value\"; '#' starts a comment. A line that cannot be read is\n"
    "# reported with its line number and skipped; the others still count. Delete this file to\n"
    "# have it written again with the defaults. The command line's -f, -s, -sfxvol and\n"
    "# -musicvol win over it.\n"
    "\n"
    "# The window's size: the 320 x 200 picture enlarged this many times (1 to 8), or 0 for the\n"
    "# largest size that fits the desktop.\n"
    "scale = 0\n"
    "\n"
    "# Start in full screen: yes or no. F11 or Alt+Enter switch over while the game runs.\n"
    "fullscreen = no\n"
    "\n"
    "# Loudness of the sound effects and of the music, 0 (silent) to 100.\n"
    "sound_volume = 100\n"
    "music_volume = 100\n"
    "\n"
    "# Keys for the game's actions: up to 8 key names apart by spaces, or none. The names: a to "
    "z,\n"
    "# 0 to 9, left, right, up, down, ctrl, lctrl, rctrl, alt, lalt, ralt, shift, lshift, rshift,\n"
    "# space, return, escape, tab, backspace, insert, delete, home, end, pageup, pagedown, kp0 to\n"
    "# kp9, kpenter, comma, period, slash, semicolon, minus. Menus keep the cursor keys, Return\n"
    "# and Escape; with --debug, D, H, K and L are the debug keys.\n"
    "key_walk_left = left\n"
    "key_walk_right = right\n"
    "key_jump = ctrl p\n"
    "key_fire = alt\n"
    "key_use = up\n"
    "key_menu = escape\n"
    "key_map = tab\n"
    "\n"
    "# Gamepad buttons for the same actions, by number (0 to 15), or none. The D-pad and the\n"
    "# left stick always walk, and pushed up they use.\n"
    "pad_walk_left =\n"
    "pad_walk_right =\n"
    "pad_jump = 0\n"
    "pad_fire = 1\n"
    "pad_use = 2\n"
    "pad_menu = 7 9\n"
    "pad_map =\n"
    "\n"
    "# Sound on (yes) or all off (no); M switches it while the game runs.\n"
    "sound = yes\n"
    "\n"
    "# The frames a second in the top left corner while playing: yes or no.\n"
    "frame_rate = no\n"
    "\n"
    "# Screenshots (F12) at the window's size (window) or at the game's own 320 x 200 (frame).\n"
    "screenshot_size = window\n"
    "\n"
    "# The developers' keys while playing (D overlay, H, K, L with Up) and the frame rate: yes or\n"
    "# no, like the command line's --debug.\n"
    "debug = no\n"
    "\n"
    "# The name the high-score table's name box proposes. The game keeps the last name entered\n"
    "# there; empty, it proposes the login name. A '#' cannot be part of it.\n"
    "last_name =\n";

const char* SettingsDefaultText()
{
    return s_szDefaults;
}

// Clears the whole struct first, so nothing from an earlier load survives, then takes the values
// from the default text through the ordinary parser.
void SettingsDefaults(SSettings* pSettings)
{
    *pSettings = SSettings();
    SettingsParse(s_szDefaults, SETTINGS_FILE, pSettings);
}

// Cutting "\r" too lets a file with Windows line ends parse like any other. Text of blanks alone
// gives an empty string.
static std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A whole number from nLow to nHigh, digits only.
static bool ParseNumber(const std::string& value, int nLow, int nHigh, int* pNumber)
{
    // Six digits at most keep atoi far from overflow. Signs, blanks inside and an empty value are
    // refused; leading zeros pass, so "007" is 7. On failure *pNumber keeps its old value, which
    // callers rely on to leave a setting as it was.
    if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != value.npos)
        return false;
    int n = atoi(value.c_str());
    if (n < nLow || n > nHigh)
        return false;
    *pNumber = n;
    return true;
}

// Matches whole words in lower case only, so "Yes" is refused. *pYes is untouched on failure.
static bool ParseYesNo(const std::string& value, bool* pYes)
{
    for (const char* szYes : {"yes", "true", "on", "1"})
    {
        if (value == szYes)
        {
            *pYes = true;
            return true;
        }
    }
    for (const char* szNo : {"no", "false", "off", "0"})
    {
        if (value == szNo)
        {
            *pYes = false;
            return true;
        }
    }
    return false;
}

// Splits at blanks; an empty value gives no words. For "ctrl p" the first word runs from 0 to 4,
// the next starts at 5 and has no blank after it.
static std::vector<std::string> Words(const std::string& value)
{
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = value.find_first_not_of(" \t", at)) != std::string::npos)
    {
        size_t end = value.find_first_of(" \t", at);
        words.push_back(value.substr(at, end == std::string::npos ? end : end - at));
        // After the last word this is npos, from which the next search finds nothing, and the loop
        // ends.
        at = end;
    }
    return words;
}

static bool ParseFlagSetting(const std::string& name, const std::string& value,
                             SSettings* pSettings, char* szError, int nErrorSize, bool* pOk);
static void NoteFault(const char* szFile, int nLine, const char* szError);

// Reads the value of the named setting into pSettings; otherwise szError says why not.
static bool ParseSetting(const std::string& name, const std::string& value, SSettings* pSettings,
                         char* szError, int nErrorSize)
{
    if (name == "scale")
    {
        // A refused number leaves the scale as the defaults or an earlier line set it.
        if (ParseNumber(value, 0, GRAPH_MAX_SCALE, &pSettings->m_nScale))
            return true;
        snprintf(szError, nErrorSize, "scale wants a whole factor from 0 to %d, not \"%s\"",
                 GRAPH_MAX_SCALE, value.c_str());
        return false;
    }
    if (name == "fullscreen")
    {
        if (ParseYesNo(value, &pSettings->m_bFullScreen))
            return true;
        snprintf(szError, nErrorSize, "fullscreen wants yes or no, not \"%s\"", value.c_str());
        return false;
    }
    if (name == "sound_volume" || name == "music_volume")
    {
        int* pVolume =
            name == "sound_volume" ? &pSettings->m_nSoundVolume : &pSettings->m_nMusicVolume;
        if (ParseNumber(value, 0, 100, pVolume))
            return true;
        snprintf(szError, nErrorSize, "%s wants a number from 0 to 100, not \"%s\"", name.c_str(),
                 value.c_str());
        return false;
    }
    if (name == "last_name")
    {
        // Cut, it may end in a blank, which the next read of the stored line would not keep.
        pSettings->m_lastName = Trimmed(value.substr(0, LAST_NAME_MAX));
        return true;
    }
    // Two answers come back: the return value tells whether the name belongs to that group, bOk
    // whether its value was good. Only a name outside the group goes on to the bindings.
    bool bOk = false;
    if (ParseFlagSetting(name, value, pSettings, szError, nErrorSize, &bOk))
        return bOk;
    bool bKeys = name.compare(0, 4, "key_") == 0;
    bool bPad = name.compare(0, 4, "pad_") == 0;
    int nAction = -1;
    // The prefix test in the condition also guards the compare: a name shorter than four
    // characters has neither prefix, so compare never starts past its end, which would throw.
    for (int a = 0; a < VX_NUM_ACTIONS && (bKeys || bPad); a++)
        if (name.compare(4, std::string::npos, s_aszActionNames[a]) == 0)
            nAction = a;
    if (nAction < 0)
    {
        snprintf(szError, nErrorSize, "there is no setting \"%s\"", name.c_str());
        return false;
    }
    // The bindings are gathered here and copied only when the whole line is good, so one bad word
    // leaves the action's earlier bindings complete.
    int aBound[VX_MAX_BINDINGS];
    int nBound = 0;
    for (const std::string& word : Words(value))
    {
        int aSymbols[2];
        // One key name can stand for two keys, as "ctrl" does for left and right, hence room for
        // two symbols.
        int nSymbols = bKeys ? vxiKeysByName(word.c_str(), aSymbols) : 0;
        if (bPad && ParseNumber(word, 0, VX_MAX_PAD_BUTTON, &aSymbols[0]))
            nSymbols = 1;
        if (nSymbols == 0)
        {
            if (bKeys)
                snprintf(szError, nErrorSize, "%s: there is no key \"%s\"", name.c_str(),
                         word.c_str());
            else
                snprintf(szError, nErrorSize, "%s: \"%s\" is no button number from 0 to %d",
                         name.c_str(), word.c_str(), VX_MAX_PAD_BUTTON);
            return false;
        }
        // Tested before the copy, so aBound cannot overrun. Keys are counted, not names: "ctrl p"
        // takes three places.
        if (nBound + nSymbols > VX_MAX_BINDINGS)
        {
            snprintf(szError, nErrorSize, "%s: at most %d %s", name.c_str(), VX_MAX_BINDINGS,
                     bKeys ? "keys" : "buttons");
            return false;
        }
        for (int i = 0; i < nSymbols; i++)
            aBound[nBound++] = aSymbols[i];
    }
    int* pTo = bKeys ? pSettings->m_aKeys[nAction] : pSettings->m_aButtons[nAction];
    // Entries past nBound keep old values; only the count tells which are valid. An empty value
    // copies nothing and sets the count to 0, which unbinds the action.
    memcpy(pTo, aBound, sizeof(int) * nBound);
    (bKeys ? pSettings->m_anKeys : pSettings->m_anButtons)[nAction] = nBound;
    return true;
}

// Changes only the settings the text names, so the caller fills in the defaults beforehand. When a
// name occurs twice, the later good line wins. Returns the number of lines skipped as bad; a null
// text counts as empty.
int SettingsParse(const char* szText, const char* szFile, SSettings* pSettings)
{
    int nBad = 0;
    int nLine = 0;
    const char* p = szText;
    while (p && *p)
    {
        const char* end = strchr(p, '\n');
        std::string line = end ? std::string(p, end - p) : std::string(p);
        // Null after a last line without a newline, which ends the loop.
        p = end ? end + 1 : nullptr;
        // Counted before blank and comment lines are passed over, so the number matches what an
        // editor shows.
        nLine++;
        // The comment goes before the line is split, so a value can never hold a '#'.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = Trimmed(line);
        if (line.empty())
            continue;
        char szError[256];
        // The first '=' divides the line; later ones belong to the value, so "last_name = a=b"
        // gives "a=b".
        size_t equals = line.find('=');
        bool bOk = false;
        if (equals == std::string::npos)
            snprintf(szError, sizeof szError, "\"%.64s\" is no setting: name = value",
                     line.c_str());
        else
            bOk = ParseSetting(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)),
                               pSettings, szError, sizeof szError);
        if (!bOk)
        {
            NoteFault(szFile, nLine, szError);
            printf("%s:%d: %s; the line is skipped.\n", szFile, nLine, szError);
            nBad++;
        }
    }
    return nBad;
}

// Needs the VXKEY codes to follow VXKEY_WALK_LEFT in the order of the action names. An action with
// a count of 0 is passed on as well.
void SettingsApplyBindings(const SSettings& settings)
{
    for (int a = 0; a < VX_NUM_ACTIONS; a++)
    {
        vxiBindKeys(VXKEY_WALK_LEFT + a, settings.m_aKeys[a], settings.m_anKeys[a]);
        vxiBindPadButtons(VXKEY_WALK_LEFT + a, settings.m_aButtons[a], settings.m_anButtons[a]);
    }
}

static bool WriteDefaults(const std::string& file)
{
    return UserFileWrite(file, s_szDefaults);
}

// Returns the file's path, or an empty string without a configuration folder. Whatever happens to
// the file, g_Settings ends up filled and the bindings are applied.
std::string SettingsLoad()
{
    SettingsDefaults(&g_Settings);
    s_bUnreadable = false;
    std::string dir = PathUserConfigDir();
    std::string file = dir.empty() ? std::string() : dir + "/" + SETTINGS_FILE;
    std::string text;
    char szText[1200];
    // Without a home there is nowhere to keep them, and the defaults count.
    EUserFileRead eRead =
        file.empty() ? USERFILE_MISSING : UserFileRead(file, MAX_FILE_SIZE, &text);
    // A zero byte would end the text early for the parser but not for the next store.
    bool bZero = eRead == USERFILE_READ && text.find('\0') != std::string::npos;
    if (eRead == USERFILE_READ && !bZero)
    {
        // Parsed over the defaults set above, so a file that lacks a setting keeps the default for
        // it.
        SettingsParse(text.c_str(), file.c_str(), &g_Settings);
    }
    else if (eRead != USERFILE_MISSING)
    {
        // From here on SettingsStore refuses to write, otherwise a change made in the game would
        // replace the file the player may still want to repair.
        s_bUnreadable = true;
        snprintf(szText, sizeof szText,
                 "Cannot read the settings in %s (%s): the defaults count, and the file is left "
                 "as it is.",
                 file.c_str(),
                 bZero ? "it holds a zero byte" : UserFileReadError(eRead, MAX_FILE_SIZE).c_str());
        WindowNotice(szText);
    }
    else if (!file.empty() && !WriteDefaults(file))
    {
        // The reason is taken from errno, so no call that could change it may come between the
        // failed write and this one.
        snprintf(szText, sizeof szText,
                 "Cannot write the settings file %s (%s): the defaults count.", file.c_str(),
                 strerror(errno));
        WindowNotice(szText);
    }
    SettingsApplyBindings(g_Settings);
    return file;
}

// The line sets szName: "szName = ..." with blanks allowed around the name.
static bool SetsName(const std::string& line, const char* szName)
{
    // The '=' must come before any '#', so "# scale = 2" does not count as setting scale. The
    // whole name is compared: "sound_volume = 5" does not match "sound".
    size_t equals = line.find('=');
    size_t hash = line.find('#');
    return equals != std::string::npos && (hash == std::string::npos || hash > equals) &&
           Trimmed(line.substr(0, equals)) == szName;
}

// Changes one setting in the file and keeps the other lines with their comments and order. It does
// not touch g_Settings; callers update that themselves. False when there is no folder, the file
// was unreadable at load or is now, or the write fails.
bool SettingsStore(const char* szName, const std::string& value)
{
    std::string dir = PathUserConfigDir();
    if (dir.empty() || s_bUnreadable)
        return false;
    std::string file = dir + "/" + SETTINGS_FILE;
    // Lives until the function returns, so it spans the read, the change and the write. Taken
    // after the read, it would let another process's change be lost.
    CUserFileLock lock(file);
    std::string text;
    // Only a missing file starts from the defaults: one that cannot be read now keeps its lines.
    EUserFileRead eRead = UserFileRead(file, MAX_FILE_SIZE, &text);
    if (eRead == USERFILE_MISSING)
        text = s_szDefaults;
    else if (eRead != USERFILE_READ || text.find('\0') != std::string::npos)
        return false;
    std::string wanted = std::string(szName) + " = " + value;
    std::string out;
    bool bDone = false;
    for (size_t at = 0; at < text.size();)
    {
        // A last line without a newline is taken too, and gets one when it is written back.
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!bDone && SetsName(line, szName))
        {
            line = wanted;
            bDone = true;
        }
        out += line + "\n";
    }
    // The file had no line for this name, as when the player deleted it, so one is added at the
    // end.
    if (!bDone)
        out += wanted + "\n";
    return UserFileWrite(file, out);
}

// ---- The options screen's settings ------------------------------------------------------------

// The yes-or-no settings and the screenshot size; false for a name that is none of them.
static bool ParseFlagSetting(const std::string& name, const std::string& value,
                             SSettings* pSettings, char* szError, int nErrorSize, bool* pOk)
{
    if (name == "screenshot_size")
    {
        *pOk = value == "window" || value == "frame";
        if (*pOk)
            pSettings->m_bShotAtWindowSize = value == "window";
        else
            snprintf(szError, nErrorSize, "screenshot_size wants window or frame, not \"%s\"",
                     value.c_str());
        return true;
    }
    // A null pointer marks a name that is not a flag; *pOk is then left alone and ParseSetting
    // tries the bindings.
    bool* pFlag = name == "sound"        ? &pSettings->m_bSound
                  : name == "frame_rate" ? &pSettings->m_bFrameRate
                  : name == "debug"      ? &pSettings->m_bDebug
                                         : nullptr;
    if (!pFlag)
        return false;
    *pOk = ParseYesNo(value, pFlag);
    if (!*pOk)
        snprintf(szError, nErrorSize, "%s wants yes or no, not \"%s\"", name.c_str(),
                 value.c_str());
    return true;
}

const char* SettingsActionName(int nAction)
{
    // An index out of range gives an empty string rather than reading past the table.
    return nAction >= 0 && nAction < VX_NUM_ACTIONS ? s_aszActionNames[nAction] : "";
}

// The reverse of reading a key_ line: builds text that ParseSetting turns back into the same keys.
// With left ctrl, right ctrl and p bound, the result is "ctrl p". nAction must be a valid action,
// as it is not checked here.
std::string SettingsKeysValue(const SSettings& settings, int nAction)
{
    std::string value;
    const int* pKeys = settings.m_aKeys[nAction];
    int nKeys = settings.m_anKeys[nAction];
    // Marks keys already written as the second half of a pair, so they do not appear again on
    // their own.
    std::vector<bool> abTaken(nKeys, false);
    for (int k = 0; k < nKeys; k++)
    {
        if (abTaken[k])
            continue;
        std::string name = vxiKeyName(pKeys[k]);
        // Both keys of a pair ("ctrl": left and right) go back under the pair's name.
        for (const char* szPair : {"ctrl", "alt", "shift"})
        {
            int aPair[2];
            vxiKeysByName(szPair, aPair);
            // Joins a pair only when its first key comes before its second; in the other order
            // both are written under their own names. The two need not be neighbours, since the
            // search covers the rest of the list.
            for (int j = k + 1; j < nKeys && pKeys[k] == aPair[0]; j++)
                if (pKeys[j] == aPair[1] && !abTaken[j])
                {
                    abTaken[j] = true;
                    name = szPair;
                    break;
                }
        }
        abTaken[k] = true;
        // A key without a name is left out, since the parser could not read it back.
        if (!name.empty())
            value += (value.empty() ? "" : " ") + name;
    }
    return value;
}

// Numbers apart by single blanks, such as "7 9"; no buttons give an empty value, which reads back
// as unbound.
std::string SettingsButtonsValue(const SSettings& settings, int nAction)
{
    std::string value;
    for (int b = 0; b < settings.m_anButtons[nAction]; b++)
        value += (b ? " " : "") + std::to_string(settings.m_aButtons[nAction][b]);
    return value;
}

bool SettingsStoreBindings(const SSettings& settings, int nAction)
{
    std::string name = SettingsActionName(nAction);
    bool bKeys = SettingsStore(("key_" + name).c_str(), SettingsKeysValue(settings, nAction));
    // The store stands before "&& bKeys" so that the buttons are written even when the keys
    // failed. True only if both succeeded.
    return SettingsStore(("pad_" + name).c_str(), SettingsButtonsValue(settings, nAction)) && bKeys;
}

bool SettingsStoreYesNo(const char* szName, bool bYes)
{
    return SettingsStore(szName, bYes ? "yes" : "no");
}

// Neither g_Settings nor the file changes here; SettingsRememberSound does that part.
void SettingsToggleSound()
{
    vxSoundToggle();
}

// The value in memory changes even if the file cannot be written; the choice then lasts for this
// run only.
void SettingsRememberSound(bool bEnabled)
{
    g_Settings.m_bSound = bEnabled;
    SettingsStoreYesNo("sound", bEnabled);
}

// The first bad line since the last take, for the player to see at start.
static std::string s_fault;

static void NoteFault(const char* szFile, int nLine, const char* szError)
{
    // Later faults are dropped until this one is taken, so the player sees the first;
    // SettingsParse still prints each of them.
    if (!s_fault.empty())
        return;
    // Only the file's own name is kept, giving "zapnor.conf:12: ..." instead of a full path.
    // Without a slash the name is used whole.
    const char* szBase = strrchr(szFile, '/');
    s_fault =
        std::string(szBase ? szBase + 1 : szFile) + ":" + std::to_string(nLine) + ": " + szError;
}

std::string SettingsTakeFault()
{
    std::string fault;
    // The swap empties s_fault, so a second call returns an empty string and the next bad line can
    // be noted again.
    fault.swap(s_fault);
    return fault;
}
