#pragma once
// Turns a C++ callable into an Overload: its parameter types give the argument checks and
// conversions, its result type the conversion back.
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/lua/Converter.h"
#include "platform/lua/Member.h"
#include "platform/lua/MemberAccess.h"
#include "platform/lua/StateLink.h"

namespace engine::lua::detail {

template <class... A>
struct TypeList {
    static constexpr size_t size = sizeof...(A);
};

// Result and parameter types of function pointers, member function pointers and functors.
template <class F>
struct Signature : Signature<decltype(&F::operator())> {
    static constexpr bool isMember = false;  // a functor: its operator() takes no object
};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = TypeList<A...>;
    static constexpr bool isMember = false;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Args = TypeList<A...>;
    using Class = C;
    static constexpr bool isMember = true;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};

template <class P>
using Bare = std::remove_cv_t<std::remove_reference_t<P>>;

template <class T>
constexpr bool HasLuaFits() {
    return requires { Converter<T>::kLuaFits; };
}

// The argument at `index`; when `fitting`, its Lua condition (if it has one) already held for it.
template <bool fitting, class P>
decltype(auto) Arg(lua_State* L, int index) {
    if constexpr (fitting && HasLuaFits<Bare<P>>())
        return Converter<Bare<P>>::GetFitting(L, index);
    else
        return Converter<Bare<P>>::Get(L, index);
}

template <class R, bool fitting, class... P, class F, size_t... I>
int CallWith(lua_State* L, F& fn, TypeList<P...>, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        fn(Arg<fitting, P>(L, static_cast<int>(I) + 1)...);
        return 0;
    } else {
        decltype(auto) result = fn(Arg<fitting, P>(L, static_cast<int>(I) + 1)...);
        Converter<Bare<R>>::Push(L, result);
        return 1;
    }
}

template <class P>
constexpr bool IsOptional = false;
template <class T>
constexpr bool IsOptional<std::optional<T>> = true;

// Parameters that may be left out: the trailing std::optional ones.
template <class... P>
constexpr int RequiredCount() {
    constexpr bool optional[] = {IsOptional<Bare<P>>..., false};
    int n = static_cast<int>(sizeof...(P));
    while (n > 0 && optional[n - 1]) --n;
    return n;
}

template <class T>
constexpr bool GetChecksFit() {
    if constexpr (requires { Converter<T>::kGetChecksFit; })
        return Converter<T>::kGetChecksFit;
    else
        return false;
}

// Overload::callFitting: the Lua C function a lone overload's script-side wrapper calls once
// the count of arguments is in range and the Lua conditions held. It is the lone overload's
// call with every C++ layer between the interpreter and the host function left out (the
// hottest path scripts take into the host); errors read as CallMember's. When overloads were
// added since the wrapper was made, CallMember chooses among them.
template <class F, class R, class... P>
int CallFitting(lua_State* L) {
    const Member& m = *static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto* fn = static_cast<F*>(m.fittingCallable);
    if (!fn) return CallMember(L);
    int n = -1;
    {
        ActiveThread active(m.link, L);
        try {
            n = CallWith<R, true>(L, *fn, TypeList<P...>{}, std::index_sequence_for<P...>{});
        } catch (...) {
            PushLoneCallError(L, m);
        }
    }
    return n >= 0 ? n : lua_error(L);
}

template <class T>
constexpr std::string_view LuaFitsOf() {
    if constexpr (HasLuaFits<T>())
        return Converter<T>::kLuaFits;
    else
        return {};
}

template <class R, class... P, class F>
Overload MakeOverload(F fn, TypeList<P...> params) {
    Overload o;
    o.maxArgs = static_cast<int>(sizeof...(P));
    o.minArgs = RequiredCount<P...>();
    o.params = {Parameter{&Converter<Bare<P>>::Score, &Converter<Bare<P>>::Describe}...};
    o.getChecksFit = (GetChecksFit<Bare<P>>() && ...);
    if constexpr ((HasLuaFits<Bare<P>>() || ...)) {
        o.luaFits = {LuaFitsOf<Bare<P>>()...};
        // Both calls share the one callable (it may keep state).
        auto shared = std::make_shared<F>(std::move(fn));
        o.call = [shared, params](lua_State* L) -> int {
            return CallWith<R, false>(L, *shared, params, std::index_sequence_for<P...>{});
        };
        o.callable = shared;
        o.callFitting = &CallFitting<F, R, P...>;
    } else {
        o.call = [fn = std::move(fn), params](lua_State* L) mutable -> int {
            return CallWith<R, false>(L, fn, params, std::index_sequence_for<P...>{});
        };
    }
    return o;
}

// A static function: every parameter is a Lua argument.
template <class F>
Overload StaticOverload(F fn) {
    using S = Signature<F>;
    return MakeOverload<typename S::Result>(std::move(fn), typename S::Args{});
}

template <class T, class F, class R, class... A>
Overload MemberOverload(F pmf, TypeList<A...>, std::type_identity<R>) {
    auto call = [pmf](T& self, A... args) -> R { return std::invoke(pmf, self, std::forward<A>(args)...); };
    return MakeOverload<R>(std::move(call), TypeList<T&, A...>{});
}

// An instance function of class T: a member function pointer, or a callable whose first
// parameter is the object (T&, const T&, T* or std::shared_ptr<T>).
template <class T, class F>
Overload MethodOverload(F fn) {
    using S = Signature<F>;
    if constexpr (S::isMember) {
        return MemberOverload<T>(fn, typename S::Args{}, std::type_identity<typename S::Result>{});
    } else {
        return MakeOverload<typename S::Result>(std::move(fn), typename S::Args{});
    }
}

}  // namespace engine::lua::detail
