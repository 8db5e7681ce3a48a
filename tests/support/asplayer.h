// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

// Runs body in a child process; as root the child first gives up root's right to read and write
// everything (it becomes uid and gid 65534, or nUid when given), so file permissions count as
// they do for a player. A body that hangs is ended after nSeconds. True when the body returned
// true.
bool AsPlayer(const std::function<bool()>& body, int nSeconds = 20, int nUid = 65534);
