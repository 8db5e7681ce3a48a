// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "paths.h"

// Reads and replaces small per-user files whole, reporting failures through errno. A caller that
// changes a file holds a CUserFileLock on its path across UserFileRead and UserFileWrite, so
// another instance taking the same lock cannot write in between. UserFileReadError looks at the
// errno UserFileRead left, so it has to be called before anything else can change it.
// UserFileEscaped stands apart and only prepares text for messages.
EUserFileRead UserFileRead(const std::string& path, size_t nMaxBytes, std::string* pText)
{
    pText->clear();
    bool bNotRegular = false;
    int fd = PathOpenRegular(path.c_str(), &bNotRegular);
    if (fd < 0)
    {
        if (bNotRegular)
        {
            errno = EINVAL;
            return USERFILE_UNREADABLE;
        }
        return errno == ENOENT || errno == ENOTDIR ? USERFILE_MISSING : USERFILE_UNREADABLE;
    }
    // One byte past the limit tells a file of the limit from a larger one.
    std::vector<char> buf(nMaxBytes + 1);
    size_t nHave = 0;
    ssize_t n = 0;
    // Ends at end of file (n is 0), on a full buffer (n above 0) or on an error (n below 0). With
    // a limit of 4 the buffer holds 5, so a fifth byte read means too large.
    while (nHave < buf.size() && (n = read(fd, buf.data() + nHave, buf.size() - nHave)) != 0)
    {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        nHave += (size_t)n;
    }
    // close may change errno, so the read's own error is kept across it.
    int error = errno;
    close(fd);
    if (n < 0)
    {
        errno = error;
        return USERFILE_UNREADABLE;
    }
    if (nHave > nMaxBytes)
        return USERFILE_TOO_LARGE;
    pText->assign(buf.data(), nHave);
    return USERFILE_READ;
}

// EINVAL is the mark UserFileRead sets for a path that is no regular file; the other failures get
// the system's text.
std::string UserFileReadError(EUserFileRead eRead, size_t nMaxBytes)
{
    if (eRead == USERFILE_TOO_LARGE)
        return "larger than " + std::to_string(nMaxBytes) + " bytes";
    if (eRead == USERFILE_UNREADABLE && errno == EINVAL)
        return "not a regular file";
    return strerror(errno);
}

// write may take only part of the text, so each pass goes on from nDone; an interrupted call is
// repeated.
static bool WriteAll(int fd, const std::string& text)
{
    size_t nDone = 0;
    while (nDone < text.size())
    {
        ssize_t n = write(fd, text.data() + nDone, text.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nDone += (size_t)n;
    }
    return true;
}

bool UserFileWrite(const std::string& path, const std::string& text)
{
    size_t nSlash = path.rfind('/');
    if (nSlash != std::string::npos && !PathMakeDirs(path.substr(0, nSlash)))
        return false;
    // mkstemp's name is this writer's alone (O_EXCL), so no other instance writes through it.
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file with mode 0600, and the rename would carry that over to the target.
    fchmod(fd, 0644);
    // fsync comes before the rename, so the new name never points at contents that are not yet on
    // disk.
    bool bOk = WriteAll(fd, text) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && bOk)
    {
        bOk = false;
        error = errno;
    }
    if (bOk && rename(temp.data(), path.c_str()) != 0 && rename(temp.data(), path.c_str()) != 0)
    {
        bOk = false;
        error = errno;
    }
    if (bOk)
        return true;
    unlink(temp.data());
    errno = error ? error : EIO;
    return false;
}

// m_nFd stays -1 when the lock file cannot be opened or is not a regular file.
CUserFileLock::CUserFileLock(const std::string& path) : m_nFd(-1)
{
    size_t nSlash = path.rfind('/');
    if (nSlash != std::string::npos && !PathMakeDirs(path.substr(0, nSlash)))
        return;
    m_nFd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                 0644);
    if (m_nFd < 0)
        return;
    struct stat st;
    if (fstat(m_nFd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(m_nFd);
        m_nFd = -1;
        return;
    }
    while (flock(m_nFd, LOCK_EX) != 0 && errno == EINTR)
    {
    }
}

// Closing the descriptor releases the flock. The lock file stays, since deleting it would let one
// instance lock the old file while another locks a new one.
CUserFileLock::~CUserFileLock()
{
    if (m_nFd >= 0)
        close(m_nFd);
}

std::string UserFileEscaped(const char* szText)
{
    std::string out;
    for (const char* p = szText ? szText : ""; *p; p++)
    {
        unsigned char c = (unsigned char)*p;
        if (c < 32 || c == 127)
        {
            char sz[8];
            snprintf(sz, sizeof sz, "\\x%02x", c);
            out += sz;
        }
        else
            out += (char)c;
    }
    return out;
}
