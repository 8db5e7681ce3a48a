// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "vxlog.h"
#include "vxstring.h"
#include "vxtime.h"

namespace
{

// Small helpers for strings, logging and time are checked against tables, against printf or
// against SDL's own clock. Strings returned by vxStrPart and vxStrDeepCopy belong to the caller,
// so the tests free them with delete[]. The log tests go through LogOutput, which returns what a
// callback wrote to standard output.
struct PartCase
{
    const char* szText;
    int n;
    const char* szSeparators;
    const char* szExpected; // null: no such field
};

// Fields count from 1 and each separator ends one, so "a,b," has an empty third field. An empty
// field is an empty string, while a field that does not exist is null.
TEST(VxStrPart, ExtractsFieldsAsTheTableSays)
{
    const PartCase cases[] = {
        {"a,b", 1, ",", "a"},
        {"a,b", 2, ",", "b"},
        {"a,,b", 2, ",", ""},
        {"a,,b", 3, ",", "b"},
        {"a,b", 3, ",", nullptr},
        {"a,b,", 3, ",", ""},
        {"", 1, ",", ""},
        {"", 2, ",", nullptr},
        {",a", 1, ",", ""},
        {",a", 2, ",", "a"},
        {"x~y,z", 2, "~,", "y"},
        {"x~y,z", 3, "~,", "z"},
        {"no separators", 1, ",", "no separators"},
        {"a,b", 0, ",", nullptr},
        {"a,b", -1, ",", nullptr},
    };
    for (const PartCase& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.szText + "' n=" + std::to_string(c.n));
        char* szPart = vxStrPart(c.szText, c.n, c.szSeparators);
        if (!c.szExpected)
            EXPECT_EQ(szPart, nullptr);
        else
        {
            ASSERT_NE(szPart, nullptr);
            EXPECT_STREQ(szPart, c.szExpected);
        }
        delete[] szPart;
    }
}

TEST(VxStrDeepCopy, CopiesWholeOrPaddedToLength)
{
    EXPECT_EQ(vxStrDeepCopy(nullptr), nullptr);
    EXPECT_EQ(vxStrDeepCopy(nullptr, 3), nullptr);

    char* szWhole = vxStrDeepCopy("abc");
    EXPECT_STREQ(szWhole, "abc");
    delete[] szWhole;

    char* szShort = vxStrDeepCopy("abcdef", 3);
    // Four bytes take in the terminator. The padded case below compares five, because a string
    // comparison would stop at the first zero and miss the padding.
    EXPECT_EQ(memcmp(szShort, "abc", 4), 0);
    delete[] szShort;

    char* szPadded = vxStrDeepCopy("ab", 4);
    EXPECT_EQ(memcmp(szPadded, "ab\0\0\0", 5), 0);
    delete[] szPadded;
}

TEST(VxStrToLower, LowersOnlyAsciiCapitals)
{
    char szName[] = "Data/Font.TGA";
    vxStrToLower(szName);
    EXPECT_STREQ(szName, "data/font.tga");

    // '@' and '[' stand just before 'A' and just after 'Z' in ASCII, so they catch a range that is
    // one too wide.
    char szHigh[] = "\xC4Z@[";
    vxStrToLower(szHigh);
    EXPECT_STREQ(szHigh, "\xC4z@[");
}

// The same text as printf's "%.2f", ties and all: exact halves round to even.
TEST(VxStrPrintHundredths, PrintsWhatPrintfPrints)
{
    // The buffer is filled with 'x' first, so a missing terminator shows. Small sizes must cut as
    // snprintf does: 1234.5 in 5 bytes gives "1234".
    auto Expect = [](float f, int nSize)
    {
        char szWant[64], szGot[64];
        memset(szGot, 'x', sizeof(szGot));
        snprintf(szWant, (size_t)nSize, "%.2f", f);
        vxStrPrintHundredths(f, szGot, nSize);
        EXPECT_STREQ(szGot, szWant) << f << " in " << nSize;
        return std::string(szWant) == szGot;
    };
    // 0.125 and 0.375 are exact in binary and so true ties, giving 0.12 and 0.38.
    const float afCases[] = {0.0f,   -0.0f,   0.005f, 0.015f,  0.125f,   0.375f,
                             2.675f, 17.995f, 18.0f,  99.995f, 1234.5f,  3e9f,
                             1e13f,  1e14f,   1e30f,  -1.5f,   INFINITY, NAN};
    for (float f : afCases)
        for (int nSize : {64, 5, 1})
            Expect(f, nSize);

    unsigned int nSeed = 12345;
    int nWrong = 0;
    for (int i = 0; i < 200000 && nWrong < 5; i++)
    {
        nSeed = nSeed * 1664525u + 1013904223u;
        // 24 bits fit a float exactly and the divisor is a power of two, so no value is rounded
        // before printing.
        float f = (float)(nSeed >> 8) / (float)(1u << (nSeed % 24));
        if (!Expect(f, 64))
            nWrong++;
    }
}

std::string LogOutput(void (*fnWrite)())
{
    testing::internal::CaptureStdout();
    fnWrite();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(VxLog, FormatsWithoutReinterpretingPercentSigns)
{
    EXPECT_EQ(LogOutput([] { log_message(nullptr); }), "");
    EXPECT_EQ(LogOutput([] { log_message("%d%%", 5); }), "5%");
    // Text passed as an argument must not be formatted a second time.
    EXPECT_EQ(LogOutput([] { log_message("%s", "100%d"); }), "100%d");
    EXPECT_EQ(LogOutput([] { log_do_nothing("%d", 1); }), "Help\n");
}

TEST(VxLog, TruncatesLongMessagesToTheBuffer)
{
    std::string output = LogOutput(
        []
        {
            std::string long_text(3000, 'x');
            log_message("%s!", long_text.c_str());
        });
    // 1023 characters and a terminator fill 1024 bytes, so the "!" is cut off too.
    EXPECT_EQ(output, std::string(1023, 'x'));
}

TEST(VxTime, FollowsSdlTicksInSeconds)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
    vxTimeInit();
    Uint32 nBefore = SDL_GetTicks();
    // Tick readings on both sides bound the result, however slowly the test runs.
    float fTime = vxTimeGetTime();
    Uint32 nAfter = SDL_GetTicks();
    EXPECT_GE(fTime, nBefore / 1000.0f);
    EXPECT_LE(fTime, nAfter / 1000.0f);

    vxTimeDelay(30);
    // One millisecond under the delay leaves room for rounding.
    EXPECT_GE(vxTimeGetTime() - fTime, 0.029f);
    vxTimeDone();
    SDL_Quit();
}

} // namespace
