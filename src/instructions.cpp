/*
 * Shows the instructions picture with a one-button menu over it and returns when that menu ends,
 * whatever its result.
 */
#include "instructions.h"

#include "graph.h"
#include "paths.h"
#include "vximage.h"

vxImage* pImgInstructions = nullptr;
CMenu instructionsMenu;

// A leading 0 marks a row the cursor cannot choose, and the null text ends the list.
SMenuItem instructionsMenuItems[] = {
    {0, "{~~~~~~}"},
    {1, "|  OK  |"},
    {0, "[~~~~~~]"},
    {0, nullptr},
};

const char instructionsMenuCursor[] = "\x80\x81\x82\x83";

void ShowInstructions()
{
    instructionsMenu.m_pItems = instructionsMenuItems;
    instructionsMenu.m_szCursor = instructionsMenuCursor;
    instructionsMenu.m_nX = 220;
    instructionsMenu.m_nY = 128;
    instructionsMenu.m_clrBack = vxColor(0, 173, 173, 255);

    // Read once: a picture that failed to load stays empty for the rest of the run.
    if (!pImgInstructions)
    {
        pImgInstructions = new vxImage();
        pImgInstructions->LoadTGA(PathData("instructions.tga").c_str());
    }

    vxgDrawImage(pVisBack, pImgInstructions, 0, 0, pImgInstructions->m_nWidth,
                 pImgInstructions->m_nHeight);
    // Flipped before do_menu so the page is already on screen while the menu waits.
    GraphFlip();
    do_menu(&instructionsMenu);
}
