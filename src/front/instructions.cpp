// SPDX-License-Identifier: GPL-3.0-or-later
#include "instructions.h"

#include "paths.h"
#include "vximage.h"

vxImage* pImgInstructions = nullptr;
CMenu instructionsMenu;
const std::vector<SMenuRow> instructionsMenuItems = {{1, "OK"}};
const char instructionsMenuCursor[] = "\x80\x81\x82\x83";

void ShowInstructions()
{
    MenuInit(&instructionsMenu, instructionsMenuItems, c_okFrame, instructionsMenuCursor, 220, 128,
             vxColor(0, 173, 173, 255));
    MenuPictureScreen(pImgInstructions, PathData("instructions.tga").c_str(), &instructionsMenu);
}
