// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

class CMission;

// What the level checks need of the sprite sets a level draws from: the content compiler answers
// from its catalogue, the editor from the mission being edited.
class CSpriteLookup
{
public:
    virtual ~CSpriteLookup() {}
    virtual bool HasSet(int nSet) const = 0;
    // 0 for a set the lookup lacks or an index outside 0..127.
    virtual int Type(int nSet, int nIndex) const = 0;
    virtual int Extra(int nSet, int nIndex, int k) const = 0;
    virtual int Flags(int nSet, int nIndex) const = 0;
};

// The sprite sets of a mission, as loaded.
class CMissionSprites : public CSpriteLookup
{
public:
    explicit CMissionSprites(const CMission* pMission) : m_pMission(pMission) {}
    bool HasSet(int nSet) const override;
    int Type(int nSet, int nIndex) const override;
    int Extra(int nSet, int nIndex, int k) const override;
    int Flags(int nSet, int nIndex) const override;

private:
    const CMission* m_pMission;
};

enum ELevelFault
{
    LEVEL_FAULT_UNDEFINED_SET,     // box contents name a set the mission lacks (m_nNumber)
    LEVEL_FAULT_SECOND_START,      // m_nFirstX, m_nFirstY: the first one
    LEVEL_FAULT_NO_START,          // no cell
    LEVEL_FAULT_CRAMPED_START,     // the start lacks two free cells or is by the level's edge
    LEVEL_FAULT_NO_EXIT,           // no cell
    LEVEL_FAULT_DOOR_NO_KEY,       // door m_nNumber
    LEVEL_FAULT_DOOR_NO_ACTIVATOR, // door m_nNumber
    LEVEL_FAULT_LONE_TELEPORTER,   // teleporter m_nNumber has no partner
    LEVEL_FAULT_CHECKPOINT_FLOATS, // a checkpoint with no solid cell under it
    LEVEL_FAULT_CHECKPOINT_BURIED, // a checkpoint in a solid cell
};

// One fault at cell (m_nX, m_nY); -1, -1 for a fault of the whole level.
struct SLevelFault
{
    ELevelFault m_eKind;
    int m_nX;
    int m_nY;
    int m_nNumber;
    int m_nFirstX;
    int m_nFirstY;
};

// The rules a playable level keeps: one hero start with two free cells above each other away
// from the edge, an exit, a key and an activator for every door's number, teleporters in pairs
// (box contents count as what they hold), checkpoints in free cells standing on solid ones. Faults come in the order the grid is read (rows top
// first), then the start, the exit, the doors and the teleporters.
std::vector<SLevelFault> LevelCheck(const unsigned char* pGrid, const CSpriteLookup& sprites);

// The fault in words; szFirst says where the first hero start is ("on line 12", "at 4,20").
std::string LevelFaultText(const SLevelFault& fault, const std::string& sFirst);
