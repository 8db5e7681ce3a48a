// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// printf-style to standard output, at most 1023 characters; no newline is added.
void log_message(const char* szFormat, ...);
void log_do_nothing(const char* szFormat, ...);
