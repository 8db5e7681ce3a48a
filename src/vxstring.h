#pragma once

#include <cstdio>

// Every returned string is a new[] array owned by the caller.
char* vxStrDeepCopy(const char* sz);
char* vxStrDeepCopy(const char* sz, int nLength);
void vxStrToLower(char* sz);
// Field n (from 1) of text split at any byte of separators; null when there is no such field.
char* vxStrPart(const char* szText, int n, const char* szSeparators);
// Replaces an owned string with a copy of sz (null stays null). It copies before releasing, so
// setting a string to itself is safe.
void vxStrReplace(char*& szOwned, const char* sz);
// Reads one line of at most nSize - 1 bytes and drops its last character (the newline). False at
// the end of the file, so a last line without its newline does not count, and on a read error
// (a directory opened as a file), which would otherwise never reach the end.
bool vxStrReadLine(FILE* pFile, char* szLine, int nSize);
// Writes fValue as printf's "%.2f" does (at most nSize - 1 bytes and the terminating zero), at a
// fraction of the cost: the frame rate is printed at every frame.
void vxStrPrintHundredths(float fValue, char* szText, int nSize);
