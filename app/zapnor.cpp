// SPDX-License-Identifier: GPL-3.0-or-later
#include "main.h"

// Hands the command line to MurgMain and returns its result.
int main(int argc, char** argv)
{
    return MurgMain(argc, argv);
}
