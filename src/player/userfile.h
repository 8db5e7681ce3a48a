// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// How every per-user file (settings, scores, progress, saves) is read and written. A read opens
// without blocking and takes only a regular file, whole or not at all; a write goes through a
// temporary file of its own (two instances never share one), flushed to disk and renamed over
// the old file, so a crash leaves the old file or the new one.

enum EUserFileRead
{
    USERFILE_READ,
    USERFILE_MISSING,    // no such file (nor its folder)
    USERFILE_UNREADABLE, // there, but not a regular file or failing to read; errno says why
    USERFILE_TOO_LARGE,  // larger than the reader takes
};

// Reads the whole file into *pText when it holds at most nMaxBytes.
EUserFileRead UserFileRead(const std::string& path, size_t nMaxBytes, std::string* pText);
// Why a read failed, for a message: strerror's text, or "not a regular file", or "larger than N
// bytes".
std::string UserFileReadError(EUserFileRead eRead, size_t nMaxBytes);

// Writes text as the whole file; makes its folder first. A failed rename is tried once more.
// False with errno set when the file there is kept.
bool UserFileWrite(const std::string& path, const std::string& text);

// Holds the advisory lock of a file that instances read, change and write back (a flock on
// "<path>.lock" beside it), from construction to destruction. Without the lock (no folder, a
// file system without locks) it goes on unlocked: one instance alone never needs it.
class CUserFileLock
{
public:
    explicit CUserFileLock(const std::string& path);
    ~CUserFileLock();
    CUserFileLock(const CUserFileLock&) = delete;
    CUserFileLock& operator=(const CUserFileLock&) = delete;

private:
    int m_nFd;
};

// A name or title from a file, fit for a message: bytes below 32 and 127 as "\xNN", the rest as
// they are.
std::string UserFileEscaped(const char* szText);
