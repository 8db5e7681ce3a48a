// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "checkpoint.h"
#include "game.h"
#include "progress.h"

// Saved games: the checkpoint record of the level being played, its start (what the level's
// set-up carried over) and the frames played from there to the checkpoint reached, so restoring
// it replays them and gives exactly what a death there would. One versioned text file per slot,
// PathUserDataDir()/saves/slotN.sav, written atomically:
//
//   zapnor-save 2
//   mission missions/outpost.txt      the mission's key (MissionKey): its line in the mission
//                                     list, a player's mission's folder name
//   mission-title Outpost
//   level 2 levels/machines.lvl       index and file of the level, to find it again
//   title Machines                    the level's title when it was saved
//   time 1766395800                   seconds since 1970
//   score 1234 / firepower 2 / lives 3 / boots 0 / foocount 0 / bulletcount 0
//   item 2 19                         a carried item's sprite set and index, up to ten lines
//   secrets 1 3 / words 0 1           found and held by the levels finished before
//   bullet 320 158 16 0 1 1 2         a bullet in flight at the level's start: px py dx dy, flying,
//                                     drawn, its frame; up to SAVE_MAX_BULLETS lines
//   checkpoint 40 12                  the cell of the checkpoint reached, -1 -1 for none
//   frames 32*12 0*3 33 288           the frames played to it, in order: a frame's latches
//                                     (GAME_LATCH_*) + 64 for L + 128 for K + 256 x its H presses,
//                                     "*N" for N frames alike; any number of such lines
//   inputs 16                         how many frames the "frames" lines hold
//   end
//
// A file that breaks any rule of this form (an unknown key, a value out of range, a missing
// line, no "end", a foreign first line, more than SAVE_MAX_BYTES) is unreadable. A save of
// version 1 lacks the last four kinds of line and restores to its level's start.

const int SAVE_SLOTS = 6;
const int SAVE_VERSION = 2;
const size_t SAVE_MAX_BYTES = 256 * 1024;
const int SAVE_MAX_BULLETS = 64;
const int SAVE_MAX_FRAMES = 18 * 60 * 60; // an hour of play in one level

struct SSaveGame
{
    std::string m_mission;
    std::string m_missionTitle;
    int m_nLevel = 0;
    std::string m_levelFile;
    std::string m_title;
    long long m_nTime = 0;
    SCarried m_carried; // at the level's start
    SMissionStats m_stats;
    int m_nVersion = SAVE_VERSION;
    std::vector<CBullet> m_aBullets; // in flight at the level's start
    int m_nCheckX = -1;
    int m_nCheckY = -1;
    std::vector<SFrameInput> m_aFrames; // from the level's start to the checkpoint
};

// The checkpoint record a save holds, to resume with CheckpointResumeNextGame.
SCheckpointRecord SaveRecord(const SSaveGame& save);

std::string SaveFormat(const SSaveGame& save);
// False for anything that is not a whole save of this version.
bool SaveParse(const char* pData, size_t nSize, SSaveGame* pSave);

enum ESaveSlot
{
    SLOT_EMPTY,
    SLOT_UNREADABLE,
    SLOT_SAVED,
};
// The slot's file (slots count from 1); "" without a per-user folder.
std::string SaveSlotPath(int nSlot);
ESaveSlot SaveReadSlot(int nSlot, SSaveGame* pSave);
bool SaveWriteSlot(int nSlot, const SSaveGame& save);
// The slot's label in the slot list, which frames it 40 glyphs wide.
std::string SaveSlotRow(int nSlot, ESaveSlot eState, const SSaveGame& save);

// Where the save's mission and level are in the data now: the level is found by its file, at its
// saved index first. False, with the reason for the player, when either no longer exists.
bool SaveLocate(const SSaveGame& save, int* pnMission, int* pnLevel, std::string* pWhy);

// The watcher's part: the level set-up just ended is the checkpoint a save takes.
void SaveNoteCheckpoint();
// The checkpoint of the level in play; false before the first set-up of a watched game.
bool SaveCheckpoint(SSaveGame* pSave);
