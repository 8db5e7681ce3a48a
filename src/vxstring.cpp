/*
 * Helpers that copy, split, lower and read C strings; the copying ones share the two vxStrDeepCopy
 * overloads.
 */
#include "vxstring.h"

#include <cstring>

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
    // strncpy stops at the end of a shorter text and fills up with zeros, so nLength may exceed
    // the length of sz.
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
    for (int nEnds = 0; nEnds < n - 1; ++p)
    {
        // Must precede strchr, which also finds the terminating zero. In "a,,c" field 2 is "",
        // field 3 is "c" and field 4 is null.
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
    if (!fgets(szLine, nSize, pFile) || feof(pFile))
        return false;
    size_t nLength = strlen(szLine);
    if (nLength > 0)
        szLine[nLength - 1] = 0;
    return true;
}
