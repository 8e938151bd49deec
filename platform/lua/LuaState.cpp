/*
 * Owns a Lua state from creation to close and runs host requests in it. The constructor registers
 * the link that leads from a lua_State back to this object, then the error handler, the class
 * registry and the host functions; Start later runs the base scripts. Host calls push a function
 * and its arguments and go through ProtectedCall, which removes them again and keeps the error
 * text and traceback on failure. Close marks the link closed before it frees the state, so
 * references that outlive it do not touch freed memory.
 */
#include "platform/lua/LuaState.h"

#include <cstdio>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStats.h"
#include "platform/lua/BaseScripts.h"
#include "platform/lua/ObjectBox.h"
#include "platform/lua/ScriptWaits.h"

// The native modules' installed headers are unusable from C++ (no extern "C", a missing
// include), so their open functions are declared here.
extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_socket_core(lua_State* L);
}

namespace engine::lua {

namespace detail {

namespace {
char kLinkKey;  // its address keys the state's link in the Lua registry
}

// Null for a Lua state without a registered link, since lua_touserdata gives null for the nil
// found there. The raw read runs no metamethods and the stack ends as it began.
StateLink* LinkOf(lua_State* L) {
    lua_pushlightuserdata(L, &kLinkKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* link = static_cast<StateLink*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return link;
}

}  // namespace detail

namespace {

// Called through lua_cpcall, so an error while opening comes back as a status instead of reaching
// Lua's panic function.
int OpenStandardLibraries(lua_State* L) {
    luaL_openlibs(L);
    return 0;
}

// The message handler of every protected call: the message as text, and the traceback
// kept beside it (so the log gets both apart).
int MessageHandler(lua_State* L) {
    auto* link = static_cast<detail::StateLink*>(lua_touserdata(L, lua_upvalueindex(1)));
    // An error value can be of any type. Strings and numbers pass as they are, a table with
    // __tostring supplies its own text, and a plain table becomes "(error object is a table
    // value)".
    if (!lua_isstring(L, 1)) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1))
            lua_replace(L, 1);
        else
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1)), lua_replace(L, 1);
    }
    // Level 1 leaves this handler out of the trace. It has to be taken here, because the failed
    // call's stack is unwound by the time lua_pcall returns.
    luaL_traceback(L, L, nullptr, 1);
    size_t n = 0;
    const char* tb = lua_tolstring(L, -1, &n);
    // A C++ exception must not pass through Lua's frames, so a failed copy costs the traceback but
    // not the message.
    try {
        link->lastTraceback.assign(tb, n);
    } catch (...) {
    }
    lua_settop(L, 1);
    return 1;
}

// LookupPath(path): the value under a dotted path from the globals (metamethods run: class
// tables answer their static members), nil where the path stops.
int LookupPath(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    const std::string_view path(s, n);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    // One value stays on the stack per round: the table reached so far. For "Game.OnInitOK" the
    // first round replaces the globals with Game and sets start to 5; the second finds no further
    // dot and returns the member.
    while (true) {
        const size_t dot = path.find('.', start);
        const std::string_view part = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        const int t = lua_type(L, -1);
        // Strings are indexable in Lua through their metatable; this test stops the path there
        // instead of finding string methods. A nil or number midway also ends in nil, not an
        // error.
        if (t != LUA_TTABLE && t != LUA_TUSERDATA) {
            lua_pushnil(L);
            return 1;
        }
        lua_pushlstring(L, part.data(), part.size());
        // May run an __index metamethod, which can raise, so the host calls this function through
        // ProtectedCall.
        lua_gettable(L, -2);
        lua_remove(L, -2);
        if (dot == std::string_view::npos) return 1;
        start = dot + 1;
    }
}

