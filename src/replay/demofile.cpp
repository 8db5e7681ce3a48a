// SPDX-License-Identifier: GPL-3.0-or-later
#include "demofile.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "paths.h"
#include "vxstring.h"

// Turns a recorded game into a text file of lines and back. DemoLoad cuts each line into words and
// passes them through states that demand the version, mission, level and start lines in that
// order, then frame lines, then the check line; the first fault ends the reading and is reported
// with file and line. DemoSave writes the same lines, with runs of equal frames packed into one.
// The helpers for reading and writing frames share KEY_LETTERS, so a change to the format has to
// be made on both sides.
static const int LINE_SIZE = 1024;
// The messages for h= and d= in ParseFrameLine spell this number out, so they change with it.
static const int MAX_COUNT_PER_FRAME = 100; // H presses or D toggles within one frame's wait

SDemo::~SDemo()
{
    delete[] m_szMission;
}

// The new copy is made before the old name is freed, so passing the demo's own m_szMission works.
void SDemo::SetMission(const char* szName)
{
    char* szCopy = vxStrDeepCopy(szName);
    delete[] m_szMission;
    m_szMission = szCopy;
}

static void SetError(char* szError, int nErrorSize, const char* szFile, int nLine,
                     const char* szFormat, ...)
{
    if (!szError || nErrorSize <= 0)
        return;
    int nUsed = snprintf(szError, nErrorSize, "%s:%d: ", szFile, nLine);
    if (nUsed < 0 || nUsed >= nErrorSize)
        return;
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szError + nUsed, nErrorSize - nUsed, szFormat, args);
    va_end(args);
}

// A whole decimal number within [nMin, nMax], nothing after it.
static bool ParseInt(const char* szText, int nMin, int nMax, int* pValue)
{
    // strtol gives 0 for an empty text and leaves pEnd at its end, so an empty value would pass as
    // the number 0.
    if (!szText || !*szText)
        return false;
    errno = 0;
    char* pEnd = nullptr;
    long nValue = strtol(szText, &pEnd, 10);
    // errno catches numbers too large for a long, the range those too large for the setting, and
    // *pEnd anything after the digits: "12x" fails, and so does a lone "-", where pEnd stays at
    // the start. *pValue is left alone on failure.
    if (errno != 0 || *pEnd != 0 || nValue < nMin || nValue > nMax)
        return false;
    *pValue = (int)nValue;
    return true;
}

// "name=value" with the given name.
static bool ParseField(const char* szWord, const char* szName, int nMin, int nMax, int* pValue)
{
    size_t nLength = strlen(szName);
    // The '=' must follow the name directly, which keeps "x" from matching "xs=4".
    if (!szWord || strncmp(szWord, szName, nLength) != 0 || szWord[nLength] != '=')
        return false;
    return ParseInt(szWord + nLength + 1, nMin, nMax, pValue);
}

// Splits a line into words separated by spaces, tabs or CRs, in place. No word holds a CR, so
// what is saved as it was read reads back the same, however many CRs ended the line.
static int SplitWords(char* szLine, char** apWords, int nMax)
{
    // The words are pointers into szLine, so they last only until the next line is read into it.
    // Separators become the zero bytes that end each word.
    int n = 0;
    char* p = szLine;
    while (*p)
    {
        while (*p == ' ' || *p == '\t' || *p == '\r')
            *p++ = 0;
        if (!*p)
            break;
        // Returns nMax + 1 for a line with more words than fit, so it cannot pass for one with
        // exactly nMax. Only the first nMax pointers are set then.
        if (n == nMax)
            return nMax + 1;
        apWords[n++] = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r')
            p++;
    }
    return n;
}

// A letter's place is its bit in m_nLatches: R is at 3 and stands for 8, C is at 4 and stands for
// 16, so "RC" is 24. Moving a letter would change what existing demos mean.
static const char* const KEY_LETTERS = "UDLRCS";

enum
{
    LINE_READ,
    LINE_END_OF_FILE,
    LINE_TOO_LONG,
    LINE_ZERO_BYTE
};

// One line without its end (\n or \r\n). A line that does not fit or holds a zero byte is
// reported as such: the rest of the file is not read then.
static int ReadLine(FILE* pFile, char* szLine, int nSize)
{
    int n = 0;
    int c = getc(pFile);
    // End of file counts only before the first character, so a last line without a newline is
    // still returned as a line. A read error also ends here, which is why DemoLoad asks ferror
    // afterwards.
    if (c == EOF)
        return LINE_END_OF_FILE;
    for (; c != EOF && c != '\n'; c = getc(pFile))
    {
        if (c == 0)
            return LINE_ZERO_BYTE;
        // One byte is kept for the ending zero: with 1024 bytes a line may have 1023 characters, a
        // CR included.
        if (n == nSize - 1)
            return LINE_TOO_LONG;
        szLine[n++] = (char)c;
    }
    if (n > 0 && szLine[n - 1] == '\r')
        n--;
    szLine[n] = 0;
    return LINE_READ;
}

