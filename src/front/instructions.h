// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "menu.h"

class vxImage;

extern vxImage* pImgInstructions;
extern CMenu instructionsMenu;
extern const std::vector<SMenuRow> instructionsMenuItems;
extern const char instructionsMenuCursor[];

// The keys bound to an action as the instructions name them ("CTRL or P"), at most 11 glyphs;
// VXKEY_WALK_LEFT stands for both ways of walking ("LEFT/RIGHT").
std::string InstructionsKeyText(int nAction);

// Shows the instructions screen, the keys drawn as bound, until the player leaves it.
void ShowInstructions();
