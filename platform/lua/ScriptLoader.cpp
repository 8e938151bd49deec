/*
 * Finds script files by name in folders and zip packages and returns their bytes or their
 * location. Root texts are parsed once when added; each lookup then walks the roots from last to
 * first and stops at the first hit. ReadFrom serves both reading and locating, so the two agree on
 * which root wins, but Locate does not ask the read hook. Zip readers are opened on demand and
 * shared by the roots that name the same zip.
 */
#include "platform/lua/ScriptLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/zip/ZipReader.h"

namespace engine::lua {

namespace {

constexpr std::string_view kPackageScheme = "jar:file://";
constexpr std::string_view kFileScheme = "file://";

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string WithSlash(std::string s) {
    // An empty string stays empty; a slash added to it would turn a relative folder into the
    // filesystem root.
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

void LogWarning(const std::string& text) {
    if (Engine* e = Engine::TryCurrent()) e->log().Warning(text);
}

}  // namespace

ScriptLoader::ScriptLoader() = default;
// Defined here because destroying `packages_` needs the full ZipReader type, which the header only
// declares.
ScriptLoader::~ScriptLoader() = default;

ScriptLoader::Root ScriptLoader::ParseRoot(const std::string& text) {
    Root r;
    r.text = text;
    std::string_view t = text;
    if (t.starts_with(kPackageScheme)) {
        t.remove_prefix(kPackageScheme.size());
        const size_t bang = t.find('!');
        r.inPackage = true;
        r.zipPath = std::string(t.substr(0, bang));
        std::string inner = bang == std::string_view::npos ? std::string() : std::string(t.substr(bang + 1));
        while (!inner.empty() && inner.front() == '/') inner.erase(0, 1);
        r.prefix = inner.empty() ? std::string() : WithSlash(inner);
        return r;
    }
    if (t.starts_with(kFileScheme)) t.remove_prefix(kFileScheme.size());
    r.folder = WithSlash(std::string(t));
    return r;
}

// Roots are compared by their text as given, so "lua" and "lua/" count as two. Adding a known root
// again does not move it to the front of the search.
void ScriptLoader::AddSearchPath(const std::string& root) {
    for (const Root& r : roots_)
        if (r.text == root) return;
    roots_.push_back(ParseRoot(root));
}

void ScriptLoader::RemoveSearchPath(const std::string& root) {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [&](const Root& r) { return r.text == root; }),
                 roots_.end());
}

void ScriptLoader::ClearSearchPaths() { roots_.clear(); }

std::vector<std::string> ScriptLoader::searchPaths() const {
    std::vector<std::string> out;
    for (const Root& r : roots_) out.push_back(r.text);
    return out;
}

std::string ScriptLoader::FileNameOf(std::string_view name) {
    std::string n(name);
    std::replace(n.begin(), n.end(), '\\', '/');
    if (EndsWith(n, ".lua") || EndsWith(n, ".bytes")) return n;
    return n + ".lua";
}

std::string ScriptLoader::ModuleFileName(std::string_view module) {
    std::string n(module);
    // The ending goes before the dots are mapped: "Logic.Game.lua" must become "Logic/Game.lua",
    // not "Logic/Game/lua.lua".
    if (EndsWith(n, ".lua")) n.resize(n.size() - 4);
    std::replace(n.begin(), n.end(), '.', '/');
    return FileNameOf(n);
}

zip::ZipReader* ScriptLoader::Package(const std::string& zipPath) {
    auto it = packages_.find(zipPath);
    if (it != packages_.end()) return it->second.get();
    std::unique_ptr<zip::ZipReader> reader;
    try {
        reader = std::make_unique<zip::ZipReader>(zipPath);
    } catch (const std::exception& e) {
        LogWarning(std::string("script search path: cannot open the package: ") + e.what());
    }
    // A failed open is stored as null too, so later lookups neither retry the zip nor repeat the
    // warning.
    return packages_.emplace(zipPath, std::move(reader)).first->second.get();
}

// With `bytes` set the result is the file's content, otherwise the place it was found; nullopt
// means this root does not have it.
std::optional<std::string> ScriptLoader::ReadFrom(const Root& root, const std::string& fileName, bool bytes) {
    if (root.inPackage) {
        zip::ZipReader* zip = Package(root.zipPath);
        const std::string entry = root.prefix + fileName;
        if (!zip || !zip->Contains(entry)) return std::nullopt;
        if (!bytes) return root.text + (root.text.ends_with('/') ? "" : "/") + fileName;
        return zip->ReadText(entry);
    }
    const std::string path = root.folder + fileName;
    std::error_code ec;
    // The error code overload turns a filesystem error into "not here", and the check keeps
    // folders from being opened as files.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    if (!bytes) return path;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::optional<std::string> ScriptLoader::ReadFromSearchPaths(const std::string& fileName) {
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (auto found = ReadFrom(*it, fileName, true)) return found;
    return std::nullopt;
}

std::optional<std::string> ScriptLoader::ReadFile(const std::string& fileName) {
    if (hook_)
        if (auto bytes = hook_(fileName)) return bytes;
    return ReadFromSearchPaths(fileName);
}

std::string ScriptLoader::Locate(const std::string& fileName) {
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (auto where = ReadFrom(*it, fileName, false)) return *where;
    return {};
}

}  // namespace engine::lua
