// SPDX-License-Identifier: GPL-3.0-or-later
#include "savegame.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "graph.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "mission.h"
#include "paths.h"
#include "thing.h"
#include "userfile.h"
#include "window.h"

// Turns the state at a level's checkpoint into a line-based text save and back again.
// SaveNoteCheckpoint keeps the mission, level and stats in s_checkpoint when a level is set up,
// and SaveCheckpoint joins them with the current checkpoint record. SaveWriteSlot sends the result
// through SaveFormat to a slot file, while SaveReadSlot passes the file's text through SaveParse,
// which takes the whole save or refuses it. A loaded save is matched to the present mission list
// by SaveLocate, and SaveRecord turns it back into a checkpoint record. SaveFormat and the parsers
// must change together, since an unknown, repeated or missing key makes a save unreadable.
static const char* const SAVE_MAGIC = "zapnor-save";
static const size_t SAVE_TEXT_MAX = 200; // a name or title in a save

// ---- Format -----------------------------------------------------------------------------------

static const int FRAME_KEY_L = 64;
// Bits 0 to 5 of a frame value hold the latches, bits 6 and 7 the two keys, and the H presses
// count in steps of 256 above them. With 15 presses at most, the largest value is 15 * 256 + 255 =
// 4095, the upper limit ParseFrames accepts.
static const int FRAME_KEY_K = 128;
static const int FRAME_H_PRESS = 256;
static const int FRAME_MAX_H = 15;

// Packs one frame into a number, so that like frames can be compared and counted as runs. Latches
// 5 with K held and two H presses give 5 + 128 + 512 = 645. Presses beyond 15 are cut to 15, so
// such a frame does not come back exactly as it was.
static int FrameValue(const SFrameInput& frame)
{
    return (frame.m_nLatches & 63) | (frame.m_bKeyL ? FRAME_KEY_L : 0) |
           (frame.m_bKeyK ? FRAME_KEY_K : 0) |
           std::min(frame.m_nHPresses, FRAME_MAX_H) * FRAME_H_PRESS;
}

// Reverses FrameValue: 645 gives latches 645 & 63 = 5, L up, K down and 645 / 256 = 2 presses. The
// division needs no mask because ParseFrames has already limited the value.
static SFrameInput FrameFromValue(int nValue)
{
    SFrameInput frame;
    frame.m_nLatches = nValue & 63;
    frame.m_bKeyL = (nValue & FRAME_KEY_L) != 0;
    frame.m_bKeyK = (nValue & FRAME_KEY_K) != 0;
    frame.m_nHPresses = nValue / FRAME_H_PRESS;
    return frame;
}

// Writes the magic and version first and "end" last, as SaveParse demands. The "inputs" total has
// to follow the "frames" lines, because the parser compares it with the frames collected so far
// and takes no more of them afterwards.
std::string SaveFormat(const SSaveGame& save)
{
    const SCarried& c = save.m_carried;
    char szBuf[1024];
    snprintf(szBuf, sizeof szBuf,
             "%s %d\nmission %s\nmission-title %s\nlevel %d %s\ntitle %s\ntime %lld\n"
             "score %d\nfirepower %d\nlives %d\nboots %d\nfoocount %d\nbulletcount %d\n",
             SAVE_MAGIC, SAVE_VERSION, save.m_mission.c_str(), save.m_missionTitle.c_str(),
             save.m_nLevel, save.m_levelFile.c_str(), save.m_title.c_str(), save.m_nTime,
             c.m_nScore, c.m_nFirepower, c.m_nLives, c.m_bBoots ? 1 : 0, c.m_nFooCount,
             c.m_nBulletCount);
    std::string text = szBuf;
    for (int i = 0; i < c.m_nItems; i++)
        text += "item " + std::to_string(c.m_aItemSet[i]) + " " +
                std::to_string(c.m_aItemIndex[i]) + "\n";
    snprintf(szBuf, sizeof szBuf, "secrets %d %d\nwords %d %d\n", save.m_stats.m_nSecretsFound,
             save.m_stats.m_nSecrets, save.m_stats.m_nWordsFound, save.m_stats.m_nWords);
    text += szBuf;
    for (const CBullet& b : save.m_aBullets)
    {
        snprintf(szBuf, sizeof szBuf, "bullet %d %d %d %d %d %d %d\n", b.px, b.py, b.dx, b.dy,
                 b.bFlying ? 1 : 0, b.bDrawn ? 1 : 0, b.nAnimFrame);
        text += szBuf;
    }
    snprintf(szBuf, sizeof szBuf, "checkpoint %d %d\n", save.m_nCheckX, save.m_nCheckY);
    text += szBuf;
    // Runs of like frames, a line at most every 32 runs.
    std::string line;
    // Three frames of value 645 become " 645*3", and a single one just " 645", since the reader
    // refuses a count below 2.
    int nRuns = 0;
    for (size_t i = 0; i < save.m_aFrames.size();)
    {
        int nValue = FrameValue(save.m_aFrames[i]);
        size_t nRun = 1;
        while (i + nRun < save.m_aFrames.size() && FrameValue(save.m_aFrames[i + nRun]) == nValue)
            nRun++;
        line += " " + std::to_string(nValue) + (nRun > 1 ? "*" + std::to_string(nRun) : "");
        i += nRun;
        // The second condition writes out the last, partly filled line. Where the lines are split
        // has no meaning, as ParseFrames appends each one to the frames before it. Without frames
        // no line is written at all, which matters because an empty "frames" line is refused.
        if (++nRuns % 32 == 0 || i == save.m_aFrames.size())
        {
            text += "frames" + line + "\n";
            line.clear();
        }
    }
    return text + "inputs " + std::to_string(save.m_aFrames.size()) + "\nend\n";
}

