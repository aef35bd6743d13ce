/*
 * Hands the command line to _Main and returns its exit code.
 */
#include "shell/App.h"

int main(int argc, char** argv)
{
    return _Main(argc, argv);
}
