/*
 * Passes the command line on and returns the result as the process's exit code.
 */
#include "tools/Cli.h"

int main(int argc, char** argv) { return corvane::tools::Main(argc, argv); }
