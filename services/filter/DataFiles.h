#pragma once
// Where the host's own data files (the default word lists) are found: under the folder named
// by the CORVANE_DATA_DIR environment variable, else in a "data" folder beside the running
// program or in one of its parent folders (a build tree inside the source tree), else in
// "share/corvane" next to the program's folder (an installed layout).
#include <optional>
#include <string>
#include <vector>

namespace corvane::services {

// The full path of `relative` ("wordfilter/words.txt"), or nothing when no candidate folder has it.
std::optional<std::string> FindDataFile(const std::string& relative);
// The places FindDataFile looks, in order, for error messages.
std::vector<std::string> DataFileCandidates(const std::string& relative);

}  // namespace corvane::services
