// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "menu.h"

class vxImage;

extern vxImage* pImgInstructions;
extern CMenu instructionsMenu;
extern const std::vector<SMenuRow> instructionsMenuItems;
extern const char instructionsMenuCursor[];

// Shows the instructions screen until the player leaves it.
void ShowInstructions();
