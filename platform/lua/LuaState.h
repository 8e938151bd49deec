#pragma once
// The Lua interpreter of the host (LuaJIT), and everything the host does with it.
//
// Nothing crosses the boundary unconverted: every call into Lua is protected (a message
// handler adds the traceback), and every C function of ours turns C++ exceptions into Lua
// errors with their message. Script errors go to the engine log (error level, traceback as
// the stack text); Lua's `print` writes to the engine log.
//
// Life: construct (standard libraries, the native modules, the class registry, `print`,
// `require` through the ScriptLoader) -> register classes -> Start() (the base scripts:
// FrameEvents, Routine, Host) -> run scripts -> Close() (or destruction). Close before the
// engine it was made under goes away. Main thread only, with one exception: a state may be
// made and its classes registered on a helper thread (attachToEngine false), then handed to
// the main thread, which calls AttachToEngine() before anything else.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaApi.h"
#include "platform/lua/LuaValue.h"
#include "platform/lua/ScriptLoader.h"
#include "platform/lua/StateLink.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace engine::lua {

class ScriptWaits;

struct LuaStateOptions {
    // Open bit, socket.core and cjson in the constructor (see OpenNativeModules).
    bool openNativeModules = true;
    // Report the heap to the engine current at construction and collect garbage when it runs
    // low on memory. Off for a state made on a helper thread: the main thread attaches it.
    bool attachToEngine = true;
};

class LuaState {
public:
    // `loader` null: a ScriptLoader of its own (add search paths through loader()).
    explicit LuaState(std::shared_ptr<ScriptLoader> loader = nullptr, LuaStateOptions options = {});
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // The main thread; null once closed.
    lua_State* L() const { return link_->main; }
    // The thread to push on now: the running coroutine inside a host call, else the main one.
    lua_State* thread() const { return link_->L(); }
    bool isOpen() const { return link_->open(); }
    ScriptLoader& loader() { return *loader_; }
    const std::shared_ptr<ScriptLoader>& loaderRef() const { return loader_; }
    ClassRegistry& classes() { return *classes_; }
    // Attaches the state to the engine now current (see LuaStateOptions::attachToEngine); a
    // state already attached stays as it is.
    void AttachToEngine();

    // --- Native libraries ---
    // Opens a library the way the interpreter's own loader does (open(name), results dropped).
    void OpenLibrary(const std::string& name, lua_CFunction open);
    // Makes `module` loadable on demand by require (package.preload).
    void Preload(const std::string& module, lua_CFunction open);
    // Opens a module and stores its result in the loaded-modules table (package.loaded).
    void OpenModule(const std::string& module, lua_CFunction open);
    // In this order: the "bit" library, the socket core library, "socket.core" pre-loaded,
    // "cjson", "cjson.safe"; then the stack is emptied.
    void OpenNativeModules();
    // What was opened so far, in order ("open bit", "preload socket.core", "loaded cjson", ...).
    const std::vector<std::string>& nativeModules() const { return nativeModules_; }

    // --- Start and close ---
    // Loads the binding layer's base scripts; once.
    void Start();
    bool started() const { return started_; }
    void Close();

    // --- Running scripts ---
    // Each returns the chunk's or function's results, or nullopt when it failed (logged).
    std::optional<std::vector<LuaValue>> DoString(std::string_view code, std::string_view chunkName = "=(host)");
    // A file from the search paths ("Main.lua", "Logic/Game"); errors name it and the line.
    std::optional<std::vector<LuaValue>> DoFile(std::string_view fileName);
    std::optional<LuaValue> Require(std::string_view module);

    // Calls a global function by dotted name ("Game.OnInitOK"). A missing name logs a
    // warning and returns nullopt; it never throws.
    template <class... A>
    std::optional<std::vector<LuaValue>> CallFunction(std::string_view name, const A&... args);
    std::optional<std::vector<LuaValue>> CallFunctionList(std::string_view name, const std::vector<LuaValue>& args);
    // The function under a dotted name; empty (and a warning logged) when there is none.
    LuaFunction GetFunction(std::string_view name);
    // The value under a dotted path ("Pevrin.Util.appVersion"); nil when missing.
    LuaValue GetGlobal(std::string_view path);
    // Sets it, making missing tables on the way; false (logged) when the path is blocked.
    bool SetGlobal(std::string_view path, const LuaValue& value);
    LuaTable NewTable();

    // --- Memory ---
    void Collect();
    int64_t HeapBytes() const;

    // --- Script waits ---
    // The component whose routines run the scripts' waits (Routine.Wait and friends).
    void SetRoutineHost(const std::shared_ptr<Component>& host);
    ScriptWaits& waits() { return *waits_; }

    // --- Protected calls (for the binding layer and hosts going to the C API) ---
    // Calls the function below its `nargs` arguments on `L` with a traceback handler. On
    // failure leaves nothing on the stack, keeps the message in lastError() and, when
    // `report`, logs it.
    bool ProtectedCall(lua_State* L, int nargs, int nresults, bool report = true);
    const std::string& lastError() const { return lastError_; }
    const std::string& lastTraceback() const { return lastTraceback_; }
    // Writes a script error to the engine log (standard error without an engine).
    void ReportError(const std::string& message, const std::string& traceback) const;

private:
    void InstallHostFunctions();
    void InstallMemoryHooks();
    void RemoveMemoryHooks();
    void RunBaseScript(const char* code, const char* chunkName);
    // Pushes the function under `name` and returns the thread; null (logged) when missing.
    lua_State* PushFunction(std::string_view name);
    std::vector<LuaValue> TakeResults(lua_State* L, int base);

    std::shared_ptr<detail::StateLink> link_;
    std::shared_ptr<ScriptLoader> loader_;
    std::unique_ptr<ClassRegistry> classes_;
    std::unique_ptr<ScriptWaits> waits_;
    std::vector<std::string> nativeModules_;
    std::string lastError_, lastTraceback_;
    int handlerRef_ = LUA_NOREF;
    int lookupRef_ = LUA_NOREF;
    int hostTableRef_ = LUA_NOREF;
    bool started_ = false;
    Engine* engine_ = nullptr;
    int collectorId_ = 0;
};

template <class... A>
std::optional<std::vector<LuaValue>> LuaState::CallFunction(std::string_view name, const A&... args) {
    lua_State* L = PushFunction(name);
    if (!L) return std::nullopt;
    const int base = lua_gettop(L) - 1;
    (Converter<detail::PushType<A>>::Push(L, args), ...);
    if (!ProtectedCall(L, static_cast<int>(sizeof...(A)), LUA_MULTRET)) return std::nullopt;
    return TakeResults(L, base);
}

}  // namespace engine::lua