// A whole decimal number within [nMin, nMax], nothing around it.
static bool ParseNumber(const std::string& word, long long nMin, long long nMax, long long* pn)
{
    // Twenty characters are enough for the longest 64-bit value with its sign.
    if (word.empty() || word.size() > 20)
        return false;
    char* pEnd = nullptr;
    errno = 0;
    long long n = strtoll(word.c_str(), &pEnd, 10);
    // strtoll would skip leading blanks and take a plus sign, so the first character is checked as
    // well. Overflow shows in errno, and trailing characters or a lone "-" leave *pEnd non-zero.
    if (errno != 0 || *pEnd || !(isdigit((unsigned char)word[0]) || word[0] == '-'))
        return false;
    *pn = n;
    return n >= nMin && n <= nMax;
}

// The range given must lie within int, since the value is narrowed without a further check. Unlike
// ParseNumber, this leaves *pn untouched when the number is out of range.
static bool ParseInt(const std::string& word, long long nMin, long long nMax, int* pn)
{
    long long n = 0;
    if (!ParseNumber(word, nMin, nMax, &n))
        return false;
    *pn = (int)n;
    return true;
}

// The rest of a line as a text: printable ASCII only, not empty, not too long.
static bool ParseText(const std::string& rest, std::string* pText)
{
    if (rest.empty() || rest.size() > SAVE_TEXT_MAX)
        return false;
    for (char c : rest)
        if (c < 32 || c > 126)
            return false;
    *pText = rest;
    return true;
}

// Takes the word at *pAt and moves past the one blank after it, or to the line's end. Two blanks
// in a row yield an empty word, which the number parsers refuse.
static std::string Word(const std::string& line, size_t* pAt)
{
    size_t nStart = *pAt;
    size_t nEnd = line.find(' ', nStart);
    if (nEnd == std::string::npos)
        nEnd = line.size();
    *pAt = nEnd < line.size() ? nEnd + 1 : nEnd;
    return line.substr(nStart, nEnd - nStart);
}

// One bit for each key that must occur exactly once. HAVE_ALL_1 is the sum of the bits up to
// HAVE_WORDS, and HAVE_ALL_2 adds the checkpoint and inputs bits (8191 + 8192 + 16384 = 32767).
// Lines that may repeat or be absent, such as "item", "bullet" and "frames", have no bit. A new
// required key needs a bit here and in the matching sum.
enum
{
    HAVE_MISSION = 1,
    HAVE_MISSION_TITLE = 2,
    HAVE_LEVEL = 4,
    HAVE_TITLE = 8,
    HAVE_TIME = 16,
    HAVE_SCORE = 32,
    HAVE_FIREPOWER = 64,
    HAVE_LIVES = 128,
    HAVE_BOOTS = 256,
    HAVE_FOOCOUNT = 512,
    HAVE_BULLETCOUNT = 1024,
    HAVE_SECRETS = 2048,
    HAVE_WORDS = 4096,
    HAVE_ALL_1 = 8191,
    HAVE_CHECKPOINT = 8192,
    HAVE_INPUTS = 16384,
    HAVE_ALL_2 = 32767,
};