// Adds to *pInput and clears nothing, so it needs a fresh SFrameInput. "-" stands for no keys and
// is valid only alone.
static bool ParseKeys(const char* szKeys, SFrameInput* pInput)
{
    if (strcmp(szKeys, "-") == 0)
        return true;
    for (const char* p = szKeys; *p; p++)
    {
        const char* pLatch = strchr(KEY_LETTERS, *p);
        int nBit = pLatch ? 1 << (pLatch - KEY_LETTERS) : 0;
        // A letter whose bit is already set falls through to the fault, so "RR" is refused.
        if (nBit && !(pInput->m_nLatches & nBit))
            pInput->m_nLatches |= nBit;
        else if (*p == 'l' && !pInput->m_bKeyL)
            pInput->m_bKeyL = true;
        else if (*p == 'k' && !pInput->m_bKeyK)
            pInput->m_bKeyK = true;
        else
            return false;
    }
    return true;
}

// Decides which frames DemoSave may pack into one line, so it has to compare everything
// WriteFrames writes. The menu result counts only when there was a menu, since it is not written
// otherwise.
static bool SameInput(const SFrameInput& a, const SFrameInput& b)
{
    return a.m_nLatches == b.m_nLatches && a.m_bKeyL == b.m_bKeyL && a.m_bKeyK == b.m_bKeyK &&
           a.m_nHPresses == b.m_nHPresses && a.m_nDToggles == b.m_nDToggles &&
           a.m_bMenu == b.m_bMenu && (!a.m_bMenu || a.m_nMenuResult == b.m_nMenuResult);
}

// One frame line: COUNT KEYS [h=N] [d=N] [menu=N]. Returns the count, 0 on a fault.
static int ParseFrameLine(char** apWords, int nWords, SFrameInput* pInput, const char** pszFault)
{
    int nCount = 0;
    if (!ParseInt(apWords[0], 1, DEMO_MAX_FRAMES, &nCount))
    {
        *pszFault = "a frame line starts with its frame count (1 or more)";
        return 0;
    }
    if (nWords < 2 || !ParseKeys(apWords[1], pInput))
    {
        *pszFault = "keys are '-' or the letters U D L R C S l k, each at most once";
        return 0;
    }
    // nNext moves over each optional field in its fixed order, and the line is good only if it
    // ends at nWords. "36 RC h=1" goes from 2 to 3 and matches. In "1 - d=1 h=1" the h= test has
    // passed by the time d= is taken, so nNext stops at 3 of 4 and the line is refused.
    int nNext = 2;
    if (nNext < nWords && strncmp(apWords[nNext], "h=", 2) == 0)
    {
        if (!ParseField(apWords[nNext++], "h", 0, MAX_COUNT_PER_FRAME, &pInput->m_nHPresses))
        {
            *pszFault = "h= takes a number from 0 to 100";
            return 0;
        }
    }
    if (nNext < nWords && strncmp(apWords[nNext], "d=", 2) == 0)
    {
        if (!ParseField(apWords[nNext++], "d", 0, MAX_COUNT_PER_FRAME, &pInput->m_nDToggles))
        {
            *pszFault = "d= takes a number from 0 to 100";
            return 0;
        }
    }
    if (nNext < nWords && strncmp(apWords[nNext], "menu=", 5) == 0)
    {
        pInput->m_bMenu = true;
        if (!ParseField(apWords[nNext++], "menu", -1, 99, &pInput->m_nMenuResult))
        {
            *pszFault = "menu= takes the menu's result, -1 to 99";
            return 0;
        }
    }
    if (nNext != nWords)
    {
        *pszFault = "unexpected text after the frame's input (h=, d=, menu= come in that order)";
        return 0;
    }
    return nCount;
}

static bool ParseCheckLine(char** apWords, int nWords, SDemoCheck* pCheck)
{
    // The word "check" and its seven fields, which must come in the order DemoSave writes them.
    if (nWords != 8)
        return false;
    return ParseField(apWords[1], "level", 0, INT_MAX, &pCheck->m_nLevel) &&
           ParseField(apWords[2], "score", INT_MIN, INT_MAX, &pCheck->m_nScore) &&
           ParseField(apWords[3], "health", INT_MIN, INT_MAX, &pCheck->m_nHealth) &&
           ParseField(apWords[4], "x", INT_MIN, INT_MAX, &pCheck->m_nX) &&
           ParseField(apWords[5], "xs", INT_MIN, INT_MAX, &pCheck->m_nXSmall) &&
           ParseField(apWords[6], "y", INT_MIN, INT_MAX, &pCheck->m_nY) &&
           ParseField(apWords[7], "things", 0, INT_MAX, &pCheck->m_nThings);
}

