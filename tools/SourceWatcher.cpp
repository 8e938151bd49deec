/*
 * Detects changes by polling: Take walks the folder into a map of stamps, and Changed compares it
 * with the one kept from the last look, then keeps the new one.
 */
#include "tools/SourceWatcher.h"

namespace corvane::tools {

namespace fs = std::filesystem;

namespace {

bool Unwatched(const fs::path& name) {
    const std::string s = name.filename().string();
    return s.empty() || s[0] == '.' || s.back() == '~';
}

}  // namespace

SourceWatcher::SourceWatcher(std::string root, std::vector<std::string> ignored) : root_(std::move(root)) {
    std::error_code ec;
    // weakly_canonical also accepts a path that does not exist yet, such as a data directory still
    // to be created.
    for (auto& i : ignored) ignored_.push_back(fs::weakly_canonical(fs::absolute(i), ec));
    last_ = Take();
}

SourceWatcher::Snapshot SourceWatcher::Take() const {
    Snapshot snapshot;
    std::error_code ec;
    fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end && snapshot.size() < kMaxFiles; it.increment(ec)) {
        const fs::path& p = it->path();
        bool skip = Unwatched(p);
        if (!skip && it->is_directory(ec))
            for (auto& i : ignored_) skip = skip || fs::weakly_canonical(p, ec) == i;
        if (skip) {
            // Without this the walk would still go into the skipped folder's children.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        Stamp stamp{it->file_size(ec), it->last_write_time(ec)};
        snapshot.emplace(p.lexically_relative(root_).generic_string(), stamp);
    }
    return snapshot;
}

std::optional<std::string> SourceWatcher::Changed() {
    Snapshot now = Take();
    std::optional<std::string> what;
    // The map is sorted and new or edited files go first, so renaming b.lua to c.lua reports
    // c.lua, not the removed b.lua.
    for (auto& [path, stamp] : now) {
        auto it = last_.find(path);
        if (it == last_.end() || !(it->second == stamp)) {
            what = path;
            break;
        }
    }
    if (!what)
        for (auto& [path, stamp] : last_)
            if (!now.count(path)) {
                what = path;
                break;
            }
    last_ = std::move(now);
    return what;
}

}  // namespace corvane::tools