// The words of a "frames" line after its key, each VALUE or VALUE*COUNT, onto pSave's frames.
static bool ParseFrames(const std::string& rest, SSaveGame* pSave)
{
    size_t at = 0;
    if (rest.empty())
        return false;
    while (at < rest.size())
    {
        std::string word = Word(rest, &at);
        size_t nStar = word.find('*');
        int nValue = 0;
        int nCount = 1;
        // Without a star, substr(0, npos) is the whole word and the count stays 1. The total is
        // checked before the insert, so a short word with a huge count cannot grow the frames past
        // SAVE_MAX_FRAMES.
        if (!ParseInt(word.substr(0, nStar), 0, FRAME_MAX_H * FRAME_H_PRESS + 255, &nValue) ||
            (nStar != std::string::npos &&
             !ParseInt(word.substr(nStar + 1), 2, SAVE_MAX_FRAMES, &nCount)) ||
            (int)pSave->m_aFrames.size() + nCount > SAVE_MAX_FRAMES)
            return false;
        pSave->m_aFrames.insert(pSave->m_aFrames.end(), (size_t)nCount, FrameFromValue(nValue));
    }
    return true;
}

// The lines of version 2; false when the line is none of them or breaks its form.
static bool ParseRecordLine(const std::string& key, const std::string& rest, SSaveGame* pSave,
                            int* pnHave)
{
    if (key == "frames")
        return !(*pnHave & HAVE_INPUTS) && ParseFrames(rest, pSave);
    std::vector<std::string> words;
    size_t at = 0;
    while (at < rest.size())
        words.push_back(Word(rest, &at));
    if (key == "bullet")
    {
        CBullet b;
        int anFlags[2] = {0, 0};
        // The word count is tested first, because the later terms index words[0] to words[6]. The
        // bullet is appended even when a term fails; the false result then makes SaveParse refuse
        // the whole save.
        bool ok = words.size() == 7 && (int)pSave->m_aBullets.size() < SAVE_MAX_BULLETS &&
                  ParseInt(words[0], -100000, 100000, &b.px) &&
                  ParseInt(words[1], -100000, 100000, &b.py) &&
                  ParseInt(words[2], -64, 64, &b.dx) && ParseInt(words[3], -64, 64, &b.dy) &&
                  ParseInt(words[4], 0, 1, &anFlags[0]) && ParseInt(words[5], 0, 1, &anFlags[1]) &&
                  ParseInt(words[6], 0, 3, &b.nAnimFrame);
        b.bFlying = anFlags[0] == 1;
        b.bDrawn = anFlags[1] == 1;
        pSave->m_aBullets.push_back(b);
        return ok;
    }
    int nBit = key == "checkpoint" ? HAVE_CHECKPOINT : key == "inputs" ? HAVE_INPUTS : 0;
    if (nBit == 0 || (*pnHave & nBit))
        return false;
    *pnHave |= nBit;
    if (nBit == HAVE_CHECKPOINT)
        return words.size() == 2 && ParseInt(words[0], -1, LEVEL_WIDTH - 1, &pSave->m_nCheckX) &&
               ParseInt(words[1], -1, LEVEL_HEIGHT - 1, &pSave->m_nCheckY);
    // The stated total must equal the frames already read, so a lost or doubled "frames" line is
    // noticed.
    int nInputs = 0;
    return words.size() == 1 && ParseInt(words[0], 0, SAVE_MAX_FRAMES, &nInputs) &&
           nInputs == (int)pSave->m_aFrames.size();
}

