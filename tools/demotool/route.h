#pragma once

// demotool route FILE (--to X[.5],Y | --exit) [--hurt] [--inputs -,L,R,C] [--depth N]
int Route(int argc, char** argv);
