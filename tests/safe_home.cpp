// SPDX-License-Identifier: GPL-3.0-or-later
// Built into every test program: before any test runs, the per-user folders point into the build
// folder, so no test, run by CTest or by hand, reads or writes the files of the user running it.
// Tests that use those folders point them at a folder of their own (support/userhome.h).
#include <cstdlib>
#include <string>

namespace
{

struct SSafeHome
{
    SSafeHome()
    {
        std::string home = ZAPNOR_TEST_HOME;
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    }
} s_safeHome;

} // namespace