// One line after the first; false when it breaks the form. *pnHave gains the key's bit.
static bool ParseLine(const std::string& line, SSaveGame* pSave, int* pnHave)
{
    size_t at = 0;
    std::string key = Word(line, &at);
    std::string rest = line.substr(at);
    size_t restAt = 0;
    std::string a = Word(rest, &restAt);
    std::string b = Word(rest, &restAt);
    // Both flags require the line to be used up: "level 3 a" has two words after its key, while a
    // third word makes both false. Titles may contain blanks, so those keys take rest instead of a
    // and b.
    bool bTwo = restAt == rest.size() && !b.empty();
    bool bOne = b.empty() && restAt == rest.size();
    SCarried& c = pSave->m_carried;
    int nBit = 0;
    bool ok = false;
    // In a version 1 save these keys fall through to the chain below, match nothing there and are
    // refused.
    if (pSave->m_nVersion >= 2 &&
        (key == "frames" || key == "bullet" || key == "checkpoint" || key == "inputs"))
        return ParseRecordLine(key, rest, pSave, pnHave);
    if (key == "item")
    {
        if (c.m_nItems >= 10 || !bTwo)
            return false;
        ok = ParseInt(a, 0, MAX_SPRITE_SETS - 1, &c.m_aItemSet[c.m_nItems]) &&
             ParseInt(b, 0, SPRITES_PER_SET - 1, &c.m_aItemIndex[c.m_nItems]);
        c.m_nItems++;
        return ok;
    }
    if (key == "mission")
        nBit = HAVE_MISSION, ok = ParseText(rest, &pSave->m_mission);
    else if (key == "mission-title")
        nBit = HAVE_MISSION_TITLE, ok = ParseText(rest, &pSave->m_missionTitle);
    else if (key == "title")
        nBit = HAVE_TITLE, ok = ParseText(rest, &pSave->m_title);
    else if (key == "level")
        nBit = HAVE_LEVEL,
        ok = bTwo && ParseInt(a, 0, 9999, &pSave->m_nLevel) && ParseText(b, &pSave->m_levelFile);
    else if (key == "time")
        nBit = HAVE_TIME, ok = bOne && ParseNumber(a, 0, 1LL << 40, &pSave->m_nTime);
    else if (key == "score")
        nBit = HAVE_SCORE, ok = bOne && ParseInt(a, INT_MIN, INT_MAX, &c.m_nScore);
    else if (key == "firepower")
        nBit = HAVE_FIREPOWER, ok = bOne && ParseInt(a, 0, 1000, &c.m_nFirepower);
    else if (key == "lives")
        nBit = HAVE_LIVES, ok = bOne && ParseInt(a, -1000000, 1000000, &c.m_nLives);
    else if (key == "boots")
    {
        int n = 0;
        nBit = HAVE_BOOTS, ok = bOne && ParseInt(a, 0, 1, &n);
        c.m_bBoots = n == 1;
    }
    else if (key == "foocount")
        nBit = HAVE_FOOCOUNT, ok = bOne && ParseInt(a, 0, 1, &c.m_nFooCount);
    else if (key == "bulletcount")
        nBit = HAVE_BULLETCOUNT, ok = bOne && ParseInt(a, 0, 4, &c.m_nBulletCount);
    else if (key == "secrets" || key == "words")
    {
        bool bSecrets = key == "secrets";
        int* pnFound = bSecrets ? &pSave->m_stats.m_nSecretsFound : &pSave->m_stats.m_nWordsFound;
        int* pnAll = bSecrets ? &pSave->m_stats.m_nSecrets : &pSave->m_stats.m_nWords;
        nBit = bSecrets ? HAVE_SECRETS : HAVE_WORDS;
        // The total is the second word but is parsed first, as it is the upper limit for the found
        // count: "secrets 3 5" passes and "secrets 6 5" does not.
        ok = bTwo && ParseInt(b, 0, 1000000, pnAll) && ParseInt(a, 0, *pnAll, pnFound);
    }
    // An unknown key leaves ok false, and a key seen before has its bit set, so both end the
    // parse.
    if (!ok || (*pnHave & nBit))
        return false;
    *pnHave |= nBit;
    return true;
}

