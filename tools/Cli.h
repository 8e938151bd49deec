#pragma once
// The corvane command line: subcommands and their flags.
//
// Exit codes, the same for every subcommand: 0 when the command did what it was asked,
// 1 when it failed while working (a bad package, a content server that gave up, scripts that
// did not start), 2 for a usage error (an unknown command or flag, a bad flag value, a missing
// or unreadable input named on the command line, a bad settings file).
namespace corvane::tools {

inline constexpr int kFailure = 1;
inline constexpr int kUsageError = 2;

// Parses the command line, runs the subcommand and returns the process exit code.
int Main(int argc, char** argv);

}  // namespace corvane::tools
