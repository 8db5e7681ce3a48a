// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// demotool route FILE (--to X[.5],Y | --exit) [--hurt] [--things] [--inputs -,L,R,C]
//                [--depth N] [--weight W]
//   --to      the hero's cell (X.5: the right half of a cell); --exit: Up inside the exit
//   --hurt    the route may cost health (never a life)
//   --things  a thing destroyed or collected makes a new state (for routes that shoot)
//   --inputs  the inputs tried each frame, as demo keys
//   --depth   the longest route in frames (400); --weight how far the distance leads (2)
int Route(int argc, char** argv);
