// SPDX-License-Identifier: GPL-3.0-or-later
#include "asplayer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

bool AsPlayer(const std::function<bool()>& body, int nSeconds, int nUid)
{
    // Text still buffered at the fork would be copied into the child and printed by both
    // processes.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0)
    {
        alarm((unsigned)nSeconds);
        // The group goes first, because after setuid the child may no longer change it.
        bool ok = geteuid() != 0 || (setgid((gid_t)nUid) == 0 && setuid((uid_t)nUid) == 0);
        ok = ok && body();
        fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
