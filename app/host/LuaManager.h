#pragma once
// The Lua host: owns the one interpreter of the application. It binds the host into it,
// sets the script search paths, runs "Main.lua" and its Main, attaches the per-frame driver,
// and afterwards runs files, calls script functions by name, collects garbage and closes.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/lua/LuaValue.h"

struct lua_State;

namespace engine::lua {
class LuaState;
class LuaLooper;
}  // namespace engine::lua

class LuaLoader;

class LuaManager : public engine::Component {
public:
    LuaManager();
    ~LuaManager() override;

    // A content source's scripts folder, searched before every other root (`corvane run
    // --source`); empty: none. Set before the scripts start.
    static inline std::string sourceScriptFolder;

    std::unique_ptr<engine::lua::LuaState> lua;
    std::shared_ptr<LuaLoader> loader;
    std::shared_ptr<engine::lua::LuaLooper> loop;

    // Starts making the interpreter (the state, its native libraries, the host's bindings) on
    // a helper thread, so that the work overlaps what the main thread does before the scripts
    // start: the content check and unpack, whose syncs leave it waiting. Nothing else touches
    // the state until BindLuaInterface() takes it over.
    void PrepareAhead();
    // Creates the reader and the interpreter, opens the native libraries, binds the host; or
    // takes what PrepareAhead() made, waiting for it if need be (its failure is thrown here).
    void BindLuaInterface();
    // Search paths, start, "Main.lua" and Main, per-frame driver. False (logged) when "Main"
    // is missing or the main script fails; startError then says which.
    bool InitStart();
    std::string startError;

    static void OpenLibs(engine::lua::LuaState& state);
    static void OpenLuaSocket(engine::lua::LuaState& state);
    static void OpenCJson(engine::lua::LuaState& state);
    static int LuaOpen_Socket_Core(lua_State* L);
    void InitLuaPath();
    void InitLuaBundle() {}
    bool StartMain();
    void StartLooper();

    // Runs a script file by name (resolved through the search paths); false when it failed (logged).
    bool DoFile(const std::string& filename);
    // Calls a global function by (dotted) name; nothing when it is missing or failed (logged).
    std::optional<std::vector<engine::lua::LuaValue>> CallFunction(const std::string& funcName,
                                                                   const std::vector<engine::lua::LuaValue>& args);
    // After CallFunction(funcName) gave nothing: "<name> is not defined" or "<name> raised an
    // error: <message>".
    std::string CallFailure(const std::string& funcName) const;
    // The message of the last script error.
    std::string lastError() const;
    void LuaGC();
    void Close();

    // The interpreter never outlives its host component.
    void OnDestroy() override;

private:
    struct Interpreter {
        std::unique_ptr<engine::lua::LuaState> lua;
        double registrationSeconds = 0;  // real time the host's bindings took
    };
    // The state over `reader`, its libraries opened and the host bound; on any thread.
    static Interpreter MakeInterpreter(std::shared_ptr<LuaLoader> reader);
    // A new reader, and the interpreter over it made on a helper (async) or at get() (deferred).
    void StartMaking(std::launch where);

    std::future<Interpreter> prepared_;
};
