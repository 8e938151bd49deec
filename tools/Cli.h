#pragma once
// The corvane command line: subcommands and their flags.
namespace corvane::tools {

// Parses the command line, runs the subcommand and returns the process exit code.
int Main(int argc, char** argv);

}  // namespace corvane::tools
