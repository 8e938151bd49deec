#pragma once
// 32-bit hash codes of the SDK's value types, the same on every run and every machine:
// integers as the original platform hashed them, text by FNV-1a over its UTF-8 bytes.
// Types with a `HashCode()` member use it, so Pair and Triple combine any of them.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Karvo {

inline int32_t HashCodeOf(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}
inline int32_t HashCodeOf(const std::string& text) { return HashCodeOf(std::string_view(text)); }
inline int32_t HashCodeOf(const char* text) { return HashCodeOf(std::string_view(text)); }

template <std::integral T>
int32_t HashCodeOf(T value) {
    if constexpr (sizeof(T) <= 4) {
        return static_cast<int32_t>(value);
    } else {
        auto v = static_cast<uint64_t>(value);
        return static_cast<int32_t>(static_cast<uint32_t>(v) ^ static_cast<uint32_t>(v >> 32));
    }
}

template <class T>
requires std::is_enum_v<T> int32_t HashCodeOf(T value) {
    return HashCodeOf(static_cast<std::underlying_type_t<T>>(value));
}

template <class T>
requires requires(const T& t) {
    { t.HashCode() } -> std::convertible_to<int32_t>;
}
int32_t HashCodeOf(const T& value) { return value.HashCode(); }

// b + (a + b)(a + b + 1) / 2 in wrapping 32-bit arithmetic (the Cantor pairing).
inline int32_t CantorPair(int32_t a, int32_t b) {
    uint32_t s = static_cast<uint32_t>(a) + static_cast<uint32_t>(b);
    return static_cast<int32_t>(static_cast<uint32_t>(b) + s * (s + 1u) / 2u);
}

}  // namespace Karvo
