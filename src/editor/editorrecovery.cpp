// SPDX-License-Identifier: GPL-3.0-or-later
// Edits not saved when the editor is ended by a signal or the close button are kept in a recovery
// copy of the level beside the mission's levels, and offered back the next time it is opened.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "editorstate.h"
#include "menu.h"
#include "paths.h"

namespace editor
{

// "recovery-N.lvl" of the mission's folder for its N-th level.
static std::string RecoveryName(int nLevel)
{
    return "recovery-" + std::to_string(nLevel + 1) + ".lvl";
}

static std::string RecoveryPath(int nLevel)
{
    return std::string(g_pEd->m_pMission->GetFolder()) + "/" + RecoveryName(nLevel);
}

void KeepRecovery()
{
    SEditor& ed = *g_pEd;
    if (!ed.m_Edit.Changed() || !ed.m_pMission->GetFolder())
        return;
    if (ed.m_Edit.Save(RecoveryName(ed.m_nLevel).c_str()) == 0)
        printf("The unsaved edits of level %d are kept in %s.\n", ed.m_nLevel + 1,
               RecoveryPath(ed.m_nLevel).c_str());
    else
        printf("The unsaved edits of level %d could not be kept.\n", ed.m_nLevel + 1);
}

void OfferRecovery()
{
    SEditor& ed = *g_pEd;
    if (!ed.m_pMission->GetFolder())
        return;
    for (int nLevel = 0; nLevel < ed.m_pMission->NumLevels(); nLevel++)
    {
        std::string path = RecoveryPath(nLevel);
        if (!PathIsRegularFile(path.c_str()))
            continue;
        std::string level = std::to_string(nLevel + 1);
        int nChoice =
            ChooseFrom({"Restore level " + level + "'s unsaved edits", "Throw them away"});
        if (nChoice == 0)
        {
            OpenLevel(nLevel);
            if (ed.m_Edit.Load(RecoveryName(nLevel).c_str()) == 0)
            {
                ed.m_Edit.MarkChanged();
                Recheck();
                Notice("Level " + level + "'s unsaved edits are back: S saves them.");
            }
        }
        // Kept or thrown away, the copy has served; a later unsaved end writes a new one.
        if (nChoice != MENU_BACK)
            unlink(path.c_str());
        return;
    }
}

} // namespace editor
