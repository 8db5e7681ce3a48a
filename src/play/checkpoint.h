// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "game.h"

// The checkpoint record: what a death in the level brings back. It is the level's start (what
// its set-up carried, and the bullets still in flight then) plus every frame's input played from
// there to the checkpoint touched last; bringing it back sets the level up again and replays
// those frames without drawing, sound or watcher, so it is exact by construction and small
// enough to save. The level start is the first record.
//
// Touching a checkpoint records only when it is not the one the record already holds: touching
// it twice keeps the first record, unless another was touched in between.
struct SCheckpointRecord
{
    int m_nLevel = -1; // the level it belongs to; -1 before any set-up
    SCarried m_start;
    std::vector<CBullet> m_aStartBullets;
    std::vector<SFrameInput> m_aFrames; // the frames from the start to the checkpoint
    int m_nCheckX = -1;                 // cell of the checkpoint it holds; -1 at the level's start
    int m_nCheckY = -1;
};

const SCheckpointRecord& CheckpointRecord();
// At the end of a level's set-up from its file: the record becomes the level's start.
void CheckpointLevelStarted();
// The H presses the wait before the coming frame acted on (GameRunFrame).
void CheckpointNoteHPresses(int nPresses);
// A frame update begins: its latches and debug keys, as they stand, join the frames played.
void CheckpointNoteFrame();
// The frame update has ended.
void CheckpointFrameDone();
// The hero touches the checkpoint at cell (cx, cy): unless the record holds it already, the
// record is taken when the frame ends with the hero alive.
void CheckpointTouched(int cx, int cy);
// True while a record is being brought back: nothing is drawn, heard or shown then.
bool CheckpointReplaying();
// A death's set-up: the level ilevel from its record when the record is this level's, else
// from its file.
void CheckpointSetLevelUp();
// Brings the record back (health full); with bFromStart the level's start instead, which then
// becomes the record (the in-game menu's Restart level).
void CheckpointRestore(bool bFromStart = false);
// The next game begun (GameBegin, with the record's start as what it carries) resumes the
// record: its frames are replayed, as a death there would bring it back. A record without
// frames leaves the game at the level's start.
void CheckpointResumeNextGame(const SCheckpointRecord& record);
// GameBegin's part, after its level set-up.
void CheckpointResumePending();

// ---- What the view has shown ------------------------------------------------------------------

// The cells that have been in the view since the level's start, as the record holds them too
// (they follow from its frames). Marked wherever the view is made (GameViewThings).
void CheckpointNoteViewed();
bool CheckpointCellSeen(int cx, int cy);
