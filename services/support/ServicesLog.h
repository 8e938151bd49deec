#pragma once
// Where the platform services write their log lines: the current engine's log (nothing is
// written when no engine runs, as in fuzzing and benchmarks).
#include <string_view>

namespace corvane::services {

void LogInfo(std::string_view text);
void LogError(std::string_view text);

}  // namespace corvane::services
