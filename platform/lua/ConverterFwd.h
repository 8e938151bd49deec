#pragma once
// Converter<T> moves a C++ value of type T across the Lua stack (see Converter.h).
#include <cstddef>
#include <type_traits>

namespace engine::lua {

template <class T, class Enable = void>
struct Converter;

namespace detail {
// The converter used to push an argument of type A (string literals push as const char*).
template <class A>
struct PushTypeOf {
    using type = A;
};
template <size_t N>
struct PushTypeOf<char[N]> {
    using type = const char*;
};
template <>
struct PushTypeOf<char*> {
    using type = const char*;
};
template <class A>
using PushType = typename PushTypeOf<std::remove_cv_t<A>>::type;
}  // namespace detail

}  // namespace engine::lua
