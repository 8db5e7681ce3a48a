// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "menu.h"

class vxImage;

extern vxImage* pImageCredits;
extern CMenu creditsMenu;
extern const std::vector<SMenuRow> creditsMenuItems;
extern const char creditsMenuCursor[];

// Creates the credits picture and fills its menu; -1 when the picture could not be created.
int credits_init();

// Shows the credits screen until the player leaves it.
void ShowCredits();
