/*
 * Parses the build data file into four name-keyed tables and answers bundle queries from them.
 * Each query calls EnsureLoaded, which runs LoadBuild until a file has been found; LoadBuild picks
 * the file and ReadLines fills the tables line by line. After that the tables no longer change,
 * and queries only look things up. LocateBundle also asks the file system on each call, so its
 * answer follows files that appear or vanish later.
 */
#include "update/manifest/BuildDatabase.h"

#include <charconv>
#include <deque>
#include <stdexcept>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "update/android/CaseFoldKey.h"
#include "update/karvo/Settings.h"
#include "update/karvo/TextReader.h"
#include "update/sdk/FileLocator.h"
#include "update/sdk/Utility.h"

namespace KarvoSDK {

namespace {

// Raised while a line is parsed and caught in ReadLines, so it never reaches the caller of a
// query.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Empty parts are kept: "a,,b" gives three parts and an empty string gives one empty part, so the
// result is never empty.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && IsSpace(s[a])) ++a;
    while (b > a && IsSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// A decimal signed 64-bit integer, white space around it allowed.
int64_t ParseInt64(const std::string& field, const char* what) {
    std::string t = Trim(field);
    const char* begin = t.data();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    if (!t.empty() && t[0] == '+') ++begin;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    // The number must use up the whole trimmed text; otherwise "12x" would pass as 12.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw FormatError(std::string("the pack ") + what + " \"" + field + "\" is not an integer");
    return v;
}

void LogError(const std::string& text) {
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->log().Error(text);
}

}  // namespace

// Looks up the case-folded key in index_, which gives the position in entries_. The returned
// pointer is good only until the map next changes, because entries_ may reallocate.
template <class V>
const V* BuildDatabase::NameMap<V>::Find(const std::string& key) const {
    auto it = index_.find(Android::CaseFoldKey(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

template <class V>
bool BuildDatabase::NameMap<V>::Add(const std::string& key, V value) {
    // entries_.size() is the position the new entry is about to take. On a duplicate emplace
    // changes nothing, so the first value and its spelling stay.
    auto [it, fresh] = index_.emplace(Android::CaseFoldKey(key), entries_.size());
    if (!fresh) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
}

// Unlike Add, this overwrites the value of a known key, but the entry keeps its first spelling and
// its place in the order.
template <class V>
void BuildDatabase::NameMap<V>::Set(const std::string& key, V value) {
    auto [it, fresh] = index_.emplace(Android::CaseFoldKey(key), entries_.size());
    if (fresh)
        entries_.emplace_back(key, std::move(value));
    else
        entries_[it->second].second = std::move(value);
}

template <class V>
std::vector<std::string> BuildDatabase::NameMap<V>::Keys() const {
    std::vector<std::string> keys;
    for (auto& e : entries_) keys.push_back(e.first);
    return keys;
}

void BuildDatabase::EnsureLoaded() {
    if (!loaded_) LoadBuild();
}

void BuildDatabase::LoadBuild() {
    const FileLocator initial(Location::Initial, Karvo::Settings::buildFileName);
    const FileLocator download(Location::Download, Karvo::Settings::buildFileName);
    const FileLocator* chosen = nullptr;
    if (Utility::Exists(fileSystem_, download))
        chosen = &download;
    else if (Utility::Exists(fileSystem_, initial))
        chosen = &initial;
    // loaded_ stays false here, so the next query looks for the file again and logs again if it is
    // still missing.
    if (!chosen) {
        LogError(kMissingFileError);
        return;
    }
    Karvo::TextReader reader = Utility::OpenText(fileSystem_, *chosen);
    // Set before parsing, so a file that breaks off with a format error still counts as loaded and
    // is not read again by each query.
    loaded_ = true;
    formatError_.clear();
    assetPathToBundleName_.Clear();
    bundleNameToDependencies_.Clear();
    bundleNameToAssets_.Clear();
    bundleNameToPackInfo_.Clear();
    ReadLines(reader);
    reader.Close();
}

// Works as a small state machine over the current block. Dependencies and asset-to-bundle entries
// go into their tables as soon as their line is read, while the asset list and pack placement are
// collected and stored at the empty line that ends the block.
void BuildDatabase::ReadLines(Karvo::TextReader& reader) {
    bool open = false;
    std::string name;
    std::vector<std::string> assets;
    std::optional<PackInfo> pending;
    size_t lineNumber = 0;
    try {
        while (auto line = reader.ReadLine()) {
            ++lineNumber;
            const std::string& l = *line;
            if (l.rfind("//", 0) == 0) continue;
            if (l.empty()) {
                if (!open) continue;
                if (!bundleNameToAssets_.Add(name, std::move(assets)))
                    throw FormatError("the bundle \"" + name + "\" is listed twice");
                if (pending && !bundleNameToPackInfo_.Add(name, *pending))
                    throw FormatError("the bundle \"" + name + "\" has a second pack placement");
                // The vector was moved from above, so clearing it brings it back to a known empty
                // state for the next block.
                assets.clear();
                pending.reset();
                open = false;
            } else if (l[0] == ' ') {
                if (!open) continue;
                std::string path = l;
                for (char& c : path)
                    if (c == '\\') c = '/';
                path = Trim(path);
                assets.push_back(path);
                // An asset listed under two bundles maps to the later one, though both bundles
                // keep it in their asset lists.
                assetPathToBundleName_.Set(path, name);
            } else if (l[0] == '@') {
                // "@scenes.pack/1024/4096" becomes scenes.pack, offset 1024, size 4096. Fields
                // after the third are ignored.
                auto fields = Split(l.substr(1), '/');
                if (fields.size() < 3) throw FormatError("the pack line \"" + l + "\" needs pack/offset/size");
                pending = PackInfo{fields[0], ParseInt64(fields[1], "offset"), ParseInt64(fields[2], "size")};
            } else {
                auto parts = Split(l, ':');
                // A header without exactly one colon gets no dependency entry, and so is missing
                // from GetAllBundleNames, but it still opens a block under its first part.
                if (parts.size() == 2 && !bundleNameToDependencies_.Add(parts[0], Split(parts[1], ',')))
                    throw FormatError("the bundle \"" + parts[0] + "\" is listed twice");
                name = parts[0];
                open = true;
            }
        }
    } catch (const FormatError& e) {
        formatError_ = "Build data file " + Karvo::Settings::buildFileName + ", line " + std::to_string(lineNumber) +
                       ": " + e.what() + "; the rest of the file is not read";
        LogError(formatError_);
    }
    // A block still open at the end is not committed.
}

std::optional<std::string> BuildDatabase::GetBundleName(const std::string& assetPath) {
    EnsureLoaded();
    if (!loaded_) return std::nullopt;
    std::string path = assetPath;
    // Asset paths were stored with forward slashes, so the argument needs the same form to match.
    for (char& c : path)
        if (c == '\\') c = '/';
    const std::string* found = assetPathToBundleName_.Find(path);
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

// The reference points into the table or at a static empty vector. It stays valid as long as the
// database does, since nothing modifies the tables once they are loaded.
const std::vector<std::string>& BuildDatabase::GetAssetPaths(const std::string& bundleName) {
    static const std::vector<std::string> kEmpty;
    EnsureLoaded();
    if (!loaded_) return kEmpty;
    const auto* found = bundleNameToAssets_.Find(bundleName);
    return found ? *found : kEmpty;
}

std::vector<std::string> BuildDatabase::GetAllBundleNames() {
    EnsureLoaded();
    return loaded_ ? bundleNameToDependencies_.Keys() : std::vector<std::string>{};
}

std::vector<std::string> BuildDatabase::GetBundleDependencies(const std::string& bundleName, bool recursive) {
    EnsureLoaded();
    if (!loaded_) return {};
    auto direct = [this](const std::string& name) {
        const auto* found = bundleNameToDependencies_.Find(name);
        return found ? *found : std::vector<std::string>{};
    };
    if (!recursive) return direct(bundleName);
    // work is both the queue and the result, and is walked by index because push_back may
    // reallocate it. If a needs b and c, and b needs a, it grows from [a] to [a, b, c]; visited
    // stops the cycle, and dropping the first element leaves [b, c].
    std::vector<std::string> work{bundleName};
    std::unordered_set<std::string> visited{bundleName};  // exact names, unlike the maps
    for (size_t i = 0; i < work.size(); ++i)
        for (auto& dep : direct(work[i]))
            if (visited.insert(dep).second) work.push_back(dep);
    work.erase(work.begin());
    return work;
}

bool BuildDatabase::LocateBundle(const std::string& bundleName, Location& location, std::string& fileName,
                                 int64_t& offset, int64_t& size) {
    EnsureLoaded();
    const PackInfo* pack = loaded_ ? bundleNameToPackInfo_.Find(bundleName) : nullptr;
    // For a packed bundle it is the pack file that must exist, not a file named after the bundle.
    // Download is tried first, so a downloaded copy hides the one in Initial.
    const std::string candidate = pack ? pack->first : bundleName;
    if (loaded_ && fileSystem_.Exists(Location::Download, candidate))
        location = Location::Download;
    else if (loaded_ && fileSystem_.Exists(Location::Initial, candidate))
        location = Location::Initial;
    else {
        location = Location::Initial;
        fileName.clear();
        offset = 0;
        size = 0;
        return false;
    }
    if (pack) {
        fileName = pack->first;
        offset = pack->second;
        size = pack->third;
    } else {
        fileName = bundleName;
        offset = 0;
        size = fileSystem_.GetLength(location, bundleName);
    }
    return true;
}

}  // namespace KarvoSDK