// On failure *pSave may be partly filled, so its contents count only when the result is true. Zero
// bytes are refused at the start, because the number parsing works on C strings and would stop at
// one.
bool SaveParse(const char* pData, size_t nSize, SSaveGame* pSave)
{
    *pSave = SSaveGame();
    if (!pData || nSize == 0 || nSize > SAVE_MAX_BYTES || memchr(pData, 0, nSize))
        return false;
    std::string text(pData, nSize);
    std::string magic = std::string(SAVE_MAGIC) + " ";
    size_t at = 0;
    int nLine = 0;
    int nHave = 0;
    bool bEnd = false;
    while (at < text.size())
    {
        size_t nEnd = text.find('\n', at);
        // Every line ends with its newline: a file cut short anywhere is caught.
        if (nEnd == std::string::npos || bEnd)
            return false;
        std::string line = text.substr(at, nEnd - at);
        at = nEnd + 1;
        if (nLine++ == 0)
        {
            if (line == magic + "1")
                pSave->m_nVersion = 1;
            else if (line != magic + std::to_string(SAVE_VERSION))
                return false;
        }
        else if (line == "end")
            bEnd = true;
        else if (!ParseLine(line, pSave, &nHave))
            return false;
    }
    // A save is complete only when "end" was reached and every required key of its version was
    // seen, no matter in which order the header keys came.
    return bEnd && nHave == (pSave->m_nVersion == 1 ? HAVE_ALL_1 : HAVE_ALL_2);
}

SCheckpointRecord SaveRecord(const SSaveGame& save)
{
    SCheckpointRecord record;
    record.m_nLevel = save.m_nLevel;
    record.m_start = save.m_carried;
    record.m_aStartBullets = save.m_aBullets;
    record.m_aFrames = save.m_aFrames;
    record.m_nCheckX = save.m_nCheckX;
    record.m_nCheckY = save.m_nCheckY;
    return record;
}

// ---- Slots ------------------------------------------------------------------------------------

std::string SaveSlotPath(int nSlot)
{
    std::string dir = PathUserDataDir();
    if (dir.empty() || nSlot < 1 || nSlot > SAVE_SLOTS)
        return std::string();
    return dir + "/saves/slot" + std::to_string(nSlot) + ".sav";
}

ESaveSlot SaveReadSlot(int nSlot, SSaveGame* pSave)
{
    *pSave = SSaveGame();
    std::string path = SaveSlotPath(nSlot);
    std::string text;
    // Only a regular file of a save's size is read at all: a folder, a device or a huge file is
    // listed as unreadable without reading it.
    EUserFileRead eRead =
        path.empty() ? USERFILE_MISSING : UserFileRead(path, SAVE_MAX_BYTES, &text);
    if (eRead == USERFILE_MISSING)
        return SLOT_EMPTY;
    if (eRead != USERFILE_READ)
        return SLOT_UNREADABLE;
    return SaveParse(text.data(), text.size(), pSave) ? SLOT_SAVED : SLOT_UNREADABLE;
}

// An empty path, from a slot out of range or a missing user folder, fails here, whereas
// SaveReadSlot reports it as an empty slot.
bool SaveWriteSlot(int nSlot, const SSaveGame& save)
{
    std::string path = SaveSlotPath(nSlot);
    return !path.empty() && ProgressWriteFile(path, SaveFormat(save));
}

// Titles are cut and padded to eight characters and the date to eleven, as in "03-09 18:05", so
// the columns line up while the score fits in six. If the time cannot be converted, the date
// column stays blank.
std::string SaveSlotRow(int nSlot, ESaveSlot eState, const SSaveGame& save)
{
    char szRow[128];
    if (eState == SLOT_SAVED)
    {
        char szDate[32] = "";
        time_t nTime = (time_t)save.m_nTime;
        struct tm when;
        if (localtime_r(&nTime, &when))
            strftime(szDate, sizeof szDate, "%m-%d %H:%M", &when);
        snprintf(szRow, sizeof szRow, "%d %-8.8s %-8.8s%6d %-11.11s", nSlot,
                 save.m_missionTitle.c_str(), save.m_title.c_str(), save.m_carried.m_nScore,
                 szDate);
    }
    else
        snprintf(szRow, sizeof szRow, "%d %s", nSlot,
                 eState == SLOT_EMPTY ? "(empty)" : "(unreadable)");
    return szRow;
}

