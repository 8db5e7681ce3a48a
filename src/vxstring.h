#pragma once

// Every returned string is a new[] array owned by the caller.
char* vxStrDeepCopy(const char* sz);
char* vxStrDeepCopy(const char* sz, int nLength);
void vxStrToLower(char* sz);
// Field n (from 1) of text split at any byte of separators; null when there is no such field.
char* vxStrPart(const char* szText, int n, const char* szSeparators);