// StorePath(path, value): sets the value, making missing tables on the way.
int StorePath(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    const std::string_view path(s, n);
    // Fixes the value at index 2, nil when it was not given, so it can be fetched by number
    // however deep the walk goes.
    lua_settop(L, 2);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    // Walks all parts but the last. For "A.B.c" it steps into A and then B, creating either if it
    // is nil, and c is stored after the loop.
    for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', start)) {
        const std::string_view part = path.substr(start, dot - start);
        lua_pushlstring(L, part.data(), part.size());
        lua_gettable(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);
            // The stack is parent, new table, key, new table again, so -4 is the parent. The call
            // pops the last two and leaves the new table as the next parent.
            lua_settable(L, -4);
        } else if (!lua_istable(L, -1) && !lua_isuserdata(L, -1)) {
            return luaL_error(L, "cannot set '%s': '%s' is a %s", s, std::string(path.substr(0, dot)).c_str(),
                              luaL_typename(L, -1));
        }
        lua_remove(L, -2);
        start = dot + 1;
    }
    const std::string_view last = path.substr(start);
    lua_pushlstring(L, last.data(), last.size());
    lua_pushvalue(L, 2);
    lua_settable(L, -3);
    return 0;
}

// Joins the arguments with tabs as Lua's own print does: print(1, "a") gives one line with a tab
// between. It looks up the global tostring on each call, so a script's replacement takes effect.
int Print(lua_State* L) {
    const int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    std::string line;
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, n + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (!s) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line += '\t';
        line.append(s, len);
        lua_pop(L, 1);
    }
    if (Engine* e = Engine::TryCurrent())
        e->log().Message(line);
    else
        std::fprintf(stdout, "%s\n", line.c_str());
    return 0;
}

// Keeps a missing file apart from one that cannot be read or compiled: require may go on to report
// the first, while the second stops it.
enum class Loaded { Ok, Missing, Failed };

// Reads `file` through the state's loader and loads it: the chunk on the stack (Ok), or a
// message (Missing: the searcher's "no script" line; Failed: the error).
Loaded LoadScript(lua_State* L, LuaState& state, const std::string& file) {
    std::optional<std::string> bytes;
    // The loader may throw, and this also runs below Lua frames, so the exception is turned into a
    // message on the stack.
    try {
        bytes = state.loader().ReadFile(file);
    } catch (const std::exception& e) {
        lua_pushfstring(L, "cannot read script '%s': %s", file.c_str(), e.what());
        return Loaded::Failed;
    }
    if (!bytes) {
        lua_pushfstring(L, "\n\tno script '%s' in the search paths", file.c_str());
        return Loaded::Missing;
    }
    // The leading "@" tells Lua that the chunk name is a file name, so messages and tracebacks
    // show it as file and line.
    const std::string chunk = "@" + file;
    return luaL_loadbuffer(L, bytes->data(), bytes->size(), chunk.c_str()) == 0 ? Loaded::Ok : Loaded::Failed;
}

// The package.loaders entry: require finds modules through the script search paths.
int SearchScripts(lua_State* L) {
    auto* state = static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);
    Loaded r = LoadScript(L, *state, ScriptLoader::ModuleFileName(std::string_view(name, n)));
    if (r == Loaded::Failed) return lua_error(L);
    // Both remaining outcomes return one value. A function is the loader that require calls; the
    // string for a missing file is added to require's "module not found" text.
    return 1;
}

// dofile(name) through the script search paths.
int DoFileFromLua(lua_State* L) {
    auto* state = static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
    const char* name = luaL_checkstring(L, 1);
    // Leaves just the name at index 1, so what lies above it after the call is the chunk's
    // results: with three results the top is 4 and 3 is returned.
    lua_settop(L, 1);
    Loaded r = LoadScript(L, *state, ScriptLoader::FileNameOf(name));
    if (r == Loaded::Missing) return luaL_error(L, "cannot find script '%s' in the search paths", name);
    if (r == Loaded::Failed) return lua_error(L);
    // Not protected, so an error in the file goes on to the script that called dofile.
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// Host.IsNull(o): true for nil and for engine objects that have been destroyed.
int IsNull(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushboolean(L, 1);
        return 1;
    }
    detail::ObjectBox* b = detail::ToBox(L, 1);
    // False for ordinary Lua values and for host objects whose class has no toObject, since those
    // have no destroyed state to ask about.
    lua_pushboolean(L, b && b->cls->toObject && !b->cls->toObject(b->ptr.get())->IsAlive());
    return 1;
}

// Host.TypeName(o): the class name of a host object or class table, else the Lua type.
int TypeName(lua_State* L) {
    luaL_checkany(L, 1);
    const ClassInfo* cls = nullptr;
    if (detail::ObjectBox* b = detail::ToBox(L, 1))
        cls = b->cls;
    else
        cls = detail::ClassOfTable(L, 1);
    if (cls)
        lua_pushlstring(L, cls->fullName.data(), cls->fullName.size());
    else
        lua_pushstring(L, luaL_typename(L, 1));
    return 1;
}