// Fills *pDemo as it reads and adds frames to those already there, so it expects a fresh SDemo;
// after a false return the demo may be partly filled.
bool DemoLoad(const char* szFile, SDemo* pDemo, char* szError, int nErrorSize, bool bRequireCheck)
{
    if (szError && nErrorSize > 0)
        szError[0] = 0;
    // A FIFO or a device would hang the game, or feed it without end.
    bool bNotRegular = false;
    FILE* pFile = PathOpenRegularFile(szFile, &bNotRegular);
    if (!pFile)
    {
        SetError(szError, nErrorSize, szFile ? szFile : "(none)", 0,
                 bNotRegular ? "not a regular file" : "cannot open the demo file");
        return false;
    }

    // The order of the values matters: the test for an incomplete header below relies on the
    // header states coming before FRAMES.
    enum
    {
        VERSION,
        MISSION,
        LEVEL,
        START,
        FRAMES,
        DONE
    } eState = VERSION;
    int nVersion = 0;
    const char* szFault = nullptr;
    char szLine[LINE_SIZE];
    int nLine = 0;
    int nRead = LINE_READ;
    while (!szFault && (nRead = ReadLine(pFile, szLine, sizeof(szLine))) != LINE_END_OF_FILE)
    {
        // Blank lines and comments are counted too, so the number in a message is the line's place
        // in the file.
        nLine++;
        if (nRead == LINE_TOO_LONG)
        {
            szFault = "line too long";
            break;
        }
        if (nRead == LINE_ZERO_BYTE)
        {
            szFault = "a zero byte in the line";
            break;
        }
        char* apWords[10];
        // At most 9 words are kept, one more than the longest valid line, the check line with 8. A
        // longer line gives 10, which no state accepts.
        int nWords = SplitWords(szLine, apWords, 9);
        // Skipped before the state is looked at, so blank lines and comments may stand anywhere,
        // even after the check line.
        if (nWords == 0 || apWords[0][0] == ';')
            continue;

        switch (eState)
        {
        case VERSION:
        {
            if (nWords != 2 || strcmp(apWords[0], "zapnor-demo") != 0 ||
                !ParseInt(apWords[1], 0, INT_MAX, &nVersion))
                szFault = "not a demo file: it starts with \"zapnor-demo 2\"";
            else if (nVersion < 1 || nVersion > DEMO_VERSION)
                szFault = "demo version not supported (this game plays versions 1 and 2)";
            // The state moves on even after a fault, which does no harm because szFault ends the
            // loop.
            eState = MISSION;
            break;
        }
        case MISSION:
            if (nWords != 2 || strcmp(apWords[0], "mission") != 0)
                szFault = "expected \"mission FILE\"";
            else
                pDemo->SetMission(apWords[1]);
            eState = LEVEL;
            break;
        case LEVEL:
            if (nWords != 2 || strcmp(apWords[0], "level") != 0 ||
                !ParseInt(apWords[1], 0, INT_MAX, &pDemo->m_nLevel))
                szFault = "expected \"level N\" with the starting level, 0 or more";
            eState = START;
            break;
        case START:
        {
            int nDebug = 0;
            int nDebugKeys = 1;
            bool bKeysField = nVersion >= 2;
            if (nWords != (bKeysField ? 5 : 4) || strcmp(apWords[0], "start") != 0 ||
                !ParseField(apWords[1], "bulletcount", 0, 4, &pDemo->m_nBulletCount) ||
                !ParseField(apWords[2], "foocount", 0, 1, &pDemo->m_nFooCount) ||
                !ParseField(apWords[3], "debug", 0, 1, &nDebug) ||
                (bKeysField && !ParseField(apWords[4], "debugkeys", 0, 1, &nDebugKeys)))
                szFault = bKeysField
                              ? "expected \"start bulletcount=0..4 foocount=0..1 debug=0..1 "
                                "debugkeys=0..1\""
                              : "expected \"start bulletcount=0..4 foocount=0..1 debug=0..1\"";
            pDemo->m_bDebug = nDebug != 0;
            pDemo->m_bDebugKeys = nDebugKeys != 0;
            eState = FRAMES;
            break;
        }
        case FRAMES:
            if (strcmp(apWords[0], "check") == 0)
            {
                if (!ParseCheckLine(apWords, nWords, &pDemo->m_Check))
                    szFault = "expected \"check level=N score=N health=N x=N xs=N y=N things=N\"";
                pDemo->m_bHasCheck = true;
                eState = DONE;
                break;
            }
            else
            {
                SFrameInput input;
                int nCount = ParseFrameLine(apWords, nWords, &input, &szFault);
                // Compares with the room left instead of adding, so a large count cannot overflow.
                // On a count of 0 ParseFrameLine has already set szFault, and neither branch runs.
                if (nCount > DEMO_MAX_FRAMES - (int)pDemo->m_aFrames.size())
                    szFault = "more frames than a demo may hold";
                else if (nCount > 0)
                    pDemo->m_aFrames.insert(pDemo->m_aFrames.end(), nCount, input);
            }
            break;
        case DONE:
            szFault = "nothing may follow the check line";
            break;
        }
    }
    // Asked before fclose, after which the stream may no longer be used.
    bool bReadError = ferror(pFile) != 0;
    fclose(pFile);

    if (!szFault && bReadError)
        szFault = "read error";
    // These tests run only if no line was at fault, so the first problem found is the one
    // reported, with the number of the last line read.
    if (!szFault && eState < FRAMES)
        szFault = "the demo ends before its header is complete";
    if (!szFault && eState == FRAMES && bRequireCheck)
        szFault = "the demo has no check line";
    if (szFault)
    {
        SetError(szError, nErrorSize, szFile, nLine, "%s", szFault);
        return false;
    }
    return true;
}

