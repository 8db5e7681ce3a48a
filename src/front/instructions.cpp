// SPDX-License-Identifier: GPL-3.0-or-later
#include "instructions.h"

#include <cctype>

#include "graph.h"
#include "paths.h"
#include "settings.h"
#include "vximage.h"
#include "vxinput.h"

// Shows the instructions picture with the current key bindings drawn over it. DrawKeys asks
// InstructionsKeyText for each row's words, which Bound takes from g_Settings at every showing, so
// a changed binding appears the next time the screen opens.
vxImage* pImgInstructions = nullptr;
CMenu instructionsMenu;
const std::vector<SMenuRow> instructionsMenuItems = {{1, "OK"}};
const char instructionsMenuCursor[] = "\x80\x81\x82\x83";

static const int KEY_COLUMNS = 11; // x 8 to 95, where the picture's words begin

static std::string Upper(std::string text)
{
    for (char& c : text)
        c = (char)toupper((unsigned char)c);
    return text;
}

static std::string Bound(int nAction)
{
    // The index counts from VXKEY_WALK_LEFT, so nAction must not lie below it. The value lists
    // keys parted by spaces: "ctrl p" becomes "CTRL or P", and an empty value becomes "-".
    std::string value = SettingsKeysValue(g_Settings, nAction - VXKEY_WALK_LEFT);
    std::string text;
    for (size_t at = 0; at < value.size();)
    {
        size_t end = value.find(' ', at);
        text += (text.empty() ? "" : " or ") +
                Upper(value.substr(at, end == value.npos ? end : end - at));
        at = end == value.npos ? value.size() : end + 1;
    }
    return text.empty() ? "-" : text;
}

std::string InstructionsKeyText(int nAction)
{
    std::string text = nAction == VXKEY_WALK_LEFT
                           ? Bound(VXKEY_WALK_LEFT) + "/" + Bound(VXKEY_WALK_RIGHT)
                           : Bound(nAction);
    // Cut so that it does not run into the picture's words: "LEFT or A/RIGHT or D" becomes "LEFT
    // or A/R".
    return text.substr(0, KEY_COLUMNS);
}

static void DrawKeys()
{
    const struct
    {
        int m_nAction;
        int m_nY;
    } aRows[] = {{VXKEY_WALK_LEFT, 36},
                 {VXKEY_JUMP, 46},
                 {VXKEY_FIRE, 56},
                 {VXKEY_USE, 66},
                 {VXKEY_MENU, 92}};
    for (const auto& row : aRows)
        GraphDrawString(pVisBack, g_pFont8x8, 8, row.m_nY,
                        InstructionsKeyText(row.m_nAction).c_str());
}

void ShowInstructions()
{
    MenuInit(&instructionsMenu, instructionsMenuItems, c_okFrame, instructionsMenuCursor, 220, 128,
             vxColor(0, 173, 173, 255));
    MenuPictureScreen(pImgInstructions, PathData("instructions.tga").c_str(), &instructionsMenu,
                      DrawKeys);
}
