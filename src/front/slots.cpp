// SPDX-License-Identifier: GPL-3.0-or-later
#include "slots.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "game.h"
#include "graph.h"
#include "menu.h"
#include "mission.h"
#include "options.h"
#include "progress.h"
#include "savegame.h"
#include "window.h"

// A slot a row: "| 2 Outpost  The Yard  1500 01-04 09:12 |".
static const SMenuFrame c_slotFrame = {40, 1, true};

// Reads the slots anew on each call, so the rows show the files as they stand now. Row ids are the
// slot numbers, which start at 1, so callers take a result below 1 as no choice.
int SaveChooseSlot(const char* szNotice)
{
    std::vector<SMenuRow> rows;
    for (int n = 1; n <= SAVE_SLOTS; n++)
    {
        // Declared inside the loop so that nothing read from one slot carries over into the next
        // row.
        SSaveGame save;
        rows.push_back({n, SaveSlotRow(n, SaveReadSlot(n, &save), save)});
    }
    CMenu menu;
    MenuInit(&menu, rows, c_slotFrame, g_szMenuCursor, -1, -1, vxColor(0, 70, 90, 255));
    GraphNotice(szNotice, 1000.0f);
    int nSlot = MenuChoose(&menu);
    // Reached for a choice and for Escape alike, and before a caller posts its result, so this
    // call cannot replace that text.
    GraphNotice("", 0);
    return nSlot;
}

static void Tell(const std::string& text)
{
    WindowNotice(text.c_str());
}

// Works in two stages: SaveReadSlot fills *pSave, then SaveLocate turns it into a mission index
// and a level. Use the outputs only after true; a failed call may already have written to *pSave.
bool SaveLoadChosen(int nSlot, SSaveGame* pSave, int* pnMission, int* pnLevel)
{
    ESaveSlot eState = SaveReadSlot(nSlot, pSave);
    if (eState != SLOT_SAVED)
    {
        std::string text = "Slot " + std::to_string(nSlot) +
                           (eState == SLOT_EMPTY ? " holds no saved game."
                                                 : " holds a file that is not a saved game.");
        printf("%s\n", text.c_str());
        GraphNotice(text.c_str());
        return false;
    }
    std::string why;
    if (!SaveLocate(*pSave, pnMission, pnLevel, &why))
    {
        Tell(why + " It cannot be restored.");
        return false;
    }
    return true;
}

// Takes the checkpoint before showing the slots, so a level without one is refused before the
// player is asked to choose.
static void SaveFromMenu()
{
    SSaveGame save;
    if (!SaveCheckpoint(&save))
    {
        // A level that failed to load, or a mission the list does not name, has no checkpoint.
        printf("This level cannot be saved.\n");
        GraphNotice("This level cannot be saved.");
        return;
    }
    int nSlot = SaveChooseSlot("Save in which slot?");
    if (nSlot < 1)
        return;
    // Stamped after the choice, so time spent in the slot list is not part of it.
    save.m_nTime = (long long)time(nullptr);
    if (SaveWriteSlot(nSlot, save))
    {
        std::string text = "Saved in slot " + std::to_string(nSlot) + ".";
        printf("%s %s\n", text.c_str(), SaveSlotPath(nSlot).c_str());
        GraphNotice(text.c_str());
    }
    else
        Tell("The game could not be saved in " +
             (SaveSlotPath(nSlot).empty() ? std::string("a per-user folder (no home folder)")
                                          : SaveSlotPath(nSlot)) +
             ".");
}

// Leaves the running game alone: it just fills the outputs, and the caller does the starting.
bool SaveAskRestore(void (*pfnTell)(const char*), SSaveGame* pSave, int* pnMission, int* pnLevel)
{
    // A demo records input from a fresh start; a restored game cannot be replayed from it.
    if (g_pGameRecorder)
    {
        pfnTell("No restoring while a demo is recorded.");
        return false;
    }
    int nSlot = SaveChooseSlot("Restore which slot?");
    if (nSlot < 1 || !SaveLoadChosen(nSlot, pSave, pnMission, pnLevel))
        return false;
    printf("Restored slot %d: %s, %s, score %d.\n", nSlot, pSave->m_missionTitle.c_str(),
           pSave->m_title.c_str(), pSave->m_carried.m_nScore);
    return true;
}

static void TellInGame(const char* szText)
{
    printf("%s\n", szText);
    GraphNotice(szText);
}

// Nothing of the current game is torn down until a save has been read and located, so Escape or a
// bad slot returns to it unchanged.
static void RestoreFromMenu()
{
    SSaveGame save;
    int nMission = 0;
    int nLevel = 0;
    if (!SaveAskRestore(TellInGame, &save, &nMission, &nLevel))
        return;
    // Cleanup runs while g_pCurMission still names the old game's mission; the new mission,
    // statistics and checkpoint are then set before GameBegin.
    GameCleanup();
    g_pCurMission = g_apMissions[nMission];
    ProgressWatchGame(true, &save.m_stats, SaveGameMenuChoice);
    CheckpointResumeNextGame(SaveRecord(save));
    GameBegin(nLevel, &save.m_carried);
}

void SaveGameMenuChoice(int nResult)
{
    if (nResult == GAME_MENU_SAVE)
        SaveFromMenu();
    else if (nResult == GAME_MENU_RESTORE)
        RestoreFromMenu();
    else if (nResult == GAME_MENU_OPTIONS)
        OptionsScreen();
}
