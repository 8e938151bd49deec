/*
 * Brings the script interpreter up in stages. PrepareAhead may start making it on a helper thread,
 * BindLuaInterface takes it over and attaches it to the engine, and InitStart sets the paths, runs
 * the main script and adds the looper. The future prepared_ carries the interpreter between the
 * first two stages, and lua stays null until the second.
 */
#include "app/host/LuaManager.h"

#include <chrono>

#include "app/bridge/Util.h"
#include "app/host/LuaConst.h"
#include "app/host/LuaLoader.h"
#include "app/lua/ScriptInterface.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/text/Format.h"
#include "platform/lua/LuaLooper.h"
#include "platform/lua/LuaState.h"

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_socket_core(lua_State* L);
}

LuaManager::LuaManager() = default;
// If an interpreter is still being made on a helper thread, destroying prepared_ waits for it,
// since a future from std::async blocks in its destructor.
LuaManager::~LuaManager() = default;

LuaManager::Interpreter LuaManager::MakeInterpreter(std::shared_ptr<LuaLoader> reader) {
    Interpreter made;
    engine::lua::LuaStateOptions options;
    options.openNativeModules = false;  // opened below, in the host's order
    options.attachToEngine = false;     // by the main thread, in BindLuaInterface
    made.lua = std::make_unique<engine::lua::LuaState>(std::move(reader), options);
    OpenLibs(*made.lua);
    // Empties the stack of whatever opening the libraries left there, so the bindings start from
    // index 0.
    lua_settop(made.lua->L(), 0);
    const auto start = std::chrono::steady_clock::now();
    corvane::RegisterHostBindings(made.lua->classes());
    made.registrationSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return made;
}

void LuaManager::StartMaking(std::launch where) {
    // Made on the calling thread, because the reader's constructor sets the shared current-reader
    // pointer without a lock.
    loader = std::make_shared<LuaLoader>();
    prepared_ = std::async(where, MakeInterpreter, loader);
}

void LuaManager::PrepareAhead() {
    // Does nothing once an interpreter is bound or already being made, so the reader in use is not
    // replaced.
    if (!lua && !prepared_.valid()) StartMaking(std::launch::async);
}

void LuaManager::BindLuaInterface() {
    if (!prepared_.valid()) StartMaking(std::launch::deferred);  // made here, by get()
    // get() also empties the future, so valid() is false afterwards. If making failed, it throws
    // here and lua keeps its former value.
    Interpreter made = prepared_.get();
    lua = std::move(made.lua);
    lua->AttachToEngine();
    LuaConst::openLuaSocket = true;
    auto& eng = engine::Engine::Current();
    eng.log().Message(
        engine::text::Format("Register lua type cost time: {0}", eng.clock().Span(made.registrationSeconds)));
    // shared_from_this() needs this component to be owned by a shared_ptr already, so binding
    // cannot be done from the constructor.
    lua->SetRoutineHost(std::static_pointer_cast<engine::Component>(shared_from_this()));
}

void LuaManager::OpenLibs(engine::lua::LuaState& state) {
    state.OpenLibrary("bit", luaopen_bit);
    state.OpenLibrary("socket.core", LuaOpen_Socket_Core);
    OpenLuaSocket(state);
    OpenCJson(state);
}

void LuaManager::OpenLuaSocket(engine::lua::LuaState& state) { state.Preload("socket.core", LuaOpen_Socket_Core); }

void LuaManager::OpenCJson(engine::lua::LuaState& state) {
    state.OpenModule("cjson", luaopen_cjson);
    state.OpenModule("cjson.safe", luaopen_cjson_safe);
}

int LuaManager::LuaOpen_Socket_Core(lua_State* L) { return luaopen_socket_core(L); }

void LuaManager::InitLuaPath() {
    // The package's scripts first; the unpacked archive in the persistent directory is added
    // later and so is searched first.
    lua->loader().AddSearchPath(Pevrin::Util::AppContentPath() + "lua");
    lua->loader().AddSearchPath(Pevrin::Util::DataPath() + "LuaScripts/lua");
    // With a "Main.lua" in all three roots, this folder's copy runs, then the unpacked one would
    // be next, and the package's last.
    if (!sourceScriptFolder.empty()) lua->loader().AddSearchPath(sourceScriptFolder);
}

// The order matters: StartMain finds its file through the search paths, and the looper is added
// only after Main succeeds, so a failed start leaves no per-frame driver.
bool LuaManager::InitStart() {
    if (!lua) {
        startError = "the interpreter is not bound yet";
        engine::Engine::Current().log().Error("LuaManager.InitStart: " + startError);
        return false;
    }
    InitLuaPath();
    InitLuaBundle();
    lua->Start();
    if (!StartMain()) return false;
    StartLooper();
    return true;
}

// Loading the file must come first, since running it is what defines the global Main looked up
// next. Each failure sets startError before returning. Requires a bound interpreter, which
// InitStart has checked.
bool LuaManager::StartMain() {
    if (!lua->DoFile("Main.lua")) {
        startError = "\"Main.lua\" did not load: " + lua->lastError();
        return false;
    }
    auto main = lua->GetFunction("Main");  // a miss is logged by the interpreter
    if (main.empty()) {
        startError = "\"Main.lua\" defines no function Main";
        engine::Engine::Current().log().Error("LuaManager: " + startError + "; the scripts do not start");
        return false;
    }
    const bool ok = main.Invoke();
    main.Release();
    if (!ok) startError = "Main raised an error: " + lua->lastError();
    return ok;
}

void LuaManager::StartLooper() {
    loop = sceneObject().AddComponent<engine::lua::LuaLooper>();
    loop->Attach(*lua);
}

bool LuaManager::DoFile(const std::string& filename) { return lua && lua->DoFile(filename).has_value(); }

std::optional<std::vector<engine::lua::LuaValue>> LuaManager::CallFunction(
    const std::string& funcName, const std::vector<engine::lua::LuaValue>& args) {
    if (!lua) return std::nullopt;
    return lua->CallFunctionList(funcName, args);
}

// Judges by the state at the time of asking, so call it straight after the failed call: a later
// script error would replace the message it quotes.
std::string LuaManager::CallFailure(const std::string& funcName) const {
    if (!lua) return funcName + " was not called: the interpreter is closed";
    if (lua->GetGlobal(funcName).type() != engine::lua::LuaValue::Type::Function) return funcName + " is not defined";
    return funcName + " raised an error: " + lua->lastError();
}

std::string LuaManager::lastError() const { return lua ? lua->lastError() : std::string(); }

void LuaManager::LuaGC() {
    if (lua) lua->Collect();
}

// The looper goes first because it is attached to the interpreter, which is closed before it is
// freed. A repeated call finds the pointers null and has no effect.
void LuaManager::Close() {
    if (loop) {
        engine::Object::Destroy(loop.get());
        loop.reset();
    }
    if (lua) lua->Close();
    lua.reset();
    loader.reset();
}

void LuaManager::OnDestroy() {
    if (lua) Close();
}
