/*
 * Calls a referenced Lua function and turns its results into host values. Begin refuses an
 * unusable reference with a warning or pushes the function, the caller adds the arguments, and Run
 * makes the protected call. TakeResults then collects what lies above the saved base.
 */
#include "platform/lua/LuaFunction.h"

#include "platform/engine/Engine.h"
#include "platform/lua/LuaState.h"

namespace engine::lua {

namespace {
void Warn(const std::string& text) {
    if (Engine* e = Engine::TryCurrent()) e->log().Warning(text);
}
std::string Label(const LuaFunction& f) {
    return f.name().empty() ? "script function" : "script function '" + f.name() + "'";
}
}  // namespace

lua_State* LuaFunction::Begin() const {
    if (empty()) {
        Warn("an empty script function was called; the call is skipped");
        return nullptr;
    }
    if (released()) {
        Warn(Label(*this) + " was released; the call is skipped");
        return nullptr;
    }
    if (stateClosed()) {
        Warn(Label(*this) + " belongs to a closed Lua state; the call is skipped");
        return nullptr;
    }
    // The checks above leave a valid reference, so thread() is not null here and Push puts the
    // function itself on top, not nil.
    lua_State* L = thread();
    Push(L);
    return L;
}

bool LuaFunction::Run(lua_State* L, int nargs, int nresults) const {
    return owner()->ProtectedCall(L, nargs, nresults, true);
}

std::vector<LuaValue> LuaFunction::TakeResults(lua_State* L, int base) const {
    std::vector<LuaValue> out;
    const int top = lua_gettop(L);
    for (int i = base + 1; i <= top; ++i) out.push_back(LuaValue::Read(L, i));
    lua_settop(L, base);
    return out;
}

void LuaFunction::LogBadResult(const char* expected) const {
    Warn(Label(*this) + " did not return " + expected + "; the default value is used");
}

std::optional<std::vector<LuaValue>> LuaFunction::CallList(const std::vector<LuaValue>& args) const {
    lua_State* L = Begin();
    if (!L) return std::nullopt;
    // The index below the function: with the function at 3, base is 2 and the results start at 3.
    // A failed Run leaves the stack back at base.
    const int base = lua_gettop(L) - 1;
    for (const LuaValue& a : args) a.Push(L);
    if (!Run(L, static_cast<int>(args.size()), LUA_MULTRET)) return std::nullopt;
    return TakeResults(L, base);
}

}  // namespace engine::lua
