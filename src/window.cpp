/*
 * Prints a notice as one line and flushes it at once.
 */
#include "window.h"

#include <cstdio>

void WindowNotice(const char* szText)
{
    printf("%s\n", szText);
    fflush(stdout);
}