// host.report(message, traceback) for errors the base scripts caught.
int Report(lua_State* L) {
    auto* state = static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
    // lua_tostring gives null for anything but a string or number, hence the fallback texts below.
    const char* msg = lua_tostring(L, 1);
    const char* tb = lua_tostring(L, 2);
    state->ReportError(msg ? msg : "(error)", tb ? tb : "");
    return 0;
}

// Expects the target table on top of the stack and leaves it there. `up` becomes the function's
// first upvalue, a bare pointer that must stay valid as long as the function can be called.
void SetFunction(lua_State* L, const char* name, lua_CFunction fn, void* up) {
    lua_pushlightuserdata(L, up);
    lua_pushcclosure(L, fn, 1);
    lua_setfield(L, -2, name);
}

}  // namespace

// The order matters. The link goes into the registry before anything needs LinkOf, the message
// handler exists before the first ProtectedCall, and waits_ exists before InstallHostFunctions
// adds its functions. A null loader is replaced by a default ScriptLoader.
LuaState::LuaState(std::shared_ptr<ScriptLoader> loader, LuaStateOptions options)
    : link_(std::make_shared<detail::StateLink>()),
      loader_(loader ? std::move(loader) : std::make_shared<ScriptLoader>()) {
    lua_State* L = luaL_newstate();
    if (!L) throw std::runtime_error("cannot create a Lua state (out of memory)");
    link_->main = L;
    link_->owner = this;
    try {
        lua_pushlightuserdata(L, &detail::kLinkKey);
        lua_pushlightuserdata(L, link_.get());
        lua_rawset(L, LUA_REGISTRYINDEX);
        if (lua_cpcall(L, OpenStandardLibraries, nullptr) != 0)
            throw std::runtime_error(std::string("cannot open the standard Lua libraries: ") + lua_tostring(L, -1));
        lua_pushlightuserdata(L, link_.get());
        lua_pushcclosure(L, MessageHandler, 1);
        handlerRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pushcfunction(L, LookupPath);
        lookupRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
        classes_ = std::make_unique<ClassRegistry>(*this, L);
        link_->classes = classes_.get();
        waits_ = std::make_unique<ScriptWaits>(*this);
        InstallHostFunctions();
        if (options.openNativeModules) OpenNativeModules();
        if (options.attachToEngine) InstallMemoryHooks();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the Lua state has
        // to be closed here.
        Close();
        throw;
    }
}

LuaState::~LuaState() { Close(); }

void LuaState::InstallHostFunctions() {
    lua_State* L = link_->main;
    lua_pushcfunction(L, Print);
    lua_setglobal(L, "print");
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, DoFileFromLua, 1);
    lua_setglobal(L, "dofile");

    // require: pre-loaded modules, then the script search paths; nothing from the working
    // directory or native libraries on disk behind the host's back.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 1);  // the preload searcher
    lua_newtable(L);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, SearchScripts, 1);
    lua_rawseti(L, -2, 2);
    // The stack is package, old loaders, preload searcher, new table, so -4 is package. Searchers
    // are tried in index order, so a preloaded module wins over a script of the same name.
    lua_setfield(L, -4, "loaders");
    lua_pop(L, 3);

    lua_newtable(L);
    lua_pushcfunction(L, IsNull);
    lua_setfield(L, -2, "IsNull");
    lua_pushcfunction(L, TypeName);
    lua_setfield(L, -2, "TypeName");
    lua_setglobal(L, "Host");

    // What the base scripts get as their chunk argument.
    lua_newtable(L);
    SetFunction(L, "report", Report, this);
    waits_->AddFunctions(L);
    // luaL_ref pops the table and keeps it in the registry, where RunBaseScript fetches it; it is
    // not set as a global.
    hostTableRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaState::InstallMemoryHooks() {
    engine_ = Engine::TryCurrent();
    if (!engine_) return;
    // The engine may hold these callbacks longer than the state lives. A weak link lets them
    // notice that and do nothing, or report 0 bytes, without keeping the link alive.
    std::weak_ptr<detail::StateLink> link = link_;
    engine_->memory().SetManagedHeapProvider([link]() -> int64_t {
        auto l = link.lock();
        if (!l || !l->main) return 0;
        // Lua reports whole kilobytes and the remaining bytes apart: 300 and 512 make 300 * 1024 +
        // 512 = 307712.
        return static_cast<int64_t>(lua_gc(l->main, LUA_GCCOUNT, 0)) * 1024 + lua_gc(l->main, LUA_GCCOUNTB, 0);
    });
    collectorId_ = engine_->memory().AddCollector([link](CollectMode) {
        if (auto l = link.lock(); l && l->main) lua_gc(l->main, LUA_GCCOLLECT, 0);
    });
}

