// SPDX-License-Identifier: GPL-3.0-or-later
#include "vxstring.h"

#include <cmath>
#include <cstring>

// C string helpers on new[] arrays and buffers the caller supplies. Both vxStrDeepCopy overloads
// turn null into null, and field extraction and replacement build on them. Reading a line and
// printing a number fill a buffer of nSize bytes instead, cutting what does not fit and ending it
// with a zero.
char* vxStrDeepCopy(const char* sz)
{
    if (!sz)
        return nullptr;
    size_t nLength = strlen(sz);
    char* szCopy = new char[nLength + 1];
    memcpy(szCopy, sz, nLength + 1);
    return szCopy;
}

char* vxStrDeepCopy(const char* sz, int nLength)
{
    if (!sz)
        return nullptr;
    if (nLength < 0)
        nLength = 0;
    char* szCopy = new char[nLength + 1];
    // Stops at a zero in sz but adds none when nLength bytes are copied, hence the next line.
    strncpy(szCopy, sz, nLength);
    szCopy[nLength] = 0;
    return szCopy;
}

void vxStrToLower(char* sz)
{
    for (; *sz; ++sz)
    {
        if (*sz >= 'A' && *sz <= 'Z')
            *sz += 32;
    }
}

char* vxStrPart(const char* szText, int n, const char* szSeparators)
{
    if (n <= 0)
        return nullptr;
    const char* p = szText;
    // Field 3 of "a,b,c" passes two separators and stops at "c". Adjacent separators enclose an
    // empty field, returned as "" and not null.
    for (int nEnds = 0; nEnds < n - 1; ++p)
    {
        // Tested before strchr, which would also find the terminating zero and count it as a
        // separator.
        if (!*p)
            return nullptr;
        if (strchr(szSeparators, *p))
            ++nEnds;
    }
    size_t nField = strcspn(p, szSeparators);
    return vxStrDeepCopy(p, (int)nField);
}

void vxStrReplace(char*& szOwned, const char* sz)
{
    char* szCopy = vxStrDeepCopy(sz);
    delete[] szOwned;
    szOwned = szCopy;
}

bool vxStrReadLine(FILE* pFile, char* szLine, int nSize)
{
    if (nSize <= 0)
        return false;
    int c = getc_unlocked(pFile);
    if (c == EOF)
        return false;
    int nLength = 0;
    for (; c != EOF && c != '\n'; c = getc_unlocked(pFile))
    {
        if (nLength < nSize - 1)
            szLine[nLength++] = (char)c;
    }
    if (nLength > 0 && szLine[nLength - 1] == '\r')
        nLength--;
    szLine[nLength] = 0;
    return !ferror(pFile);
}

void vxStrPrintHundredths(float fValue, char* szText, int nSize)
{
    // A float times 100 is exact in a double (24 + 7 bits), so rounding that to the nearest
    // whole number, ties to even, rounds exactly as printf does. Others go to printf.
    double fHundredths = (double)fValue * 100.0;
    // The negated comparison also sends NaN to printf; signbit catches -0.0, which prints with its
    // sign.
    if (std::signbit(fValue) || !(fHundredths < 1e15) || nSize <= 0)
    {
        snprintf(szText, nSize > 0 ? (size_t)nSize : 0, "%.2f", fValue);
        return;
    }
    long long n = (long long)nearbyint(fHundredths);
    char szDigits[24];
    int i = (int)sizeof(szDigits);
    szDigits[--i] = '\0';
    szDigits[--i] = (char)('0' + n % 10);
    szDigits[--i] = (char)('0' + n / 10 % 10);
    szDigits[--i] = '.';
    n /= 100;
    // Digits are filled from the right: 3.5 gives n = 350, so "50", the point, then 3. Running at
    // least once keeps the 0 of "0.05".
    do
    {
        szDigits[--i] = (char)('0' + n % 10);
        n /= 10;
    } while (n > 0);
    int nLength = (int)sizeof(szDigits) - 1 - i;
    if (nLength > nSize - 1)
        nLength = nSize - 1;
    memcpy(szText, szDigits + i, (size_t)nLength);
    szText[nLength] = '\0';
}
