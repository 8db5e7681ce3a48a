// SPDX-License-Identifier: GPL-3.0-or-later
#include "playgame.h"

#include <string>

#include "ending.h"
#include "game.h"
#include "hiscores.h"
#include "mission.h"
#include "nameentry.h"
#include "progress.h"
#include "savegame.h"
#include "scores.h"
#include "selection.h"
#include "slots.h"
#include "vxinput.h"
#include "window.h"

// Takes one game from its start to the score table. StartNewGame and RestoreGame settle the
// mission, the level and what is carried in, then hand over to PlayGame. The outcome passes
// through two globals: score decides on the table, and g_pCurMission moves on after a completed
// mission.
void PlayGame(int nLevel, const SCarried* pCarried, const SMissionStats* pStats)
{
    ProgressWatchGame(true, pStats, SaveGameMenuChoice);
    score = game_startup(nLevel, pCarried);
    bool bComplete = ProgressMissionComplete();
    ProgressWatchGame(false);
    // A program asked to end enters the score under the proposed name and shows nothing more.
    bool bQuitting = vxiQuitRequested();
    if (bComplete && !bQuitting)
    {
        int nMission = 0;
        // A mission not in the list leaves nMission at the size, which counts as last, so nothing
        // past the end is read.
        while (nMission < (int)g_apMissions.size() && g_apMissions[nMission] != g_pCurMission)
            nMission++;
        bool bLast = nMission + 1 >= (int)g_apMissions.size();
        ProgressShowEnding(bLast);
        // The next game goes on with the next mission.
        if (!bLast)
            g_pCurMission = g_apMissions[nMission + 1];
    }
    if (IsNewHighScore(score))
    {
        std::string name =
            bQuitting ? ProgressProposedName() : NameEntryRun(ProgressProposedName());
        ProgressSetLastName(name.c_str());
        int nPlace = AddHighScore(name.c_str(), score);
        // Stored before the table is shown, so the entry doesn't depend on that screen being
        // closed.
        HighScoresStore();
        if (!bQuitting)
            ShowHighScores(nPlace);
    }
}

void StartNewGame()
{
    int nLevel = ChooseStartLevel();
    if (nLevel >= 0)
        PlayGame(nLevel, nullptr, nullptr);
}

void RestoreGame()
{
    SSaveGame save;
    int nMission = 0;
    int nLevel = 0;
    // Backing out leaves the current mission alone.
    if (!SaveAskRestore(WindowNotice, &save, &nMission, &nLevel))
        return;
    g_pCurMission = g_apMissions[nMission];
    // Must come before PlayGame, which starts the game this record is for.
    CheckpointResumeNextGame(SaveRecord(save));
    PlayGame(nLevel, &save.m_carried, &save.m_stats);
}
