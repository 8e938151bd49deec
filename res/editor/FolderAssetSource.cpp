/*
 * Maps a requested asset path to a real file below the root and decodes it into an engine object.
 * Load and Exists both go through Resolve, which checks the lower-case key against the entry list
 * and then walks the disk one component at a time. Load keeps weak references in a cache stamped
 * with file size and time, so the cache never keeps an asset alive.
 */
#include "res/editor/FolderAssetSource.h"

#include <fstream>
#include <iterator>

#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/AssetPath.h"
#include "platform/engine/assets/BundleFormat.h"
#include "res/facade/ResLog.h"

namespace com::tolva::plugin::res {

namespace fs = std::filesystem;

namespace {

std::string TrimSlashes(std::string key) {
    while (!key.empty() && key.back() == '/') key.pop_back();
    return key;
}

// Empty parts are kept: "a//b" gives "a", "", "b" and "a/" gives "a", "". Resolve relies on this
// to refuse such paths.
std::vector<std::string> Components(const std::string& key) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string::npos) end = key.size();
        parts.push_back(key.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The entry of `dir` named `name`: the exact name first, else the one name that matches
// ignoring letter case.
std::optional<fs::path> FindChild(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return dir / name;
    const std::string wanted = engine::AssetPath::Lower(name);
    // A directory that cannot be read ends the loop through ec and counts as no match instead of
    // throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (engine::AssetPath::Lower(it->path().filename().string()) == wanted) return it->path();
    return std::nullopt;
}

// Compares whole components, so "/data/game2" is not inside "/data/game", as a plain string prefix
// test would claim.
bool Inside(const fs::path& file, const fs::path& root) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *f != *r) return false;
    return true;
}

}  // namespace

FolderAssetSource::FolderAssetSource(std::string root, std::vector<std::string> assetEntries) : root_(std::move(root)) {
    std::error_code ec;
    // Links in the root are resolved here because Resolve compares it with canonical file paths.
    canonicalRoot_ = fs::weakly_canonical(fs::absolute(root_), ec);
    for (auto& entry : assetEntries) entryKeys_.push_back(TrimSlashes(engine::AssetPath::Key(entry)));
}

bool FolderAssetSource::Listed(const std::string& key) const {
    if (entryKeys_.empty()) return key.rfind("assets/", 0) == 0;
    // The character after the entry must be "/": "assets/app" covers "assets/app/x.txt" but not
    // "assets/apple/x.txt".
    for (auto& entry : entryKeys_)
        if (key == entry ||
            (key.size() > entry.size() && key.compare(0, entry.size(), entry) == 0 && key[entry.size()] == '/'))
            return true;
    return false;
}

std::optional<fs::path> FolderAssetSource::Resolve(const std::string& path) const {
    const std::string key = engine::AssetPath::Key(path);
    if (key.empty() || key[0] == '/' || key.find(':') != std::string::npos || !Listed(key)) return std::nullopt;
    // The walk uses the caller's spelling, not the lower-case key, so FindChild can prefer an
    // exact name where names differ only in case.
    std::string slashed = path;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    fs::path at = canonicalRoot_;
    for (const std::string& part : Components(slashed)) {
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        auto child = FindChild(at, part);
        if (!child) return std::nullopt;
        at = *child;
    }
    std::error_code ec;
    if (!fs::is_regular_file(at, ec)) return std::nullopt;
    const fs::path real = fs::canonical(at, ec);
    if (ec || !Inside(real, canonicalRoot_)) return std::nullopt;  // a link out of the folder
    // Returns the walked path, not the link target, so Load can name the asset relative to the
    // root in its on-disk spelling.
    return at;
}

bool FolderAssetSource::Exists(const std::string& path) { return Resolve(path).has_value(); }

ObjectPtr FolderAssetSource::Load(const std::string& path, LoadAssetType type) {
    const engine::AssetKind kind = engine::AssetKindForPath(path);
    if (type && *type != kind) return nullptr;
    auto file = Resolve(path);
    if (!file) return nullptr;

    std::error_code ec;
    // Size and time are taken before reading, so a file modified afterwards no longer matches its
    // stamp and is read again.
    const uintmax_t size = fs::file_size(*file, ec);
    const auto time = fs::last_write_time(*file, ec);
    if (ec) {
        ResLog::Error("Failed to load \"{0}\" from the content source {1}: {2}", path, root_, ec.message());
        return nullptr;
    }
    const std::string key = engine::AssetPath::Key(path);
    if (auto it = cache_.find(key); it != cache_.end()) {
        auto held = it->second.asset.lock();
        if (held && it->second.size == size && it->second.time == time) return held;
    }
    if (size > kMaxAssetBytes) {
        ResLog::Error(
            "Failed to load \"{0}\" from the content source {1}: {2} bytes, more than the {3} an asset may "
            "have",
            path, root_, size, kMaxAssetBytes);
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves bytes empty, which would otherwise be decoded as an empty file.
    if (!in.good() && !in.eof()) {
        ResLog::Error("Failed to load \"{0}\" from the content source {1}: the file cannot be read", path, root_);
        return nullptr;
    }
    std::shared_ptr<engine::Asset> asset;
    try {
        engine::BundleEntry entry;
        entry.path = file->lexically_relative(canonicalRoot_).generic_string();  // the name as packed
        entry.kind = kind;
        entry.size = bytes.size();
        asset = engine::AssetDecoder::Decode(entry, std::move(bytes));
    } catch (const std::exception& e) {
        ResLog::Error("Failed to load \"{0}\" from the content source {1}: {2}", path, root_, e.what());
        return nullptr;
    }
    // Replaces an expired or outdated entry; holders of the older object keep it unchanged.
    cache_[key] = Cached{asset, time, size};
    return asset;
}

void FolderAssetSource::UnloadAsset(const ObjectPtr& asset) {
    // Entries are keyed by path, so the object is searched for by identity.
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.asset.lock() == asset) {
            cache_.erase(it);
            return;
        }
}

}  // namespace com::tolva::plugin::res
