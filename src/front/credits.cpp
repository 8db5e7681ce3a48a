// SPDX-License-Identifier: GPL-3.0-or-later
#include "credits.h"

#include <new>

#include "paths.h"
#include "vximage.h"

vxImage* pImageCredits = nullptr;
CMenu creditsMenu;
const std::vector<SMenuRow> creditsMenuItems = {{1, "OK"}};
const char creditsMenuCursor[] = "\x80\x81\x82\x83";

int credits_init()
{
    pImageCredits = new (std::nothrow) vxImage();
    if (!pImageCredits)
        return -1;

    // A plain black box without a frame.
    SMenuFrame frame = c_okFrame;
    frame.m_bGlyphs = false;
    MenuInit(&creditsMenu, creditsMenuItems, frame, creditsMenuCursor, 200, 128,
             vxColor(0, 0, 0, 255));

    // A missing picture leaves it empty: the OK box then stands over the title screen.
    pImageCredits->LoadTGA(PathData("credits.tga").c_str());
    return 0;
}

void ShowCredits()
{
    if (!pImageCredits && credits_init() != 0)
        return;
    MenuPictureScreen(pImageCredits, PathData("credits.tga").c_str(), &creditsMenu);
}