// Finds a save's place in the present missions. The outputs are set only on success, and *pWhy
// only on failure.
bool SaveLocate(const SSaveGame& save, int* pnMission, int* pnLevel, std::string* pWhy)
{
    int nMission = MissionIndexByKey(save.m_mission.c_str());
    if (nMission < 0)
    {
        *pWhy = "The saved game's mission \"" + save.m_missionTitle + "\" is no longer there.";
        return false;
    }
    const CMission* pMission = g_apMissions[nMission];
    int nLevel = -1;
    // The saved index is tried first and counts only if the file name there still matches.
    // Otherwise the first level with that name is taken, so a level saved at index 3 that now
    // stands at 5 is found at 5.
    const CLevel* pAt = pMission->GetLevel(save.m_nLevel);
    if (pAt && pAt->GetFilename() && save.m_levelFile == pAt->GetFilename())
        nLevel = save.m_nLevel;
    for (int i = 0; nLevel < 0 && i < pMission->NumLevels(); i++)
    {
        const char* szFile = pMission->GetLevel(i)->GetFilename();
        if (szFile && save.m_levelFile == szFile)
            nLevel = i;
    }
    if (nLevel < 0)
    {
        *pWhy = "The saved game's level \"" + save.m_title + "\" is no longer in the mission " +
                save.m_missionTitle + ".";
        return false;
    }
    *pnMission = nMission;
    *pnLevel = nLevel;
    return true;
}

// ---- Checkpoint -------------------------------------------------------------------------------

// A title as a save keeps it: printable ASCII (a player's titles may hold any byte), not too long.
static std::string SaveText(const std::string& text)
{
    // Keeps the rules of ParseText, so a title written here can be read back. Each unfit byte
    // becomes its own '?', and an empty title becomes "?" because the parser refuses empty text.
    std::string out;
    for (char c : text.substr(0, SAVE_TEXT_MAX))
        out += c >= 32 && c < 127 ? c : '?';
    return out.empty() ? "?" : out;
}

// True only while s_checkpoint describes the level last set up; SaveCheckpoint refuses to save
// otherwise.
static bool s_bCheckpoint = false;
static SSaveGame s_checkpoint;

void SaveNoteCheckpoint()
{
    // Cleared before the checks, so an early return cannot leave an earlier level's snapshot in
    // use.
    s_bCheckpoint = false;
    // Only a mission of the list has a key that finds it again (a level being tried has none).
    std::string key = MissionKey(g_pCurMission);
    const CLevel* pLevel = g_pCurMission ? g_pCurMission->GetLevel(ilevel) : nullptr;
    int nMission = MissionIndexByKey(key.c_str());
    if (!pLevel || !pLevel->GetFilename() || nMission < 0 ||
        g_apMissions[nMission] != g_pCurMission)
        return;
    s_checkpoint = SSaveGame();
    s_checkpoint.m_mission = key;
    s_checkpoint.m_missionTitle =
        SaveText(g_pCurMission->GetName() ? g_pCurMission->GetName() : "?");
    s_checkpoint.m_nLevel = ilevel;
    s_checkpoint.m_levelFile = pLevel->GetFilename();
    // A level without a title gets its number counted from 1, so index 0 is saved as "Level 1".
    s_checkpoint.m_title = SaveText(pLevel->GetThirdText() && pLevel->GetThirdText()[0]
                                        ? pLevel->GetThirdText()
                                        : "Level " + std::to_string(ilevel + 1));
    s_checkpoint.m_carried = CheckpointRecord().m_start;
    // WatchSetUp calls this before the level is finished, so the stats cover only levels already
    // left. The level in play is added by FinishLevel later.
    s_checkpoint.m_stats = g_MissionStats;
    s_bCheckpoint = true;
}

bool SaveCheckpoint(SSaveGame* pSave)
{
    if (!s_bCheckpoint)
        return false;
    *pSave = s_checkpoint;
    // The record is read at the moment of saving, so progress since the set-up is included, while
    // mission, titles and stats stay as they were noted then.
    const SCheckpointRecord& record = CheckpointRecord();
    pSave->m_carried = record.m_start;
    pSave->m_aBullets = record.m_aStartBullets;
    // A record past what a save may hold saves the level's start instead of one it cannot read.
    if ((int)record.m_aFrames.size() <= SAVE_MAX_FRAMES)
    {
        pSave->m_nCheckX = record.m_nCheckX;
        pSave->m_nCheckY = record.m_nCheckY;
        pSave->m_aFrames = record.m_aFrames;
    }
    return true;
}
