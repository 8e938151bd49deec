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

template <class P>
decltype(auto) Arg(lua_State* L, int index) {
    return Converter<Bare<P>>::Get(L, index);
}

template <class R, class... P, class F, size_t... I>
int CallWith(lua_State* L, F& fn, TypeList<P...>, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        fn(Arg<P>(L, static_cast<int>(I) + 1)...);
        return 0;
    } else {
        decltype(auto) result = fn(Arg<P>(L, static_cast<int>(I) + 1)...);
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

template <class R, class... P, class F>
Overload MakeOverload(F fn, TypeList<P...> params) {
    Overload o;
    o.maxArgs = static_cast<int>(sizeof...(P));
    o.minArgs = RequiredCount<P...>();
    o.params = {Parameter{&Converter<Bare<P>>::Score, &Converter<Bare<P>>::Describe}...};
    o.getChecksFit = (GetChecksFit<Bare<P>>() && ...);
    o.call = [fn = std::move(fn), params](lua_State* L) mutable -> int {
        return CallWith<R>(L, fn, params, std::index_sequence_for<P...>{});
    };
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