// Does nothing once hooks are installed. With no current engine engine_ stays null, so a later
// call can try again.
void LuaState::AttachToEngine() {
    if (!engine_) InstallMemoryHooks();
}

void LuaState::RemoveMemoryHooks() {
    // Only while the engine the hooks went to is still the current one.
    if (!engine_ || Engine::TryCurrent() != engine_) return;
    engine_->memory().SetManagedHeapProvider({});
    engine_->memory().RemoveCollector(collectorId_);
    // Makes a second removal harmless and lets AttachToEngine install the hooks again.
    engine_ = nullptr;
}

// Runs the open function at once with the library name as its argument, as require would, and
// drops its results. The error is not logged but thrown with lastError_, which ProtectedCall has
// just set.
void LuaState::OpenLibrary(const std::string& name, lua_CFunction open) {
    lua_State* L = link_->main;
    lua_pushcfunction(L, open);
    lua_pushlstring(L, name.data(), name.size());
    if (!ProtectedCall(L, 1, 0, false))
        throw std::runtime_error("cannot open the native library " + name + ": " + lastError_);
    nativeModules_.push_back("open " + name);
}

// Registers the open function without running it; the first require of the module does that.
void LuaState::Preload(const std::string& module, lua_CFunction open) {
    lua_State* L = link_->main;
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, module.c_str());
    lua_pop(L, 2);
    nativeModules_.push_back("preload " + module);
}

void LuaState::OpenModule(const std::string& module, lua_CFunction open) {
    lua_State* L = link_->main;
    // This registry table is also package.loaded. Storing the module's result in it makes a later
    // require return that value without searching.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushcfunction(L, open);
    lua_pushlstring(L, module.data(), module.size());
    if (!ProtectedCall(L, 1, 1, false)) {
        // ProtectedCall has already removed the error message, so what is left to pop is the
        // _LOADED table.
        lua_pop(L, 1);
        throw std::runtime_error("cannot open the native module " + module + ": " + lastError_);
    }
    lua_setfield(L, -2, module.c_str());
    lua_pop(L, 1);
    nativeModules_.push_back("loaded " + module);
}

void LuaState::OpenNativeModules() {
    OpenLibrary("bit", luaopen_bit);
    OpenLibrary("socket.core", luaopen_socket_core);
    Preload("socket.core", luaopen_socket_core);
    OpenModule("cjson", luaopen_cjson);
    OpenModule("cjson.safe", luaopen_cjson_safe);
    // Clears the whole main stack, so this must not run while a caller still has values there.
    lua_settop(link_->main, 0);
}

void LuaState::RunBaseScript(const char* code, const char* chunkName) {
    lua_State* L = link_->main;
    if (luaL_loadbuffer(L, code, std::char_traits<char>::length(code), chunkName) != 0) {
        // Copied before the pop, because Lua owns the text and may collect it once it is off the
        // stack.
        std::string msg = lua_tostring(L, -1);
        lua_pop(L, 1);
        // The + 1 skips the "@" in front of the name, so chunkName must begin with such a marker
        // character.
        throw std::runtime_error("base script " + std::string(chunkName + 1) + " does not load: " + msg);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, hostTableRef_);
    if (!ProtectedCall(L, 1, 0, false))
        throw std::runtime_error("base script " + std::string(chunkName + 1) + " failed: " + lastError_);
}

void LuaState::Start() {
    if (started_) return;
    if (!isOpen()) throw std::runtime_error("LuaState::Start: the state is closed");
    RunBaseScript(kFrameEventsScript, "@corvane/FrameEvents.lua");
    RunBaseScript(kRoutineScript, "@corvane/Routine.lua");
    // Set after both scripts have run. If either throws, the state stays unstarted and another
    // Start runs both from the beginning.
    started_ = true;
}

