// SPDX-License-Identifier: GPL-3.0-or-later
// The demo file reader: whatever loads must survive a save and a second load unchanged.
#include <cstdlib>
#include <cstring>

#include "demofile.h"
#include "fuzz_support.h"

// Writes the input to in.dem, loads it, saves the result to out.dem and loads that, aborting if
// the two loaded demos differ. SameFrame and SameCheck compare members one by one for the entry
// point. An input that DemoLoad refuses ends the run early, provided an error message came with
// it.
static bool SameFrame(const SFrameInput& a, const SFrameInput& b)
{
    return a.m_nLatches == b.m_nLatches && a.m_bKeyL == b.m_bKeyL && a.m_bKeyK == b.m_bKeyK &&
           a.m_nHPresses == b.m_nHPresses && a.m_nDToggles == b.m_nDToggles &&
           a.m_bMenu == b.m_bMenu && a.m_nMenuResult == b.m_nMenuResult;
}

static bool SameCheck(const SDemoCheck& a, const SDemoCheck& b)
{
    return a.m_nLevel == b.m_nLevel && a.m_nScore == b.m_nScore && a.m_nHealth == b.m_nHealth &&
           a.m_nX == b.m_nX && a.m_nXSmall == b.m_nXSmall && a.m_nY == b.m_nY &&
           a.m_nThings == b.m_nThings;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFile("in.dem", data, size);
    char szError[512];
    SDemo demo;
    // Half the inputs are read as scripts being written, which may lack their check line.
    bool bRequireCheck = size % 2 == 0;
    if (!DemoLoad("in.dem", &demo, szError, sizeof(szError), bRequireCheck))
    {
        if (!szError[0])
            abort();
        return 0;
    }
    if (!DemoSave("out.dem", demo))
        abort();
    SDemo again;
    if (!DemoLoad("out.dem", &again, szError, sizeof(szError)))
        abort();
    // A null mission counts as an empty one, as strcmp cannot take null. The check is compared
    // only when demo.m_bHasCheck is set. Comparing the frame counts here keeps the loop below from
    // indexing past the end of again.m_aFrames.
    if (strcmp(demo.m_szMission ? demo.m_szMission : "",
               again.m_szMission ? again.m_szMission : "") != 0 ||
        demo.m_nLevel != again.m_nLevel || demo.m_nBulletCount != again.m_nBulletCount ||
        demo.m_nFooCount != again.m_nFooCount || demo.m_bDebug != again.m_bDebug ||
        demo.m_aFrames.size() != again.m_aFrames.size() ||
        (demo.m_bHasCheck && !SameCheck(demo.m_Check, again.m_Check)))
        abort();
    for (size_t i = 0; i < demo.m_aFrames.size(); i++)
        if (!SameFrame(demo.m_aFrames[i], again.m_aFrames[i]))
            abort();
    return 0;
}
