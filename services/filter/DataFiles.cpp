/*
 * Builds an ordered list of places for a data file and returns the first that holds a regular
 * file. The environment folder comes first, then the installed share folder, then the "data"
 * folders from the program's folder upwards.
 */
#include "services/filter/DataFiles.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace corvane::services {

namespace fs = std::filesystem;

std::vector<std::string> DataFileCandidates(const std::string& relative) {
    std::vector<std::string> out;
    if (const char* dir = std::getenv("CORVANE_DATA_DIR"); dir && *dir)
        out.push_back((fs::path(dir) / relative).string());
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        out.push_back((dir.parent_path() / "share" / "corvane" / relative).string());
        // For a program in /a/b/c this adds /a/b/c/data, /a/b/data, /a/data and /data, then stops
        // at the root, which is its own parent.
        for (int up = 0; up < 5 && !dir.empty(); ++up) {
            out.push_back((dir / "data" / relative).string());
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    return out;
}

std::optional<std::string> FindDataFile(const std::string& relative) {
    for (const auto& candidate : DataFileCandidates(relative)) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace corvane::services