// May be called repeatedly: a null main means the work is done. The memory hooks and waits are
// stopped first, while the state is still open to them.
void LuaState::Close() {
    lua_State* L = link_->main;
    if (!L) return;
    RemoveMemoryHooks();
    if (waits_) waits_->StopAll();
    // References see the state closed from here on, also while finalizers run.
    link_->main = nullptr;
    link_->active = nullptr;
    // Uses the local copy, since the link's pointer is already null. A reference dropped by a
    // finalizer during this call sees a closed state and skips its luaL_unref.
    lua_close(L);
    started_ = false;
}

// Expects the function and then nargs arguments on top of the stack. On success the results take
// their place; on failure nothing does, so the stack ends just below where the function was.
bool LuaState::ProtectedCall(lua_State* L, int nargs, int nresults, bool report) {
    const int fn = lua_gettop(L) - nargs;
    lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef_);
    // With the top at 5 and two arguments, fn is 3: the handler goes in at 3 and the function
    // moves to 4. Removing index 3 afterwards puts the first result where the function was.
    lua_insert(L, fn);
    // Lua does not run the handler for an out-of-memory error; without this such an error would
    // carry the traceback of an earlier one.
    link_->lastTraceback.clear();
    const int status = lua_pcall(L, nargs, nresults, fn);
    lua_remove(L, fn);
    if (status == 0) return true;
    const char* msg = lua_tostring(L, -1);
    lastError_ = msg ? msg : "(error without a message)";
    lastTraceback_ = link_->lastTraceback;
    lua_pop(L, 1);
    if (report) ReportError(lastError_, lastTraceback_);
    return false;
}

// Without a current engine the text goes to stderr, so errors during early startup or late
// shutdown still appear.
void LuaState::ReportError(const std::string& message, const std::string& traceback) const {
    if (Engine* e = Engine::TryCurrent())
        e->log().Write(LogType::Error, message, traceback);
    else
        std::fprintf(stderr, "%s\n%s\n", message.c_str(), traceback.c_str());
}

// `base` is the stack top from before the function was pushed. The values are read in order, then
// everything above base is dropped; a call without results gives an empty vector, not nullopt.
std::vector<LuaValue> LuaState::TakeResults(lua_State* L, int base) {
    std::vector<LuaValue> out;
    const int top = lua_gettop(L);
    for (int i = base + 1; i <= top; ++i) out.push_back(LuaValue::Read(L, i));
    lua_settop(L, base);
    return out;
}

// An empty optional means the code did not compile or run; code that ran and returned nothing
// gives an empty vector.
std::optional<std::vector<LuaValue>> LuaState::DoString(std::string_view code, std::string_view chunkName) {
    lua_State* L = thread();
    if (!L) {
        ReportError("DoString: the Lua state is closed", "");
        return std::nullopt;
    }
    const int base = lua_gettop(L);
    // A string_view need not end in a null character, which luaL_loadbuffer needs for the name.
    const std::string name(chunkName);
    if (luaL_loadbuffer(L, code.data(), code.size(), name.c_str()) != 0) {
        lastError_ = lua_tostring(L, -1);
        lua_pop(L, 1);
        // No traceback here, because a chunk that fails to compile has not run.
        ReportError(lastError_, "");
        return std::nullopt;
    }
    if (!ProtectedCall(L, 0, LUA_MULTRET)) return std::nullopt;
    return TakeResults(L, base);
}

std::optional<std::vector<LuaValue>> LuaState::DoFile(std::string_view fileName) {
    lua_State* L = thread();
    if (!L) {
        ReportError("DoFile: the Lua state is closed", "");
        return std::nullopt;
    }
    const std::string file = ScriptLoader::FileNameOf(fileName);
    const int base = lua_gettop(L);
    switch (LoadScript(L, *this, file)) {
        case Loaded::Ok:
            break;
        case Loaded::Missing: {
            // Drops the message worded for require; the one built below lists the search paths,
            // joined with commas.
            lua_pop(L, 1);
            std::string roots;
            for (const std::string& r : loader_->searchPaths()) roots += (roots.empty() ? "" : ", ") + r;
            lastError_ = "script '" + file + "' was not found in the search paths (" + roots + ")";
            ReportError(lastError_, "");
            return std::nullopt;
        }
        case Loaded::Failed:
            lastError_ = lua_tostring(L, -1);
            lua_pop(L, 1);
            ReportError(lastError_, "");
            return std::nullopt;
    }
    if (!ProtectedCall(L, 0, LUA_MULTRET)) return std::nullopt;
    return TakeResults(L, base);
}

