#pragma once
// Three values, compared field by field. The hash code, with s = a + b + c of the fields'
// codes, is s(s + 1) / 3 + c in signed 32-bit arithmetic (wrapping; the division truncates).
#include <cstdint>
#include <functional>

#include "update/karvo/HashCode.h"

namespace Karvo {

template <class A, class B, class C>
struct Triple {
    A first{};
    B second{};
    C third{};

    bool operator==(const Triple&) const = default;
    int32_t HashCode() const {
        uint32_t c = static_cast<uint32_t>(HashCodeOf(third));
        uint32_t s = static_cast<uint32_t>(HashCodeOf(first)) + static_cast<uint32_t>(HashCodeOf(second)) + c;
        auto product = static_cast<int32_t>(s * (s + 1u));
        return static_cast<int32_t>(static_cast<uint32_t>(product / 3) + c);
    }
};

}  // namespace Karvo

template <class A, class B, class C>
struct std::hash<Karvo::Triple<A, B, C>> {
    size_t operator()(const Karvo::Triple<A, B, C>& t) const { return static_cast<uint32_t>(t.HashCode()); }
};
