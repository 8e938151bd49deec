#include "platform/lua/MemberAccess.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaErrors.h"
#include "platform/lua/ObjectBox.h"
#include "platform/lua/StateLink.h"

namespace engine::lua::detail {

namespace {

// Called while a C++ exception is handled: pushes "<where>: <its message>" (with the script
// position). A Lua error being handled (it unwinds as a foreign exception) is passed on.
void PushCaught(lua_State* L, const std::string& where) {
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        if (!std::current_exception()) throw;  // a Lua error on its way out
        message = "unknown C++ exception";
    }
    luaL_where(L, 1);
    const std::string text = where + ": " + message;
    lua_pushlstring(L, text.data(), text.size());
    lua_concat(L, 2);
}

// Runs `body`; on a C++ exception pushes the message naming `where()` and returns -1, so the
// caller can raise it after every C++ frame has been left. Small enough to inline into the
// hot paths below: everything the error needs happens in PushCaught.
template <class Body, class Where>
int Guarded(lua_State* L, Body&& body, Where&& where) {
    try {
        return body();
    } catch (...) {
        PushCaught(L, where());
    }
    return -1;
}

std::string DescribeArgs(lua_State* L) {
    std::string s = "(";
    for (int i = 1, n = lua_gettop(L); i <= n; ++i) {
        if (i > 1) s += ", ";
        s += DescribeValue(L, i);
    }
    return s + ")";
}

bool Fits(lua_State* L, const Overload& o, int n, int& score) {
    if (n < o.minArgs || n > o.maxArgs) return false;
    score = 0;
    for (size_t i = 0; i < o.params.size(); ++i) {
        const int s = o.params[i].score(L, static_cast<int>(i) + 1);
        if (s == 0) return false;
        score += s;
    }
    return true;
}

const Overload& Choose(lua_State* L, const Member& m) {
    const int n = lua_gettop(L);
    const Overload* best = nullptr;
    int bestScore = -1;
    for (const Overload& o : m.overloads) {
        int score = 0;
        if (Fits(L, o, n, score) && score > bestScore) {
            best = &o;
            bestScore = score;
        }
    }
    if (best) return *best;
    std::string expected;
    for (const Overload& o : m.overloads) {
        if (!expected.empty()) expected += " or ";
        expected += o.Signature(*m.owner->registry);
    }
    std::string hint;
    if (!m.isStatic && (n == 0 || !ToBox(L, 1))) hint = " (an instance function: call it with ':')";
    throw ArgumentError("arguments " + DescribeArgs(L) + " do not match " + expected + hint);
}

const Member* MemberAt(lua_State* L, int index) {
    return lua_islightuserdata(L, index) ? static_cast<const Member*>(lua_touserdata(L, index)) : nullptr;
}

std::string KeyText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) return lua_tostring(L, index);
    return "(" + std::string(lua_typename(L, lua_type(L, index))) + ")";
}

int ReadValue(lua_State* L, const Member& m, int self) {
    const int n = Guarded(
        L,
        [&] {
            m.get(L, self);
            return 1;
        },
        [&] { return m.FullName(); });
    return n >= 0 ? n : lua_error(L);
}

int WriteValue(lua_State* L, const Member& m, int self, int value) {
    if (m.readOnly()) return luaL_error(L, "%s is read-only", m.FullName().c_str());
    const int n = Guarded(
        L,
        [&] {
            m.set(L, self, value);
            return 0;
        },
        [&] { return m.FullName(); });
    return n >= 0 ? n : lua_error(L);
}

}  // namespace

namespace {

// Called while an ArgumentError from the call of m's lone overload is handled: the arguments
// are scored, so the error reads the same as when the overloads are chosen by score.
[[noreturn]] void RethrowLoneArgumentError(lua_State* L, const Member& m) {
    int score = 0;
    if (!Fits(L, *m.lone, lua_gettop(L), score)) Choose(L, m);  // throws "arguments ... do not match ..."
    throw;                                                      // the arguments fit: the error is the call's own
}

// A function with one overload whose conversions check the arguments themselves is called
// straight away; only when a conversion rejects an argument is it scored.
int CallLone(lua_State* L, const Member& m) {
    try {
        return m.lone->call(L);
    } catch (const ArgumentError&) {
        RethrowLoneArgumentError(L, m);
    }
}

}  // namespace

