#include "credits.h"

#include <new>

#include "paths.h"
#include "vximage.h"

vxImage* pImageCredits = nullptr;
CMenu creditsMenu;

// A plain black box without a frame.
SMenuItem creditsMenuItems[] = {
    {0, "        "},
    {1, "   OK   "},
    {0, "        "},
    {0, nullptr},
};

const char creditsMenuCursor[] = "\x80\x81\x82\x83";

int credits_init()
{
    pImageCredits = new (std::nothrow) vxImage();
    if (!pImageCredits)
        return -1;

    MenuInit(&creditsMenu, creditsMenuItems, creditsMenuCursor, 200, 128, vxColor(0, 0, 0, 255));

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
