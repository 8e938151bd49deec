#pragma once
// The call templates of LuaFunction. Included only at the end of LuaValue.h, where LuaValue is
// complete: a compiler that checks a template's non-dependent parts where it is defined (clang)
// needs std::vector<LuaValue> whole there.
#include "platform/lua/Converter.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaValue.h"

namespace engine::lua {

template <class... A>
std::optional<std::vector<LuaValue>> LuaFunction::Call(const A&... args) const {
    lua_State* L = Begin();
    if (!L) return std::nullopt;
    const int base = lua_gettop(L) - 1;
    (Converter<detail::PushType<A>>::Push(L, args), ...);
    if (!Run(L, sizeof...(A), LUA_MULTRET)) return std::nullopt;
    return TakeResults(L, base);
}

template <class... A>
bool LuaFunction::Invoke(const A&... args) const {
    lua_State* L = Begin();
    if (!L) return false;
    (Converter<detail::PushType<A>>::Push(L, args), ...);
    return Run(L, sizeof...(A), 0);
}

template <class R, class... A>
R LuaFunction::Evaluate(const A&... args) const {
    lua_State* L = Begin();
    if (!L) return R{};
    (Converter<detail::PushType<A>>::Push(L, args), ...);
    if (!Run(L, sizeof...(A), 1)) return R{};
    R result{};
    if (Converter<R>::Score(L, -1) > 0)
        result = Converter<R>::Get(L, -1);
    else
        LogBadResult(Converter<R>::Describe(*detail::LinkOf(L)->classes).c_str());
    lua_pop(L, 1);
    return result;
}

template <class R, class... A>
struct LuaFunction::CallbackMaker<R(A...)> {
    static std::function<R(A...)> Make(const LuaFunction& f) {
        if constexpr (std::is_void_v<R>)
            return [f](A... args) { f.Invoke(args...); };
        else
            return [f](A... args) { return f.template Evaluate<R>(args...); };
    }
};

template <class Sig>
std::function<Sig> LuaFunction::ToCallback() const {
    return CallbackMaker<Sig>::Make(*this);
}

}  // namespace engine::lua
