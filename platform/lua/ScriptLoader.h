#pragma once
// Reads script files from an ordered list of search roots. A root is a folder, or a package
// address "jar:file://<zip path>!/<folder in the zip>" read straight out of the zip (the zip
// is opened once and its index kept).
//
// Roots added later win: the update overlay, added after the installed package, is searched
// first. Names without ".lua" get it ("Logic/Game" -> "Logic/Game.lua"); module names given
// to `require` map dots to folders ("Logic.Game" -> "Logic/Game.lua"). The bytes may be Lua
// source or LuaJIT bytecode.
//
// Hooks for the host: override ReadFile (call ReadFromSearchPaths for the default), or set a
// read hook that is asked first (for example to decrypt, or to serve built-in files).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::zip {
class ZipReader;
}

namespace engine::lua {

class ScriptLoader {
public:
    using ReadHook = std::function<std::optional<std::string>(const std::string& fileName)>;

    ScriptLoader();
    virtual ~ScriptLoader();
    ScriptLoader(const ScriptLoader&) = delete;
    ScriptLoader& operator=(const ScriptLoader&) = delete;

    // Adds a root (a folder, "file://<folder>" or "jar:file://<zip>!/<folder>"); adding one
    // that is already there does nothing.
    void AddSearchPath(const std::string& root);
    void RemoveSearchPath(const std::string& root);
    void ClearSearchPaths();
    // The roots in the order they were added (the last one is searched first).
    std::vector<std::string> searchPaths() const;

    void SetReadHook(ReadHook hook) { hook_ = std::move(hook); }

    // "Logic/Game" -> "Logic/Game.lua"; a name ending in ".lua" (or ".bytes") stays as it is.
    static std::string FileNameOf(std::string_view name);
    // "Logic.Game" -> "Logic/Game.lua" (the name of a module given to require).
    static std::string ModuleFileName(std::string_view module);

    // The bytes of the file (a normalised name such as "Logic/Game.lua"), or nullopt when
    // no root has it. The default asks the read hook, then the search paths.
    virtual std::optional<std::string> ReadFile(const std::string& fileName);
    std::optional<std::string> ReadFromSearchPaths(const std::string& fileName);
    // Where the file would be read from (a path or a package address), or "" when nowhere.
    std::string Locate(const std::string& fileName);

private:
    struct Root {
        std::string text;  // as given
        bool inPackage = false;
        std::string folder;   // folder roots: the folder
        std::string zipPath;  // package roots: the zip and the folder inside it ("assets/lua/")
        std::string prefix;
    };
    static Root ParseRoot(const std::string& text);
    // The package's reader, opened on first use; null (logged once) when it cannot be opened.
    zip::ZipReader* Package(const std::string& zipPath);
    std::optional<std::string> ReadFrom(const Root& root, const std::string& fileName, bool bytes);

    std::vector<Root> roots_;
    std::map<std::string, std::unique_ptr<zip::ZipReader>> packages_;  // null: failed to open
    ReadHook hook_;
};

}  // namespace engine::lua
