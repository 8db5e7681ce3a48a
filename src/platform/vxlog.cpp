// SPDX-License-Identifier: GPL-3.0-or-later
#include "vxlog.h"

#include <cstdarg>
#include <cstdio>

static char s_szLogBuffer[1024];

void log_message(const char* szFormat, ...)
{
    if (!szFormat)
        return;
    va_list args;
    va_start(args, szFormat);
    // vsnprintf truncates a longer message to fit the buffer.
    vsnprintf(s_szLogBuffer, sizeof(s_szLogBuffer), szFormat, args);
    va_end(args);
    printf("%s", s_szLogBuffer);
}

void log_do_nothing(const char*, ...)
{
    printf("Help\n");
}
