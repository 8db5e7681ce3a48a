// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "vxinput.h"

// The player's settings, kept in PathUserConfigDir()/zapnor.conf: a text file of "name = value"
// lines with comments, written with the defaults on the first run. The defaults are that file's
// text (SettingsDefaultText), so the two cannot disagree.
//
// The actions are VXKEY_WALK_LEFT + n for n below VX_NUM_ACTIONS, named in the file as
// key_walk_left, key_walk_right, key_jump, key_fire, key_use, key_menu, and pad_... alike.

struct SSettings
{
    int m_nScale = 0; // the window's factor, 1 to GRAPH_MAX_SCALE; 0 fits the desktop
    bool m_bFullScreen = false;
    int m_nSoundVolume = 100; // 0 to 100
    int m_nMusicVolume = 100;
    int m_aKeys[VX_NUM_ACTIONS][VX_MAX_BINDINGS] = {}; // keyboard symbols
    int m_anKeys[VX_NUM_ACTIONS] = {};
    int m_aButtons[VX_NUM_ACTIONS][VX_MAX_BINDINGS] = {}; // gamepad buttons
    int m_anButtons[VX_NUM_ACTIONS] = {};
    std::string m_lastName; // the last name entered on the score table, "" for none yet
    bool m_bSound = true;   // false: M turned all sound off
    bool m_bFrameRate = false;
    bool m_bShotAtWindowSize = true; // else screenshots are the 320 x 200 frame
    bool m_bDebug = false;           // the developers' keys, as --debug
};

extern SSettings g_Settings;

// The text of a first run's file.
const char* SettingsDefaultText();
void SettingsDefaults(SSettings* pSettings);

// Reads settings text over what pSettings holds. A line that is no setting, names none, or gives a
// value the setting cannot take is printed as "szFile:LINE: what is wrong" and changes nothing;
// the other lines still count, a later line over an earlier one. Returns the number of bad lines.
int SettingsParse(const char* szText, const char* szFile, SSettings* pSettings);

// Binds the keys and gamepad buttons of the settings to the game's actions.
void SettingsApplyBindings(const SSettings& settings);

// Reads the player's file into g_Settings and applies its bindings. Without a file it writes the
// defaults there first. A file that is there but cannot be read (not a regular file, a read
// error, past 1 MB, a zero byte in it) is told to the player, the defaults count, and the file is
// left alone for the whole run. The file's name; "" without a home folder.
std::string SettingsLoad();

// Sets one setting in the player's file to value: its line is rewritten in place (a file without
// one gets it at the end, and a missing file is the defaults with it), every other line kept as it
// is, written through a temporary file and a rename, under a lock. False when there is no home
// folder, the file was unreadable at the start or is now, or it cannot be written.
bool SettingsStore(const char* szName, const std::string& value);

// The action's part of its setting names ("walk_left" of key_walk_left), "" past the actions.
const char* SettingsActionName(int nAction);
// The values the file gives an action's keys ("ctrl p") and pad buttons ("7 9").
std::string SettingsKeysValue(const SSettings& settings, int nAction);
std::string SettingsButtonsValue(const SSettings& settings, int nAction);
// Stores an action's key_ and pad_ lines as settings holds them.
bool SettingsStoreBindings(const SSettings& settings, int nAction);
bool SettingsStoreYesNo(const char* szName, bool bYes);
// M: all sound off or on again (the toggle handler start-up installs remembers it).
void SettingsToggleSound();
// Keeps whether sound is on, in g_Settings and the file; the sound layer's toggle handler.
void SettingsRememberSound(bool bEnabled);
// The first line SettingsParse found bad since the last take ("zapnor.conf:LINE: what is
// wrong"), "" for none; the start shows it in the notice line.
std::string SettingsTakeFault();