int CallMember(lua_State* L) {
    const Member& m = *static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int n = Guarded(
        L,
        [&] {
            ActiveThread active(m.link, L);
            if (const Overload* o = m.lone) {
                const int args = lua_gettop(L);
                if (args >= o->minArgs && args <= o->maxArgs) return CallLone(L, m);
            }
            return Choose(L, m).call(L);
        },
        [&] { return m.FullName(); });
    return n >= 0 ? n : lua_error(L);
}

void PushLoneCallError(lua_State* L, const Member& m) {
    try {
        try {
            throw;
        } catch (const ArgumentError&) {
            RethrowLoneArgumentError(L, m);
        }
    } catch (...) {
        PushCaught(L, m.FullName());
    }
}

int ReadMember(lua_State* L) {
    const Member& m = *static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(1)));
    return ReadValue(L, m, 1);
}

int FillLookup(lua_State* L) {
    const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    const bool fill = !cls->lookupFilled;
    if (fill) cls->registry->FillLookup(L, *cls);
    lua_pushboolean(L, fill);
    return 1;
}

int ObjectNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (const Member* m = MemberAt(L, -1)) {
        lua_pop(L, 1);
        return WriteValue(L, *m, 1, 3);
    }
    const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    return luaL_error(L, "%s has no field '%s' (host objects take no new fields)", cls->fullName.c_str(),
                      KeyText(L, 2).c_str());
}

int ClassIndex(lua_State* L) {
    const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    for (const ClassInfo* c = cls; c; c = c->base) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->staticPropsRef);
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (const Member* m = MemberAt(L, -1)) {
            lua_pop(L, 2);
            return ReadValue(L, *m, 0);
        }
        lua_pop(L, 2);
        if (c != cls) {  // a base class's functions
            lua_rawgeti(L, LUA_REGISTRYINDEX, c->classTableRef);
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1)) return 1;
            lua_pop(L, 2);
        }
    }
    lua_pushnil(L);
    return 1;
}

int ClassNewIndex(lua_State* L) {
    const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    for (const ClassInfo* c = cls; c; c = c->base) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->staticPropsRef);
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (const Member* m = MemberAt(L, -1)) {
            lua_pop(L, 2);
            return WriteValue(L, *m, 0, 3);
        }
        lua_pop(L, 2);
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);  // scripts may add their own fields to class tables
    return 0;
}

namespace {
const void* Identity(const ObjectBox& b) {
    if (b.cls->toObject) return b.cls->toObject(b.ptr.get());
    return b.ptr.get();
}
}  // namespace

int ObjectEquals(lua_State* L) {
    ObjectBox* a = ToBox(L, 1);
    ObjectBox* b = ToBox(L, 2);
    if (a && b && a->cls == b->cls && a->cls->equals) {
        lua_pushboolean(L, a->cls->equals(a->ptr.get(), b->ptr.get()));
        return 1;
    }
    lua_pushboolean(L, a && b && Identity(*a) == Identity(*b));
    return 1;
}

int ObjectToString(lua_State* L) {
    ObjectBox* b = ToBox(L, 1);
    if (!b) return 0;
    const int n = Guarded(
        L,
        [&] {
            std::string text;
            Object* o = b->cls->toObject ? b->cls->toObject(b->ptr.get()) : nullptr;
            if (o && !o->IsAlive()) {
                text = "null";
            } else if (b->cls->toString) {
                text = b->cls->toString(b->ptr.get());
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                text = c->ToString();
            } else if (o) {
                text = o->Name() + " (" + b->cls->fullName + ")";
            } else {
                char addr[32];
                std::snprintf(addr, sizeof addr, "%p", b->ptr.get());
                text = b->cls->fullName + ": " + addr;
            }
            lua_pushlstring(L, text.data(), text.size());
            return 1;
        },
        [&] { return b->cls->fullName + " text form"; });
    return n >= 0 ? n : lua_error(L);
}

int ObjectCollect(lua_State* L) {
    if (ObjectBox* b = ToBox(L, 1)) {
        b->magic = 0;
        b->~ObjectBox();
    }
    return 0;
}

}  // namespace engine::lua::detail
