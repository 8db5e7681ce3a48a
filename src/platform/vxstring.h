// SPDX-License-Identifier: GPL-3.0-or-later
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
// Reads one line without its end ("\n" or "\r\n"). A last line without a newline is read like
// any other, since text editors often leave it off. A line longer than nSize - 1 bytes is cut
// there and the rest of it skipped, so its tail is not taken for the next line. False at the end
// of the file and on a read error (a directory opened as a file), which would never reach it.
bool vxStrReadLine(FILE* pFile, char* szLine, int nSize);
// Writes fValue as printf's "%.2f" does (at most nSize - 1 bytes and the terminating zero), at a
// fraction of the cost: the frame rate is printed at every frame.
void vxStrPrintHundredths(float fValue, char* szText, int nSize);
