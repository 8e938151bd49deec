#pragma once
// The known name closest to a mistyped one, for messages such as "unknown command "rnu"; did
// you mean "run"?". Distance is the number of single-character edits (insert, delete, replace,
// or swap of two neighbours), ignoring case; a name is offered only when it is close enough to
// be a likely typo (at most a third of the longer name's characters, and at least one).
#include <string>
#include <vector>

namespace corvane::config {

// Empty when no candidate is close enough. Ties go to the earlier candidate.
std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates);

// The edit distance described above.
size_t EditDistance(const std::string& a, const std::string& b);

}  // namespace corvane::config
