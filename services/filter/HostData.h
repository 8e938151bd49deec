#pragma once
// Where the host's own data files (the default word lists) are found, in this order: under the
// folder named by the CORVANE_DATA_DIR environment variable; under the installed data folder
// relative to the running program (<prefix>/bin/corvane reads <prefix>/share/corvane); under a
// "data" folder beside the program or one folder up (a build folder holds a copy of data/,
// with the test programs one folder below it). Nothing depends on the working directory.
#include <optional>
#include <string>
#include <vector>

namespace corvane::services {

// The full path of `relative` ("wordfilter/words.txt"), or nothing when no candidate folder has it.
std::optional<std::string> FindHostDataFile(const std::string& relative);
// The places FindHostDataFile looks, in order, for error messages.
std::vector<std::string> HostDataCandidates(const std::string& relative);

}  // namespace corvane::services