// Goes through the global require, so a module that is already loaded returns its stored value and
// does not run again. A closed state gives nullopt without a log line.
std::optional<LuaValue> LuaState::Require(std::string_view module) {
    lua_State* L = thread();
    if (!L) return std::nullopt;
    lua_getglobal(L, "require");
    lua_pushlstring(L, module.data(), module.size());
    if (!ProtectedCall(L, 1, 1)) return std::nullopt;
    LuaValue v = LuaValue::Read(L, -1);
    lua_pop(L, 1);
    return v;
}

// On success the function is on top of the returned thread's stack, and the caller must call it or
// pop it. On null the stack is as it was.
lua_State* LuaState::PushFunction(std::string_view name) {
    lua_State* L = thread();
    Engine* e = Engine::TryCurrent();
    if (!L) {
        if (e) e->log().Warning("script function '" + std::string(name) + "' not called: the Lua state is closed");
        return nullptr;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, lookupRef_);
    lua_pushlstring(L, name.data(), name.size());
    // A lookup that raises and a value that is not a function both end in the "not found" warning
    // below.
    if (ProtectedCall(L, 1, 1, false)) {
        if (lua_isfunction(L, -1)) return L;
        lua_pop(L, 1);
    }
    if (e) e->log().Warning("script function '" + std::string(name) + "' not found");
    return nullptr;
}

std::optional<std::vector<LuaValue>> LuaState::CallFunctionList(std::string_view name,
                                                                const std::vector<LuaValue>& args) {
    lua_State* L = PushFunction(name);
    if (!L) return std::nullopt;
    const int base = lua_gettop(L) - 1;
    for (const LuaValue& a : args) a.Push(L);
    if (!ProtectedCall(L, static_cast<int>(args.size()), LUA_MULTRET)) return std::nullopt;
    return TakeResults(L, base);
}

LuaFunction LuaState::GetFunction(std::string_view name) {
    lua_State* L = PushFunction(name);
    // The result is an empty LuaFunction; calling it later logs a warning and does nothing.
    if (!L) return {};
    LuaFunction f(L, -1, std::string(name));
    lua_pop(L, 1);
    return f;
}

// A closed state and a lookup that raises both give a default LuaValue, so the caller cannot tell
// them apart.
LuaValue LuaState::GetGlobal(std::string_view path) {
    lua_State* L = thread();
    if (!L) return {};
    lua_rawgeti(L, LUA_REGISTRYINDEX, lookupRef_);
    lua_pushlstring(L, path.data(), path.size());
    if (!ProtectedCall(L, 1, 1, false)) return {};
    LuaValue v = LuaValue::Read(L, -1);
    lua_pop(L, 1);
    return v;
}

// False when the state is closed or the store raises, for example for "A.b" when A is a number.
// Tables created earlier on the path stay.
bool LuaState::SetGlobal(std::string_view path, const LuaValue& value) {
    lua_State* L = thread();
    if (!L) return false;
    lua_pushcfunction(L, StorePath);
    lua_pushlstring(L, path.data(), path.size());
    value.Push(L);
    return ProtectedCall(L, 2, 0);
}

LuaTable LuaState::NewTable() {
    lua_State* L = thread();
    if (!L) return {};
    lua_newtable(L);
    // The reference is taken while the table is still on the stack; after the pop nothing else
    // would keep it from the collector.
    LuaTable t(L, -1);
    lua_pop(L, 1);
    return t;
}

void LuaState::Collect() {
    if (lua_State* L = link_->main) lua_gc(L, LUA_GCCOLLECT, 0);
}

int64_t LuaState::HeapBytes() const {
    lua_State* L = link_->main;
    if (!L) return 0;
    return static_cast<int64_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
}

void LuaState::SetRoutineHost(const std::shared_ptr<Component>& host) { waits_->SetHost(host); }

}  // namespace engine::lua
