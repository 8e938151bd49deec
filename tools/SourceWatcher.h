#pragma once
// Tells when a file under a folder changed, by comparing the folder's files (path, size and
// modification time) with what they were at the last look.
//
//     SourceWatcher watcher("mygame", {"mygame/.corvane"});
//     if (auto what = watcher.Changed()) restart(*what);
//
// Hidden names (".git", ".Game.lua.swp") and backups ending in "~" are not watched, nor the
// folders given as ignored. At most kMaxFiles files are watched.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvane::tools {

class SourceWatcher {
public:
    static constexpr size_t kMaxFiles = 20000;

    SourceWatcher(std::string root, std::vector<std::string> ignored);

    // The first file added, removed or changed since the last call (or since construction),
    // relative to the root; nothing when none.
    std::optional<std::string> Changed();

private:
    struct Stamp {
        uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const Stamp&) const = default;
    };
    using Snapshot = std::map<std::string, Stamp>;
    Snapshot Take() const;

    std::filesystem::path root_;
    std::vector<std::filesystem::path> ignored_;
    Snapshot last_;
};

}  // namespace corvane::tools
