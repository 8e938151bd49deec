/*
 * Looks for one of the host's data files in a fixed order of folders and returns the first regular
 * file found. A folder named by the environment goes first, but the others are still tried when it
 * lacks the file.
 */
#include "services/filter/HostData.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef CORVANE_DATA_FROM_BIN
#define CORVANE_DATA_FROM_BIN "../share/corvane"
#endif

namespace corvane::services {

namespace fs = std::filesystem;

std::vector<std::string> HostDataCandidates(const std::string& relative) {
    std::vector<std::string> out;
    if (const char* dir = std::getenv("CORVANE_DATA_DIR"); dir && *dir)
        out.push_back((fs::path(dir) / relative).string());
    // With the error code, a failed link read does not throw; it leaves just the environment's
    // folder, if set.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        // The ".." is resolved in the text alone: with the default, /opt/app/bin gives
        // /opt/app/share/corvane.
        out.push_back((dir / CORVANE_DATA_FROM_BIN / relative).lexically_normal().string());
        out.push_back((dir / "data" / relative).string());
        out.push_back((dir.parent_path() / "data" / relative).string());
    }
    return out;
}

std::optional<std::string> FindHostDataFile(const std::string& relative) {
    for (const auto& candidate : HostDataCandidates(relative)) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace corvane::services
