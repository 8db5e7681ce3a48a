#include "instructions.h"

#include "paths.h"
#include "vximage.h"

vxImage* pImgInstructions = nullptr;
CMenu instructionsMenu;

SMenuItem instructionsMenuItems[] = {
    {0, "{~~~~~~}"},
    {1, "|  OK  |"},
    {0, "[~~~~~~]"},
    {0, nullptr},
};

const char instructionsMenuCursor[] = "\x80\x81\x82\x83";

void ShowInstructions()
{
    MenuInit(&instructionsMenu, instructionsMenuItems, instructionsMenuCursor, 220, 128,
             vxColor(0, 173, 173, 255));
    MenuPictureScreen(pImgInstructions, PathData("instructions.tga").c_str(), &instructionsMenu);
}
