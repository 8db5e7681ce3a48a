/*
 * Passes the command line to MurgMain, whose result becomes the exit status.
 */
#include "main.h"

int main(int argc, char** argv)
{
    return MurgMain(argc, argv);
}