static void WriteFrames(FILE* pFile, const SFrameInput& input, int nCount)
{
    // Room enough: six latches, l, k and the ending zero make 9.
    char szKeys[16];
    int n = 0;
    for (int i = 0; KEY_LETTERS[i]; i++)
        if (input.m_nLatches & (1 << i))
            szKeys[n++] = KEY_LETTERS[i];
    if (input.m_bKeyL)
        szKeys[n++] = 'l';
    if (input.m_bKeyK)
        szKeys[n++] = 'k';
    // A frame without keys still needs a second word, or ParseFrameLine would refuse the line.
    if (n == 0)
        szKeys[n++] = '-';
    szKeys[n] = 0;

    // The optional fields follow in the order h=, d=, menu=, the only one ParseFrameLine takes.
    // Zero counts are left out and read back as the defaults of a fresh SFrameInput.
    fprintf(pFile, "%d %s", nCount, szKeys);
    if (input.m_nHPresses)
        fprintf(pFile, " h=%d", input.m_nHPresses);
    if (input.m_nDToggles)
        fprintf(pFile, " d=%d", input.m_nDToggles);
    if (input.m_bMenu)
        fprintf(pFile, " menu=%d", input.m_nMenuResult);
    fprintf(pFile, "\n");
}

bool DemoSave(const char* szFile, const SDemo& demo)
{
    // Written beside the target first, so a failed write leaves an older demo intact.
    char szTemp[LINE_SIZE];
    int nLength = snprintf(szTemp, sizeof(szTemp), "%s.tmp", szFile);
    // A name cut short would write to some other file, so a path that does not fit is refused.
    if (nLength < 0 || nLength >= (int)sizeof(szTemp))
        return false;
    FILE* pFile = fopen(szTemp, "w");
    if (!pFile)
        return false;

    fprintf(pFile, "zapnor-demo %d\n", DEMO_VERSION);
    fprintf(pFile, "mission %s\n", demo.m_szMission ? demo.m_szMission : "");
    fprintf(pFile, "level %d\n", demo.m_nLevel);
    fprintf(pFile, "start bulletcount=%d foocount=%d debug=%d debugkeys=%d\n", demo.m_nBulletCount,
            demo.m_nFooCount, demo.m_bDebug ? 1 : 0, demo.m_bDebugKeys ? 1 : 0);
    size_t i = 0;
    while (i < demo.m_aFrames.size())
    {
        // j runs to the first frame that differs from frame i, and j - i is the length of the run.
        // Three frames of R and then one without keys become "3 R" and "1 -".
        size_t j = i + 1;
        while (j < demo.m_aFrames.size() && SameInput(demo.m_aFrames[j], demo.m_aFrames[i]))
            j++;
        WriteFrames(pFile, demo.m_aFrames[i], (int)(j - i));
        i = j;
    }
    const SDemoCheck& c = demo.m_Check;
    fprintf(pFile, "check level=%d score=%d health=%d x=%d xs=%d y=%d things=%d\n", c.m_nLevel,
            c.m_nScore, c.m_nHealth, c.m_nX, c.m_nXSmall, c.m_nY, c.m_nThings);

    // Output is buffered, so a full disk may show only at the flush or the close. fclose stands
    // first in its line so that it runs even when the flush failed.
    bool bOk = fflush(pFile) == 0 && !ferror(pFile);
    bOk = fclose(pFile) == 0 && bOk;
    if (bOk && rename(szTemp, szFile) == 0)
        return true;
    // Reached when the writing or the rename failed; the temporary file is removed and the target
    // is still what it was.
    remove(szTemp);
    return false;
}
